// The render components as the game sees them in any run: bounds, the
// drawing camera, materials, particle requests and the object switch.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/ObjectSwitch.h"
#include "support/EngineFixture.h"

namespace {

using engine::Bounds;
using engine::MeshRenderer;
using engine::Quat;
using engine::Vec3;

// Each test starts in the scene "Empty" and builds its own objects, so nothing from a scene file
// gets into the bounds or the choice of camera.
class RenderComponents : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start("Empty");
  }
  engine::GameObject* make(const std::string& name, engine::Transform* parent = nullptr) {
    return scene().createObject(name, parent);
  }
  // Sets a field the way a scene file does (object references by path).
  void setField(engine::Component& c, const std::string& name, const engine::Value& v) {
    // Resolves object paths in the running scene. Asset references come back as null, so this
    // helper suits fields that hold plain values or objects.
    struct Paths : engine::LoadContext {
      engine::Scene* scene;
      engine::GameObject* resolveObject(const std::string& path, std::string&) override { return scene->find(path); }
      engine::Asset* resolveAsset(const std::string&, const std::string&, std::string&) override { return nullptr; }
    } paths;
    paths.scene = &scene();
    const engine::FieldInfo* f = c.type().field(name);
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // the field unset.
    ASSERT_NE(f, nullptr) << name;
    std::string error;
    ASSERT_TRUE(f->assign(c, v, paths, error)) << name << ": " << error;
  }
};

void expectBounds(const Bounds& b, Vec3 min, Vec3 max, const std::string& what) {
  // The corners of empty bounds mean nothing, so this is settled before they are compared.
  ASSERT_FALSE(b.empty) << what;
  EXPECT_NEAR(b.min.x, min.x, 1e-4) << what;
  EXPECT_NEAR(b.min.y, min.y, 1e-4) << what;
  EXPECT_NEAR(b.min.z, min.z, 1e-4) << what;
  EXPECT_NEAR(b.max.x, max.x, 1e-4) << what;
  EXPECT_NEAR(b.max.y, max.y, 1e-4) << what;
  EXPECT_NEAR(b.max.z, max.z, 1e-4) << what;
}

