#include "net/session/shared_chest.h"

#include <gtest/gtest.h>

#include "../../inventory/inventory_fixture.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/runtime/world.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/stores/storage_screen.h"
#include "menus/info_panel.h"
#include "net/session/net_messages.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "net/transport/relay_globals.h"
#include "net/transport/relay_transport.h"
#include "session_roles.h"
#include "ui/draw_message.h"
#include "ui/screen_buttons.h"
#include "world/world_control.h"

namespace {

// One process plays both machines: what one side queues is handed to the other as the relay would,
// and the session's shared contents are each side's own, swapped in and out with the role.
class SharedChest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    StartNullRenderer(1280, 720);
    SetGuiSize(1280, 720);
    manager = &EnsureNetManager();
    Define(kSharedRepositoryItem);
    // The texts as their keys, so that a test reads which one was shown.
    languages = GameLanguages();
    for (const char* key :
         {"shared_repository_can_not_move", "shared_repository_open", "shared_repository_close",
          "shared_repository_used", "shared_repository_created", "uiInfoPanelSendMsgDefaultText"})
      GameLanguages().maps["english"][key] = key;
  }
  void TearDown() override {
    SetNetRole(NetRole::NotConnected);
    TheSession() = {};
    relay_reset_globals();
    GameLanguages() = languages;
    InventoryTest::TearDown();
  }
  void Host() { StandAsHost(*manager); }
  void Client() {
    StandAsClient(*manager);
    manager->playersConnectIDList = {1, 7};
  }
  // Every message queued since the last look, oldest first.
  std::vector<NetMessage> Sent() {
    std::vector<NetMessage> sent;
    for (auto& queue : manager->sendQueues) {
      for (NetMessage& message : queue) sent.push_back(std::move(message));
      queue.clear();
    }
    return sent;
  }
  static int KindOf(const NetMessage& message) { return message.size() > 5 ? message[5] : -1; }
  void Receive(std::int32_t sender, const NetMessage& message) {
    NetMessage payload{0};
    MessageWriter writer(payload);
    writer(static_cast<std::uint32_t>(message.size()));
    payload.insert(payload.end(), message.begin(), message.end());
    manager->recvEventsHandle(sender, payload);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    world().ForEach<objDrawMessage>([&](objDrawMessage& message) { texts.push_back(message.msg); });
    return texts;
  }
  int Bag(Item item) { return ItemCount(ToId(item), false); }
  objTrader2& Chest(double x = 300, double y = 300) { return Place<objTrader2>(x, y); }
  objSharedRepositoryInventory& Open(objTrader2& chest) {
    objSharedRepositoryInventory& screen = Place<objSharedRepositoryInventory>(0, 0);
    screen.owner = Ref<Instance>(chest);
    screen.OnUserEvent(0);
    TheSession().SharedRepositoryLocked = true;
    return screen;
  }

  objNetManager* manager = nullptr;
  Languages languages;
};

