#pragma once
// A walking figure from primitives, for characters that have no meshes of their own: legs and
// arms swing while their animator plays a walk state.
#include "platform/animation.h"
#include "platform/rendering.h"

namespace vehicles {

enum class CharacterPose { Standing, Seated };

// Adds a figure about 1.75 high standing on the object's origin and facing +z. Seated, its hips
// sit just below the origin (a car's seat point) with the thighs forward, so the head stays
// under a car's roof.
void AddCharacterModel(const engine::Animator* animator, engine::Color clothes, engine::Model& model,
                       CharacterPose pose = CharacterPose::Standing);

}  // namespace vehicles
