#include "runner/game_types.h"

namespace runner {

void RegisterGameTypes() {
  // Each module registers its own types here as it lands.
}

}  // namespace runner
