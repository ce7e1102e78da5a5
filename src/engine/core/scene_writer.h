#pragma once
// The entry a copy is built from: the hierarchy with every field, references inside it by
// copy id and references outside it by handle.
#include "platform/object.h"
#include "platform/registry.h"

namespace engine::scene_io {

Json WriteForCopy(const GameObject& original);

}  // namespace engine::scene_io
