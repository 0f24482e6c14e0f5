/*
 * Builds two containers in memory, one for the slot's main data and one for the main island, and
 * writes each of them encoded to its own path for that slot. The caller picks the timestamp, level
 * and purity; the other values are fixed.
 */
#pragma once

#include <string>
#include <vector>

#include "content/content_registry.h"
#include "engine/io/files.h"
#include "save/save_container.h"
#include "save/save_files.h"

// Writes a small but complete slot: a main file with GLOB, CHAR and ZONE, and the main island's file.
inline void WriteTestSlot(int slot, double timestamp, double level = 3, bool pure = true) {
  ContentRegistry content;
  SaveContainer main(content);
  main.CreateChunk("INFO", false)->WriteText("SaveVersion", "2.30");
  SaveChunk* glob = main.CreateChunk("GLOB", true);
  glob->Write("GameMode", SaveCode::U8, 2);
  glob->Write("Playtime", SaveCode::U32, 3600);
  glob->Write("Timestamp", SaveCode::U32, timestamp);
  glob->Write("PlayerLevel", SaveCode::U32, level);
  // Coins is stored as text although it holds a number, unlike Playtime above it.
  glob->WriteText("Coins", "1234");
  glob->Write("Pure", SaveCode::Bool, pure);
  glob->WriteTextArray("CosmeticData", std::vector<std::string>{"Tillwick.hat", "Tillwick.robe", ".", "."});
  // Writing through glob ends before this next chunk is made, so nothing here relies on that
  // pointer outliving another CreateChunk.
  main.CreateChunk("CHAR", true)->Write("HP", SaveCode::U8, 5);
  main.CreateChunk("MODS", true);
  main.CreateChunk("ZONE", false)->WriteText("ZoneCurrent", "Tillwick.main");
  SaveContainer zone(content);
  zone.CreateChunk("DATA", true)->Write("Seen", SaveCode::U8, 1);
  FileWriteBytes(*ZoneFilePath(slot, kMainZoneSaveId), *zone.Encode());
  FileWriteBytes(MainFilePath(slot), *main.Encode());
}
