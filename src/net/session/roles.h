#pragma once

#include <cstdint>

// Which side of a two-player game this machine plays. The session manager sets it as it hosts, joins
// and leaves; everyone else only asks. A single-player game is not connected at all.
enum class NetRole { NotConnected, Host, Client };

NetRole CurrentNetRole();
// Called by the session manager on every change of session state.
void SetNetRole(NetRole role);

bool isHost();
bool isClient();
bool isNotConnect();

// The relay id of this machine in the session; 0 while not connected.
std::int32_t OwnRelayId();
void SetOwnRelayId(std::int32_t id);