TEST_F(SharedChest, WhatOnePlayerLeavesTheOtherFindsAndTheChestIsHeldWhileOpen) {
  Host();
  objTrader2& chest = Chest();
  Fill({{ToId(Item::Stone), 5}, {ToId(kSharedRepositoryItem), 1}});
  Sent();

  chest.OnUse();
  std::vector<NetMessage> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(KindOf(sent[0]), static_cast<int>(NetKind::ChestOpened));
  EXPECT_TRUE(TheSession().SharedRepositoryLocked);
  auto* screen =
      dynamic_cast<objSharedRepositoryInventory*>(world().Nth(::KindOf<objSharedRepositoryInventory>(), 0));
  ASSERT_NE(screen, nullptr);

  // The scroll never goes in; the stone does, a unit and then the rest.
  EXPECT_FALSE(screen->MoveOne(false, 1));
  EXPECT_EQ(Shown().back(), "shared_repository_can_not_move");
  EXPECT_TRUE(screen->MoveOne(false, 0));
  EXPECT_TRUE(screen->MoveAll(false, 0));
  EXPECT_EQ(Bag(Item::Stone), 0);
  EXPECT_EQ(chest.slot[0].count, 5);

  // Held open, the chest outlives its time; the partner's kind 8 locks it there too.
  chest.timer = 1;
  chest.OnStep();
  EXPECT_EQ(chest.timer, objTrader2::kLife);

  DestroyInstance(*screen);
  sent = Sent();
  ASSERT_EQ(sent.size(), 1u) << "one kind 7 for each close";
  EXPECT_EQ(KindOf(sent[0]), static_cast<int>(NetKind::ChestClosed));
  EXPECT_FALSE(TheSession().SharedRepositoryLocked);
  EXPECT_EQ(TheSession().SharedRepository_Slot[0].item, ToId(Item::Stone));

  // The partner's machine: it heard of the open, then gets the contents with the close.
  Client();
  TheSession() = {};
  Receive(0, GameMessage(NetKind::ChestOpened, EmptyBody{}));
  EXPECT_TRUE(TheSession().SharedRepositoryLocked);
  const std::vector<std::string> opened = Shown();
  EXPECT_EQ(opened.back(), "shared_repository_open");
  Receive(0, sent[0]);
  EXPECT_FALSE(TheSession().SharedRepositoryLocked);
  EXPECT_EQ(Shown().back(), "shared_repository_close");
  const SharedChestSlot& arrived = TheSession().SharedRepository_Slot[0];
  EXPECT_EQ(arrived.item, ToId(Item::Stone));
  EXPECT_EQ(arrived.count, 5);

  // Its own chest takes the contents when it opens; out of it, the stone comes to this player.
  objTrader2& copy = Chest(320, 300);
  copy.OnUse();
  auto* theirs =
      dynamic_cast<objSharedRepositoryInventory*>(world().Nth(::KindOf<objSharedRepositoryInventory>(), 0));
  ASSERT_NE(theirs, nullptr);
  EXPECT_TRUE(theirs->MoveAll(true, 0));
  EXPECT_EQ(Bag(Item::Stone), 5);
  EXPECT_EQ(copy.slot[0].item, kNoItem);
}

// A move held as the screen closes goes on while it fades out; the vault's screen, which shares its
// look, only fades.
TEST_F(SharedChest, MovesGoOnWhileTheScreenFadesOut) {
  Host();
  Fill({{ToId(Item::Stone), 5}});
  objTrader2& chest = Chest();
  tstVault& vault = AddVault({});
  StorageScreen& chestScreen = Open(chest);
  auto& vaultScreen = Place<objStorageInventory>(0, 0);
  vaultScreen.owner = Ref<Instance>(vault);
  for (StorageScreen* screen :
       {static_cast<StorageScreen*>(&chestScreen), static_cast<StorageScreen*>(&vaultScreen)}) {
    for (int i = 0; i < 12; ++i) screen->OnStep();
    screen->kill = true;
    screen->grid.slotSelected = 0;
    screen->grid.useInput = true;
    screen->moveInputCd = 0;
    screen->OnStep();
    EXPECT_LT(screen->imageAlpha, 1) << "it fades";
  }
  EXPECT_EQ(chest.slot[0].count, 1);
  EXPECT_EQ(vault.slot[0].item, kNoItem);
  EXPECT_EQ(Bag(Item::Stone), 4);
}

