#pragma once
// A compiled GLSL program with its uniforms looked up by name once. Only the
// renderer's own files include this (it needs the GL headers).
#include <epoxy/gl.h>

#include <map>
#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links the sources (without their #version line) after
  // `defines` (lines of #define); false with the driver's log in `error`.
  bool build(const char* name, const char* vertex, const char* fragment, std::string& error,
             const std::string& defines = "");
  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name);
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::map<std::string, GLint> uniforms_;
};

// The renderer's shader sources.
namespace shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kCoverVertex;
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
}  // namespace shaders

}  // namespace engine
