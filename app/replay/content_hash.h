#pragma once
// The build's content identity: SHA-256 over every file under the assets folder (by relative
// path, in sorted order) and over the running program's own bytes. A replay is only valid on
// the content it was recorded on.
#include <string>

namespace replay {

std::string ContentHash(const std::string& assetsDir);

}  // namespace replay
