#pragma once

#include <map>
#include <string>
#include <vector>

#include "baked_topic.h"

// The last step of baking pictures: every topic's sprites packed onto shared atlas pages, and the
// sprite bank that the engine loads beside them. Sprite and tile set numbers follow the sorted names,
// so two copies of one build agree. The world's pictures (every topic but the screens', the extras' and
// the button glyphs') come first, on pages of their own; every page has a white texel for shapes in its
// top-left corner, and the bank tells where its free rows begin.

inline constexpr int kAtlasPageSize = 2048;
inline constexpr char kBankFile[] = "sprites.bank";

struct AtlasNumbers {
  std::map<std::string, int> sprites;
  std::map<std::string, int> tilesets;
};

// Throws a SourceError naming both places when one name is defined in two topics.
AtlasNumbers NumberSprites(const std::vector<BakedTopic>& topics);

// Writes atlas-N.png and sprites.bank into `folder`; returns the page count.
int WriteAtlas(const std::vector<BakedTopic>& topics, const AtlasNumbers& numbers, const std::string& folder,
               int pageSize = kAtlasPageSize);

// The C++ that gives one topic's ids their numbers (the header is made with the topic).
std::string TopicHeader(const std::string& topicPath, const BakedTopic& topic);
std::string TopicNumbers(const std::string& topicPath, const BakedTopic& topic, const AtlasNumbers& numbers);
