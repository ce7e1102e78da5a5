// Box2D times every step, and every island within it, for a profile that nothing here reads:
// two clock reads per timer, hundreds per step in a busy city, about a sixth of a headless
// frame. The library calls its timer through the dynamic symbol table, so these definitions
// take the place of its own; the simulation never reads the profile, so every result stays
// the same bit for bit.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
