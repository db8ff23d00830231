// Generated assets: sprite, sound and model recipes read with clear faults,
// and what they make (pictures, samples, meshes) is what they say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/assets/MeshData.h"
#include "engine/assets/Model.h"
#include "engine/assets/SpriteRecipe.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/render/FontFiles.h"
#include "engine/scene/ContentLibrary.h"

namespace {

// The recipe readers take an already parsed engine::Value, so the tests keep their recipes as JSON
// text and turn them into values here.
engine::Value json(const std::string& text) { return engine::parseJson(text, "test"); }

// A recipe that fails to parse is reported with its message but does not stop the test, so the
// checks after it then look at a picture made from a half-read recipe. Both fonts are handed over
// on each call, though just the recipes with a text layer need one.
engine::Picture draw(const std::string& recipe) {
  engine::SpriteRecipe r;
  std::string error;
  EXPECT_TRUE(engine::SpriteRecipe::parse(json(recipe), r, error)) << error;
  return r.rasterize(engine::FontFiles::regular(), engine::FontFiles::bold());
}

TEST(SpriteRecipes, FaultsNameTheLayerAndKey) {
  struct Case {
    const char* recipe;
    const char* message;
  };
  // Each recipe holds one fault, and the message beside it is the part of the error text that must
  // name the place. Where the fault sits in a layer, the text starts with that layer's index.
  const Case cases[] = {
      {R"({"size": [64, 64], "layers": [{"circle": [32, 32], "radius": 10, "fill": "#12"}]})",
       "layers[0]: \"fill\": expected a colour"},
      {R"({"size": [64, 64], "layers": [{"rect": [0, 0, 8, 8], "circle": [4, 4]}]})", "layers[0]: a layer names at most one of"},
      {R"({"size": [64, 64], "layers": [{"rect": [0, 0, 8]}]})", "layers[0]: \"rect\": expected 4 numbers"},
      {R"({"size": [64, 64], "layers": [{"circle": [1, 1], "radius": 4, "shadw": {}}]})", "layers[0]: unknown key \"shadw\""},
      {R"({"size": [0, 64], "layers": []})", "\"size\": 1 to 4096"},
      {R"({"size": [64, 64], "border": 40, "layers": []})", "\"border\": from 0 to half"},
      {R"({"size": [64, 64], "layers": [{"noise": ["#fff"]}]})", "layers[0]: \"noise\": expected a list of two or more colours"},
      {R"({"size": [64, 64], "layers": [{"ring": [8, 8], "radius": 4, "arc": [90, 10]}]})", "layers[0]: \"arc\""},
      {R"({"sise": [8, 8]})", "a sprite needs \"color\", \"file\" or \"layers\""},
  };
  for (const Case& c : cases) {
    engine::SpriteRecipe r;
    std::string error;
    EXPECT_FALSE(engine::SpriteRecipe::parse(json(c.recipe), r, error)) << c.recipe;
    // The message is searched for, not compared whole, so the wording around it may change while
    // the layer and key must stay.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.recipe << "\n  gave: " << error;
  }
}

TEST(SpriteRecipes, ShapesPaintTheirFillInsideAndNothingOutside) {
  engine::Picture p = draw(R"({"size": [64, 64], "layers": [
      {"circle": [32, 32], "radius": 20.5, "fill": "#ff0000"},
      {"rect": [0, 56, 64, 8], "fill": {"linear": ["#0000ff", "#00ff00"], "angle": 0}}]})");
  ASSERT_EQ(p.width, 64);
  // The corner pixel is about 42 pixels from the circle's centre (30 across, 30 down), well past
  // the radius of 20.5, and above the bar that starts at row 56.
  engine::Color centre = p.at(32, 32), corner = p.at(2, 2);
  EXPECT_NEAR(centre.r, 1, 0.01);
  EXPECT_NEAR(centre.a, 1, 0.01);
  EXPECT_NEAR(corner.a, 0, 0.01);
  // A half-covered edge pixel is blended, not stepped.
  float edge = p.at(52, 32).a;
  // The circle's right edge lies at 32 + 20.5 = 52.5, in the middle of pixel 52, so its alpha
  // should be near one half. The wide limits allow for different ways of smoothing but not for a
  // hard edge, which would give 0 or 1.
  EXPECT_GT(edge, 0.2f);
  EXPECT_LT(edge, 0.8f);
  // The gradient runs left (blue) to right (green).
  EXPECT_GT(p.at(2, 60).b, 0.9f);
  // The samples sit about 4% in from either end of the 64 pixel bar, so each still holds some 0.96
  // of its end colour, and 0.9 leaves a little room.
  EXPECT_GT(p.at(61, 60).g, 0.9f);

