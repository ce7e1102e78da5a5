#pragma once
// A walking figure from primitives, for characters that have no meshes of their own: legs and
// arms swing while their animator plays a walk state.
#include "platform/animation.h"
#include "platform/rendering.h"

namespace vehicles {

// Adds a figure about 1.75 high standing on the object's origin and facing +z.
void AddCharacterModel(const engine::Animator* animator, engine::Color clothes, engine::Model& model);

}  // namespace vehicles
