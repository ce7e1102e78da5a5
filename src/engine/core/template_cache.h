#pragma once
// Parsed template files, kept for the run: a traffic system copies its car template once per
// car, and every gameplay scene load names the same few templates.
#include <memory>
#include <string>

#include "platform/json.h"

namespace engine::scene_io {

// The template file at `path`, parsed. A document read before is handed out again while the
// file is the same one, unchanged (its inode, size and modification time); otherwise the file
// is read again. nullptr with `error` set, as ReadJsonFile sets it, when it cannot be read or
// parsed; failures are never kept, so every attempt reports them.
std::shared_ptr<const Json> ReadTemplateFile(const std::string& path, std::string& error);

}  // namespace engine::scene_io
