/*
 * Keeps one SessionGlobals for the whole program, created on first use.
 */
#include "net/session/session_globals.h"

SessionGlobals& TheSession() {
  static SessionGlobals globals;
  return globals;
}

TILLWICK_GLOBALS(SessionGlobals, TheSession());
