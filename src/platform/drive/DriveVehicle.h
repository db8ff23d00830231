#pragma once
// A vehicle of the driving package, on Bullet's raycast vehicle: the
// RigidBody on this object is the chassis (with its BoxCollider body shape),
// each DriveWheel below it a wheel on its own spring. Tuning is content:
//
//   peakTorque, idleRpm, peakTorqueRpm, redlineRpm   the engine (Powertrain), its
//   torqueAtIdle, torqueAtRedline      torque there as a share of the peak
//   gearRatios         the gearbox's spread; the final drive is set so that
//                      the top gear meets the redline just past topSpeed
//   shiftTime          seconds without drive at each shift
//   brakeForce, handbrakeForce  newtons in all (shared by the wheels that take them)
//   engineBraking      newtons slowing a vehicle rolling with no throttle
//   topSpeed, reverseSpeed   km/h the drive is governed to; it fades out over the last few
//   dragArea           drag coefficient times frontal area, square metres
//   maxSteerAngle      degrees of lock when slow, narrowing to
//   highSpeedSteerAngle at top speed; steerSpeed: lock-to-middle per second (0: at once)
//   suspension*        Bullet's spring: rest length and travel in metres,
//                      stiffness and damping per kilogram of chassis, the
//                      largest force per wheel in newtons
//   frictionSlip       the tyres' sideways grip on road (about their friction
//                      coefficient); pulling and braking get pullGrip of it
//                      (half unless set) per newton of load, so heavy vehicles
//                      stop no shorter
//   offroadTyres       0..1: how much of a loose surface's lost grip and
//                      added rolling resistance the tyres win back
//   rollingShare       the share of the surfaces' rolling resistance the tyres
//                      feel (1 unless set; 0 for a rig that must roll freely)
//   rollInfluence      0..1: how much cornering forces roll the body
//   antiRoll           anti-roll bars: per kilogram and metre of difference
//                      between the two springs of an axle
//   uprightAssist      turns a tipping or airborne vehicle back level (0: off)
//   downforce          newtons per (m/s)^2 pressing the vehicle down
//   handbrakeGrip      the grip left to wheels locked by the handbrake
//
// Each wheel on the ground feels its surface (GroundSurface): its grip scales
// the tyre's, its rolling resistance holds the vehicle back.
//
// Input comes from a command (the autopilot, a script) when one is set, else
// from the player's input layer if this is the player's vehicle: the first
// active one tagged "Player", else the first active one. Sounds: the idle
// clip loops on the idle source and the high-revolution source loops its
// own clip, both following the engine's revolutions; the brake source sounds
// when braking or skidding, never louder than DriveSettings allows. Once
// stopped from outside they stay stopped.
#include <memory>
#include <vector>

#include "engine/scene/Reflection.h"
#include "platform/drive/DriveInput.h"
#include "platform/drive/Powertrain.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
class RigidBody;
class Scene;
}  // namespace engine

namespace platform {

struct Surface;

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
  float revs() const { return revs_; }  // 0 at idle .. 1 at the redline, as the engine sound follows
  int gear() const { return powertrain_.gear(); }
  float rpm() const { return powertrain_.rpm(); }
  float redlineRpm() const { return redlineRpm_; }
  float topSpeed() const { return topSpeed_; }
  float peakPowerWatts() const;
  // The sideways grip of the tyres on the surfaces under them now, in g.
  float corneringGrip() const;
  // Metres between the outermost wheels, and from the ground up to the
  // centre of mass (0 while no wheel is on the ground).
  float trackWidth() const;
  float centreHeight() const;
  // The surface under most of the wheels on the ground (road when airborne).
  const char* surfaceName() const;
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
  void buildPowertrain();
  float surfaceGrip(const Surface& s) const;
  void feelSurfaces();
  void applyResistance();
  void applyAids();
  void updateSounds(float dt);
  void placeWheels();
  void record(const char* phase, engine::Collider& other) const;

  float peakTorque_ = 250;
  float idleRpm_ = 900;
  float peakTorqueRpm_ = 3500;
  float redlineRpm_ = 6000;
  float torqueAtIdle_ = 0.6f;
  float torqueAtRedline_ = 0.75f;
  float pullGrip_ = 0.5f;
  std::vector<float> gearRatios_{3.6f, 2.2f, 1.5f, 1.1f, 0.85f};
  float shiftTime_ = 0.25f;
  float dragArea_ = 0.9f;
  float offroadTyres_ = 0.5f;
  float rollingShare_ = 1;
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

  std::unique_ptr<Rig> rig_;
  DriveInput command_;
  DriveInput input_;
  bool commanded_ = false;
  float steer_ = 0;  // radians the steered wheels are turned
  float revs_ = 0;
  Powertrain powertrain_;
  float driveRadius_ = 0.4f;  // of the driven wheels, metres
  std::vector<const Surface*> surfaces_;  // under each wheel at the last step
  float brakeLevel_ = 0;  // 0..1, what the brake sound follows
  bool soundsStarted_ = false;
  bool warned_ = false;
};

}  // namespace platform