TEST_F(SharedChest, AnOpenWhileThePartnerHoldsItIsRefused) {
  Host();
  objTrader2& chest = Chest();
  TheSession().SharedRepositoryLocked = true;
  Sent();
  chest.OnUse();
  EXPECT_EQ(Shown().back(), "shared_repository_used");
  EXPECT_FALSE(world().Any(::KindOf<objSharedRepositoryInventory>()));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SharedChest, TheClientAsksForItsChestAndTheHostPlacesItWhereTheClientStands) {
  Client();
  TheSession().ClientCanUseRepository = true;
  player->x = 250;
  player->y = 260;
  UseSharedRepositoryScroll();
  std::vector<NetMessage> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(KindOf(sent[0]), static_cast<int>(NetKind::ChestPlace));
  EXPECT_EQ(world().Count(::KindOf<objTrader2>()), 0) << "the client makes no chest itself";

  Host();
  TheSession().ClientCanUseRepository = false;
  Receive(7, sent[0]);
  EXPECT_EQ(world().Count(::KindOf<objTrader2>()), 0) << "the host withdrew the storage";
  TheSession().ClientCanUseRepository = true;
  Receive(1, sent[0]);
  EXPECT_EQ(world().Count(::KindOf<objTrader2>()), 0) << "the body names another sender than the relay";
  Receive(7, sent[0]);
  ASSERT_EQ(world().Count(::KindOf<objTrader2>()), 1);
  auto* placed = static_cast<objTrader2*>(world().Nth(::KindOf<objTrader2>(), 0));
  EXPECT_EQ(placed->ownerNetId, 7);
  EXPECT_DOUBLE_EQ(placed->x, 250);
  EXPECT_DOUBLE_EQ(placed->y, 260);
  // It comes at the feet of whoever stands there, who is drawn in front of it: a creature's depth is
  // the negated row.
  RunFrames(1);
  ASSERT_EQ(world().Count(::KindOf<objTrader2>()), 1);
  EXPECT_GT(placed->depth, -placed->y);

  // Its creation record carries the owner to the client, whose second summon is then refused.
  NetMessage record = BeginGame(NetKind::CreateRecord);
  MessageWriter writer(record);
  WriteInstanceRecord(writer, *placed);
  DestroyInstance(*placed, false);
  Client();
  Receive(0, record);
  ASSERT_EQ(world().Count(::KindOf<objTrader2>()), 1);
  EXPECT_EQ(static_cast<objTrader2*>(world().Nth(::KindOf<objTrader2>(), 0))->ownerNetId, 7);
  Sent();
  UseSharedRepositoryScroll();
  EXPECT_EQ(Shown().back(), "shared_repository_created");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SharedChest, AChestRunsOutOnTheHostAndADismissalEndsItUnlessItIsHeld) {
  Host();
  TheSession().ClientCanUseRepository = true;
  const Ref<objTrader2> chest(Chest());
  for (int i = 0; i < objTrader2::kLife - 1; ++i) chest->OnStep();
  ASSERT_TRUE(chest.Get());
  chest->OnStep();
  EXPECT_FALSE(chest.Get()) << "1800 frames after it came";

  const Ref<objTrader2> second(Chest());
  TheSession().SharedRepositoryLocked = true;
  Receive(7, GameMessage(NetKind::ChestRemove, EmptyBody{}));
  second->OnStep();
  EXPECT_TRUE(second.Get()) << "held open, the dismissal is undone";
  TheSession().SharedRepositoryLocked = false;
  Receive(7, GameMessage(NetKind::ChestRemove, EmptyBody{}));
  second->OnStep();
  EXPECT_FALSE(second.Get());

  // The client's copy never counts down; it goes with the host's word or the session.
  Client();
  const Ref<objTrader2> copy(Chest());
  for (int i = 0; i < objTrader2::kLife + 5; ++i) copy->OnStep();
  EXPECT_TRUE(copy.Get());
  SetNetRole(NetRole::NotConnected);
  copy->OnStep();
  EXPECT_FALSE(copy.Get()) << "the session ended on this machine";
}

// Put into the chest: the slot that holds or is kept for the item, else the first free empty one.
TEST_F(SharedChest, EachItemHasOneSlotAndAKeptSlotTakesOnlyItsItem) {
  Host();
  objTrader2& chest = Chest();
  const int stone = ToId(Item::Stone), wood = ToId(Item::Wood), coal = ToId(Item::Coal);
  chest.slot[0] = {kNoItem, 0, stone};
  chest.slot[1] = {wood, 2, kNoItem};
  struct Case {
    int item;
    int expectedSlot;
  };
  for (const Case c : {Case{wood, 1}, Case{stone, 0}, Case{coal, 2}}) {
    ASSERT_TRUE(HasEmptySlot(c.item, chest));
    GainItem(c.item, 3, chest);
    EXPECT_EQ(chest.slot[static_cast<std::size_t>(c.expectedSlot)].item, c.item);
  }
  EXPECT_EQ(chest.slot[1].count, 5);
  for (int i = 3; i < kStorageSlots; ++i) chest.slot[static_cast<std::size_t>(i)] = {100 + i, 1, kNoItem};
  chest.slot[0] = {kNoItem, 0, stone};
  EXPECT_FALSE(HasEmptySlot(ToId(Item::Berry), chest)) << "the only empty slot is kept for stone";

  // The last unit out of a kept slot leaves it empty and still kept.
  TheSession().SharedRepository_Slot[0] = {stone, 1, stone};
  objSharedRepositoryInventory& screen = Open(chest);
  EXPECT_TRUE(screen.MoveOne(true, 0));
  EXPECT_EQ(chest.slot[0].item, kNoItem);
  EXPECT_EQ(chest.slot[0].lock, stone);
}

