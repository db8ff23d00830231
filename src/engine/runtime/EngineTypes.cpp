/*
 * Fills the process-wide registries with the engine's built-in pieces: component classes go into
 * the TypeRegistry, while asset kinds, one scene system and one scene generator go into their own
 * global Registry lists. The component calls pass only a type, and the other entries pair a key
 * with a function. Those functions are handed over uncalled, so registering opens no asset and
 * makes no physics world. All of it lands in shared state that outlives the call, which is why it
 * has to run before an engine is made.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Model.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TriggerAction.h"
#include "engine/render/Camera.h"
#include "engine/render/GizmoSource.h"
#include "engine/render/Light.h"
#include "engine/render/InstanceScatter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/SceneLink.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/PropScatter.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneSystem.h"
#include "engine/terrain/GroundSurfaces.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/FocusLossPress.h"
#include "engine/ui/KeyFocusOff.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/ObjectSwitch.h"
#include "engine/ui/ShownEvent.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widgets.h"

namespace engine {

void registerEngineTypes() {
  TypeRegistry& types = TypeRegistry::instance();
  // Only the class is named here. What a component exposes is told elsewhere: SceneLink, for one,
  // lists its `scene` field and `Load` handler in its own registration block, so changing those
  // needs no edit in this list, while a new class needs a line.
  types.add<engine::SceneLink>();
  types.add<engine::Canvas>();
  types.add<engine::Graphic>();
  types.add<engine::Image>();
  types.add<engine::Text>();
  types.add<engine::Button>();
  types.add<engine::Slider>();
  types.add<engine::UiRect>();
  types.add<engine::ObjectSwitch>();
  types.add<engine::ShownEvent>();
  types.add<engine::KeyShortcut>();
  types.add<engine::KeyFocusOff>();
  types.add<engine::FocusLossPress>();
  types.add<engine::AudioSource>();
  types.add<engine::TerrainCollider>();
  types.add<engine::MeshCollider>();
  types.add<engine::RigidBody>();
  types.add<engine::Collider>();
  types.add<engine::BoxCollider>();
  types.add<engine::SphereCollider>();
  types.add<engine::TriggerAction>();
  types.add<engine::CapsuleCollider>();
  types.add<engine::Camera>();
  types.add<engine::TrailRenderer>();
  types.add<engine::Renderer>();
  types.add<engine::GizmoSource>();
  types.add<engine::MeshRenderer>();
  types.add<engine::InstanceScatter>();
  types.add<engine::ParticleSystem>();
  types.add<engine::Light>();
  types.add<engine::Animator>();
  types.add<engine::PoseState>();
  types.add<engine::KeyframeTrack>();
  types.add<engine::Terrain>();
  types.add<engine::GroundSurfaces>();

  // The key and the loader come from the same class, so the two cannot drift apart when a kind is
  // renamed.
  auto& assetKinds = Registry<AssetKind>::global();
  assetKinds.add({Sprite::kKind, Sprite::fromEntry});
  assetKinds.add({Model::kKind, Model::fromEntry});
  assetKinds.add({AudioClip::kKind, AudioClip::fromEntry});

  // The key here is a plain string, so renaming it must be matched wherever the name is used.
  Registry<SceneSystemKind>::global().add({"physics", makePhysicsWorld});

  Registry<SceneGenerator>::global().add({"scatter", PropScatter::generate});
}

}  // namespace engine
