#pragma once
// A vehicle of the driving package, on Bullet's raycast vehicle: the
// RigidBody on this object is the chassis (with its BoxCollider body shape),
// each DriveWheel below it a wheel on its own spring. Tuning is content:
//
//   motorForce, brakeForce, handbrakeForce  newtons in all (shared by the wheels that take them)
//   engineBraking      newtons slowing a vehicle rolling with no throttle
//   topSpeed, reverseSpeed   km/h; the drive fades out over the last few
//   maxSteerAngle      degrees of lock when slow, narrowing to
//   highSpeedSteerAngle at top speed; steerSpeed: lock-to-middle per second (0: at once)
//   suspension*        Bullet's spring: rest length and travel in metres,
//                      stiffness and damping per kilogram of chassis, the
//                      largest force per wheel in newtons
//   frictionSlip       grip (about the tyres' friction coefficient)
//   rollInfluence      0..1: how much cornering forces roll the body
//   antiRoll           anti-roll bars: per kilogram and metre of difference
//                      between the two springs of an axle
//   uprightAssist      turns a tipping or airborne vehicle back level (0: off)
//   downforce          newtons per (m/s)^2 pressing the vehicle down
//   handbrakeGrip      the grip left to wheels locked by the handbrake
//
// Input comes from a command (the autopilot, a script) when one is set, else
// from the player's input layer if this is the player's vehicle: the first
// active one tagged "Player", else the first active one. Sounds: the idle
// clip loops on the idle source and the high-revolution source loops its
// own clip, both following the engine's revolutions; the brake source sounds
// when braking or skidding, never louder than DriveSettings allows. Once
// stopped from outside they stay stopped.
#include <memory>

#include "engine/scene/Reflection.h"
#include "platform/drive/DriveInput.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
class RigidBody;
class Scene;
}  // namespace engine

namespace platform {

class DriveVehicle : public engine::Component {
  TREKMOOR_REFLECT(DriveVehicle)
 public:
  DriveVehicle();
  ~DriveVehicle() override;

  // The rigid body's speed times 3.6.
  float speedKmh() const;
  // Along the vehicle's nose: below 0 while reversing.
  float forwardSpeedKmh() const;
  engine::AudioClip* idleEngineClip() const { return idleEngineClip_; }
  engine::AudioSource* highRevSource() const { return highRevSource_; }
  float revs() const { return revs_; }  // 0 at idle .. 1 at the top of a gear
  float topSpeed() const { return topSpeed_; }
  // Degrees the steered wheels are turned now (right is positive), and the
  // full lock at the present speed.
  float steerAngle() const;
  float steeringLock() const;
  int wheelCount() const;
  int wheelsOnGround() const;
  engine::RigidBody* body() const;

  // A command wins over the player's input until released.
  void setCommand(const DriveInput& input);
  void releaseCommand();
  bool commanded() const { return commanded_; }
  // What the vehicle drove with at its last step.
  const DriveInput& lastInput() const { return input_; }

  static DriveVehicle* player(const engine::Scene& scene);
  // Trigger reports of the player's vehicle go into the transcript: enters
  // and exits always, stays only when asked for.
  static void setRecordStays(bool on);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void update() override;
  void lateUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  struct Rig;
  bool ensureRig();
  DriveInput inputNow() const;
  void drive(const DriveInput& in, float dt);
  void applyAids();
  void updateSounds(float dt);
  void placeWheels();
  void record(const char* phase, engine::Collider& other) const;

  float motorForce_ = 6000;
  float brakeForce_ = 12000;
  float handbrakeForce_ = 8000;
  float engineBraking_ = 500;
  float topSpeed_ = 120;
  float reverseSpeed_ = 25;
  float maxSteerAngle_ = 35;
  float highSpeedSteerAngle_ = 10;
  float steerSpeed_ = 3;
  float suspensionRestLength_ = 0.3f;
  float suspensionTravel_ = 0.25f;
  float suspensionStiffness_ = 30;
  float suspensionCompression_ = 4.4f;
  float suspensionRelaxation_ = 2.3f;
  float maxSuspensionForce_ = 20000;
  float frictionSlip_ = 2;
  float rollInfluence_ = 0.1f;
  float antiRoll_ = 25;
  float uprightAssist_ = 1;
  float downforce_ = 1;
  float handbrakeGrip_ = 0.5f;
  bool playerControlled_ = true;
  engine::AudioClip* idleEngineClip_ = nullptr;
  engine::AudioSource* idleSource_ = nullptr;
  engine::AudioSource* highRevSource_ = nullptr;
  engine::AudioSource* brakeSource_ = nullptr;
  float minPitch_ = 0.8f;
  float maxPitch_ = 1.9f;
  int32_t gears_ = 5;

  std::unique_ptr<Rig> rig_;
  DriveInput command_;
  DriveInput input_;
  bool commanded_ = false;
  float steer_ = 0;  // radians the steered wheels are turned
  float revs_ = 0;
  float brakeLevel_ = 0;  // 0..1, what the brake sound follows
  bool soundsStarted_ = false;
  bool warned_ = false;
};

}  // namespace platform