// A chest that goes while its screen is open still gives back what was moved, and frees the chest.
TEST_F(SharedChest, AChestThatVanishesUnderItsScreenLosesNothing) {
  Host();
  objTrader2& chest = Chest();
  Fill({{ToId(Item::Coal), 4}});
  objSharedRepositoryInventory& screen = Open(chest);
  ASSERT_TRUE(screen.MoveAll(false, 0));
  screen.OnStep();
  DestroyInstance(chest);
  Sent();
  const Ref<objSharedRepositoryInventory> kept(screen);
  for (int i = 0; i < 20 && kept.Get(); ++i) kept->OnStep();
  ASSERT_FALSE(kept.Get()) << "the screen closes once its chest is gone";
  EXPECT_EQ(TheSession().SharedRepository_Slot[0].item, ToId(Item::Coal));
  EXPECT_EQ(TheSession().SharedRepository_Slot[0].count, 4);
  EXPECT_FALSE(TheSession().SharedRepositoryLocked);
  const std::vector<NetMessage> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(KindOf(sent[0]), static_cast<int>(NetKind::ChestClosed));
}

TEST_F(SharedChest, OutsideASessionTheScrollSummonsNothingAndStays) {
  Fill({{ToId(kSharedRepositoryItem), 1}});
  UseSharedRepositoryScroll();
  EXPECT_EQ(world().Count(::KindOf<objTrader2>()), 0);
  EXPECT_EQ(Bag(kSharedRepositoryItem), 1);
  EXPECT_FALSE(SharedChestButtonShown());
}

// --- The side panel's chat ---------------------------------------------------------------------------

TEST_F(SharedChest, TheChatLineGoesToThePartnerUnderTheSendersShortName) {
  Host();
  manager->zoZavConnectName = "Bartholomew";
  objNewInfoPanel& panel = Place<objNewInfoPanel>(0, 0);
  Sent();
  panel.Send();
  EXPECT_TRUE(Sent().empty()) << "the placeholder is no message";
  EXPECT_EQ(panel.team_draw_send_msg_list.Size(), 0);

  panel.team_draw_send_msg_input_text = "meet at the forge";
  panel.Send();
  const std::vector<NetMessage> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(KindOf(sent[0]), static_cast<int>(NetKind::TeamChat));
  ASSERT_EQ(panel.team_draw_send_msg_list.Size(), 1);
  EXPECT_EQ(panel.team_draw_send_msg_list.At(0).text, "Bartholo...:meet at the forge");
  EXPECT_EQ(panel.team_draw_send_msg_list.At(0).colour, colors::kWhite);
  EXPECT_EQ(panel.team_draw_send_msg_input_text, "uiInfoPanelSendMsgDefaultText");

  Client();
  Receive(0, sent[0]);
  ASSERT_EQ(panel.team_draw_send_msg_list.Size(), 2);
  EXPECT_EQ(panel.team_draw_send_msg_list.At(1).text, "Bartholo...:meet at the forge");
  EXPECT_EQ(panel.team_draw_send_msg_list.At(1).colour, Color::FromNumber(65280));
  EXPECT_EQ(TeamDisplayName("Annabell"), "Annabell");
}

