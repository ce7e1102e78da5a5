#pragma once
// Registers the gameplay controller and the in-level behaviours, so gameplay scenes load.
void RegisterGameplayTypes();
