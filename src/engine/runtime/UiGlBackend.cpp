#include "engine/runtime/UiGlBackend.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GlProgram.h"
#include "engine/runtime/UiBatches.h"

namespace engine {

namespace {

const char* const kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

const char* const kPlainFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The kinds of texture the UI samples: four-channel pictures by which of
// their sides are powers of two, the one-channel font atlas, no texture,
// and the four again read from their largest level alone.
constexpr int kFontKind = 4;
constexpr int kPlainKind = 5;
constexpr int kLargestLevelKinds = 6;
constexpr int kKinds = 10;

// No GL texture has these names (they count up from 1): the plain one, and
// a texture's with this bit set for a read of its largest level.
const auto kPlainTexture = static_cast<GLuint>(-1);
constexpr GLuint kLargestLevelBit = 0x80000000u;

bool powerOfTwo(GLint n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

// One program per kind of texture, all from the same source but the plain
// kind's (which reads none). A software driver compiles a program anew for
// each kind of texture it samples (a sampler of its own makes another) and
// keeps that code on disk under the program as it stands then; but its
// first compile changes the program, so the code of a second kind made in
// one run is filed where the next run never looks, and is compiled again at
// every start. With one kind each, every compile is a program's first.
struct UiGlBackend::Impl {
  std::array<std::unique_ptr<GlProgram>, kKinds> programs;
  std::unordered_map<GLuint, int> kindOfTexture;
  GLuint vertexArray = 0, vertices = 0, indices = 0, fontTexture = 0;
  GLuint largestLevel = 0;  // a sampler that reads no mipmaps
  UiBatches batches;
  std::vector<ImDrawIdx> merged;

  ~Impl() {
    if (largestLevel) glDeleteSamplers(1, &largestLevel);
    if (fontTexture) glDeleteTextures(1, &fontTexture);
    if (indices) glDeleteBuffers(1, &indices);
    if (vertices) glDeleteBuffers(1, &vertices);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
  }

  bool init(std::string& error) {
    if (!program(kFontKind, error)) return false;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertices);
    glGenBuffers(1, &indices);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    // As TextureCache leaves UI pictures, but for the mipmaps.
    glGenSamplers(1, &largestLevel);
    glSamplerParameteri(largestLevel, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(largestLevel, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(largestLevel, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(largestLevel, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
  }

  // The kind's program, built on first use; null (with `error`) when it fails.
  GlProgram* program(int kind, std::string& error) {
    if (!programs[kind]) {
      auto p = std::make_unique<GlProgram>();
      if (!p->build("ui", kVertex, kind == kPlainKind ? kPlainFragment : kFragment, error)) return nullptr;
      programs[kind] = std::move(p);
    }
    return programs[kind].get();
  }

  // Of the bound texture.
  int kindOf(GLuint texture) {
    if (texture == fontTexture) return kFontKind;
    if (texture == kPlainTexture) return kPlainKind;
    auto it = kindOfTexture.find(texture);
    if (it != kindOfTexture.end()) return it->second;
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    int kind = (powerOfTwo(width) ? 2 : 0) + (powerOfTwo(height) ? 1 : 0);
    kindOfTexture.emplace(texture, kind);
    return kind;
  }

  // Makes the kind's program current for this frame's projection.
  bool use(int kind, const float* projection) {
    std::string error;
    GlProgram* p = program(kind, error);
    if (!p) return false;
    p->use();
    glUniform1i(p->uniform("uTexture"), 0);
    glUniformMatrix4fv(p->uniform("uProjection"), 1, GL_FALSE, projection);
    return true;
  }

  void uploadFonts(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    if (fontTexture) glDeleteTextures(1, &fontTexture);
    glGenTextures(1, &fontTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint whiteWithAlpha[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, whiteWithAlpha);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture)));
    atlas.ClearTexData();  // the glyphs stay; the pixels live in the texture now
  }

  // The list's commands as fewer draws (in `batches`), their indices in
  // draw order (in `merged`). Boxes are in framebuffer pixels.
  void gather(const ImDrawList& list, ImVec2 offset, ImVec2 scale) {
    batches.clear();
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;  // the painter sets no callbacks
      UiBatches::Box clip{(cmd.ClipRect.x - offset.x) * scale.x, (cmd.ClipRect.y - offset.y) * scale.y,
                          (cmd.ClipRect.z - offset.x) * scale.x, (cmd.ClipRect.w - offset.y) * scale.y};
      if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) continue;
      // Its triangles' bounds, a pixel over, within the clip.
      UiBatches::Box reach{clip.x1, clip.y1, clip.x0, clip.y0};
      for (unsigned i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
        const ImDrawVert& v = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(i)])];
        float x = (v.pos.x - offset.x) * scale.x, y = (v.pos.y - offset.y) * scale.y;
        reach = {std::min(reach.x0, x - 1), std::min(reach.y0, y - 1), std::max(reach.x1, x + 1), std::max(reach.y1, y + 1)};
      }
      reach = {std::max(reach.x0, clip.x0), std::max(reach.y0, clip.y0), std::min(reach.x1, clip.x1), std::min(reach.y1, clip.y1)};
      if (reach.x1 <= reach.x0 || reach.y1 <= reach.y0) continue;  // nothing of it inside the clip
      batches.add({reinterpret_cast<uintptr_t>(cmd.GetTexID()), clip, cmd.VtxOffset}, reach, {cmd.IdxOffset, cmd.ElemCount});
    }
    merged.clear();
    for (const UiBatches::Draw& draw : batches.draws())
      for (const UiBatches::Span& span : draw.spans)
        merged.insert(merged.end(), list.IdxBuffer.Data + span.offset, list.IdxBuffer.Data + span.offset + span.count);
  }

  void render(const ImDrawData& data) {
    auto width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    auto height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    // Pixels from the top left of the display to clip space.
    float l = data.DisplayPos.x, r = l + data.DisplaySize.x, t = data.DisplayPos.y, b = t + data.DisplaySize.y;
    const float projection[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    ImVec2 offset = data.DisplayPos, scale = data.FramebufferScale;
    GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    int current = -1;
    bool usable = false, sampling = false;
    for (int n = 0; n < data.CmdListsCount; ++n) {
      const ImDrawList& list = *data.CmdLists[n];
      gather(list, offset, scale);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                   list.VtxBuffer.Data, GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(merged.size()) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                   merged.data(), GL_STREAM_DRAW);
      size_t start = 0;
      for (const UiBatches::Draw& draw : batches.draws()) {
        size_t count = 0;
        for (const UiBatches::Span& span : draw.spans) count += span.count;
        const UiBatches::Box& clip = draw.key.clip;
        glScissor(static_cast<int>(clip.x0), static_cast<int>(static_cast<float>(height) - clip.y1),
                  static_cast<int>(clip.x1 - clip.x0), static_cast<int>(clip.y1 - clip.y0));
        auto texture = static_cast<GLuint>(draw.key.texture);
        bool largest = texture != kPlainTexture && (texture & kLargestLevelBit) != 0;
        texture &= largest ? ~kLargestLevelBit : ~0u;
        if (texture != kPlainTexture) glBindTexture(GL_TEXTURE_2D, texture);
        if (largest != sampling) {
          sampling = largest;
          glBindSampler(0, largest ? largestLevel : 0);
        }
        if (int kind = kindOf(texture) + (largest ? kLargestLevelKinds : 0); kind != current) {
          current = kind;
          usable = use(kind, projection);
        }
        if (usable)
          glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count), indexType,
                                   reinterpret_cast<const void*>(start * sizeof(ImDrawIdx)),
                                   static_cast<GLint>(draw.key.vertexOffset));
        start += count;
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
  }
};

UiGlBackend::UiGlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
UiGlBackend::~UiGlBackend() = default;

std::unique_ptr<UiGlBackend> UiGlBackend::create(std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (!impl->init(error)) return nullptr;
  return std::unique_ptr<UiGlBackend>(new UiGlBackend(std::move(impl)));
}

ImTextureID UiGlBackend::largestLevel(unsigned texture) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture | kLargestLevelBit));
}

ImTextureID UiGlBackend::plainTexture() { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(kPlainTexture)); }

std::vector<uint8_t> UiGlBackend::alphaOf(unsigned texture, int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  GLint bound = 0;  // the 3D view's, whichever unit is active
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  std::vector<uint8_t> alpha(rgba.size() / 4);
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
  return alpha;
}

void UiGlBackend::uploadFonts(ImFontAtlas& atlas) { impl_->uploadFonts(atlas); }
void UiGlBackend::render(const ImDrawData& data) { impl_->render(data); }

}  // namespace engine
