#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The lobby's way into a two-player session. The lobby screens start a session with beginMutiPlay and
// the game's leave paths end it with ExitRoom; the session manager does the work behind both and
// connects itself here when it is created. Without one a start is logged and nothing is asked of the
// relay, so the screens still lead into the game.

// Mode 1 hosts the game this machine plays; mode 2 joins the room of the code with this machine's
// character. Mode 2 without a code, and any other mode, do nothing.
void beginMutiPlay(int mode, std::optional<std::string> roomCode = std::nullopt);
// Leaves the session: the room is closed (host) or left (client) and the relay link let go.
void ExitRoom();

// A new host world starts hosting as soon as the game room runs: the multiplayer mode select sets it,
// the world controller's first step in the game room calls beginMutiPlay(1) and clears it.
bool& AutoStartConnectWithHost();

// What the session manager puts behind the two calls above.
struct LobbySessionHooks {
  std::function<void(int mode, std::optional<std::string> roomCode)> begin;
  std::function<void()> exitRoom;
};
void SetLobbySessionHooks(LobbySessionHooks hooks);
// The modes and codes asked for so far this run, oldest first; for the drive tool and tests.
struct LobbySessionRequest {
  int mode = 0;
  std::optional<std::string> roomCode;
};
const std::vector<LobbySessionRequest>& LobbySessionRequests();
