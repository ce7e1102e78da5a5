#pragma once
// Failures injected into the file layer, so tests can show what a full disk, a read-only
// folder or a failing sector does to the stores. Nothing is injected unless a test asks.
#include <string>

namespace engine::files::faults {

enum class Op { Open, Read, Write, Fsync, Rename };

// The next `times` calls of `op` (every call when times < 0) on a path containing `pathPart`
// fail with `error`.
void Inject(Op op, int error, std::string pathPart = "", int times = -1);
void Clear();

// For the file layer: the error to fail with, or 0 to go ahead.
int Take(Op op, const std::string& path);

}  // namespace engine::files::faults
