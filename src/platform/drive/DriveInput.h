#pragma once
// What a driver asks of a vehicle at one moment.
namespace platform {

struct DriveInput {
  float throttle = 0;  // -1..1: forward drive; below 0 it brakes, then reverses once stopped
  float steer = 0;     // -1 (full left) .. 1 (full right)
  float brake = 0;     // 0..1
  bool handbrake = false;
  bool operator==(const DriveInput&) const = default;
};

}  // namespace platform