TEST_F(SharedChest, TheLogsKeepTheirLastFiftyOldestFirst) {
  objNewInfoPanel& panel = Place<objNewInfoPanel>(0, 0);
  for (int i = 1; i <= 51; ++i) panel.add_record(i, i);
  ASSERT_EQ(panel.record_textList.Size(), 50);
  EXPECT_EQ(panel.record_textList.At(0).item, 2);
  EXPECT_EQ(panel.record_textList.At(49).item, 51);
  EXPECT_TRUE(panel.scroll_to_end);
}

TEST_F(SharedChest, TheTeamTabComesWithTheRelayAndGoesWithIt) {
  objNewInfoPanel& panel = Place<objNewInfoPanel>(0, 0);
  EXPECT_EQ(panel.tabCount, 2);
  EXPECT_EQ(panel.tabIndex, objNewInfoPanel::kFormula);
  Host();
  panel.OnStep();
  EXPECT_EQ(panel.tabCount, 3);
  EXPECT_EQ(panel.tabIndex, objNewInfoPanel::kTeam);
  SetNetRole(NetRole::NotConnected);
  panel.OnStep();
  EXPECT_EQ(panel.tabCount, 2);
  EXPECT_EQ(panel.tabIndex, objNewInfoPanel::kFormula);
}

}  // namespace

namespace {

// The chat line as the keyboard fills it: line ends and backspaces, typed or spelt out, are no text;
// Enter ends the typing and keeps the line, which a later press of Send sends.
TEST_F(SharedChest, TheChatLineTakesPlainTextAndEnterOnlyEndsTheTyping) {
  Input devices;
  SetWorldInput(&devices);
  objNewInfoPanel& panel = Place<objNewInfoPanel>(0, 0);
  panel.team_draw_send_msg_start_input = true;
  panel.team_draw_send_msg_input_text.clear();
  devices.ShowVirtualKeyboard();
  panel.OnBeginStep();
  devices.Push(InputEvent::Typed("ab\\ncd\n\\refg"));
  devices.BeginFrame();
  panel.OnStep();
  EXPECT_EQ(panel.team_draw_send_msg_input_text, "abcdefg");
  devices.Push(InputEvent::Typed(std::string(40, 'x')));
  devices.BeginFrame();
  panel.OnStep();
  EXPECT_EQ(panel.team_draw_send_msg_input_text.size(), std::size_t{objNewInfoPanel::kMaxTyped});

  panel.team_draw_send_msg_input_text = "see you";
  devices.Push(InputEvent::Key(vk::kEnter, true));
  devices.BeginFrame();
  panel.OnStep();
  EXPECT_FALSE(devices.VirtualKeyboardShown());
  EXPECT_EQ(panel.team_draw_send_msg_input_text, "see you");
  EXPECT_TRUE(Sent().empty()) << "Enter sends nothing";
  SetWorldInput(nullptr);
}

}  // namespace

namespace {

// The handle slides the panel out over 0.3 s and back; while a screen with an exit button stands over
// play the handle rests, and the button's coming slides an open panel shut.
TEST_F(SharedChest, TheHandleSlidesThePanelAndAnExitButtonShutsIt) {
  Input devices;
  SetWorldInput(&devices);
  objNewInfoPanel& panel = Place<objNewInfoPanel>(0, 0);
  const auto tapHandle = [&] {
    devices.Push(InputEvent::MouseMove(17, 16));
    devices.Push(InputEvent::MouseButton(mouse::kLeft, true));
    devices.BeginFrame();
    panel.OnStep();
    devices.Push(InputEvent::MouseButton(mouse::kLeft, false));
    devices.BeginFrame();
  };
  tapHandle();
  RunFrames(30);
  EXPECT_TRUE(panel.isOpen);
  EXPECT_DOUBLE_EQ(panel.posX, 10 + panel.panelW / 2);

  ASSERT_TRUE(CreateExitButton(panel, 1200, 40).Get());
  RunFrames(30);
  EXPECT_FALSE(panel.isOpen) << "the exit button's coming shuts the panel";
  EXPECT_DOUBLE_EQ(panel.posX, -panel.panelW / 2);
  tapHandle();
  RunFrames(30);
  EXPECT_FALSE(panel.isOpen) << "the handle rests under another screen";
  SetWorldInput(nullptr);
}

}  // namespace
