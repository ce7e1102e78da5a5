/*
 * Loads pictures into OpenGL textures and hands out their ids, keeping one entry per name until
 * the cache is destroyed. Get looks in the map first, then decodes and uploads the file, or falls
 * back to the shared placeholder. The cache owns the ids, so callers must not delete them, and the
 * GL context has to be current for loading and for destruction.
 */
#include "engine/desktop/texture_cache.h"

#include <array>
#include <spdlog/fmt/fmt.h>
#include <stb_image.h>

#include "platform/log.h"
#include "platform/paths.h"

namespace engine::desktop {

TextureCache::~TextureCache() {
  for (auto& [name, texture] : textures_) {
    // Several names can map to the one placeholder, so it is skipped here and deleted once below.
    if (texture != placeholder_) glDeleteTextures(1, &texture);
  }
  if (placeholder_) glDeleteTextures(1, &placeholder_);
  if (white_) glDeleteTextures(1, &white_);
}

// Leaves the new texture bound, which placeholder() relies on to change its filter afterwards.
GLuint TextureCache::Upload(int width, int height, const unsigned char* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture;
}

GLuint TextureCache::placeholder() {
  if (!placeholder_) {
    // Magenta and black squares: plainly not the picture that was meant.
    std::array<unsigned char, 8 * 8 * 4> pixels{};
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Squares are two pixels wide: x = 3, y = 0 gives 1 + 0, odd, so black; x = 3, y = 2 gives
        // 1 + 1, even, so magenta.
        const bool on = ((x / 2) + (y / 2)) % 2 == 0;
        unsigned char* p = &pixels[static_cast<size_t>((y * 8 + x) * 4)];
        p[0] = on ? 255 : 0;
        p[1] = 0;
        p[2] = on ? 255 : 0;
        p[3] = 255;
      }
    }
    placeholder_ = Upload(8, 8, pixels.data());
    // Overrides Upload's linear filter so the squares keep hard edges when enlarged.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return placeholder_;
}

GLuint TextureCache::white() {
  if (!white_) {
    const std::array<unsigned char, 4> pixel{255, 255, 255, 255};
    white_ = Upload(1, 1, pixel.data());
  }
  return white_;
}

GLuint TextureCache::Get(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  // A bare name ("icon_crash") is a picture under sprites/, as the asset check reads it; a name
  // with a folder or an extension is a file under assets/.
  const bool bare = name.find_first_of("/.") == std::string::npos;
  const std::string path = Paths::AssetsDir() + "/" + (bare ? "sprites/" + name + ".png" : name);
  GLuint texture = 0;
  int width = 0;
  int height = 0;
  int channels = 0;
  // Names come from scene data: keep them inside assets/.
  const bool plain = name.find("..") == std::string::npos && !name.empty() && name.front() != '/';
  // The 4 makes stb_image return RGBA whatever the file holds, matching the format Upload passes
  // to GL.
  unsigned char* pixels = plain ? stbi_load(path.c_str(), &width, &height, &channels, 4) : nullptr;
  if (pixels) {
    texture = Upload(width, height, pixels);
    stbi_image_free(pixels);
  } else {
    log::Warning(fmt::format("image \"{}\" cannot be read ({}); drawn as a placeholder", name,
                             plain ? stbi_failure_reason() : "not a name under assets/"));
    texture = placeholder();
  }
  // Failures are stored too, so a missing picture costs one read and one warning, not one each
  // frame.
  textures_.emplace(name, texture);
  return texture;
}

}  // namespace engine::desktop
