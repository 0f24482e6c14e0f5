#pragma once

#include "core/options.h"

// The one option list of the process, made with its defaults at start-up and never destroyed.
Options& GameOptions();
