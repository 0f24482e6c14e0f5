#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/script/interpreter.h"

// The tables of the mod API, registered once by ModApiInit in this order: the enumerations and the
// version constants, the engine's functions and constants, then the game's own functions.
void ModConstantInit(script::Interpreter& interpreter);
void ModVEXLInit(script::Interpreter& interpreter);
void ModFunctionInit(script::Interpreter& interpreter);

// The enumerations with their members (numbered from 0 in this order), in the order of registration.
std::vector<std::pair<std::string, std::vector<std::string>>> ModEnumerations();