TEST_F(RenderComponents, WorldBoundsFollowShapeSizeCentreAndTheWholeTransformChain) {
  struct Case {
    const char* what;
    MeshRenderer::Shape shape;
    Vec3 size, center, position, euler, parentScale;
    Vec3 min, max;
  };
  // The turned box has half sizes 2, 0.5 and 1; a quarter turn makes them 1, 0.5 and 2, so around
  // x = 10 it spans 9 to 11. The cylinder spans x 0.5 to 1.5 and y 0 to 2 before its parent
  // doubles both, giving 1 to 3 and 0 to 4. The doubling has to reach the position and the centre
  // offset as well as the size.
  const Case cases[] = {
      {"unit box at the origin", MeshRenderer::Shape::Box, {1, 1, 1}, {}, {}, {}, {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"long box turned a quarter about y swaps x and z", MeshRenderer::Shape::Box, {4, 1, 2}, {}, {10, 0, 0}, {0, 90, 0}, {1, 1, 1},
       {9, -0.5f, -2}, {11, 0.5f, 2}},
      {"plane is flat", MeshRenderer::Shape::Plane, {6, 1, 3}, {}, {0, 2, 0}, {}, {1, 1, 1}, {-3, 2, -1.5f}, {3, 2, 1.5f}},
      {"centre offset and a scaled parent", MeshRenderer::Shape::Cylinder, {1, 2, 1}, {0, 1, 0}, {1, 0, 0}, {}, {2, 2, 2},
       {1.0f, 0, -1}, {3, 4, 1}},
  };
  for (const Case& c : cases) {
    // Each case gets its own parent, so the scale of one case does not carry over to the next.
    engine::GameObject* parent = make(std::string("Parent ") + c.what);
    parent->transform().setLocalScale(c.parentScale);
    engine::GameObject* o = make("Shape", &parent->transform());
    o->transform().setLocalPosition(c.position);
    o->transform().setLocalEulerAngles(c.euler);
    auto* r = o->addComponent<MeshRenderer>();
    r->setShape(c.shape);
    r->setSize(c.size);
    setField(*r, "center", engine::Value::Array{c.center.x, c.center.y, c.center.z});
    expectBounds(r->worldBounds(), c.min, c.max, c.what);
  }
}

TEST_F(RenderComponents, AVehicleMeasuredFromItsMeshRenderersLeavesTrailsAndParticlesOut) {
  engine::GameObject* car = make("Car");
  auto* body = make("Body", &car->transform())->addComponent<MeshRenderer>();
  body->setSize({2, 1, 4});
  auto* mud = make("Mud", &car->transform())->addComponent<engine::ParticleSystem>();
  auto* track = make("Track", &car->transform())->addComponent<engine::TrailRenderer>();
  mud->transform().setLocalPosition({0, 0, -30});  // far out: it must not stretch the car
  track->transform().setLocalPosition({0, 0, 30});
  Bounds meshes;
  int skipped = 0;
  // The search returns renderers of every kind below the car, so code that measures a vehicle has
  // to filter by kind itself.
  for (engine::Renderer* r : car->getComponentsInChildren<engine::Renderer>()) {
    if (r->kind() == engine::Renderer::Kind::Mesh) meshes.encapsulate(r->worldBounds());
    else ++skipped;
  }
  // Both others must turn up as renderers, or the bounds below would be right without the filter
  // doing anything.
  EXPECT_EQ(skipped, 2);
  expectBounds(meshes, {-1, -0.5f, -2}, {1, 0.5f, 2}, "the body alone");
  EXPECT_GT(mud->worldBounds().extents().z, 1.0f);  // particles still report where they may fly
}

TEST_F(RenderComponents, TheActiveEnabledCameraWithTheHighestDepthDraws) {
  EXPECT_EQ(engine::Camera::drawing(scene()), nullptr);
  auto* low = make("Low")->addComponent<engine::Camera>();
  auto* high = make("High")->addComponent<engine::Camera>();
  auto* tie = make("Tie")->addComponent<engine::Camera>();
  // A negative depth puts this camera last but does not rule it out: it draws once the other two
  // are off.
  low->depth = -1;
  high->depth = 3;
  tie->depth = 3;
  EXPECT_EQ(engine::Camera::drawing(scene()), high);  // the first of a tie
  // A camera drops out in two ways, through its object being inactive here and through the
  // component being disabled below.
  high->gameObject().setActive(false);
  EXPECT_EQ(engine::Camera::drawing(scene()), tie);
  tie->setEnabled(false);
  EXPECT_EQ(engine::Camera::drawing(scene()), low);
}

TEST_F(RenderComponents, TheMaterialOffsetIsWhatTheFieldShows) {
  auto* water = make("Water")->addComponent<MeshRenderer>();
  water->material().textureOffset = {0.25f, 1.5f};
  // The offset was written straight to the material, so the field must read from there and not
  // from a value of its own.
  engine::Value v = water->type().field("textureOffset")->read(*water);
  ASSERT_TRUE(v.isArray());
  EXPECT_FLOAT_EQ(static_cast<float>(v.asArray()[0].asNumber()), 0.25f);
  EXPECT_FLOAT_EQ(static_cast<float>(v.asArray()[1].asNumber()), 1.5f);
}

TEST_F(RenderComponents, ParticleBurstsAreAskedForAtEachEnablingPlayAndEmit) {
  engine::GameObject* o = make("Confetti");
  // The object is switched off before the component is added, so that the burst size is in place
  // when the first enabling asks for it.
  o->setActive(false);
  auto* p = o->addComponent<engine::ParticleSystem>();
  setField(*p, "burst", engine::Value(40));
  EXPECT_EQ(p->requestedBursts(), 0u);
  o->setActive(true);
  EXPECT_EQ(p->requestedBursts(), 40u);
  p->Play();
  p->Emit(5);
  p->Emit(-3);  // nothing
  // The count is of particles, not of bursts: 40 from enabling, 40 from Play and 5 from Emit make
  // 85, and the negative request takes nothing away.
  EXPECT_EQ(p->requestedBursts(), 85u);
  p->Stop();
  EXPECT_FALSE(p->emittingAt(engine::Time::time()));
}

TEST_F(RenderComponents, AContinuousEmitterStopsAfterItsDuration) {
  engine::GameObject* o = make("Sparks");
  auto* p = o->addComponent<engine::ParticleSystem>();
  setField(*p, "duration", engine::Value(1.0));
  p->Play();
  // emittingAt takes the time to ask about, so the test can look ahead without running any frames.
  double started = engine::Time::time();
  EXPECT_TRUE(p->emittingAt(started + 0.5));
  EXPECT_FALSE(p->emittingAt(started + 1.5));
}

TEST_F(RenderComponents, AnObjectSwitchShowsOneEntryAndHidesTheRest) {
  engine::GameObject* a = make("A");
  engine::GameObject* b = make("B");
  engine::GameObject* c = make("C");
  auto* s = make("Switch")->addComponent<engine::ObjectSwitch>();
  setField(*s, "objects", engine::Value::Array{"A", "B", "C"});
  // Entries count from 0, so 1 shows B and switches off A and C, which were both on.
  s->Show(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(s->shown(), 1);
  s->Show(7);  // past the end: all hidden
  EXPECT_FALSE(b->activeSelf());
  // An index outside the list is stored as -1, so callers can tell that nothing is shown.
  EXPECT_EQ(s->shown(), -1);
}

}  // namespace
