#include "engine/builtin_types.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace engine {

void RegisterBuiltinTypes() {
  // Transform fields are written by the scene format itself (position, rotation, scale).
  RegisterComponent<Transform>("Transform");
  RegisterUiTypes();
  RegisterPhysicsTypes();
  RegisterNavigationTypes();
  RegisterAnimationTypes();
  RegisterAudioTypes();
}

}  // namespace engine
