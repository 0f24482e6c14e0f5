#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "baked_topic.h"

namespace {

// The frame counts that game rules read: a rock's frame is its ore, a tree's its biome, a bush below
// frame 2 is still growing, stations loop frames 1 to 4 while they work, and a glyph's frame is the
// button it shows. Some foes act on a frame of their animation, so those need at least that many.
TEST(ShippedArt, FrameCountsMatchTheRules) {
  const Palette palette = Palette::Load(TILLWICK_SOURCE_DIR "/assets/art/palette.txt");
  struct Rule {
    const char* topic;
    const char* sprite;
    int frames;
  };
  const Rule rules[] = {
      {"resources", "sprRock", 8},
      {"resources", "sprTree", 5},
      {"resources", "sprBush", 4},
      {"structures", "sprFurnace", 5},
      {"structures", "sprForge", 5},
      {"ui", "sprButton", 3},
      {"player", "sprPlayerWalkDown", 4},
      {"player", "sprPlayerWalkRight", 4},
      {"player", "sprPlayerWalkLeft", 4},
      {"player", "sprPlayerIdleUp", 2},
      {"glyphs", "sprGlyphsKeyboardNew", 90},
      {"glyphs", "sprGlyphsXboxOne", 26},
      {"glyphs", "sprGlyphsPS4", 26},
      {"glyphs", "sprGlyphsNintendoSwitch", 26},
      {"glyphs", "sprGlyphsMobileTouch", 26},
      // The skeleton king's bone follows a hand whose place is given frame by frame.
      {"enemies", "sprSkeletonKingIdle", 16},
      {"enemies", "sprSkeletonKingUnburrow", 13},
      {"enemies", "sprSkeletonKingWalk", 8},
      {"enemies", "sprSkeletonKingAbility", 9},
  };
  std::string loaded;
  BakedTopic topic;
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.sprite);
    if (loaded != rule.topic) {
      topic = BakeTopic(rule.topic,
                        LoadTopic(std::string(TILLWICK_SOURCE_DIR "/assets/art/") + rule.topic, palette));
      loaded = rule.topic;
    }
    const auto found = std::find_if(topic.sprites.begin(), topic.sprites.end(),
                                    [&](const BakedSprite& s) { return s.source.name == rule.sprite; });
    ASSERT_NE(found, topic.sprites.end());
    EXPECT_EQ(found->source.FrameCount(), rule.frames);
  }
  // A resting demon stands on walk frame 5, the beet holds its barrage on attack frame 2, and the
  // guardian lets go of each crystal on attack frame 10.
  const Rule atLeast[] = {
      {"enemies", "sprDemonWalk", 6},
      {"enemies", "sprDarkBeetAttack", 3},
      {"enemies", "sprToxicGuardianAttack", 11},
  };
  topic = BakeTopic("enemies", LoadTopic(TILLWICK_SOURCE_DIR "/assets/art/enemies", palette));
  for (const Rule& rule : atLeast) {
    SCOPED_TRACE(rule.sprite);
    const auto found = std::find_if(topic.sprites.begin(), topic.sprites.end(),
                                    [&](const BakedSprite& s) { return s.source.name == rule.sprite; });
    ASSERT_NE(found, topic.sprites.end());
    EXPECT_GE(found->source.FrameCount(), rule.frames);
  }
}

