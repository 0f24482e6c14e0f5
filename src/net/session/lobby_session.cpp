/*
 * Keeps one process-wide record of session hooks, the auto-start flag and accepted start requests.
 * A start is checked, recorded and then passed to the begin hook, so requests made before any hook
 * is set still show in the list.
 */
#include "net/session/lobby_session.h"

#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace {

struct LobbySessionState {
  LobbySessionHooks hooks;
  bool autoStart = false;
  std::vector<LobbySessionRequest> requests;
};

LobbySessionState& State() {
  static LobbySessionState state;
  return state;
}

}  // namespace

void beginMutiPlay(int mode, std::optional<std::string> roomCode) {
  if (mode != 1 && mode != 2) return;
  if (mode == 2 && !roomCode) return;
  LobbySessionState& state = State();
  // Copies the code into the record; the hook call below moves it away, so this must come first.
  state.requests.push_back({mode, roomCode});
  if (!state.hooks.begin) {
    LogDebug("No session manager: the {} request is not sent to the relay", mode == 1 ? "host" : "join");
    return;
  }
  state.hooks.begin(mode, std::move(roomCode));
}

void ExitRoom() {
  if (State().hooks.exitRoom) State().hooks.exitRoom();
}

bool& AutoStartConnectWithHost() { return State().autoStart; }

void SetLobbySessionHooks(LobbySessionHooks hooks) { State().hooks = std::move(hooks); }

const std::vector<LobbySessionRequest>& LobbySessionRequests() { return State().requests; }
