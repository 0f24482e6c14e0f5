#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/paths/path.h"

// The numbered tracks of the dungeons: the electric spikes' rounds, the minecarts' rails. They live in
// assets/rooms/paths.json, one entry a number, each a list of room points (absolute, followed where they
// lie) and whether the track curves:
//
//   {"paths": [{"number": 4, "smooth": false, "points": [[112, 480], [112, 320], [240, 320]]}]}
//
// The file is read once, on the first question.

// The track of that number, or nullptr when there is none (an unknown number, a broken file).
const Path* PathAsset(int number);
// Reads a tracks file's text in place of the file; false, with `error` saying where, when it is broken.
// The tests use it, and it replaces whatever was read before.
bool LoadPathAssets(std::string_view text, std::string& error);
// Lets the next question read the file again.
void ForgetPathAssets();
