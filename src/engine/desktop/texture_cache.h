#pragma once
// Pictures under assets/ as OpenGL textures, loaded on first use through stb_image. A picture
// that cannot be read is logged once with its name and stands as a checkered placeholder.
#include <string>
#include <unordered_map>

#include "engine/desktop/gl_headers.h"

namespace engine::desktop {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of `name` (a path under assets/), or the placeholder.
  GLuint Get(const std::string& name);
  GLuint placeholder();
  GLuint white();

 private:
  GLuint Upload(int width, int height, const unsigned char* rgba);

  std::unordered_map<std::string, GLuint> textures_;
  GLuint placeholder_ = 0;
  GLuint white_ = 0;
};

}  // namespace engine::desktop
