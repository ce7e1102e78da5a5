/*
 * Answers time queries and sets the time scale by forwarding to the Runtime; the two elapsed times
 * are cast to float, whose steps grow coarser the longer the program runs.
 */
#include "platform/time.h"

#include "engine/core/runtime.h"

namespace engine {

float Time::time() { return static_cast<float>(Runtime::Get().scaledTime()); }
float Time::deltaTime() { return Runtime::Get().deltaTime(); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Get().unscaledTime()); }
float Time::unscaledDeltaTime() { return Runtime::Get().unscaledDeltaTime(); }
float Time::timeScale() { return Runtime::Get().timeScale(); }
void Time::set_timeScale(float scale) { Runtime::Get().set_timeScale(scale); }
float Time::fixedDeltaTime() { return Runtime::Get().fixedDeltaTime(); }
long Time::frameCount() { return Runtime::Get().frameCount(); }

}  // namespace engine
