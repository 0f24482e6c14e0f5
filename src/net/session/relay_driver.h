#pragma once

#include "net/transport/relay_system.h"

// The relay settings this run uses: the edition's, with the address given on the command line (which
// may carry a port, "127.0.0.1:17777"). Set once at start-up, before the first session.
void SetRelaySettings(relay_system::settings settings);
const relay_system::settings& RelaySettings();

// Makes the persistent relay driver instance when there is none.
void EnsureRelayDriver();
