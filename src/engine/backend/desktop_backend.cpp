/*
 * Refuses every Open with a fixed message, so no window starts.
 */
#include "engine/backend/desktop_backend.h"

namespace engine {

bool DesktopBackend::Open(std::string& error) {
  error = "no window in this build (SDL2, GLEW, Dear ImGui or stb was missing when it was built)";
  return false;
}

}  // namespace engine
