// Both players change between the world map, dungeons and towers together: the one who uses an
// entrance asks the other first, and only when both have agreed does the host go through, taking the
// partner along. The handshake runs one step a frame in the host's playing status and the client's.

#include "net/session/room_change.h"

#include <functional>
#include <string>
#include <string_view>

#include "assets/sound/effects.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/game_object.h"
#include "objects/parZOZavObject.h"
#include "ui/common_dialog.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

namespace {

enum HandshakeState {
  kIdle = 0,
  kInviteStarted = 1,
  kInviteOpen = 2,
  kAwaitingAnswer = 3,
  kInviteWithdrawn = 4,
  kInvited = 5,
  kInvitedOpen = 6,
  kAccepted = 7,
  kRefused = 8,
  kAwaitingEntrance = 9,
};

void PlayVaried(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

void Clear(objNetManager& manager) {
  manager.enterDungeonExecuteFlg = false;
  manager.enterDungeonCancelFlg = false;
}

bool IsTower(KindId kind) {
  const KindId tower = FindKind("objSpaceTower");
  return tower && kind == tower;
}

bool MarkedTower(const Instance& instance) {
  const FieldSlot mark = FindField(const_cast<Instance&>(instance), "enterThisTower");
  return mark.GetNumber().value_or(0) != 0;
}

// The kinds whose Interact asks the partner along. A partner's message may name only one of these:
// the host runs the use of every instance of the kind it names.
bool IsEntranceKind(KindId kind) {
  static constexpr std::string_view kEntrances[] = {"objAncientTombEntrance", "objSkullMazeEntrance",
                                                    "objCrystalCaveEntrance", "objFireTempleEntrance",
                                                    "objSpaceTower",          "objWizardTower",
                                                    "objSpacePortal",         "objDoorBackToGame",
                                                    "objDruidTree",           "objMuseum",
                                                    "objVoidPortal"};
  for (const std::string_view name : kEntrances) {
    if (const KindId entrance = FindKind(name); entrance && IsKindOrChild(kind, entrance)) return true;
  }
  return false;
}

// The host goes through the entrance: every instance of the kind runs its use, or for a tower every
// tower the invitation marked. Entrances that culling put to sleep are woken for it, so that an
// entrance out of the host's view cannot strand both players.
bool& EntranceRunning() {
  static bool running = false;
  return running;
}

bool RunEntrance(KindId kind) {
  if (!kind) return false;
  EntranceRunning() = true;
  TemporaryActivate(kind);
  std::vector<Ref<Instance>> entrances;
  TheWorld().ForEach(kind, [&](Instance& entrance) {
    if (!IsTower(kind) || MarkedTower(entrance)) entrances.emplace_back(entrance);
  });
  bool ran = false;
  for (const Ref<Instance>& entrance : entrances) {
    if (Instance* live = entrance.Get()) {
      live->OnUserEvent(GameObject::kUse);
      ran = true;
    }
  }
  EntranceRunning() = false;
  return ran;
}

// The client's message 22: the entrance kind, and for a tower the network id of the one it chose.
NetMessage EntranceMessage(KindId kind) {
  NetMessage message = BeginGame(NetKind::Entrance);
  MessageWriter writer(message);
  writer(static_cast<std::uint16_t>(kind.index));
  if (IsTower(kind)) {
    std::uint32_t uuid = 0;
    TemporaryActivate(kind);
    TheWorld().ForEach(kind, [&](Instance& tower) {
      const auto* networked = dynamic_cast<const parZOZavObject*>(&tower);
      if (uuid == 0 && networked && MarkedTower(tower)) uuid = networked->zozav_uuid;
    });
    writer(uuid);
  }
  return message;
}

// Reads the answer of the open dialog: 1 OK, -1 Cancel, 0 none yet. A pressed dialog is let go; it
// closes itself a few steps later.
int DialogAnswer(objNetManager& manager) {
  auto* dialog = dynamic_cast<objCommonDialog*>(manager.netDialogIns.Get());
  if (!dialog) return 0;
  const int answer = dialog->isOkClicked ? 1 : dialog->isCancelClicked ? -1 : 0;
  if (answer != 0) {
    dialog->Reset();
    manager.netDialogIns = Ref<Instance>();
  }
  return answer;
}

}  // namespace

void objNetManager::startDungeonInvite(KindId entrance) {
  enterDungeonState = kInviteStarted;
  enterDungeonObjIndex = entrance;
  Clear(*this);
}

void startDungeonBeInvite(objNetManager& manager) {
  manager.enterDungeonState = kInvited;
  manager.enterDungeonObjIndex = KindId{};
  Clear(manager);
}

bool EnterActionRunning() { return EntranceRunning(); }

bool isInviteDialogOn(const objNetManager& manager) { return manager.enterDungeonState == kInviteOpen; }
bool isBeInviteDialogOn(const objNetManager& manager) { return manager.enterDungeonState == kInvitedOpen; }

bool InviteDialogWaiting() {
  const objNetManager* manager = NetManager();
  return manager && !isNotConnect() && (isInviteDialogOn(*manager) || isBeInviteDialogOn(*manager));
}

bool enterDungeonHandle(objNetManager& manager) {
  switch (manager.enterDungeonState) {
    case kInviteStarted:
      PlayVaried(sndMenuOpen);
      manager.enterDungeonState = kInviteOpen;
      return false;
    case kInviteOpen: {
      const int answer = DialogAnswer(manager);
      if (answer > 0) {
        PlayVaried(sndUiSelect);
        manager.setSendBuffer(kQueueReliable, GameMessage(NetKind::Invite, EmptyBody{}));
        manager.enterDungeonState = kAwaitingAnswer;
      } else if (answer < 0) {
        PlayVaried(sndCancel);
        manager.enterDungeonState = kInviteWithdrawn;
      }
      return false;
    }
    case kAwaitingAnswer:
      if (manager.enterDungeonExecuteFlg && manager.enterDungeonObjIndex) {
        bool go = false;
        if (isHost()) {
          go = RunEntrance(manager.enterDungeonObjIndex);
        } else {
          manager.setSendBuffer(kQueueReliable, EntranceMessage(manager.enterDungeonObjIndex));
          go = true;
        }
        Clear(manager);
        manager.enterDungeonState = kIdle;
        return go;
      }
      if (manager.enterDungeonCancelFlg) {
        manager.enterDungeonObjIndex = KindId{};
        Clear(manager);
        manager.enterDungeonState = kIdle;
      }
      return false;
    case kInviteWithdrawn:
      manager.enterDungeonObjIndex = KindId{};
      Clear(manager);
      manager.enterDungeonState = kIdle;
      return false;
    case kInvited:
      PlayVaried(sndMenuOpen);
      manager.enterDungeonState = kInvitedOpen;
      return false;
    case kInvitedOpen: {
      const int answer = DialogAnswer(manager);
      if (answer > 0) {
        PlayVaried(sndUiSelect);
        manager.enterDungeonState = kAccepted;
      } else if (answer < 0) {
        PlayVaried(sndCancel);
        manager.enterDungeonState = kRefused;
      }
      return false;
    }
    case kAccepted:
      manager.setSendBuffer(kQueueReliable, GameMessage(NetKind::InviteAnswer, BoolBody{true}));
      Clear(manager);
      if (isHost()) {
        manager.enterDungeonState = kAwaitingEntrance;
        return false;
      }
      manager.enterDungeonState = kIdle;
      return true;
    case kRefused:
      manager.setSendBuffer(kQueueReliable, GameMessage(NetKind::InviteAnswer, BoolBody{false}));
      manager.enterDungeonObjIndex = KindId{};
      Clear(manager);
      manager.enterDungeonState = kIdle;
      return false;
    case kAwaitingEntrance:
      // Until the partner names its entrance, and while none of that kind is to be found.
      if (manager.enterDungeonObjIndex && RunEntrance(manager.enterDungeonObjIndex)) {
        manager.enterDungeonState = kIdle;
        return true;
      }
      return false;
    default: return false;
  }
}

void ReceiveEntrance(objNetManager& manager, std::span<const std::uint8_t> body) {
  // Only the answer to an invitation this host accepted, and only an entrance.
  if (manager.enterDungeonState != kAwaitingEntrance) return;
  MessageReader reader(body);
  const std::uint16_t object = reader.Number<std::uint16_t>();
  if (reader.Failed() || object >= Kinds().size()) return;
  const KindId kind{static_cast<int>(object)};
  if (!IsEntranceKind(kind)) return;
  std::uint32_t uuid = 0;
  if (IsTower(kind)) {
    uuid = reader.Number<std::uint32_t>();
    if (reader.Failed()) return;
  }
  if (reader.Remaining() != 0) return;
  manager.enterDungeonObjIndex = kind;
  if (!IsTower(kind)) return;
  MarkTower(kind, [uuid](const Instance& tower) {
    const auto* networked = dynamic_cast<const parZOZavObject*>(&tower);
    return networked && networked->zozav_uuid == uuid;
  });
}

void MarkTower(KindId kind, const std::function<bool(const Instance&)>& chosen) {
  // A tower marked for an invitation that came to nothing must not come along with this one.
  TemporaryActivate(kind);
  TheWorld().ForEach(
      kind, [&](Instance& tower) { FindField(tower, "enterThisTower").SetNumber(chosen(tower) ? 1 : 0); });
}

void DrawInviteDialog(objNetManager& manager) {
  const bool inviting = manager.enterDungeonState == kInviteOpen;
  const bool invited = manager.enterDungeonState == kInvitedOpen;
  if ((!inviting && !invited) || manager.netDialogIns) return;
  const bool onIsland = CurrentRoomName() == "rmGame";
  const char* key = inviting ? (onIsland ? "uiNetInviteEnterDungeon" : "uiNetInviteBackToMap")
                             : (onIsland ? "uiNetBeInviteEnterDungeon" : "uiNetBeInviteBackToMap");
  const WorldControl* control = TheWorldControl();
  Ref<objCommonDialog> dialog = Create<objCommonDialog>(0, 0, control ? control->depth - 1 : -1);
  if (objCommonDialog* made = dialog.Get()) {
    made->btnType = 1;
    made->dialogText = Localize(key);
    manager.netDialogIns = Ref<Instance>(*made);
  }
}
