#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"

// Rooms are the places of the game: the title, the island, each dungeon. Each is a JSON file of our own
// format in assets/rooms/, listed in play order in assets/rooms/order.txt:
//
//   {"width": 320, "height": 180, "speed": 60,
//    "layers": [
//      {"name": "Sky", "depth": 1000, "background": {"sprite": "sprSky", "color": 0, "tiled": true}},
//      {"name": "Floor", "depth": 500,
//       "tilemaps": [{"tileset": "tsGrass", "columns": 2, "rows": 1, "x": 0, "y": 0, "cells": [3, 0]}]},
//      {"name": "Instances", "depth": 0,
//       "instances": [{"id": 100001, "kind": "objRock", "x": 32, "y": 48,
//                      "fields": {"hp": 5, "msg": "Hello"}, "create": "BigRock"}]}]}
//
// A room may instead be drawn as a text map of 16-pixel cells in assets/rooms/maps/NAME.map (the form
// is in docs/rooms.md); order.txt names it like any other room and ParseRoomMap turns it into the same
// RoomData.
//
// Placed instances keep their ids, which the loader keeps clear of run-time ids. Their creation data
// runs after the create event: first the look, then the fields in order, then the named creation
// function. "append" adds to a list field: {"append": {"toKill": [100801, 100802]}}.

struct PlacedField {
  std::string name;
  bool isText = false;
  double number = 0;
  std::string text;
  // Adds one element to a list field instead of setting the field.
  bool append = false;
  // Computed from a field set before it: the value of `from` plus `number`.
  std::string from;
};

// What a layout may change of a placed instance's look; unset parts keep the kind's own.
struct PlacedLook {
  std::string sprite;
  std::optional<double> frame;
  std::optional<double> xscale;
  std::optional<double> yscale;
  std::optional<double> angle;
  std::optional<double> alpha;
  std::optional<Color> tint;
};

struct PlacedInstance {
  int id = 0;
  std::string kind;
  double x = 0;
  double y = 0;
  double depth = 0;
  PlacedLook look;
  std::vector<PlacedField> fields;
  std::string creation;
};

struct RoomBackground {
  std::string sprite;
  Color color = colors::kBlack;
  bool tiled = false;
  double x = 0;
  double y = 0;
};

struct RoomTilemap {
  std::string tileset;
  int columns = 0;
  int rows = 0;
  double x = 0;
  double y = 0;
  std::vector<std::uint16_t> cells;
  // The cells hold 1 where the terrain is, and the room's start picks each one's tile of the autotile
  // set from its neighbours.
  bool autotile = false;
};

struct RoomLayer {
  std::string name;
  double depth = 0;
  bool visible = true;
  std::optional<RoomBackground> background;
  std::vector<RoomTilemap> tilemaps;
};

struct RoomData {
  std::string name;
  double width = 0;
  double height = 0;
  int speed = 60;
  std::vector<RoomLayer> layers;
  // In file order, which becomes their creation order.
  std::vector<PlacedInstance> instances;
};

// Reads one room file's text; nullopt with `error` saying where it went wrong.
std::optional<RoomData> ParseRoom(std::string_view name, std::string_view text, std::string& error);

// Reads one text map of 16-pixel cells (docs/rooms.md); nullopt with `error` naming the line at fault.
std::optional<RoomData> ParseRoomMap(std::string_view name, std::string_view text, std::string& error);

inline constexpr int kRoomCell = 16;

// The rooms of the game in play order.
class Rooms {
 public:
  // Reads order.txt and every room it names from `folder`, a folder of the game's files ("rooms" finds
  // assets/rooms/, unless the data folder holds its own): NAME.json, or else maps/NAME.map. False, with
  // a logged reason, when one fails.
  bool LoadFolder(std::string_view folder);
  // Adds a room at the end of the order, or replaces the one of the same name.
  void Add(RoomData room);
  int Count() const { return static_cast<int>(rooms_.size()); }
  // -1 for an unknown name.
  int Find(std::string_view name) const;
  const RoomData* Get(int index) const;
  void Clear() { rooms_.clear(); }

 private:
  std::vector<RoomData> rooms_;
};

Rooms& TheRooms();

// A function that finishes a placed instance, named in room files: TILLWICK_CREATION("BigRock", ...).
using CreationFunction = void (*)(class Instance& instance);
void RegisterCreation(std::string_view name, CreationFunction function);
#define TILLWICK_CREATION(Name, function) \
  static const bool kCreation##function = (RegisterCreation(Name, function), true)

// Going between rooms. A change happens at the end of the frame in which it is asked for: room end
// runs for every instance, those that do not persist get their clean-up (no destroy event) and go,
// the new room's layers and instances are made, then room start runs for every instance.
bool RoomGoto(std::string_view name);
bool RoomGotoIndex(int index);
void RoomRestart();
bool RoomGotoNext();
bool RoomGotoPrevious();
// Enters a room at once, outside any frame: the start of the game and tests.
bool EnterRoom(std::string_view name);
// The index of the room in play, -1 before the first.
int CurrentRoom();
std::string_view CurrentRoomName();
// The neighbours in play order, -1 past either end.
int RoomNext(int index);
int RoomPrevious(int index);