  // A layer with no shape covers the whole picture.
  engine::Picture flat = draw(R"({"size": [16, 16], "layers": [{"fill": "#00ff00"}]})");
  // Two opposite corners are enough to show that the fill reaches the edges of the picture.
  EXPECT_NEAR(flat.at(0, 0).g, 1, 0.01);
  EXPECT_NEAR(flat.at(15, 15).a, 1, 0.01);
}

TEST(SpriteRecipes, NoiseTexturesTileAcrossTheirEdges) {
  engine::Picture p = draw(R"({"size": [128, 128], "layers": [{"noise": ["#000000", "#ffffff"], "scale": 8, "octaves": 4}]})");
  // Across the seam (last column to first) the change is no bigger than between neighbours inside.
  double seam = 0, inside = 0;
  // The differences are summed over all the rows, since a single row could match across the seam
  // by chance. Red alone will do because the noise runs from black to white.
  for (int y = 0; y < p.height; ++y) {
    seam += std::fabs(p.at(p.width - 1, y).r - p.at(0, y).r);
    inside += std::fabs(p.at(63, y).r - p.at(64, y).r);
  }
  // The added 1 is slack for the whole sum, under 0.01 for each of the 128 rows. It keeps the test
  // from failing when columns 63 and 64 happen to be nearly alike.
  EXPECT_LT(seam, inside * 2 + 1);
}

TEST(SpriteRecipes, TextIsDrawnWhenTheFontIsThere) {
  if (engine::FontFiles::bold().empty()) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
  engine::Picture p = draw(R"({"size": [64, 64], "layers": [{"text": "A", "at": [32, 32], "fontSize": 48, "fill": "#ffffff"}]})");
  // Counts the pixels that are more than half opaque, so the faint smoothed rim of the letter is
  // left out.
  int lit = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) lit += p.at(x, y).a > 0.5f;
  // More than 150 lit pixels means a glyph was drawn, and fewer than 2048, half the picture, means
  // it is not a solid block.
  EXPECT_GT(lit, 150);
  EXPECT_LT(lit, 64 * 64 / 2);
}

// Renders at 8000 samples a second, so a length in seconds times 8000 gives the number of samples
// the tests expect.
std::vector<float> render(const std::string& synth, double length) {
  engine::SoundRecipe r;
  std::string error;
  EXPECT_TRUE(engine::SoundRecipe::parse(json(synth), length, r, error)) << error;
  return r.render(8000);
}

TEST(SoundRecipes, ASoundLastsExactlyItsLengthAndIsTheSameEveryTime) {
  const char* synth = R"({"voices": [{"wave": "noise", "duration": 0.2, "decay": 0.05}, {"wave": "sine", "freq": [440, 880], "start": 0.1}]})";
  std::vector<float> a = render(synth, 0.75), b = render(synth, 0.75);
  // 0.75 s at 8000 samples a second is 6000 samples, although the noise voice lasts just 0.2 s:
  // the length given decides, not the voices.
  EXPECT_EQ(a.size(), 6000u);
  // The samples are compared exactly, so even the noise wave has to come from a repeatable
  // sequence. A random source seeded differently on each render would fail here.
  EXPECT_EQ(a, b);
  float peak = 0;
  for (float s : a) peak = std::max(peak, std::fabs(s));
  // The peak must show that something is heard and that no sample goes past full scale.
  EXPECT_GT(peak, 0.1f);
  EXPECT_LE(peak, 1.0f);
}

TEST(SoundRecipes, ALoopJoinsItsEndToItsStartWithoutAClick) {
  std::vector<float> s = render(R"({"loop": true, "tempo": 120, "tracks": [
      {"instrument": "bass", "notes": "C2 - - - G1 - - -"}, {"instrument": "pad", "notes": "C3+E3+G3 - - -"}],
      "voices": [{"wave": "engine", "freq": 33, "lowpass": 600}]})", 2.0);
  ASSERT_EQ(s.size(), 16000u);
  float largestStep = 0;
  // The largest jump between neighbouring samples is the measure of what this sound does anyway. A
  // fixed limit would depend on the instruments and the loudness.
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  // When the loop repeats, the first sample follows the last one, so that jump may be no larger
  // than the largest inside the sound, with 1% for rounding.
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 1.01f);
}

