#pragma once
// Authored animation of an object's local pose, driven by named boolean
// parameters. The Animator holds the parameters; each PoseState on the same
// object names a parameter and a pose; the last state whose parameter is set
// is the one the object moves to, over that state's seconds of game time.
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class PoseState;

class Animator : public Component {
  TREKMOOR_REFLECT(Animator)
 public:
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  const std::vector<std::string>& parameters() const { return parameters_; }

  void start() override;
  void update() override;

 private:
  const PoseState* current() const;

  std::vector<std::string> parameters_;  // declared names, all false at start
  std::vector<bool> values_;
};

class PoseState : public Component {
  TREKMOOR_REFLECT(PoseState)
 public:
  std::string parameter;
  Vec3 position{};
  Quat rotation{};
  Vec3 scale = Vec3::one();
  float seconds = 0.5f;  // time to reach the pose from wherever the object is
};

// A timeline of local poses played on game time while enabled (cut-scene
// cameras and props). Times are seconds from the first enabling.
class KeyframeTrack : public Component {
  TREKMOOR_REFLECT(KeyframeTrack)
 public:
  void onEnable() override { elapsed_ = 0; }
  void update() override;
  bool finished() const { return !loop_ && !times_.empty() && elapsed_ >= times_.back(); }

 private:
  std::vector<float> times_;
  std::vector<Vec3> positions_;
  std::vector<Quat> rotations_;
  bool loop_ = false;
  double elapsed_ = 0;
};

}  // namespace engine
