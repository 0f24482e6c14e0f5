#include "mods/api/mod_api_tables.h"
#include "mods/api/mod_engine.h"

// The engine's facilities that mods may call, under the engine's own names; the global variables are
// registered with the mod system's own functions.
void ModVEXLInit(script::Interpreter& interpreter) {
  ModEngineConstantsInit(interpreter);
  ModEngineWorldInit(interpreter);
  ModEngineDrawInit(interpreter);
  ModEngineDataInit(interpreter);
}
