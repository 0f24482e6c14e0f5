#pragma once

#include "engine/script/interpreter.h"

// The engine's share of the mod API, by family (see mod_api_tables.h for the order of the tables).
void ModEngineWorldInit(script::Interpreter& interpreter);
void ModEngineDrawInit(script::Interpreter& interpreter);
void ModEngineDataInit(script::Interpreter& interpreter);
void ModEngineConstantsInit(script::Interpreter& interpreter);

// Once a frame: the results of sockets, requests and dialogs become the mods' asynchronous events, and
// the last frame's result maps and packet buffers go.
void ModEngineFrame();
// After each call into a mod: drawing targets and primitives that it left open are closed.
void ModEngineCallEnded();
// With the shutdown of all mods: their sockets, requests and buffers go.
void ModEngineShutdown();
