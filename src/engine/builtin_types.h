#pragma once

namespace engine {
// Registers the engine's own component and record types; safe to call again.
void RegisterBuiltinTypes();
}  // namespace engine
