#pragma once

#include <cstdint>

// Which side of a two-player game this machine plays, read from the session manager's status and the
// relay link: a single-player game has no relay link at all; the host owns the relay room and runs
// the session (statuses 10 to 12); the client is a member of another machine's room (14 to 19). A
// machine that is connecting, joining or leaving is neither.
enum class NetRole { NotConnected, Host, Client };

// Puts the machine in a role without a session, for tools and tests that stand in for one; NotConnected
// hands the roles back to the session.
void SetNetRole(NetRole role);

bool isHost();
bool isClient();
bool isNotConnect();

// The relay id of this machine in the session; 0 while it has none.
std::int32_t OwnRelayId();
void SetOwnRelayId(std::int32_t id);
