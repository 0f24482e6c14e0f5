#pragma once

#include <string>

// Writes `text` to `path` only when it differs from what is there, so that the build sees no change
// and recompiles nothing when a bake comes out the same. Creates missing folders. Throws
// std::runtime_error on failure.
void WriteIfChanged(const std::string& path, const std::string& text);
