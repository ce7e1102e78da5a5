#pragma once

// Registers the ad manager, the consent screen, the ad placements and the simulated SDK.
// Safe to call again.
void RegisterAdTypes();
