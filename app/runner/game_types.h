#pragma once

namespace runner {
// Registers every component, record and enumeration type of the packs and the game, so
// their scenes load. Safe to call again.
void RegisterGameTypes();
}  // namespace runner
