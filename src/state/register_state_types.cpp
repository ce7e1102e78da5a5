/*
 * Puts the scene enumeration and KRTDemo's operations in the engine registry. The strings are
 * separate from the C++ names, so renaming a method does not rename its operation.
 */
#include "state/register_state_types.h"

#include "platform/registry.h"
#include "state/krt_demo.h"
#include "state/scenes.h"

void RegisterStateTypes() {
  RegisterScenesEnum();
  engine::RegisterComponent<KRTDemo>("KRTDemo")
      .Op("TaskComplete", &KRTDemo::TaskComplete)
      .Op("GameLoose", &KRTDemo::GameLoose)
      .Op("PauseTimer", &KRTDemo::PauseTimer)
      .Op("ResumeTimer", &KRTDemo::ResumeTimer);
}
