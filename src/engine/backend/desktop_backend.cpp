#include "engine/backend/desktop_backend.h"

namespace engine {

bool DesktopBackend::Open(std::string& error) {
  error = "only --headless is available in this build";
  return false;
}

}  // namespace engine
