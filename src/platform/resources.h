#pragma once

// Text resources shipped with the game, under Paths::AssetsDir()/resources.

#include <optional>
#include <string>

namespace engine::resources {

// `name` is relative to the resources folder ("promo/list.xml"); names holding
// "..", a leading '/' or a backslash are refused. A missing resource logs an error.
std::optional<std::string> LoadText(const std::string& name);

}  // namespace engine::resources