TEST(SoundRecipes, FaultsNameTheTrackOrVoice) {
  struct Case {
    const char* synth;
    const char* message;
  };
  // The faults cover both lists, tracks and voices, and the case where neither is given. A drum
  // hit "x" is refused here because of the instrument it is written for, not because the sign is
  // unknown.
  const Case cases[] = {
      {R"({"tracks": [{"instrument": "bass", "notes": "C2 H4"}]})", "tracks[0]: \"notes\": \"H4\" is not a note"},
      {R"({"tracks": [{"instrument": "pluck", "notes": "x . x ."}]})", "tracks[0]: \"notes\": \"x\" is for drums"},
      {R"({"tracks": [{"instrument": "tuba", "notes": "C4"}]})", "tracks[0]: \"instrument\": expected one of"},
      {R"({"voices": [{"wave": "sine", "freq": -5}]})", "voices[0]: frequencies and duration must be positive"},
      {R"({"voices": [{"wave": "sine", "frequency": 440}]})", "voices[0]: unknown key \"frequency\""},
      {R"({"loop": true})", "needs \"voices\" or \"tracks\""},
  };
  for (const Case& c : cases) {
    engine::SoundRecipe r;
    std::string error;
    EXPECT_FALSE(engine::SoundRecipe::parse(json(c.synth), 1.0, r, error)) << c.synth;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.synth << "\n  gave: " << error;
  }
}

TEST(Models, APartListReadsWithItsFaultsAndBuildsWithinItsBounds) {
  std::vector<engine::Model::Part> parts;
  std::string error;
  EXPECT_FALSE(engine::Model::parse(json(R"({"parts": [{"shape": "cube"}]})"), "", parts, error));
  EXPECT_NE(error.find("parts[0]: \"shape\": expected one of box"), std::string::npos) << error;
  // A model without parts is a fault too, not an empty mesh.
  EXPECT_FALSE(engine::Model::parse(json(R"({"parts": []})"), "", parts, error));

  // The failed reads above used the same vector, so it is emptied to make sure the model holds
  // just the three parts below.
  parts.clear();
  ASSERT_TRUE(engine::Model::parse(json(R"({"parts": [
      {"shape": "cylinder", "position": [0, 1, 0], "size": [0.4, 2, 0.4]},
      {"shape": "cone", "position": [0, 3, 0], "size": 2},
      {"shape": "rock", "position": [3, 0, 0], "seed": 4}]})"), "", parts, error)) << error;
  engine::Model m("tree", parts);
  // The declared bounds may be larger than the mesh but never smaller, so the checks go one way,
  // with a thousandth of slack for rounding.
  engine::Bounds mesh = m.build().bounds(), declared = m.bounds();
  EXPECT_GE(mesh.min.x, declared.min.x - 1e-3f);
  EXPECT_LE(mesh.max.y, declared.max.y + 1e-3f);
  // The cone's centre is at height 3 and its single size of 2 counts for each axis, so the tip is
  // at 3 + 2 / 2 = 4.
  EXPECT_NEAR(mesh.max.y, 4.0f, 1e-3f);  // the cone's tip
}

// Far off a model leaves out its smallest parts, unless they are much of it.
TEST(Models, TheFarVersionLeavesOutOnlyPartsTooSmallToSee) {
  using Detail = engine::Model::Detail;
  // All the parts are cylinders, so the vertex count of a built model divides evenly into parts.
  auto part = [](engine::Vec3 size) {
    engine::Model::Part p;
    p.shape = engine::Model::Shape::Cylinder;
    p.size = size;
    return p;
  };
  struct Case {
    const char* name;
    std::vector<engine::Model::Part> parts;
    size_t farParts;
  };
  const engine::Model::Part crown = part({2.7f, 2.8f, 2.7f}), top = part({1.0f, 1.4f, 1.0f});
  const engine::Model::Part trunk = part({0.2f, 1.6f, 0.2f}), tyre = part({0.6f, 0.3f, 0.6f});
  // The same tyre is dropped beside a crown but kept when twelve of them are the whole model. What
  // is left out therefore depends on the rest of the model, not on a fixed size.
  const Case cases[] = {{"a trunk under its crown", {trunk, crown, top}, 2},
                        {"parts of a size", {crown, crown}, 2},
                        {"a wall of small tyres", std::vector<engine::Model::Part>(12, tyre), 12},
                        {"one small tyre beside a crown", {crown, tyre}, 1}};
  for (const Case& c : cases) {
    engine::Model m(c.name, c.parts);
    // The far version is expected to draw a cylinder with five sides and no end discs. If that
    // mesh changes in the model, this call has to change with it.
    size_t oneCylinder = engine::MeshData::cylinder(5, false).vertices.size();
    EXPECT_EQ(m.build(Detail::Far).vertices.size(), c.farParts * oneCylinder) << c.name;
  }
}

