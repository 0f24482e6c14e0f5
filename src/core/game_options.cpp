/*
 * Builds the shared option list on the first call and hands out that same object.
 */
#include "core/game_options.h"

Options& GameOptions() {
  static Options options;
  return options;
}
