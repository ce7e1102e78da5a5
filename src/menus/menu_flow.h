#pragma once
// Small steps every menu controller takes: loading a scene held as a Scenes value, and the
// device back key.
#include "state/scenes.h"

namespace menu_flow {

// Loads the scene the value names, at the end of this frame; a value naming no scene is
// reported and nothing loads.
void LoadScene(Scenes scene);
// The device back key: Escape held this frame, watched on Android only.
bool BackKeyHeld();

}  // namespace menu_flow
