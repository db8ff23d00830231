// DriveVehicle: building the Bullet vehicle (ensureRig), driving it each
// fixed step (drive, applyAids), and each frame its sounds and wheels.
#include "platform/drive/DriveVehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BulletMath.h"
#include "engine/runtime/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/drive/DriveSettings.h"
#include "platform/drive/DriveWheel.h"
#include "platform/drive/GroundSurface.h"
#include "platform/drive/PlayerInput.h"
#include "platform/drive/VehicleRaycaster.h"

// The suspension, roll influence, engine and gear values are copied when the rig is built, so a
// later change to them shows after the next rebuild. Steering, brakes, grip, drag and the aids are
// read on every step.
TREKMOOR_REGISTER(platform::DriveVehicle, "DriveVehicle", t) {
  using V = platform::DriveVehicle;
  t.field("peakTorque", &V::peakTorque_);
  t.field("idleRpm", &V::idleRpm_);
  t.field("peakTorqueRpm", &V::peakTorqueRpm_);
  t.field("redlineRpm", &V::redlineRpm_);
  t.field("torqueAtIdle", &V::torqueAtIdle_);
  t.field("torqueAtRedline", &V::torqueAtRedline_);
  t.field("pullGrip", &V::pullGrip_);
  t.field("gearRatios", &V::gearRatios_);
  t.field("shiftTime", &V::shiftTime_);
  t.field("dragArea", &V::dragArea_);
  t.field("offroadTyres", &V::offroadTyres_);
  t.field("rollingShare", &V::rollingShare_);
  t.field("brakeForce", &V::brakeForce_);
  t.field("handbrakeForce", &V::handbrakeForce_);
  t.field("engineBraking", &V::engineBraking_);
  t.field("topSpeed", &V::topSpeed_);
  t.field("reverseSpeed", &V::reverseSpeed_);
  t.field("maxSteerAngle", &V::maxSteerAngle_);
  t.field("highSpeedSteerAngle", &V::highSpeedSteerAngle_);
  t.field("steerSpeed", &V::steerSpeed_);
  t.field("suspensionRestLength", &V::suspensionRestLength_);
  t.field("suspensionTravel", &V::suspensionTravel_);
  t.field("suspensionStiffness", &V::suspensionStiffness_);
  t.field("suspensionCompression", &V::suspensionCompression_);
  t.field("suspensionRelaxation", &V::suspensionRelaxation_);
  t.field("maxSuspensionForce", &V::maxSuspensionForce_);
  t.field("frictionSlip", &V::frictionSlip_);
  t.field("rollInfluence", &V::rollInfluence_);
  t.field("antiRoll", &V::antiRoll_);
  t.field("uprightAssist", &V::uprightAssist_);
  t.field("downforce", &V::downforce_);
  t.field("handbrakeGrip", &V::handbrakeGrip_);
  t.field("playerControlled", &V::playerControlled_);
  t.field("idleEngineClip", &V::idleEngineClip_);
  t.field("idleSource", &V::idleSource_);
  t.field("highRevSource", &V::highRevSource_);
  t.field("brakeSource", &V::brakeSource_);
  t.field("minPitch", &V::minPitch_);
  t.field("maxPitch", &V::maxPitch_);
  t.readOnly("revs", &V::revs_);
}

