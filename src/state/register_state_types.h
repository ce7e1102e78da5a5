#pragma once
// Registers the behaviours of the game-state module, so scenes can hold and call them.
void RegisterStateTypes();
