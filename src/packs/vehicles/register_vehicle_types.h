#pragma once

namespace vehicles {
// Registers the pack's components and enumerations. Safe to call again.
void RegisterVehicleTypes();
}  // namespace vehicles
