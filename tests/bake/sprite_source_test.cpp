/*
 * Parses short sprite texts against a palette of five colours and compares the resulting frames as
 * rows of palette characters. Parse turns a text into a topic, and Rows turns a frame's pixels
 * back into characters, so source and expectation can be compared by eye. The tests cover
 * settings, copying, scaling, drawing and pasting, and then the file, line and message of the
 * faults in sprite and palette texts.
 */
#include "sprite_source.h"

#include <gtest/gtest.h>

#include "baked_topic.h"
#include "source_error.h"

namespace {

const Palette& TestPalette() {
  // k and _ share the colour 000000 and differ only in alpha, which Rows needs to tell them apart.
  static const Palette palette =
      Palette::Parse("k 000000\nr ff0000\ng 00ff00\nb 0000ff\n_ 000000 80\n", "test.pal");
  return palette;
}

TopicSource Parse(const std::string& text) {
  TopicSource topic;
  // Every text goes by this file name, which the fault tests expect in the error and at the head
  // of its message.
  ParseSpriteText(text, "rock.sprite", TestPalette(), topic);
  return topic;
}

// The frame as rows of palette characters, so that expectations read like the source.
std::vector<std::string> Rows(const Image& frame) {
  std::vector<std::string> rows;
  for (int y = 0; y < frame.height; ++y) {
    std::string row;
    for (int x = 0; x < frame.width; ++x) {
      const Pixel p = frame.At(x, y);
      // A visible pixel whose colour is not in the palette stays "?", so it cannot match an
      // expected row.
      char c = '?';
      if (p.a == 0) c = '.';
      for (const auto& [key, color] : TestPalette().colors) {
        if (color == p) c = key;
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

using Strings = std::vector<std::string>;

TEST(SpriteSource, ReadsSettingsAndFramesOfRows) {
  const TopicSource topic = Parse(R"(
sprite sprRock origin 2 3   # a comment
fps 6
box 0 1 2 2
mask ellipse
rrr
g.g
frame
bbb
...
frame from 0
recolor rg>bk
)");
  ASSERT_EQ(topic.sprites.size(), 1u);
  const SpriteSource& rock = topic.sprites[0];
  EXPECT_EQ(rock.name, "sprRock");
  EXPECT_EQ(rock.line, 2);
  EXPECT_EQ(rock.width, 3);
  EXPECT_EQ(rock.height, 2);
  EXPECT_EQ(rock.originX, 2);
  EXPECT_EQ(rock.originY, 3);
  EXPECT_EQ(rock.framesPerSecond, 6);
  EXPECT_EQ(rock.box, (Box{0, 1, 2, 2}));
  EXPECT_EQ(rock.shape, MaskShape::Ellipse);
  ASSERT_EQ(rock.FrameCount(), 3);
  EXPECT_EQ(Rows(rock.frames[0]), (Strings{"rrr", "g.g"}));
  EXPECT_EQ(Rows(rock.frames[1]), (Strings{"bbb", "..."}));
  // A copy of frame 0 with r turned to b and g to k: "rrr", "g.g" becomes "bbb", "k.k". Frames 0
  // and 1 keep their colours, as the recolor follows the third frame's start.
  EXPECT_EQ(Rows(rock.frames[2]), (Strings{"bbb", "k.k"}));
}

TEST(SpriteSource, LikeCopiesASpriteAndRecolorsEveryFrame) {
  const TopicSource topic = Parse(R"(
sprite sprGold origin 1 1
slice 1 0 1 0
rgr
frame
ggg
sprite sprIron like sprGold origin 0 0
recolor rg>bk
)");
  ASSERT_EQ(topic.sprites.size(), 2u);
  const SpriteSource& iron = topic.sprites[1];
  EXPECT_EQ(iron.originX, 0);
  EXPECT_EQ(iron.slice, (std::array<int, 4>{1, 0, 1, 0}));
  ASSERT_EQ(iron.FrameCount(), 2);
  // Here the recolor comes before any frame statement and so reaches both copied frames. The slice
  // is inherited, the origin replaced, and sprGold keeps its own pixels.
  EXPECT_EQ(Rows(iron.frames[0]), (Strings{"bkb"}));
  EXPECT_EQ(Rows(iron.frames[1]), (Strings{"kkk"}));
  EXPECT_EQ(Rows(topic.sprites[0].frames[0]), (Strings{"rgr"}));
}

TEST(SpriteSource, ScaleEnlargesEveryFrameWithItsOriginBoxAndBorders) {
  const TopicSource topic = Parse(R"(
sprite sprKnob origin 1 0
rg
box 1 0 1 0
slice 1 0 0 0
frame
.b
scale 2
)");
  const SpriteSource& knob = topic.sprites[0];
  EXPECT_EQ(knob.width, 4);
  EXPECT_EQ(knob.height, 2);
  EXPECT_EQ(knob.originX, 2);
  // The box's far edges are inclusive: column 1 becomes columns 2 to 3, and row 0 becomes rows 0
  // to 1, so a far edge scales as (1 + 1) * 2 - 1 = 3.
  EXPECT_EQ(knob.box, (Box{2, 0, 3, 1}));
  EXPECT_EQ(knob.slice, (std::array<int, 4>{2, 0, 0, 0}));
  EXPECT_EQ(Rows(knob.frames[0]), (Strings{"rrgg", "rrgg"}));
  EXPECT_EQ(Rows(knob.frames[1]), (Strings{"..bb", "..bb"}));
}

TEST(SpriteSource, OverlaysShapesAndOutlines) {
  const TopicSource topic = Parse(R"(
sprite sprBlob
size 6 5
rect 2 1 2 2 r
outline k
overlay 2 1
.g
ellipse 0 4 6 1 _ under
frame from 0
mirror
shift 0 -1
line 0 4 5 4 b
)");
  const SpriteSource& blob = topic.sprites[0];
  // The outline takes the clear pixels beside the red square but not those at its corners. In the
  // overlay ".g" the dot leaves the red at column 2 alone, and g lands on column 3.
  EXPECT_EQ(Rows(blob.frames[0]), (Strings{"..kk..", ".krgk.", ".krrk.", "..kk..", "______"}));
  // Statements act in order: the mirror swaps r and g, the shift drops the top row and moves the
  // shadow up to row 3, and the line then fills the emptied row 4.
  EXPECT_EQ(Rows(blob.frames[1]), (Strings{".kgrk.", ".krrk.", "..kk..", "______", "bbbbbb"}));
}

TEST(SpriteSource, PartsArePastedAndNeverBakedAlone) {
  TopicSource topic = Parse(R"(
part partEye
kg
frame
kr
sprite sprFace
size 4 2
rect 0 0 4 2 b
paste partEye 0 0
paste partEye frame 1 2 1
)");
  ASSERT_EQ(topic.sprites.size(), 2u);
  EXPECT_TRUE(topic.sprites[0].part);
  // Without a frame number the paste takes frame 0, "kg"; the second takes frame 1, "kr", at
  // column 2, row 1.
  EXPECT_EQ(Rows(topic.sprites[1].frames[0]), (Strings{"kgbb", "bbkr"}));
  const BakedTopic baked = BakeTopic("faces", topic);
  ASSERT_EQ(baked.sprites.size(), 1u);
  EXPECT_EQ(baked.sprites[0].source.name, "sprFace");
}

TEST(SpriteSource, FaultsNameTheFileAndLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"sprite sprA\nrr\nrx\n", 3, "column 2: \"x\" is not in the palette"},
      {"sprite sprA\nrrr\nrr\n", 3, "this row is 2 wide, the sprite 3"},
      {"rr\n", 1, "a row of pixels comes before any sprite"},
      {"sprite sprA\nr\nsprite sprA\nr\n", 3, "\"sprA\" is defined already at rock.sprite:1"},
      {"sprite spr-A\n", 1, "is not a name that code can use"},
      {"sprite sprA\nr\nframe from 4\n", 3, "frame 4 does not exist; there are 1"},
      {"sprite sprA like sprB\n", 1, "no sprite \"sprB\" comes before this line"},
      {"sprite sprA\nmask round\n", 2, "not \"round\""},
      {"sprite sprA origin 1\n", 1, "expected the origin's y"},
      {"sprite sprA\nfps fast\n", 2, "expected frames per second, found \"fast\""},
      {"sprite sprA\nrr\nframe\nrr\nrr\n", 5, "below the sprite's 1 rows"},
      {"sprite sprA\nrr\noverlay 1 0\nrr\n", 4, "runs outside the sprite's 2 columns"},
      {"sprite sprA\nrr\nrecolor rg>b\n", 3, "a mapping reads FROM>TO"},
      {"sprite sprA\nsprite sprB\nr\n", 1, "\"sprA\" has no pixels"},
      {"sprite sprA\nrrr\nslice 2 0 1 0\n", 1, "the left and right borders leave no middle"},
      {"sprite sprA\nrr\nscale 2000\n", 3, "at most"},
      {"sprite sprA\nimage missing.png\n", 2, "missing.png"},
      {"sprite sprA\nrr\nwobble 3\n", 3, "\"wobble\" is not a statement"},
      {"tileset tsA blob9 sprA\n", 1, "not \"blob9\""},
      {"sprite sprA\nsize 3000 2\n", 2, "at most 2046 pixels a side"},
      {"sprite sprA\nsize 4 4\nline 0 0 900000000 0 r\n", 3, "lies far outside the sprite"},
      {"part partA\nr\nsprite sprB\nrr\npaste partA frame 1 0 0\n", 5, "\"partA\" has no frame 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Parse(c.text);
      ADD_FAILURE() << "no fault found";
    } catch (const SourceError& error) {
      EXPECT_EQ(error.File(), "rock.sprite");
      EXPECT_EQ(error.Line(), c.line);
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with file and line.
      EXPECT_EQ(std::string(error.what()).rfind("rock.sprite:" + std::to_string(c.line) + ": ", 0), 0u);
    }
  }
}

TEST(Palette, FaultsNameTheLine) {
  // Alpha is read as decimal: 60 stays 60, where hexadecimal would give 96.
  EXPECT_EQ(Palette::Parse("# ink\nk 241c33\n_ 000000 60\n", "p.txt").Find('_')->a, 60);
  for (const char* text : {"k 241c33\nk 000000\n", "k 241c33\nkk 000000\n", "k 241c33\nr 12345\n",
                           "k 241c33\n. 000000\n", "k 241c33\nr 123456 0\n"}) {
    SCOPED_TRACE(text);
    try {
      Palette::Parse(text, "p.txt");
      ADD_FAILURE() << "no fault found";
    } catch (const SourceError& error) {
      EXPECT_EQ(error.Line(), 2);
    }
  }
}

}  // namespace