// The islander's left side is drawn anew for its light, but in the outline of its right side turned
// about, so that every pose keeps its size, box and fit with the worn pieces; and in the right side's
// colours only, which are the ones that the wardrobe's bodies recolour.
TEST(ShippedArt, TheLeftSideIsTheRightSidesOutlineInItsColours) {
  const Palette palette = Palette::Load(TILLWICK_SOURCE_DIR "/assets/art/palette.txt");
  const TopicSource topic = LoadTopic(TILLWICK_SOURCE_DIR "/assets/art/player", palette);
  const auto find = [&](const std::string& name) -> const SpriteSource* {
    for (const SpriteSource& sprite : topic.sprites) {
      if (sprite.name == name) return &sprite;
    }
    return nullptr;
  };
  const std::pair<const char*, const char*> sides[] = {{"partHeadRight", "partHeadLeft"},
                                                       {"partBodyRight", "partBodyLeft"},
                                                       {"partLegsRight", "partLegsLeft"},
                                                       {"partBodyRightSwing", "partBodyLeftSwing"}};
  for (const auto& [rightName, leftName] : sides) {
    SCOPED_TRACE(leftName);
    const SpriteSource* right = find(rightName);
    const SpriteSource* left = find(leftName);
    ASSERT_TRUE(right && left);
    ASSERT_EQ(left->FrameCount(), right->FrameCount());
    std::set<std::tuple<int, int, int>> rightColours;
    for (const Image& frame : right->frames) {
      for (const Pixel& p : frame.pixels) rightColours.insert({p.r, p.g, p.b});
    }
    std::string faults;
    for (int f = 0; f < left->FrameCount(); ++f) {
      const Image& l = left->frames[f];
      const Image& r = right->frames[f];
      ASSERT_EQ(l.width, r.width);
      ASSERT_EQ(l.height, r.height);
      for (int y = 0; y < l.height; ++y) {
        for (int x = 0; x < l.width; ++x) {
          const Pixel& p = l.At(x, y);
          const bool outline = l.Solid(x, y) == r.Solid(l.width - 1 - x, y);
          const bool colour = p.a == 0 || rightColours.count({p.r, p.g, p.b}) > 0;
          if (!outline || !colour)
            faults += " frame " + std::to_string(f) + " (" + std::to_string(x) + ", " + std::to_string(y) +
                      (outline ? ") colour" : ") outline");
        }
      }
    }
    EXPECT_EQ(faults, "");
  }
}

}  // namespace

// Every worn piece and every wardrobe body has a drawing of its own for facing left, on the canvas of
// its right one, anchored at the same point, with as many frames, over the same rows; wings and bodies
// keep the right side's outline turned about, so they fit the figure alike either way it faces.
TEST(ShippedArt, EveryPieceFacingRightHasALeftDrawingAnchoredAlike) {
  const Palette palette = Palette::Load(TILLWICK_SOURCE_DIR "/assets/art/palette.txt");
  int pairs = 0;
  for (const char* name : {"cosmetics", "player"}) {
    const TopicSource topic = LoadTopic(std::string(TILLWICK_SOURCE_DIR "/assets/art/") + name, palette);
    const auto find = [&](const std::string& wanted) -> const SpriteSource* {
      for (const SpriteSource& sprite : topic.sprites) {
        if (sprite.name == wanted) return &sprite;
      }
      return nullptr;
    };
    for (const SpriteSource& right : topic.sprites) {
      const std::string suffix = "Right";
      if (right.part || !right.name.starts_with("sprWear") || !right.name.ends_with(suffix)) continue;
      const std::string leftName = right.name.substr(0, right.name.size() - suffix.size()) + "Left";
      SCOPED_TRACE(leftName);
      const SpriteSource* left = find(leftName);
      ASSERT_NE(left, nullptr);
      ++pairs;
      EXPECT_EQ(std::tie(left->width, left->height, left->originX, left->originY),
                std::tie(right.width, right.height, right.originX, right.originY));
      EXPECT_EQ(left->framesPerSecond, right.framesPerSecond);
      ASSERT_EQ(left->FrameCount(), right.FrameCount());
      const bool outline =
          right.file.ends_with("wings.sprite") || right.file.ends_with("wardrobe_bodies.sprite");
      std::string faults;
      for (int f = 0; f < left->FrameCount(); ++f) {
        const Image& l = left->frames[f];
        const Image& r = right.frames[f];
        int solid = 0;
        for (int y = 0; y < l.height; ++y) {
          bool leftRow = false, rightRow = false;
          for (int x = 0; x < l.width; ++x) {
            leftRow |= l.Solid(x, y);
            rightRow |= r.Solid(x, y);
            solid += l.Solid(x, y);
            if (outline && l.Solid(x, y) != r.Solid(l.width - 1 - x, y))
              faults +=
                  " frame " + std::to_string(f) + " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
          }
          if (leftRow != rightRow) faults += " frame " + std::to_string(f) + " row " + std::to_string(y);
        }
        EXPECT_GT(solid, 0) << "frame " << f;
      }
      EXPECT_EQ(faults, "");
    }
  }
  // Some ninety pieces and two dozen bodies in three poses: a search that found none would prove nothing.
  EXPECT_GT(pairs, 150);
}
