#pragma once
// The ads start-up component: starts the ads when its object is created.
// It belongs in the first scene, ahead of the first ad request; later
// visits of that scene find the ads already started.
#include "engine/scene/Reflection.h"

namespace platform {

class AdsStartup : public engine::Component {
  TREKMOOR_REFLECT(AdsStartup)
 public:
  void awake() override;
};

}  // namespace platform
