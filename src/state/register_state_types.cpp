#include "state/register_state_types.h"

#include "platform/registry.h"
#include "state/krt_demo.h"

void RegisterStateTypes() {
  engine::RegisterComponent<KRTDemo>("KRTDemo")
      .Op("TaskComplete", &KRTDemo::TaskComplete)
      .Op("GameLoose", &KRTDemo::GameLoose)
      .Op("PauseTimer", &KRTDemo::PauseTimer)
      .Op("ResumeTimer", &KRTDemo::ResumeTimer);
}
