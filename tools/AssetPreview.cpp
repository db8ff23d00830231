// trekmoor_assets: renders generated assets to files, to look at and listen to
// them while writing their recipes.
//   trekmoor_assets CONTENT sprite NAME OUT.png
//   trekmoor_assets CONTENT sheet OUT.png [PREFIX [CELL]]   every sprite (of a name prefix) on one page
//   trekmoor_assets CONTENT sound NAME OUT.wav
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/assets/SpriteRecipe.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/render/FontFiles.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ContentLibrary.h"

namespace {

// Turns a manifest entry into pixels. When the recipe does not parse, it returns false with the
// reason in error and leaves out untouched.
bool picture(const engine::Value& entry, engine::Picture& out, std::string& error) {
  engine::SpriteRecipe recipe;
  if (!engine::SpriteRecipe::parse(entry, recipe, error)) return false;
  out = recipe.rasterize(engine::FontFiles::regular(), engine::FontFiles::bold());
  return true;
}

int writeSheet(engine::AssetLibrary& assets, const std::string& out, const std::string& prefix, int cell) {
  // The page is about 1280 pixels wide: cells of 160 give 8 columns, and a cell wider than the
  // page still gets one.
  const int columns = std::max(1, 1280 / cell);
  std::vector<std::pair<std::string, engine::Picture>> pictures;
  for (const auto& [name, entry] : assets.manifest("sprite").asObject()) {
    // Searching backwards from position 0 can match only at the start of the name; an empty prefix
    // matches every sprite.
    if (name.rfind(prefix, 0) != 0) continue;
    engine::Picture p;
    std::string error;
    if (!picture(entry, p, error)) {
      std::cerr << name << ": " << error << '\n';
      // One bad recipe stops the sheet before anything is written, so a finished page never lacks
      // a sprite silently.
      return 1;
    }
    pictures.emplace_back(name, std::move(p));
  }
  // Rounds up: 9 pictures in 8 columns need (9 + 7) / 8 = 2 rows. With no pictures this is 0, and
  // the height below still allows for one row.
  int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
  int w = cell * columns, h = cell * std::max(rows, 1);
  std::vector<uint8_t> sheet(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {  // a checkerboard shows transparency
      uint8_t v = ((x / 16 + y / 16) % 2) ? 70 : 90;
      uint8_t* d = &sheet[(static_cast<size_t>(y) * w + x) * 4];
      d[0] = d[1] = d[2] = v;
      d[3] = 255;
    }
  for (size_t i = 0; i < pictures.size(); ++i) {
    const engine::Picture& p = pictures[i].second;
    // Each picture sits 8 pixels inside its cell. With 8 columns of 160, picture 9 is in column 1,
    // row 1 and starts at (168, 168).
    int ox = static_cast<int>(i % columns) * cell + 8, oy = static_cast<int>(i / columns) * cell + 8;
    // Shrinks a picture to the cell minus both margins but never enlarges it: 288x144 in a cell of
    // 160 gets k = 144 / 288 = 0.5 and is drawn at 144x72.
    float k = std::min(1.0f, static_cast<float>(cell - 16) / static_cast<float>(std::max(p.width, p.height)));
    int sw = std::max(1, static_cast<int>(static_cast<float>(p.width) * k));
    int sh = std::max(1, static_cast<int>(static_cast<float>(p.height) * k));
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        // Takes the nearest source pixel by dividing by the scale, so column 100 at k = 0.5 reads
        // column 200. The limit keeps rounding from stepping past the last row or column.
        engine::Color c = p.at(std::min(p.width - 1, static_cast<int>(static_cast<float>(x) / k)),
                               std::min(p.height - 1, static_cast<int>(static_cast<float>(y) / k)));
        uint8_t* d = &sheet[(static_cast<size_t>(oy + y) * w + ox + x) * 4];
        for (int ch = 0; ch < 3; ++ch) {
          float s = ch == 0 ? c.r : ch == 1 ? c.g : c.b;
          // Blends over the checkerboard and leaves the page opaque: white at alpha 0.5 on a
          // square of 90 gives 127.5 + 45, stored as 172.
          d[ch] = static_cast<uint8_t>(s * 255 * c.a + static_cast<float>(d[ch]) * (1 - c.a));
        }
      }
    // The printed number is the picture's place on the page, counted left to right and then down,
    // since the page itself carries no names.
    std::cout << i << ": " << pictures[i].first << '\n';
  }
  return engine::Picture{w, h, std::move(sheet)}.savePng(out) ? 0 : 1;
}

// Writes mono 16-bit PCM: a 44-byte header, then two bytes per sample.
int writeWav(const std::vector<float>& samples, int rate, const std::string& out) {
  std::ofstream f(out, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  auto bytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus the samples.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  // The format block is 16 bytes: PCM, one channel, the rate, bytes per second, bytes per sample
  // frame and bits per sample. At 44100 Hz that is 88200 bytes per second.
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  // Clamping comes before scaling, so a sample beyond full volume is cut to 32767 instead of
  // overflowing 16 bits; 0.5 becomes 16383.
  for (float s : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767)));
  // A stream stays failed once an open or write has failed, so one check at the end covers the
  // earlier steps.
  return f ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means a wrong command line and 1 means the work failed. A sheet needs only an
  // output name, so this check allows one argument fewer than the sprite and sound commands need.
  if (argc < 4) {
    std::cerr << "usage: trekmoor_assets CONTENT sprite NAME OUT.png | sheet OUT.png [PREFIX [CELL]] | sound NAME OUT.wav\n";
    return 2;
  }
  try {
    engine::ContentLibrary content(argv[1]);
    engine::AssetLibrary assets(content);
    std::string what = argv[2];
    // The minimum of 32 leaves 16 pixels to draw in after the margins; text that is no number
    // reads as 0 and so also becomes 32.
    if (what == "sheet") return writeSheet(assets, argv[3], argc > 4 ? argv[4] : "", argc > 5 ? std::max(32, std::atoi(argv[5])) : 160);
    if (argc < 5) return 2;
    std::string name = argv[3], out = argv[4];
    if (what == "sprite") {
      const engine::Value* entry = assets.manifest("sprite").find(name);
      engine::Picture p;
      std::string error;
      // The entry is checked first, so a missing name is never dereferenced and the message can
      // tell it from a bad recipe.
      if (!entry || !picture(*entry, p, error)) {
        std::cerr << name << ": " << (entry ? error : "no such sprite") << '\n';
        return 1;
      }
      return p.savePng(out) ? 0 : 1;
    }
    if (what == "sound") {
      const engine::Value* entry = assets.manifest("sound").find(name);
      // Only sounds with a recipe can be rendered here; an entry without "synth" is reported as
      // not synthesised.
      const engine::Value* synth = entry ? entry->find("synth") : nullptr;
      const engine::Value* length = entry ? entry->find("length") : nullptr;
      engine::SoundRecipe recipe;
      std::string error;
      if (!synth || !length || !engine::SoundRecipe::parse(*synth, length->asNumber(), recipe, error)) {
        std::cerr << name << ": " << (synth ? error : "no synthesised sound of that name") << '\n';
        return 1;
      }
      std::vector<float> samples = recipe.render(44100);
      float peak = 0, sum = 0;
      for (float s : samples) peak = std::max(peak, std::fabs(s)), sum += s * s;
      // The seam jump is the step between the last sample and the first, heard as a click when the
      // sound loops: ends of 0.3 and -0.1 give 0.4.
      std::cout << name << ": " << samples.size() << " samples, peak " << peak << ", rms "
                << std::sqrt(sum / static_cast<float>(samples.size())) << ", seam jump "
                << std::fabs(samples.front() - samples.back()) << '\n';
      return writeWav(samples, 44100, out);
    }
  } catch (const engine::ContentError& e) {
    std::cerr << e.message << '\n';
    return 1;
  }
  // Reached when the command is none of sheet, sprite or sound.
  return 2;
}