TEST(Meshes, EveryShapeFacesOutward) {
  struct Case {
    const char* name;
    engine::MeshData mesh;
  };
  const Case cases[] = {{"box", engine::MeshData::box()},
                        {"cylinder", engine::MeshData::cylinder()},
                        {"open cylinder", engine::MeshData::cylinder(5, false)},
                        {"cone", engine::MeshData::cone()},
                        {"open cone", engine::MeshData::cone(5, false)},
                        {"sphere", engine::MeshData::sphere()},
                        {"small sphere", engine::MeshData::sphere(3, 5)},
                        {"capsule", engine::MeshData::capsule(2)},
                        {"plain capsule", engine::MeshData::capsule(2, 1, 5)},
                        {"rock", engine::MeshData::rock(7)},
                        {"plain rock", engine::MeshData::rock(7, 3, 6)}};
  for (const Case& c : cases) {
    const engine::MeshData& m = c.mesh;
    int inward = 0, flat = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      engine::Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   d = m.vertices[m.indices[i + 2]].position;
      // The cross product of two edges gives the side the triangle faces by its winding. The
      // shapes surround the origin, so that normal must point the same way as the triangle's
      // middle seen from there; a negative dot product means it faces in.
      engine::Vec3 n = engine::cross(b - a, d - a);
      // A triangle without area has no usable normal, so it is counted apart and not judged for
      // direction.
      if (engine::length(n) < 1e-7f) ++flat;  // a tip or a pole drawn as a triangle of no area
      else inward += engine::dot(n, (a + b + d) * (1.0f / 3)) < 0;
    }
    // A mesh without triangles would pass the two counts below, so this is checked as well.
    EXPECT_GT(m.triangleCount(), 0u) << c.name;
    EXPECT_EQ(inward, 0) << c.name;
    EXPECT_EQ(flat, 0) << c.name;
  }
}

// Each plainer version of a model has fewer triangles and stays inside the
// model's bounds; the far one leaves out the discs that face down only.
TEST(Models, PlainerVersionsKeepTheShapeWithFewerTriangles) {
  using Detail = engine::Model::Detail;
  std::vector<engine::Model::Part> parts;
  std::string error;
  ASSERT_TRUE(engine::Model::parse(json(R"({"parts": [
      {"shape": "cylinder", "position": [0, 0.8, 0], "size": [0.35, 1.6, 0.35]},
      {"shape": "cone", "position": [0, 2.3, 0], "size": [2.7, 2.8, 2.7]},
      {"shape": "sphere", "position": [2, 0.5, 0], "size": 1},
      {"shape": "rock", "position": [-2, 0.5, 0], "seed": 4}]})"), "", parts, error)) << error;
  engine::Model m("tree", parts);
  // Starts at the largest value so that the first version passes. After that each version is
  // compared with the one before, which is why the loop must go from fine to far.
  size_t previous = SIZE_MAX;
  for (Detail d : {Detail::Fine, Detail::Plain, Detail::Far}) {
    engine::MeshData mesh = m.build(d);
    EXPECT_LT(mesh.triangleCount(), previous) << static_cast<int>(d);
    previous = mesh.triangleCount();
    engine::Bounds b = mesh.bounds(), declared = m.bounds();
    EXPECT_GE(b.min.x, declared.min.x - 1e-3f) << static_cast<int>(d);
    EXPECT_LE(b.max.x, declared.max.x + 1e-3f) << static_cast<int>(d);
    // The tip is at 2.3 + 2.8 / 2 = 3.7 in each version, so a plainer cone may lose sides but no
    // height.
    EXPECT_NEAR(b.max.y, 3.7f, 1e-3f) << static_cast<int>(d);  // the cone's tip
    int facingDown = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      engine::Vec3 a = mesh.vertices[mesh.indices[i]].position, e = mesh.vertices[mesh.indices[i + 1]].position,
                   f = mesh.vertices[mesh.indices[i + 2]].position;
      engine::Vec3 n = engine::normalize(engine::cross(e - a, f - a));
      // Counts normals within about 2.6 degrees of straight down, which picks out flat discs and
      // not the lower faces of the sphere or the rock.
      facingDown += n.y < -0.999f;
    }
    if (d == Detail::Far) EXPECT_EQ(facingDown, 0);
    else EXPECT_GT(facingDown, 0) << "the discs under the cone and the trunk";
  }
}

}  // namespace