namespace platform {

namespace {

using engine::bt;
using engine::fromBt;
using engine::Vec3;

constexpr float kKmh = 3.6f;
constexpr float kStopped = 1.5f;       // m/s: below this a reverse request reverses instead of braking
constexpr float kLimiterBand = 0.03f;  // the drive fades over the last 3% of the top speed
constexpr float kAssistTilt = 30 * engine::kDegToRad;
constexpr float kTopGearMargin = 1.06f;  // the top gear meets the redline this far past the top speed
constexpr float kAirDensity = 1.2f;      // kg/m^3
constexpr float kLooseShare = 0.6f;      // of a surface's loss that the best off-road tyres win back

bool gRecordStays = false;

DriveVehicle::InputTap& inputTap() {
  static DriveVehicle::InputTap tap;
  return tap;
}

// Holds the enabled vehicles in order of id.
std::vector<DriveVehicle*>& registry() {
  static std::vector<DriveVehicle*> vehicles;
  return vehicles;
}

// The share of full drive left at `speed` (m/s) for a top speed of `top` (m/s).
float limiter(float speed, float top) {
  // Only the ratio counts, so any unit works if both values share it. With a top of 100 the drive
  // is full up to 97, half at 98.5 and gone at 100.
  if (!(top > 0)) return 0;
  return std::clamp((top - speed) / (top * kLimiterBand), 0.0f, 1.0f);
}

}  // namespace

// All that exists only while the vehicle is simulated. An index into wheels is also Bullet's wheel
// index and the index into surfaces_, so the three must keep the same order and length.
struct DriveVehicle::Rig {
  engine::PhysicsWorld* world = nullptr;
  engine::RigidBody* rb = nullptr;
  btRigidBody* chassis = nullptr;
  std::unique_ptr<VehicleRaycaster> raycaster;
  btRaycastVehicle::btVehicleTuning tuning;
  // Declared after the raycaster it points to, so that it is destroyed first.
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<engine::Handle<DriveWheel>> wheels;
  std::vector<std::pair<int, int>> axles;  // left and right wheel of each axle
};

// Defined here, where Rig is a complete type, because destroying rig_ needs its definition.
DriveVehicle::DriveVehicle() = default;
DriveVehicle::~DriveVehicle() = default;

// ---- building ----

void DriveVehicle::awake() {
  // Bullet does not move a sleeping body, so a vehicle at rest would ignore the throttle.
  if (auto* rb = getComponent<engine::RigidBody>()) rb->setCanSleep(false);
}

void DriveVehicle::onEnable() {
  auto& r = registry();
  // Sorting by id makes the order independent of which vehicle was enabled first; player() relies
  // on it for its fallback.
  r.insert(std::upper_bound(r.begin(), r.end(), this, [](auto* a, auto* b) { return a->id() < b->id(); }), this);
  soundsStarted_ = false;
}

void DriveVehicle::onDisable() {
  std::erase(registry(), this);
  // The next fixed step after enabling builds a new rig from the fields and wheels as they are
  // then.
  rig_.reset();
}

// Called at the start of each fixed step and builds the rig on the first one that finds everything
// in place. A setup mistake is logged once, but the attempt is repeated on every step.
bool DriveVehicle::ensureRig() {
  if (rig_) return true;
  auto fail = [this](const std::string& why) {
    if (!warned_) engine::Log::warning("DriveVehicle on " + gameObject().path() + ": " + why);
    warned_ = true;
    return false;
  };
  auto* rb = getComponent<engine::RigidBody>();
  if (!rb) return fail("it needs a RigidBody on the same object");
  engine::PhysicsWorld* world = engine::PhysicsWorld::of(scene());
  btRigidBody* chassis = world ? world->bulletBody(*rb) : nullptr;
  // No physics world or no Bullet body for now: return without a warning and try again on the next
  // step.
  if (!chassis) return false;
  std::vector<DriveWheel*> wheels = gameObject().getComponentsInChildren<DriveWheel>();
  if (wheels.empty()) return fail("it has no DriveWheel below it");

  auto rig = std::make_unique<Rig>();
  rig->world = world;
  rig->rb = rb;
  rig->chassis = chassis;
  rig->raycaster = std::make_unique<VehicleRaycaster>(world->dynamics(), *chassis);
  btRaycastVehicle::btVehicleTuning& tune = rig->tuning;
  tune.m_suspensionStiffness = suspensionStiffness_;
  tune.m_suspensionCompression = suspensionCompression_;
  tune.m_suspensionDamping = suspensionRelaxation_;
  // Bullet takes the travel in centimetres: 0.3 metres becomes 30.
  tune.m_maxSuspensionTravelCm = suspensionTravel_ * 100;
  tune.m_frictionSlip = frictionSlip_;
  tune.m_maxSuspensionForce = maxSuspensionForce_;
  rig->vehicle = std::make_unique<btRaycastVehicle>(tune, chassis, rig->raycaster.get());
  rig->vehicle->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
  // Bullet's body frame starts at the centre of mass, so the mounts, measured from the object's
  // origin, are shifted by it. placeWheels adds it back.
  Vec3 com = rb->centerOfMass();
  std::vector<Vec3> mounts;
  for (DriveWheel* w : wheels) {
    Vec3 mount = w->mountIn(transform());
    mounts.push_back(mount);
    btWheelInfo& info = rig->vehicle->addWheel(bt(mount - com), {0, -1, 0}, {-1, 0, 0}, suspensionRestLength_,
                                               w->radius, tune, w->steers);
    info.m_rollInfluence = rollInfluence_;
    rig->wheels.emplace_back(w);
  }
  // Axles for the anti-roll bars: each left wheel with the right wheel nearest its mirror image.
  for (size_t i = 0; i < mounts.size(); ++i) {
    if (mounts[i].x >= 0) continue;
    int best = -1;
    // The gap adds the differences along the vehicle and in height, and must stay below half a
    // metre. A left wheel at z 1.4 pairs with a right wheel at z 1.4 (gap 0), not with one at z
    // -1.3 (gap 2.7). A wheel on the centre line joins no axle.
    float bestGap = 0.5f;
    for (size_t j = 0; j < mounts.size(); ++j) {
      if (mounts[j].x <= 0) continue;
      float gap = std::fabs(mounts[j].z - mounts[i].z) + std::fabs(mounts[j].y - mounts[i].y);
      if (gap < bestGap) {
        bestGap = gap;
        best = static_cast<int>(j);
      }
    }
    if (best >= 0) rig->axles.emplace_back(static_cast<int>(i), best);
  }
  rig_ = std::move(rig);
  // Until a wheel first touches the ground it counts as standing on the first surface of the list.
  surfaces_.assign(wheels.size(), &GroundSurface::all().front());
  // Reads the wheels through rig_, so it has to follow the move above.
  buildPowertrain();
  return true;
}

void DriveVehicle::buildPowertrain() {
  float radius = 0;
  int driven = 0;
  for (auto& h : rig_->wheels)
    if (const DriveWheel* w = h.get(); w && w->driven) {
      radius += w->radius;
      ++driven;
    }
  // The mean radius of the driven wheels; with none, a nominal 0.4 metres keeps the final drive
  // above zero.
  radius = driven > 0 ? radius / static_cast<float>(driven) : 0.4f;
  EngineTuning engine{peakTorque_, idleRpm_, peakTorqueRpm_, redlineRpm_, torqueAtIdle_, torqueAtRedline_};
  GearboxTuning box;
  if (!gearRatios_.empty()) box.ratios = gearRatios_;
  box.shiftTime = shiftTime_;
  // The final drive that puts the redline of the top gear just past the top speed.
  float redline = redlineRpm_ * 2 * engine::kPi / 60;
  float top = std::max(topSpeed_, 1.0f) / kKmh * kTopGearMargin;
  // For example, 6000 rpm is 628 rad/s. With a radius of 0.35 m, a top speed of 180 km/h (53 m/s
  // with the margin) and a top ratio of 0.8, the final drive is 628 * 0.35 / (53 * 0.8), about
  // 5.2.
  box.finalDrive = redline * radius / (top * box.ratios.back());
  powertrain_ = Powertrain(engine, box);
  driveRadius_ = radius;
}

// ---- driving ----

DriveInput DriveVehicle::inputNow() const {
  // A command goes before the player's controls, even on the player's own vehicle. A vehicle with
  // neither gets an empty input and coasts.
  if (commanded_) return command_;
  if (playerControlled_ && player(scene()) == this) return PlayerInput::read();
  return {};
}

void DriveVehicle::setCommand(const DriveInput& input) {
  command_ = input;
  // The command holds for every later step until releaseCommand, not just for the next one.
  commanded_ = true;
}

void DriveVehicle::releaseCommand() {
  commanded_ = false;
}

void DriveVehicle::fixedUpdate() {
  if (!ensureRig()) return;
  DriveInput in = inputNow();
  if (inputTap()) inputTap()(*this, in);
  // Clamped after the tap has run, so that the code below can count on these ranges.
  in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  input_ = in;
  // Frozen, or out of the world: nothing to drive.
  if (rig_->rb->isKinematic() || !rig_->world->bulletBody(*rig_->rb)) return;
  float dt = engine::Time::fixedDeltaTime();
  // The contacts and suspension forces read by these four calls come from the previous step's
  // updateVehicle. The forces they set are used by the one at the end, so it has to stay last.
  feelSurfaces();
  drive(in, dt);
  applyAids();
  applyResistance();
  // Springs and tyres act just before the world steps, not after it as a Bullet
  // action would: the body's velocity then reads true between steps.
  rig_->vehicle->updateVehicle(dt);
}

void DriveVehicle::drive(const DriveInput& in, float dt) {
  btRaycastVehicle& v = *rig_->vehicle;
  float forward = forwardSpeedKmh() / kKmh;

  // Steering: the lock narrows with speed; the wheels turn at steerSpeed.
  float target = in.steer * steeringLock() * engine::kDegToRad;
  float lock = std::max(maxSteerAngle_, highSpeedSteerAngle_) * engine::kDegToRad;
  if (steerSpeed_ > 0) {
    // The step is measured against the wider lock, so the wheels turn at the same rate at any
    // speed. A steerSpeed of 3 takes a third of a second from straight ahead to full lock.
    float step = steerSpeed_ * lock * dt;
    steer_ += std::clamp(target - steer_, -step, step);
  } else {
    steer_ = target;
  }

  // Drive or brake: asking against the motion brakes first, then drives the other way.
  float engine = 0, brake = in.brake * brakeForce_;
  // The forward gears are stepped with no less than zero speed, also while the vehicle rolls
  // backwards.
  float rolling = std::max(0.0f, forward);
  // At 10 m/s forward a throttle of -0.5 fits neither drive case, so it brakes with half of
  // brakeForce. Once the speed is down to 1.5 m/s the same request drives in reverse.
  if (in.throttle > 0 && forward >= -kStopped) {
    engine = powertrain_.step(rolling, in.throttle, driveRadius_, dt) * limiter(forward * kKmh, topSpeed_);
  } else if (in.throttle < 0 && forward <= kStopped) {
    engine = -powertrain_.reverse(-forward, -in.throttle, driveRadius_) * limiter(-forward * kKmh, reverseSpeed_);
  } else {
    powertrain_.step(rolling, 0, driveRadius_, dt);  // the gearbox follows the road speed
    if (in.throttle != 0) brake = std::max(brake, std::fabs(in.throttle) * brakeForce_);
  }
  if (brake > 0) engine = 0;  // Bullet leaves a wheel's brake alone while it has engine force
  brakeLevel_ = brakeForce_ > 0 ? brake / brakeForce_ : 0;

  int driven = 0, handbraked = 0, count = v.getNumWheels();
  for (auto& h : rig_->wheels) {
    const DriveWheel* w = h.get();
    if (!w) continue;
    // Wheels held by the handbrake are left out, so the remaining driven wheels share the whole
    // engine force.
    if (w->driven && !(in.handbrake && w->handbrake)) ++driven;
    if (in.handbrake && w->handbrake) ++handbraked;
  }
  bool coasting = in.throttle == 0 && brake == 0;
  for (int i = 0; i < count; ++i) {
    const DriveWheel* wheel = rig_->wheels[static_cast<size_t>(i)].get();
    if (!wheel) {  // destroyed with its object: it rolls free
      v.applyEngineForce(0, i);
      v.setBrake(0, i);
      continue;
    }
    const DriveWheel& w = *wheel;
    btWheelInfo& info = v.getWheelInfo(i);
    float grip = surfaceGrip(*surfaces_[static_cast<size_t>(i)]);
    // What the tyre can pass to the ground along its way before it spins or locks.
    float load = info.m_raycastInfo.m_isInContact ? static_cast<float>(info.m_wheelsSuspensionForce) : 0;
    // With a load of 4000 N, pullGrip 0.5, frictionSlip 2 and grip 0.5 the tyre passes 2000 N. In
    // the air the load is 0, so neither engine nor foot brake acts on the wheel.
    float traction = pullGrip_ * frictionSlip_ * grip * load;
    bool locked = in.handbrake && w.handbrake;
    float wheelEngine = (w.driven && !locked && driven > 0) ? engine / static_cast<float>(driven) : 0;
    wheelEngine = std::clamp(wheelEngine, -traction, traction);
    // The brake force is split evenly over all wheels and capped at the traction.
    float wheelBrake = std::min(brake / static_cast<float>(count), traction);
    // The handbrake is not capped by traction, so it can lock the wheel. This wheel is itself
    // counted in handbraked, so the divisor is at least 1.
    if (locked) wheelBrake = std::max(wheelBrake, handbrakeForce_ / static_cast<float>(handbraked));
    // With the throttle released the engine holds back its driven wheels. This one is among those
    // counted, so driven is not 0.
    if (coasting && w.driven && !locked) wheelBrake = engineBraking_ / static_cast<float>(driven);
    // The brake takes precedence here as above, this time for brakes that apply to single wheels.
    if (wheelBrake > 0) wheelEngine = 0;
    v.applyEngineForce(wheelEngine, i);
    v.setBrake(wheelBrake * dt, i);  // Bullet takes the brake as an impulse per step
    // Set afresh on each step, because both the surface and the handbrake can change.
    // handbrakeGrip scales the grip of a locked wheel, which lets that end of the vehicle slide
    // when it is below 1.
    info.m_frictionSlip = frictionSlip_ * grip * (locked ? handbrakeGrip_ : 1);
    if (w.steers) v.setSteeringValue(steer_, i);
  }
}

// A wheel in the air keeps the surface it last touched.
void DriveVehicle::feelSurfaces() {
  btRaycastVehicle& v = *rig_->vehicle;
  for (int i = 0; i < v.getNumWheels(); ++i) {
    const btWheelInfo& info = v.getWheelInfo(i);
    if (info.m_raycastInfo.m_isInContact)
      surfaces_[static_cast<size_t>(i)] = &GroundSurface::under(scene(), fromBt(info.m_raycastInfo.m_contactPointWS));
  }
}

float DriveVehicle::surfaceGrip(const Surface& s) const {
  // Off-road tyres reduce the loss, not the grip itself. On a surface with grip 0.5, full off-road
  // tyres leave 40% of the loss: 1 - 0.5 * 0.4 = 0.8.
  float tyres = std::clamp(offroadTyres_, 0.0f, 1.0f) * kLooseShare;
  return 1 - (1 - s.grip) * (1 - tyres);
}

// Air and the ground hold the vehicle back: drag with the square of the
// speed, rolling resistance with the load on each wheel and its surface
// (in water or deep mud growing with the square of the speed too).
void DriveVehicle::applyResistance() {
  btRaycastVehicle& v = *rig_->vehicle;
  btRigidBody& body = *rig_->chassis;
  btVector3 velocity = body.getLinearVelocity();
  btScalar speed = velocity.length();
  if (speed < 1e-3f) return;
  // The velocity times its length gives the square of the speed, pointing backwards. A drag area
  // of 0.7 at 30 m/s gives 378 N.
  btVector3 push = -velocity * (0.5f * kAirDensity * dragArea_ * speed);
  float tyres = std::clamp(offroadTyres_, 0.0f, 1.0f) * kLooseShare;
  float road = GroundSurface::all().front().rolling;
  float rolling = 0;
  for (int i = 0; i < v.getNumWheels(); ++i) {
    const btWheelInfo& info = v.getWheelInfo(i);
    if (!info.m_raycastInfo.m_isInContact) continue;
    const Surface& s = *surfaces_[static_cast<size_t>(i)];
    // The tyres reduce only what the surface adds over the road. With 0.015 for the road, 0.115
    // for the surface and the best tyres, the coefficient is 0.015 + 0.1 * 0.4 = 0.055. Wading
    // resistance is not reduced.
    float coefficient = road + (s.rolling - road) * (1 - tyres) + s.wading * static_cast<float>(speed * speed);
    rolling += coefficient * static_cast<float>(info.m_wheelsSuspensionForce);
  }
  btVector3 nose = body.getWorldTransform().getBasis().getColumn(2);
  btScalar along = velocity.dot(nose);
  // Fades to nothing at a standstill, so a parked vehicle does not creep back and forth.
  float fade = std::clamp(static_cast<float>(std::fabs(along)) / 1.0f, 0.0f, 1.0f);
  rolling *= std::max(0.0f, rollingShare_);
  // Acts along the nose against the direction of travel; at 0.25 m/s a quarter of it is left.
  push += nose * (along > 0 ? -rolling * fade : rolling * fade);
  body.applyCentralForce(push);
}

void DriveVehicle::applyAids() {
  btRaycastVehicle& v = *rig_->vehicle;
  btRigidBody& body = *rig_->chassis;
  float mass = rig_->rb->mass();
  btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
  btVector3 centre = body.getCenterOfMassPosition();

  if (antiRoll_ > 0) {
    for (auto [l, r] : rig_->axles) {
      const btWheelInfo& a = v.getWheelInfo(l);
      const btWheelInfo& b = v.getWheelInfo(r);
      float ca = a.m_raycastInfo.m_isInContact ? a.getSuspensionRestLength() - a.m_raycastInfo.m_suspensionLength : 0;
      float cb = b.m_raycastInfo.m_isInContact ? b.getSuspensionRestLength() - b.m_raycastInfo.m_suspensionLength : 0;
      // The difference in compression lifts the side that is pressed down further and pulls the
      // other one down. Scaling by mass gives light and heavy vehicles the same effect: 20 * 1500
      // kg * 0.02 m is 600 N. A wheel in the air counts as uncompressed and gets no force.
      btVector3 push = up * (antiRoll_ * mass * (ca - cb));
      if (a.m_raycastInfo.m_isInContact) body.applyForce(push, a.m_raycastInfo.m_hardPointWS - centre);
      if (b.m_raycastInfo.m_isInContact) body.applyForce(-push, b.m_raycastInfo.m_hardPointWS - centre);
    }
  }
  // With all wheels on the ground this stays off, so it does not work against a steep or banked
  // road.
  if (uprightAssist_ > 0 && wheelsOnGround() < wheelCount()) {
    float tilt = std::acos(std::clamp(static_cast<float>(up.y()), -1.0f, 1.0f));
    // Turning about this axis brings the vehicle's up direction to the world's. It vanishes when
    // the vehicle is exactly upright or upside down, and without a direction no torque is applied.
    btVector3 axis = up.cross({0, 1, 0});
    if (tilt > kAssistTilt && axis.length2() > 1e-8f)
      body.applyTorque(axis.normalized() * (uprightAssist_ * mass * 6 * (tilt - kAssistTilt)));
  }
  if (downforce_ > 0 && wheelsOnGround() > 0) {  // air over the body, not a falling body
    btScalar along = body.getLinearVelocity().dot(body.getWorldTransform().getBasis().getColumn(2));
    body.applyCentralForce(-up * (downforce_ * along * along));
  }
}

// ---- state ----

float DriveVehicle::speedKmh() const {
  engine::RigidBody* rb = body();
  return rb ? engine::length(rb->velocity()) * kKmh : 0;
}

// Negative when rolling backwards; drive() chooses between braking and driving by this sign.
float DriveVehicle::forwardSpeedKmh() const {
  engine::RigidBody* rb = body();
  return rb ? engine::dot(rb->velocity(), transform().forward()) * kKmh : 0;
}

float DriveVehicle::steeringLock() const {
  // The speed counts without its sign, so the lock narrows in reverse too. With 35 degrees at rest
  // and 10 at top speed, half the top speed gives 22.5.
  float t = topSpeed_ > 0 ? std::clamp(std::fabs(forwardSpeedKmh()) / topSpeed_, 0.0f, 1.0f) : 0;
  return maxSteerAngle_ + (highSpeedSteerAngle_ - maxSteerAngle_) * t;
}

float DriveVehicle::peakPowerWatts() const {
  if (rig_) return powertrain_.peakPowerWatts();
  // Without a rig the powertrain may not have been built from these fields, so a temporary one
  // answers.
  return Powertrain(EngineTuning{peakTorque_, idleRpm_, peakTorqueRpm_, redlineRpm_, torqueAtIdle_, torqueAtRedline_}, GearboxTuning{}).peakPowerWatts();
}

// The mean over the wheels, where one in the air counts with its last surface. Before the first
// rig it is frictionSlip alone.
float DriveVehicle::corneringGrip() const {
  float sum = 0;
  int n = 0;
  for (const Surface* s : surfaces_) {
    sum += surfaceGrip(*s);
    ++n;
  }
  return frictionSlip_ * (n > 0 ? sum / static_cast<float>(n) : 1);
}

float DriveVehicle::trackWidth() const {
  if (!rig_) return 0;
  // Two wheels at -0.75 and 0.75 m with a radius of 0.35 m reach 0.14 m further out on each side,
  // which makes 1.78 m.
  float lo = 0, hi = 0;
  for (int i = 0; i < rig_->vehicle->getNumWheels(); ++i) {
    const btWheelInfo& w = rig_->vehicle->getWheelInfo(i);
    float x = static_cast<float>(w.m_chassisConnectionPointCS.x());
    float reach = w.m_wheelsRadius * 0.4f;  // to the tyre's outer wall
    lo = std::min(lo, x - reach);
    hi = std::max(hi, x + reach);
  }
  return hi - lo;
}

float DriveVehicle::centreHeight() const {
  if (!rig_) return 0;
  float ground = 0;
  int n = 0;
  for (int i = 0; i < rig_->vehicle->getNumWheels(); ++i) {
    const btWheelInfo& w = rig_->vehicle->getWheelInfo(i);
    if (!w.m_raycastInfo.m_isInContact) continue;
    ground += static_cast<float>(w.m_raycastInfo.m_contactPointWS.y());
    ++n;
  }
  // Zero stands for unknown here: there is no ground height to measure from while every wheel is
  // in the air.
  if (n == 0) return 0;
  return static_cast<float>(rig_->chassis->getCenterOfMassPosition().y()) - ground / static_cast<float>(n);
}

const char* DriveVehicle::surfaceName() const {
  const Surface* most = &GroundSurface::all().front();
  size_t best = 0;
  for (const Surface* s : surfaces_) {
    size_t n = static_cast<size_t>(std::count(surfaces_.begin(), surfaces_.end(), s));
    // The strict comparison settles a tie by wheel order: with two wheels on each of two surfaces,
    // the first wheel's surface is named.
    if (n > best) {
      best = n;
      most = s;
    }
  }
  return most->name;
}

float DriveVehicle::steerAngle() const {
  return steer_ * engine::kRadToDeg;
}
int DriveVehicle::wheelCount() const {
  return rig_ ? rig_->vehicle->getNumWheels() : 0;
}

int DriveVehicle::wheelsOnGround() const {
  if (!rig_) return 0;
  int n = 0;
  for (int i = 0; i < rig_->vehicle->getNumWheels(); ++i)
    if (rig_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}

engine::RigidBody* DriveVehicle::body() const {
  return rig_ ? rig_->rb : getComponent<engine::RigidBody>();
}

// An active vehicle tagged "Player" wins; otherwise the active one with the lowest id in this
// scene, or null if there is none.
DriveVehicle* DriveVehicle::player(const engine::Scene& scene) {
  DriveVehicle* first = nullptr;
  for (DriveVehicle* v : registry()) {
    if (&v->scene() != &scene || !v->isActiveAndEnabled()) continue;
    if (v->gameObject().compareTag("Player")) return v;
    if (!first) first = v;
  }
  return first;
}

// ---- sounds and wheels, every frame ----

void DriveVehicle::update() {
  updateSounds(engine::Time::deltaTime());
}

void DriveVehicle::updateSounds(float dt) {
  // Started on the first frame after enabling. The high-rev loop starts silent and keeps running,
  // so later only its volume and pitch change.
  if (!soundsStarted_) {
    soundsStarted_ = true;
    if (idleSource_ && idleEngineClip_) {
      idleSource_->setClip(idleEngineClip_);
      idleSource_->setLoop(true);
      idleSource_->play();
    }
    if (highRevSource_) {
      highRevSource_->setLoop(true);
      highRevSource_->setVolume(0);
      highRevSource_->play();
    }
  }
  // The engine sound follows the revolutions, a little behind as a real engine's inertia.
  float speed = std::fabs(forwardSpeedKmh());
  // At 60 frames a second this closes a sixth of the gap per frame. The cap at 1 stops a long
  // frame from overshooting.
  revs_ += (powertrain_.revShare() - revs_) * std::min(1.0f, 10 * dt);

  // The two loops cross over: idle fades to its floor of 0.15 at about 0.71 of the revs, while the
  // high-rev loop is heard from about 0.12 and is full at about 0.88.
  if (idleSource_) idleSource_->setVolume(std::clamp(1 - revs_ * 1.2f, 0.15f, 1.0f));
  if (idleSource_) idleSource_->setPitch(0.9f + 0.4f * revs_);
  if (highRevSource_) {
    highRevSource_->setVolume(std::clamp(revs_ * 1.3f - 0.15f, 0.0f, 1.0f));
    highRevSource_->setPitch(minPitch_ + (maxPitch_ - minPitch_) * revs_);
  }
  if (brakeSource_) {
    float skid = 0;
    if (rig_)
      for (int i = 0; i < rig_->vehicle->getNumWheels(); ++i) {
        const btWheelInfo& w = rig_->vehicle->getWheelInfo(i);
        // Bullet's skid value is 1 for a tyre that grips and falls towards 0 as it slides, so the
        // worst wheel on the ground sets the sound.
        if (w.m_raycastInfo.m_isInContact) skid = std::max(skid, 1 - static_cast<float>(w.m_skidInfo));
      }
    // Scaled down below 30 km/h, so holding the brakes at a standstill makes no noise.
    float loud = std::max(skid, brakeLevel_) * std::clamp(speed / 30, 0.0f, 1.0f);
    float volume = std::min(loud, DriveSettings::brakeSoundLimit());
    // Starting above 0.05 and stopping below 0.02 leaves a gap, so a volume hovering near one
    // limit does not switch the sound on and off.
    if (volume > 0.05f && !brakeSource_->isPlaying()) {
      brakeSource_->setLoop(true);
      brakeSource_->play();
    } else if (volume < 0.02f && brakeSource_->isPlaying()) {
      brakeSource_->stop();
    }
    brakeSource_->setVolume(volume);
  }
}

void DriveVehicle::lateUpdate() {
  placeWheels();
}

void DriveVehicle::placeWheels() {
  if (!rig_) return;
  // From Bullet's wheel state in the vehicle's own frame (Bullet's own wheel
  // transform would clear the ground contacts the aids read).
  btRaycastVehicle& v = *rig_->vehicle;
  Vec3 com = rig_->rb->centerOfMass();
  for (int i = 0; i < v.getNumWheels(); ++i) {
    DriveWheel* w = rig_->wheels[static_cast<size_t>(i)].get();
    if (!w) continue;
    const btWheelInfo& info = v.getWheelInfo(i);
    Vec3 centre =
        com + fromBt(info.m_chassisConnectionPointCS + info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength);
    // The right-hand factor applies first: the wheel rolls about its axle, then the steering turns
    // it about the vertical. The authored rotation goes in before both, so the model keeps the way
    // it was set up.
    engine::Quat turn = engine::Quat::angleAxis(static_cast<float>(info.m_steering) * engine::kRadToDeg, Vec3::up()) *
                        engine::Quat::angleAxis(static_cast<float>(info.m_rotation) * engine::kRadToDeg, Vec3::right());
    engine::Transform& t = w->transform();
    if (t.parent() == &transform()) {
      t.setLocalPosition(centre);
      t.setLocalRotation(turn * w->authoredRotation());
    } else {  // deeper down: through the world
      t.setPosition(transform().transformPoint(centre));
      t.setRotation(transform().rotation() * turn * w->authoredRotation());
    }
  }
}

// ---- trigger reports into the transcript ----

void DriveVehicle::setRecordStays(bool on) {
  gRecordStays = on;
}

void DriveVehicle::setInputTap(InputTap tap) {
  inputTap() = std::move(tap);
}

void DriveVehicle::record(const char* phase, engine::Collider& other) const {
  // Triggers touched by other vehicles stay out of the transcript.
  if (player(scene()) != this) return;
  engine::Engine::current().transcript().record(
      "trigger",
      {{"vehicle", gameObject().path()}, {"phase", phase}, {"other", other.gameObject().path()}, {"tag", other.tag()}});
}

void DriveVehicle::onTriggerEnter(engine::Collider& other) {
  record("enter", other);
}
void DriveVehicle::onTriggerStay(engine::Collider& other) {
  // Off unless setRecordStays turned it on, so the transcript holds just enter and exit by
  // default.
  if (gRecordStays) record("stay", other);
}
void DriveVehicle::onTriggerExit(engine::Collider& other) {
  record("exit", other);
}

}  // namespace platform
