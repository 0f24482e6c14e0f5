#pragma once

#include "engine/io/io_result.h"
#include "save/config_files.h"

// The configuration of this installation as the running game holds it. The option list and the two
// binding tables live with their owners (GameOptions, the input layer); this keeps the rest of the
// document (feat total, extras announced, hidden switches) and moves all of it between the owners and
// "config.txt".

// The process's document; its options and bindings are refreshed from their owners on every save.
GameConfig& TheGameConfig();

// Start-up: reads the document (writing the defaults on a first run) and hands its options and
// bindings to their owners. The language chosen at launch stays: the file never decides it. Sets the
// audio gains from the volumes, and makes binding changes save the configuration.
ConfigLoadReport LoadGameConfig();

// Writes the options and bindings as they stand now. The failure is logged as well as returned.
IoStatus SaveGameConfig();
