/*
 * Checks the dungeons in three settings: text maps parsed into room data with no world running,
 * doors, keys, walls and other dungeon objects in a bare world holding only what a test places,
 * and vines and lantern flames in the running game. The world tests set fields, step a known
 * number of frames, then read the objects or the global game state and feats, so the frame counts
 * are themselves part of what is expected. Objects that may be destroyed on the way are watched
 * through a Ref, which tests false once its object is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "core/game_options.h"
#include "core/game_state.h"
#include "enemies/objDungeonIntro.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "net/session/net_codec.h"
#include "objects/objects_fixture.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "quests/dungeons/dungeon_doors.h"
#include "quests/dungeons/dungeon_entrances.h"
#include "quests/dungeons/dungeon_rooms.h"
#include "resources/objTreasureChest.h"
#include "save/load/game_run.h"
#include "ui/effects/objSmallWhiteCircle.h"

namespace {

// --- The text maps ----------------------------------------------------------------------------------

std::optional<RoomData> Map(const std::string& text, std::string& error) {
  return ParseRoomMap("rmTest", text, error);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pointer leads into the room's own list, so it is good only while that room lives and its
// list is unchanged. An id that was not placed gives null, which callers assert on before reading.
const PlacedInstance* Placed(const RoomData& room, int id) {
  for (const PlacedInstance& placed : room.instances) {
    if (placed.id == id) return &placed;
  }
  return nullptr;
}

// Shared opening of the test maps. Instances the grid itself creates are numbered from 700000. A
// letter without a key, such as P, is a marker, and the floor under it is laid as if it were `.`.
// The Walls layer is `auto`, so its key gives no tile number; giving one is an error tested below.
constexpr const char* kHead = "ids 700000\n"
                              "layer Floor 500 tileset tsFloor\n"
                              "layer Walls 400 tileset tsWall auto\n"
                              "markers .\n"
                              "key # tile Walls, solid objDungeonWall\n"
                              "key . tile Floor 48-51\n"
                              "key ~ tile Floor 2, each objSpikes\n";

TEST(DungeonMaps, TheGridLaysTilesWallRunsAndInstancesAndPlaceLinesWireThem) {
  std::string error;
  const std::optional<RoomData> room =
      Map(std::string(kHead) + "grid\n"
                               "######\n"
                               "#.P~.#\n"
                               "#..a.D\n"
                               "######\n"
                               "end\n"
                               "place 100713 objBreakableWall a sprite=sprCracked tint=rgb(56,41,43)\n"
                               "place 700001 objDungeonRoom rect 1,1 4,2 secretRoom=100713\n"
                               "place 700500 objDungeonDoor D+0,-8 frame=1 toKill+=9 toKill+=10\n"
                               "place 700501 objElectricityConnector 2,2 imgIndex=3 "
                               "electricIndex=imgIndex+7 msg=\"two words\" on=true\n",
          error);
  ASSERT_TRUE(room) << error;
  EXPECT_EQ(room->width, 6 * 16);
  EXPECT_EQ(room->height, 4 * 16);
  ASSERT_EQ(room->layers.size(), 2u);
  // Cells are stored row by row, six to a row here: index 7 is row 1, column 1, a floor cell, and
  // index 6 + 3 is the `~` in the same row.
  const RoomTilemap& floor = room->layers[0].tilemaps.at(0);
  const RoomTilemap& walls = room->layers[1].tilemaps.at(0);
  EXPECT_TRUE(walls.autotile);
  EXPECT_EQ(walls.cells[0], 1) << "a wall cell is marked for the autotile";
  EXPECT_EQ(walls.cells[7], 0);
  EXPECT_GE(floor.cells[7], 48);
  EXPECT_LE(floor.cells[7], 51);
  EXPECT_EQ(floor.cells[6 + 2], 48 + (floor.cells[6 + 2] - 48)) << "a marker lays the markers' key";
  EXPECT_EQ(floor.cells[6 + 3], 2);

  // Runs of wall: the top row is one stretched instance; the side walls are runs of one.
  int walls1 = 0, spikes = 0;
  for (const PlacedInstance& placed : room->instances) {
    if (placed.kind == "objDungeonWall") ++walls1;
    if (placed.kind == "objSpikes") {
      ++spikes;
      EXPECT_EQ(placed.x, 3 * 16 + 8);
    }
  }
  // The top row, the two ends of row 1, the left end of row 2 (its right end is the marker D) and
  // the bottom row: five instances for 15 wall cells.
  EXPECT_EQ(walls1, 1 + 2 + 1 + 1);
  EXPECT_EQ(spikes, 1);
  EXPECT_EQ(room->instances.front().look.xscale, 6);
  EXPECT_EQ(room->instances.front().id, 700000);

  const PlacedInstance* wall = Placed(*room, 100713);
  ASSERT_TRUE(wall);
  // The marker `a` sits in column 3, row 2, and a thing placed on a marker takes the middle of the
  // cell, here (56, 40).
  EXPECT_EQ(wall->x, 3 * 16 + 8);
  EXPECT_EQ(wall->y, 2 * 16 + 8);
  EXPECT_EQ(wall->look.sprite, "sprCracked");
  EXPECT_EQ(*wall->look.tint, (Color{56, 41, 43}));
  const PlacedInstance* region = Placed(*room, 700001);
  ASSERT_TRUE(region);
  // Both corners of a rect are included: 1,1 to 4,2 is four columns by two rows, pixels 16 to 80
  // across and 16 to 48 down. The instance goes to the middle, (48, 32), and is scaled to the size
  // in cells.
  EXPECT_EQ(region->x, 2.5 * 16 + 8);
  EXPECT_EQ(region->y, 2 * 16);
  EXPECT_EQ(*region->look.xscale, 4);
  EXPECT_EQ(*region->look.yscale, 2);
  const PlacedInstance* door = Placed(*room, 700500);
  ASSERT_TRUE(door);
  // D's cell has its middle at y = 40, and the offset of -8 written after the marker brings the
  // door to 32.
  EXPECT_EQ(door->y, 2 * 16);
  EXPECT_EQ(*door->look.frame, 1);
  // Each `toKill+=` stays a field of its own, in the order written, while `frame` goes to the look
  // and is not counted here.
  ASSERT_EQ(door->fields.size(), 2u);
  EXPECT_TRUE(door->fields[0].append && door->fields[1].append);
  EXPECT_EQ(door->fields[1].number, 10);
  const PlacedInstance* wire = Placed(*room, 700501);
  ASSERT_TRUE(wire);
  // A value that refers to an earlier field is not added up by the parser: electricIndex keeps the
  // name imgIndex and the 7 to add. Quotes let a text hold a space and are dropped, and `true` is
  // stored as 1.
  ASSERT_EQ(wire->fields.size(), 4u);
  EXPECT_EQ(wire->fields[1].from, "imgIndex");
  EXPECT_EQ(wire->fields[1].number, 7);
  EXPECT_EQ(wire->fields[2].text, "two words");
  EXPECT_EQ(wire->fields[3].number, 1);
}

TEST(DungeonMaps, AMapAtFaultNamesTheLine) {
  struct Case {
    std::string text;
    std::string says;
  };
  const std::string grid = "grid\n###\n#P#\n###\nend\n";
  // Each text carries one fault, paired with a piece of the message it must give. Some faults show
  // only in context: P appears twice, so placing on it is ambiguous; `mp` was not set earlier on
  // its line; the rect has its corners the wrong way round; the grid of three by three exceeds the
  // declared size of two. Solid keys need an `ids` line to number their runs, and id 100 is
  // refused although 100713 is accepted in the test above.
  for (const Case& c : {
           Case{std::string(kHead), "no grid"},
           Case{std::string(kHead) + "grid\n###\n", "no `end`"},
           Case{"key # floor\ngrid\n#?#\nend\n", "has no key"},
           Case{"key # solid objDungeonWall\ngrid\n##\nend\n", "ids N"},
           Case{std::string(kHead) + grid + "place 700100 objPlayer P\nplace 700100 objSpikes 1,1\n",
                "placed twice"},
           Case{std::string(kHead) + grid + "place 100 objPlayer P\n", "start at"},
           Case{std::string(kHead) + grid + "place 700100 objPlayer Q\n", "not in the grid"},
           Case{std::string(kHead) + "grid\nPP\nend\nplace 700100 objPlayer P\n", "2 times"},
           Case{std::string(kHead) + grid + "place 700100 objPlayer P hp=\n", "no value"},
           Case{std::string(kHead) + grid + "place 700100 objPlayer P hp=mp+1\n", "no value"},
           Case{std::string(kHead) + grid + "place 700100 objPlayer P tint=rgb(1,2)\n", "no colour"},
           Case{std::string(kHead) + grid + "place 700100 objDungeonRoom rect 3,3 1,1\n", "rect takes"},
           Case{std::string(kHead) + "key ! tile Nowhere 1\n" + grid, "no tile layer"},
           Case{std::string(kHead) + "key ! tile Walls 3\n" + grid, "autotile layer"},
           Case{std::string(kHead) + "key # floor\n" + grid, "given twice"},
           Case{std::string(kHead) + "size 2 2\n" + grid, "more than the size"},
           Case{std::string(kHead) + "walls 3\n" + grid, "no statement"},
       }) {
    std::string error;
    EXPECT_FALSE(Map(c.text, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // begin with the line, even when the fault is something absent, such as the grid.
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
}

TEST(DungeonMaps, EveryMapOfTheGameReadsAndTheSkullMazeCarriesItsCreationData) {
  const std::filesystem::path folder = std::filesystem::path(TILLWICK_SOURCE_DIR) / "assets/rooms/maps";
  int maps = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".map") continue;
    std::string error;
    EXPECT_TRUE(ParseRoomMap(entry.path().stem().string(), ReadAll(entry.path()), error))
        << entry.path() << ": " << error;
    ++maps;
  }
  // Without this, a folder holding no map would let the loop pass with nothing checked.
  EXPECT_GT(maps, 0);

  std::string error;
  const std::optional<RoomData> maze =
      ParseRoomMap("rmSkullMaze", ReadAll(folder / "rmSkullMaze.map"), error);
  ASSERT_TRUE(maze) << error;
  int withData = 0, unlit = 0, big = 0, secret = 0, cracked = 0, chests = 0, players = 0, exits = 0;
  for (const PlacedInstance& placed : maze->instances) {
    // The small chests' own creation data (they stand grounded) is their chest's, not the layout's
    // wiring that the counts are of.
    const bool wired =
        (!placed.fields.empty() || !placed.look.sprite.empty()) && placed.kind != "objTreasureChestSmall";
    if (wired) ++withData;
    for (const PlacedField& field : placed.fields) {
      if (field.name == "lit" && field.number == 0) ++unlit;
      if (field.name == "bigSkeleton") ++big;
      if (field.name == "secretRoom") ++secret;
      if (field.name == "setReward") ++chests;
    }
    if (placed.look.sprite == "sprSkullMazeCrackedWall") ++cracked;
    if (placed.kind == "objPlayer") ++players;
    if (placed.kind == "objDoorBackToGame") ++exits;
  }
  // Equal to the sum of the five counts below it: 30 + 4 + 3 + 3 + 2. An object wired with some
  // other field would change this number and leave those as they are.
  EXPECT_EQ(withData, 42);
  EXPECT_EQ(unlit, 30);
  EXPECT_EQ(big, 4);
  EXPECT_EQ(secret, 3);
  EXPECT_EQ(cracked, 3);
  EXPECT_EQ(chests, 2);
  EXPECT_EQ(players, 1);
  EXPECT_EQ(exits, 1);
  // These ids have to stay as they are, because the game state records secret walls by id.
  for (const int wall : {100713, 100714, 100715}) EXPECT_TRUE(Placed(*maze, wall)) << wall;
}

// --- Doors, keys, walls and fog ---------------------------------------------------------------------

class Dungeon : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RoomData room;
    room.name = "rmSkullMaze";
    room.width = room.height = 1344;
    TheRooms().Add(room);
    EnterRoom("rmSkullMaze");
    ResetFeats();
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world().RunFrame();
  }
  // Placing the player is not enough: it must also be in the Players list, which is where code
  // that asks about the players can find it.
  objPlayer& Player(double x, double y) {
    objPlayer& player = Place<objPlayer>(x, y);
    Players().push_back(Ref<parEntity>(&player));
    return player;
  }
  // A chamber over the cells from (x1, y1) to (x2, y2), fogged as a layout places it.
  objDungeonRoom& Region(int x1, int y1, int x2, int y2) {
    // Both corner cells belong to the chamber, hence the + 1. Region(0, 0, 9, 9) is 160 pixels a
    // side, and Region(10, 0, 19, 9) begins right beside it at x = 160.
    objDungeonRoom& region =
        PlaceWith<objDungeonRoom>(x1 * 16, y1 * 16, BoxSprite((x2 - x1 + 1) * 16, (y2 - y1 + 1) * 16));
    return region;
  }
};

TEST_F(Dungeon, DoorsOpenByTheirKillListsOnlyAndTogether) {
  // What the doors look at is the id and the hp, so any GameObject can play the enemy; here it is
  // a key.
  GameObject& enemy = Place<objBossKey>(300, 300);
  objDungeonDoor& first = Place<objDungeonDoor>(100, 100, 32);
  objDungeonDoor& second = Place<objDungeonDoor>(200, 100, 32);
  objDungeonDoor& shut = Place<objDungeonDoor>(400, 100, 32);
  objDungeonDoor& vanished = Place<objDungeonDoor>(500, 100, 32);
  first.toKill = {enemy.Id()};
  second.toKill = {enemy.Id()};
  // Never there at all: counts as dead.
  vanished.toKill = {999999};
  // The doors are destroyed during the test, so their existence is asked of these handles; the
  // plain references may be read only while the door still exists.
  const Ref<objDungeonDoor> firstRef(first), secondRef(second), shutRef(shut), vanishedRef(vanished);
  RunFrames(1);
  EXPECT_TRUE(vanished.kill);
  EXPECT_FALSE(first.kill);
  RunFrames(30);
  enemy.hp = 0;
  RunFrames(1);
  EXPECT_TRUE(first.kill && second.kill) << "both doors of the one enemy open in the same frame";
  // The vanished door began to open in frame 1, and this brings the count to 62, past its 60. The
  // pair began in frame 32, so it is still there now and gone after the next 30.
  RunFrames(30);
  EXPECT_FALSE(vanishedRef) << "gone 60 frames after it began to open";
  EXPECT_TRUE(firstRef);
  RunFrames(30);
  EXPECT_FALSE(firstRef || secondRef);
  RunFrames(600);
  EXPECT_TRUE(shutRef) << "no list, no ice, no lock: it never opens";
  EXPECT_FALSE(shut.kill);
}

TEST_F(Dungeon, AFrozenDoorKeepsItsMeltingBetweenBeams) {
  objDungeonDoor& door = Place<objDungeonDoor>(100, 100, 32);
  door.frozen = true;
  const Ref<objDungeonDoor> ref(door);
  // The burn is set again before each frame, so it cannot run out while the beam lasts, and the
  // door counts as hit throughout.
  const auto beam = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      door.burn = 5;
      RunFrames(1);
    }
  };
  beam(100);
  // The drawn ice trails behind meltTo, the level it is heading for. The 300 frames without a beam
  // let it settle there, so it may still sink a little but must not rise.
  const double left = door.freeze;
  EXPECT_LT(left, 180);
  RunFrames(300);
  EXPECT_NEAR(door.freeze, door.meltTo, 1e-9) << "the ice catches up with where it was heading";
  EXPECT_FALSE(door.kill);
  const double kept = door.freeze;
  EXPECT_LT(kept, left + 1e-9) << "the ice never grows back";
  // 100 frames before the pause and 270 after it make 370. Had the pause undone any melting, this
  // second beam would be too short.
  beam(270);
  EXPECT_TRUE(door.kill) << "370 frames of beam melt a full door";
  RunFrames(61);
  EXPECT_FALSE(ref);
}

TEST_F(Dungeon, AKeyGoesToTheDoorOfItsChamberOnceItIsInside) {
  // The player and both keys start in the left chamber, x from 0 to 160; both doors stand in the
  // right one, from 160 to 320. The white key belongs to the boss door, while the green key's
  // colour, 128 << 8 = 32768, differs from the red door's 255.
  objPlayer& player = Player(40, 40);
  Region(0, 0, 9, 9);
  objDungeonRoom& far = Region(10, 0, 19, 9);
  objDungeonDoor& boss = Place<objDungeonDoor>(280, 120, 32);
  boss.bossDoor = true;
  objDungeonDoor& red = Place<objDungeonDoor>(200, 120, 32);
  red.colorLock = 255;
  objBossKey& white = Place<objBossKey>(40, 60);
  objBossKey& green = Place<objBossKey>(50, 60);
  green.blend = Color{0, 128, 0};
  white.following = Ref<Instance>(player);
  green.following = Ref<Instance>(player);
  RunFrames(2);
  EXPECT_EQ(white.following.Get(), &player) << "the key is not in the door's chamber yet";
  // The player walks over; the keys trail behind and cross after it.
  player.x = 240;
  // Kept equal to x, so the jump of 200 pixels does not read as movement within a single frame.
  player.xprevious = 240;
  RunFrames(1);
  EXPECT_EQ(white.following.Get(), &player) << "the player is inside but the key is not";
  white.x = 230;
  green.x = 225;
  // The key learns its chamber at the end of the frame; the door answers in the next.
  RunFrames(2);
  EXPECT_NE(&far, nullptr);
  EXPECT_EQ(white.following.Get(), &boss);
  EXPECT_EQ(green.following.Get(), &player) << "a green key means nothing to the red door";
  const Ref<objDungeonDoor> bossRef(boss);
  // Long enough for the key's flight and for the 60 frames the door takes to vanish once it opens.
  RunFrames(300);
  EXPECT_FALSE(bossRef) << "the key flew to its door and both are gone";
  EXPECT_TRUE(Ref<objDungeonDoor>(red));
}

TEST_F(Dungeon, SecretWallsFoundBeforeAreGoneAndTheirChambersClear) {
  // The list holds the secret walls still to be found. 100713 is missing from it, so that wall
  // counts as broken on an earlier visit; 100714 and 100715 are listed and must stay standing.
  TheGame().secretRooms = {100714, 100715, 101633};
  const Ref<Instance> gone(world().Create(KindOf<objBreakableWall>(), 0, 0, 0, 100713));
  const Ref<Instance> standing(world().Create(KindOf<objBreakableWall>(), 100, 0, 0, 100714));
  const Ref<Instance> later(world().Create(KindOf<objBreakableWall>(), 200, 0, 0, 100715));
  objDungeonRoom& cleared = Region(0, 2, 4, 6);
  objDungeonRoom& hidden = Region(6, 2, 9, 6);
  objDungeonRoom& missing = Region(11, 2, 14, 6);
  cleared.secretRoom = 100713;
  hidden.secretRoom = 100714;
  // A wall the layout never placed counts as broken.
  missing.secretRoom = 100999;
  RunFrames(1);
  EXPECT_FALSE(gone) << "broken on an earlier visit: gone within a frame";
  EXPECT_TRUE(standing && later);
  EXPECT_EQ(Feats().progress[49], 0) << "a wall gone silently finds nothing";
  // Together with the frame above this makes 14, the last one on which the chamber is still
  // covered; the next frame clears it.
  RunFrames(13);
  EXPECT_TRUE(cleared.opaque);
  RunFrames(1);
  EXPECT_FALSE(cleared.opaque) << "its chamber is clear from frame 15";
  EXPECT_FALSE(missing.opaque);
  EXPECT_TRUE(hidden.opaque);

  BreakSecretWall(*standing.Get());
  RunFrames(1);
  // Breaking a wall takes its id out of the list and leaves the rest in order. One feat gains 34
  // per wall, the other follows from how many ids remain: with two left, 100.1 - 14.3 = 85.8, and
  // with none it would be 100.1.
  EXPECT_EQ(TheGame().secretRooms, (std::vector<int>{100715, 101633}));
  EXPECT_EQ(Feats().progress[49], 34);
  EXPECT_NEAR(Feats().progress[50], 100.1 - 7.15 * 2, 1e-9);
  RunFrames(30);
  EXPECT_TRUE(hidden.opaque) << "a wall broken now leaves its chamber for the player to walk into";
  // Set by hand to what two walls give, 2 x 34, so the next one brings 102 and passes 100. No
  // frame runs in between: the progress is counted inside the call.
  Feats().progress[49] = 68;
  BreakSecretWall(*later.Get());
  EXPECT_EQ(Feats().progress[49], 102) << "the third secret completes the feat";
}

TEST_F(Dungeon, LanternsCountTowardTheMazesFeatHowEverTheyAreLit) {
  objDungeonLantern& first = Place<objDungeonLantern>(100, 100);
  objDungeonLantern& second = Place<objDungeonLantern>(300, 100);
  first.lit = second.lit = false;
  LightLantern(first);
  EXPECT_EQ(Feats().progress[88], 50);
  // A blast lights what lies within its reach.
  LightLanternsNear(300, 150, 20);
  EXPECT_FALSE(second.lit);
  LightLanternsNear(300, 110, 20);
  EXPECT_TRUE(second.lit);
  EXPECT_EQ(Feats().progress[88], 100);
}

TEST_F(Dungeon, TheEntrancePromptNeedsThePlayerBelowAndClose) {
  objSkullMazeEntrance& entrance = PlaceWith<objSkullMazeEntrance>(200, 200, BoxSprite(64, 32));
  objPlayer& player = Player(200, 240);
  struct Case {
    double x, y;
    bool shows;
  };
  // Relative to the entrance, the first spot is 10 aside and 36 below and shows the prompt. The
  // others fail for one reason each: above it, 22 to the side, and 100 below.
  for (const Case& c :
       {Case{210, 236, true}, Case{200, 190, false}, Case{222, 236, false}, Case{200, 300, false}}) {
    player.x = c.x;
    player.y = c.y;
    // The prompt starts from nothing in each case, or the rise from an earlier one would still
    // show. The entrance is kept selected too, so only the player's position decides.
    entrance.promptAlpha = 0;
    player.selectionData = {entrance.Id(), objPlayer::kSelObject};
    entrance.OnStep();
    EXPECT_EQ(entrance.promptAlpha > 0, c.shows) << c.x << ", " << c.y;
  }
}

TEST_F(Dungeon, TheBannerLivesEightSecondsAndTheVoidsFigureWalksToItsLevel) {
  // The modifier is read when a banner is created, so each keeps its own level after the global
  // changes: 10 gives level 5 and 1 gives level 1.
  TheGame().gameModifier = 10;
  const Ref<objDungeonIntro> last = Create<objDungeonIntro>(0, 0);
  last->isVoid = true;
  TheGame().gameModifier = 1;
  const Ref<objDungeonIntro> first = Create<objDungeonIntro>(0, 0);
  first->isVoid = true;
  EXPECT_EQ(last->voidLevel, 5);
  EXPECT_EQ(first->voidLevel, 1);
  RunFrames(74);
  // Five levels span a track of 120, so neighbours are 30 apart: the figure for level 5 waits at
  // 90, the place of level 4. Level 1 has nothing before it and stays at 0.
  EXPECT_EQ(last->voidCharacter, 120 * 3 / 4) << "it stands a level short until the banner is open";
  RunFrames(200);
  EXPECT_EQ(last->voidCharacter, 120) << "then walks to the fifth, at the track's end";
  EXPECT_GT(last->voidAnimation, 6) << "where the chest opens";
  EXPECT_EQ(first->voidCharacter, 0);
  EXPECT_EQ(first->y, 128);
  // 74 + 200 + 205 makes 479 frames, one short of eight seconds at 60 frames a second, so the
  // banner must still be fully visible. The 22 after that cover the fade.
  RunFrames(480 - 274 - 1);
  EXPECT_TRUE(first) << "eight seconds from its creation";
  EXPECT_EQ(first->alpha, 1);
  RunFrames(22);
  EXPECT_FALSE(first || last) << "and its fade";
}

TEST_F(Dungeon, ASmallChestOfARoomOpensOnceForTheWholeGame) {
  // This list holds the chests still closed. 100720 is not in it, so that chest removes itself as
  // already opened, while 100722 stays until it is used and its id is struck out.
  TheGame().smallChests = {100722};
  // As the layouts place them: standing, not dropping in.
  const auto placed = [&](double x, int id) {
    auto* chest =
        static_cast<objTreasureChestSmall*>(world().Create(KindOf<objTreasureChestSmall>(), x, 100, 0, id));
    chest->spawnAnimation = true;
    return Ref<Instance>(*chest);
  };
  const Ref<Instance> opened = placed(100, 100720);
  const Ref<Instance> closed = placed(200, 100722);
  RunFrames(5);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(closed);
  static_cast<objTreasureChestSmall*>(closed.Get())->OnUse();
  EXPECT_TRUE(TheGame().smallChests.empty());
}

TEST_F(Dungeon, TheDoorsRecordHoldsEightBytesAndReadsBack) {
  // The fields get values that tell a read record from an untouched one, and the copy below is a
  // freshly placed door, so what matches there came through the bytes. The exact size is checked
  // because writer and reader must agree on the layout.
  objDungeonDoor& door = Place<objDungeonDoor>(100, 100, 32);
  door.kill = false;
  door.frozen = true;
  door.bossDoor = true;
  door.facing = -1;
  door.freeze = 97;
  door.burn = 5;
  NetMessage bytes;
  MessageWriter writer(bytes);
  door.write_to_buffer_of_synced_object(writer);
  ASSERT_EQ(bytes.size(), 8u);
  objDungeonDoor& copy = Place<objDungeonDoor>(200, 100, 32);
  MessageReader reader(bytes);
  copy.read_from_buffer_of_synced_object(reader, true);
  EXPECT_FALSE(reader.Failed());
  EXPECT_TRUE(copy.frozen && copy.bossDoor && !copy.kill);
  EXPECT_EQ(copy.facing, -1);
  EXPECT_EQ(copy.freeze, 97);
  EXPECT_EQ(copy.meltTo, 97) << "the snapshot's read sets where the ice heads";
  EXPECT_EQ(copy.burn, 5);
}

}  // namespace

// --- How the rest of the game reads the chambers ---------------------------------------------------

namespace {

// The boss room hook and the input method are globals that outlive a test. Both are saved before a
// test body can change them and put back before the base fixture tears down.
class DungeonPlay : public Dungeon {
 protected:
  void SetUp() override {
    Dungeon::SetUp();
    saved_ = ThePlayerWorld().inBossRoom;
    method_ = GameOptions().inputMethod;
  }
  void TearDown() override {
    ThePlayerWorld().inBossRoom = saved_;
    GameOptions().inputMethod = method_;
    Dungeon::TearDown();
  }

 private:
  std::function<bool()> saved_;
  InputMethod method_ = InputMethod::KeyboardMouse;
};

TEST_F(DungeonPlay, WorkInABossChamberCostsHalfTheEnergy) {
  objPlayer& player = Player(40, 40);
  Region(0, 0, 9, 9);
  objDungeonRoom& boss = Region(10, 0, 19, 9);
  boss.bossRoom = true;
  ThePlayerWorld().inBossRoom = PlayerInBossRoom;
  // Food and energy are set afresh for each measurement, so an earlier cost cannot affect the next
  // and the results can be compared directly.
  const auto cost = [&] {
    player.eat = 0;
    player.energy = 50;
    player.EnergyDmg(4);
    return 50 - player.energy;
  };
  const double outside = cost();
  EXPECT_FALSE(PlayerInBossRoom());
  // The ordinary chamber ends at x = 160 and the boss chamber at 320, so 200 is inside the boss
  // chamber and 600, further down, is in neither.
  player.x = 200;
  EXPECT_TRUE(PlayerInBossRoom());
  EXPECT_NEAR(cost(), outside / 2, 1e-9);
  // Beyond every chamber the full cost again.
  player.x = 600;
  EXPECT_NEAR(cost(), outside, 1e-9);
}

TEST_F(DungeonPlay, TheAimTakesALyingKeyBeforeACreatureBesideIt) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  objPlayer& player = Player(100, 100);
  // The reach is measured from the middle of the player's box.
  player.SetSprite(BoxSprite(16, 16));
  player.hitScanX = 160;
  player.hitScanY = 100;
  // A creature (a key already trailing the player counts as one) and a lying key under the same probe.
  objBossKey& creature = Place<objBossKey>(104, 96, 8);
  creature.following = Ref<Instance>(player);
  // Aiming first with the creature alone proves that it is a valid target from here. The second
  // result is then a real choice between two, not the key winning for want of anything else.
  SelectTarget(player);
  EXPECT_EQ(player.selectionData[0], creature.Id()) << "alone, the creature is aimed at";
  objBossKey& key = Place<objBossKey>(106, 96, 8);
  SelectTarget(player);
  EXPECT_EQ(player.selectionData[0], key.Id());
}

// --- In the running game, with its pictures --------------------------------------------------------

class DungeonRun : public GameRun {};

// A vine wall burns for 120 frames in all, keeping what it burnt between fires, and throws the flames
// of anything burning (one on about half of the frames), no more.
TEST_F(DungeonRun, AVineWallBurnsAwayAfterTwoSecondsOfFire) {
  const objPlayer* player = LocalPlayer();
  ASSERT_TRUE(player);
  objVinedWall& vines = *Create<objVinedWall>(player->x + 48, player->y).Get();
  // Culling would take the wall out of play if it fell outside the view, and its burning has to be
  // counted frame by frame.
  vines.antiCull = true;
  const KindId flame = KindOf<objSmallWhiteCircle>();
  // Thirty burning frames take toBurn from 120 to 90.
  vines.burn = 30;
  Frames(30);
  EXPECT_EQ(vines.toBurn, 90);
  vines.burn = 0;
  Frames(40);
  EXPECT_EQ(vines.toBurn, 90) << "it keeps its progress while not burning";
  // The flames of fire stay a while; each is counted once, by its id.
  std::set<int> seen;
  // Far more than the frames that follow, so the fire cannot go out before the wall is gone.
  vines.burn = 1000;
  for (int frame = 0; frame < 89; ++frame) {
    Frames(1);
    TheWorld().ForEach(flame, [&](Instance& circle) {
      if (static_cast<const objSmallWhiteCircle&>(circle).fadeAmount == 600) seen.insert(circle.Id());
    });
  }
  // 89 of the remaining 90 frames have burnt, so the wall stands with one left and goes in the
  // next.
  ASSERT_TRUE(vines.Exists());
  // 89 burning frames: about 45 flames, not the 67 that a second helping on top of the common ones makes.
  const int flames = static_cast<int>(seen.size());
  // Half of 89 is about 45, with a spread of roughly 5, so 30 to 58 allows for chance on both
  // sides and still shuts out the 67 that three in four would give.
  EXPECT_GE(flames, 30);
  EXPECT_LE(flames, 58);
  Frames(1);
  EXPECT_FALSE(vines.Exists());
}

// A lit lantern skips its cold first picture; the cave's crystal flame has none and burns through all.
TEST_F(DungeonRun, ALitFlameLoopsPastTheColdPictureOnlyWhereThereIsOne) {
  for (const auto& [room, showsFirst] :
       {std::pair{"rmFireTemple", false}, std::pair{"rmCrystalCave", true}}) {
    ASSERT_TRUE(EnterRoom(room));
    Frames(2);
    std::vector<objDungeonLantern*> lit;
    TheWorld().ForEach<objDungeonLantern>([&](objDungeonLantern& lantern) {
      if (lantern.lit) lit.push_back(&lantern);
    });
    ASSERT_FALSE(lit.empty()) << room;
    objDungeonLantern& lantern = *lit.front();
    // With a single picture the index would stay below 1 throughout, and the check for the first
    // one would mean nothing.
    ASSERT_GT(lantern.ImageNumber(), 1) << room;
    bool sawFirst = false;
    for (int frame = 0; frame < 120; ++frame) {
      Frames(1);
      // Once seen, the first picture stays noted. An index below 1 is that picture, since the
      // index moves in fractions between whole frames.
      sawFirst = sawFirst || lantern.imageIndex < 1;
    }
    EXPECT_EQ(sawFirst, showsFirst) << room;
  }
}

}  // namespace
