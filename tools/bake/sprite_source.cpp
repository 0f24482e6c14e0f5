/*
 * Reads the text form of sprites and tile sets into a TopicSource, drawing the pixels as it goes.
 * LoadTopic feeds the files in sorted order through ParseSpriteText, which gives each file its own
 * Parser but one shared topic, so a sprite can build on those before it, even from an earlier
 * file. A line is either a statement or a row of pixels. Both work on the open sprite and its
 * target frames, and a pen position moves down with each row. FinishSprite checks a sprite as a
 * whole when the next one, a tile set or the end of the file closes it.
 */
#include "sprite_source.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "source_error.h"
#include "text_lines.h"

namespace {

// A line that begins with one of these words is a statement, even where its letters could pass for
// a row of pixels. A new statement needs an entry here as well as a branch in Parser::Line.
constexpr std::string_view kStatements[] = {"sprite",  "part",  "paste",   "tileset", "origin",  "size",
                                            "fps",     "box",   "mask",    "slice",   "frame",   "image",
                                            "overlay", "rect",  "ellipse", "line",    "outline", "mirror",
                                            "flip",    "shift", "recolor", "scale"};

// No frame may be larger than an atlas page; coordinates may reach a little past a frame's edges.
constexpr int kMaxSize = 2046;
// The limit also keeps sums such as x plus width far from overflowing an int.
constexpr int kMaxCoordinate = 4 * kMaxSize;

std::string TooLarge() { return "a sprite is at most " + std::to_string(kMaxSize) + " pixels a side"; }

bool IsStatement(std::string_view word) {
  return std::find(std::begin(kStatements), std::end(kStatements), word) != std::end(kStatements);
}

// Holds the state between lines. The file name, palette and topic are kept by reference and must
// outlive the parser.
class Parser {
 public:
  Parser(const std::string& file, const Palette& palette, TopicSource& topic)
      : file_(file), palette_(palette), topic_(topic) {}

  // Needs a line with at least one word. A single word that is no statement is taken as a row of
  // pixels.
  void Line(const SourceLine& line) {
    line_ = &line;
    if (!IsStatement(line.words[0])) {
      if (line.words.size() > 1) Fail("\"" + line.words[0] + "\" is not a statement");
      Row(line.words[0]);
      return;
    }
    WordReader words(file_, line);
    const std::string& statement = line.words[0];
    // These two return at once because they check for the end of the line themselves, and they are
    // the only statements allowed without an open sprite.
    if (statement == "sprite" || statement == "part") return BeginSprite(words, statement == "part");
    if (statement == "tileset") return Tileset(words);
    if (!sprite_) Fail("\"" + statement + "\" comes before any sprite");
    SpriteSource& sprite = Sprite();
    if (statement == "origin") {
      sprite.originX = words.TakeInt("the origin's x");
      sprite.originY = words.TakeInt("the origin's y");
    } else if (statement == "size") {
      // Rows already drawn would not fit a size given later. With a size set, further rows fill
      // the canvas instead of growing it.
      if (!sprite.frames.empty()) Fail("the size must come before the first row");
      sprite.width = Positive(words, "a width");
      sprite.height = Positive(words, "a height");
      if (sprite.width > kMaxSize || sprite.height > kMaxSize) Fail(TooLarge());
      heightFixed_ = true;
    } else if (statement == "fps") {
      sprite.framesPerSecond = words.TakeNumber("frames per second");
      if (sprite.framesPerSecond < 0) Fail("frames per second cannot be negative");
    } else if (statement == "box") {
      // The braces matter: they guarantee that the four words are taken from left to right, which
      // function arguments would not.
      Box box{words.TakeInt("the box's left"), words.TakeInt("top"), words.TakeInt("right"),
              words.TakeInt("bottom")};
      if (box.Empty()) Fail("the box's right and bottom must not lie before its left and top");
      sprite.box = box;
    } else if (statement == "mask") {
      static const std::pair<std::string_view, MaskShape> kShapes[] = {{"precise", MaskShape::Precise},
                                                                       {"rectangle", MaskShape::Rectangle},
                                                                       {"ellipse", MaskShape::Ellipse},
                                                                       {"diamond", MaskShape::Diamond}};
      const std::string shape = words.TakeWord("a mask shape");
      const auto found = std::find_if(std::begin(kShapes), std::end(kShapes),
                                      [&](const auto& entry) { return entry.first == shape; });
      if (found == std::end(kShapes))
        Fail("a mask is precise, rectangle, ellipse or diamond, not \"" + shape + "\"");
      sprite.shape = found->second;
    } else if (statement == "slice") {
      // The order is left, top, right, bottom, as FinishSprite unpacks it. Whether the borders fit
      // is checked there, since the size may still be unknown here.
      for (int& border : sprite.slice) {
        border = words.TakeInt("a border");
        if (border < 0) Fail("a border cannot be negative");
      }
    } else if (statement == "frame") {
      Frame(words);
    } else if (statement == "image") {
      LoadImage(words);
    } else if (statement == "overlay") {
      // Called for its effect: it fixes the height and makes a blank first frame if there is none.
      // The rows that follow are then drawn from the pen position and may be narrower than the
      // sprite.
      Targets();
      penX_ = Coordinate(words, "the overlay's x");
      penY_ = Coordinate(words, "the overlay's y");
      overlay_ = true;
    } else if (statement == "rect" || statement == "ellipse" || statement == "line") {
      Shape(statement, words);
    } else if (statement == "outline") {
      const Pixel color = Color(words.TakeWord("a colour"));
      for (Image* frame : Targets()) Outline(*frame, color);
    } else if (statement == "mirror" || statement == "flip") {
      for (Image* frame : Targets()) {
        // Reads from a copy, as the loop overwrites pixels whose old values it needs for the
        // opposite side.
        const Image before = *frame;
        for (int y = 0; y < frame->height; ++y) {
          for (int x = 0; x < frame->width; ++x) {
            frame->At(x, y) = statement == "mirror" ? before.At(frame->width - 1 - x, y)
                                                    : before.At(x, frame->height - 1 - y);
          }
        }
      }
    } else if (statement == "shift") {
      const int dx = Coordinate(words, "a step right");
      const int dy = Coordinate(words, "a step down");
      for (Image* frame : Targets()) {
        // A fresh image, so that the places the picture moves away from do not keep their old
        // pixels.
        Image moved(frame->width, frame->height);
        Blit(moved, *frame, dx, dy);
        *frame = std::move(moved);
      }
    } else if (statement == "recolor") {
      Recolor(words);
    } else if (statement == "scale") {
      Enlarge(Positive(words, "a scale"));
    } else if (statement == "paste") {
      // Find leaves out the open sprite, so the frame pasted is never one of those being changed.
      // The reference holds because no sprite is added before it is used.
      const SpriteSource& model = Find(words.TakeWord("a sprite or part"));
      int frame = 0;
      if (words.TakeIf("frame")) frame = words.TakeInt("a frame number");
      if (frame < 0 || frame >= model.FrameCount()) {
        words.Fail("\"" + model.name + "\" has no frame " + std::to_string(frame));
      }
      const int x = Coordinate(words, "x"), y = Coordinate(words, "y");
      for (Image* target : Targets()) BlendOver(*target, model.frames[frame], x, y);
    }
    // Leftover words are an error for every statement that gets here.
    words.ExpectEnd();
  }

  // Errors from FinishSprite carry the sprite's own line. Nothing here may read line_, as the
  // lines it pointed into are gone once the caller's loop has ended.
  void Finish() {
    FinishSprite();
    line_ = nullptr;
  }

 private:
  // Needs an open sprite. The reference is good only until another sprite is added to the topic.
  SpriteSource& Sprite() { return topic_.sprites[*sprite_]; }

  [[noreturn]] void Fail(const std::string& message) const {
    throw SourceError(file_, line_ ? line_->number : 0, message);
  }

  static int Coordinate(WordReader& words, std::string_view what) {
    const int value = words.TakeInt(what);
    if (value < -kMaxCoordinate || value > kMaxCoordinate)
      words.Fail(std::string(what) + " lies far outside the sprite");
    return value;
  }

  static int Positive(WordReader& words, std::string_view what) {
    const int value = words.TakeInt(what);
    if (value <= 0) words.Fail(std::string(what) + " must be above 0");
    return value;
  }

  // Sprites and tile sets share one set of names across the topic.
  void CheckNewName(const std::string& name) {
    if (!IsIdentifier(name)) Fail("\"" + name + "\" is not a name that code can use");
    for (const auto& other : topic_.sprites) {
      if (other.name == name)
        Fail("\"" + name + "\" is defined already at " + other.file + ":" + std::to_string(other.line));
    }
    for (const auto& other : topic_.tilesets) {
      if (other.name == name)
        Fail("\"" + name + "\" is defined already at " + other.file + ":" + std::to_string(other.line));
    }
  }

  // Sees only what has been read so far, which rules out circular copies. The open sprite is
  // skipped, so it cannot copy or paste itself.
  const SpriteSource& Find(const std::string& name) const {
    for (const auto& other : topic_.sprites) {
      if (other.name == name && (!sprite_ || &other != &topic_.sprites[*sprite_])) return other;
    }
    Fail("no sprite \"" + name + "\" comes before this line in the topic");
  }

  // The new sprite joins the topic only after its whole line has been read, so a faulty line adds
  // nothing and the model's reference stays valid while it is copied.
  void BeginSprite(WordReader& words, bool part) {
    FinishSprite();
    SpriteSource sprite;
    sprite.part = part;
    sprite.name = words.TakeWord("the sprite's name");
    CheckNewName(sprite.name);
    heightFixed_ = false;
    if (words.TakeIf("like")) {
      const SpriteSource& model = Find(words.TakeWord("the name of the sprite to copy"));
      sprite.width = model.width;
      sprite.height = model.height;
      sprite.originX = model.originX;
      sprite.originY = model.originY;
      sprite.framesPerSecond = model.framesPerSecond;
      sprite.box = model.box;
      sprite.shape = model.shape;
      sprite.slice = model.slice;
      sprite.frames = model.frames;
      // The copied frames have a full canvas already, so rows repaint it from the top and cannot
      // add to it.
      heightFixed_ = true;
    }
    // Comes after the copying, so an origin given here replaces the model's.
    if (words.TakeIf("origin")) {
      sprite.originX = words.TakeInt("the origin's x");
      sprite.originY = words.TakeInt("the origin's y");
    }
    words.ExpectEnd();
    sprite.file = file_;
    sprite.line = line_->number;
    topic_.sprites.push_back(std::move(sprite));
    sprite_ = topic_.sprites.size() - 1;
    targets_.clear();
    // All copied frames are targets at first: after copying a sprite of 3 frames, a row or shape
    // is drawn into frames 0, 1 and 2 alike until a frame or image statement narrows the choice.
    for (std::size_t i = 0; i < Sprite().frames.size(); ++i) targets_.push_back(static_cast<int>(i));
    penX_ = penY_ = 0;
    overlay_ = false;
  }

  // Does nothing when no sprite is open. It makes the checks that need the finished sprite and
  // reports them at the line where the sprite began.
  void FinishSprite() {
    if (!sprite_) return;
    const SpriteSource& sprite = Sprite();
    const auto where = [&](const std::string& message) {
      throw SourceError(sprite.file, sprite.line, message);
    };
    if (sprite.frames.empty() || sprite.width == 0 || sprite.height == 0)
      where("\"" + sprite.name + "\" has no pixels");
    const auto& [left, top, right, bottom] = sprite.slice;
    // At least one column must remain between the borders: in a sprite 16 wide, 8 and 8 are
    // refused while 7 and 8 pass. Borders of 0 are not checked.
    if ((left || right) && left + right >= sprite.width) where("the left and right borders leave no middle");
    if ((top || bottom) && top + bottom >= sprite.height) where("the top and bottom borders leave no middle");
    // Rows and drawing statements are refused from here until a new sprite begins.
    sprite_.reset();
  }

  void Tileset(WordReader& words) {
    FinishSprite();
    TilesetSource tileset;
    tileset.name = words.TakeWord("the tile set's name");
    CheckNewName(tileset.name);
    const std::string kind = words.TakeWord("blob16 or blob47");
    if (kind == "blob16")
      tileset.kind = AutotileKind::Blob16;
    else if (kind == "blob47")
      tileset.kind = AutotileKind::Blob47;
    else
      words.Fail("a tile set is blob16 or blob47, not \"" + kind + "\"");
    // The names of pieces and extras are only stored; nothing is looked up here.
    tileset.pieces = words.TakeWord("the sprite of pieces");
    if (words.TakeIf("extra")) {
      while (!words.Done()) tileset.extras.push_back(words.TakeWord("a sprite"));
      if (tileset.extras.empty()) words.Fail("expected the sprites of extra tiles");
    }
    words.ExpectEnd();
    tileset.file = file_;
    tileset.line = line_->number;
    topic_.tilesets.push_back(std::move(tileset));
  }

  // Later frames and statements that need the whole canvas end the growing of the first frame.
  void FixHeight() {
    heightFixed_ = true;
    if (Sprite().width == 0 || Sprite().height == 0) Fail("draw the first rows, or give a size, first");
  }

  // The frames that drawing statements change. Besides finding them, it fixes the height and, for
  // a sprite with a size but no frame, adds a blank one. The pointers go into sprite.frames and
  // are valid only until that vector grows.
  std::vector<Image*> Targets() {
    if (!sprite_) Fail("this comes before any sprite");
    SpriteSource& sprite = Sprite();
    FixHeight();
    if (sprite.frames.empty()) {
      sprite.frames.emplace_back(sprite.width, sprite.height);
      targets_ = {0};
    }
    std::vector<Image*> frames;
    for (int index : targets_) frames.push_back(&sprite.frames[index]);
    return frames;
  }

  // Adds a frame that is a copy of an earlier one, a copy from another sprite, or blank, and makes
  // it the only target. Frames of one sprite all have the same size.
  void Frame(WordReader& words) {
    SpriteSource& sprite = Sprite();
    Image frame;
    if (words.TakeIf("from")) {
      const int index = words.TakeInt("a frame number");
      if (index < 0 || index >= static_cast<int>(sprite.frames.size())) {
        words.Fail("frame " + std::to_string(index) + " does not exist; there are " +
                   std::to_string(sprite.frames.size()));
      }
      frame = sprite.frames[index];
    } else if (words.TakeIf("copy")) {
      const SpriteSource& model = Find(words.TakeWord("a sprite"));
      const int index = words.Done() ? 0 : words.TakeInt("a frame number");
      if (index < 0 || index >= static_cast<int>(model.frames.size())) {
        words.Fail("\"" + model.name + "\" has no frame " + std::to_string(index));
      }
      frame = model.frames[index];
      // A sprite without a size takes that of the copied frame; otherwise the two must match.
      if (sprite.width == 0) {
        sprite.width = frame.width;
        sprite.height = frame.height;
      } else if (frame.width != sprite.width || frame.height != sprite.height) {
        words.Fail("\"" + model.name + "\" is " + std::to_string(frame.width) + "x" +
                   std::to_string(frame.height) + ", this sprite " + std::to_string(sprite.width) + "x" +
                   std::to_string(sprite.height));
      }
    } else {
      // A later blank frame needs a known size. The first may start at 0 by 0 and grow with its
      // rows.
      if (!sprite.frames.empty()) FixHeight();
      frame = Image(sprite.width, sprite.height);
    }
    // Only the first frame, drawn from scratch, sets the height by its rows.
    if (!sprite.frames.empty() || frame.height > 0) heightFixed_ = true;
    // The frame was built apart from the vector, so growing it here cannot disturb a copy taken
    // from one of its own frames.
    sprite.frames.push_back(std::move(frame));
    targets_ = {static_cast<int>(sprite.frames.size()) - 1};
    penX_ = penY_ = 0;
    overlay_ = false;
  }

  void LoadImage(WordReader& words) {
    SpriteSource& sprite = Sprite();
    const std::string name = words.TakeWord("a PNG file");
    int count = 1;
    if (words.TakeIf("frames")) count = Positive(words, "a number of frames");
    // The image is looked for beside the source file, not in the working directory.
    const auto path = std::filesystem::path(file_).parent_path() / name;
    Image strip;
    try {
      strip = LoadPng(path.string());
    } catch (const std::exception& error) {
      // Passes the loader's message on with the file and line of the statement.
      Fail(error.what());
    }
    // The frames lie side by side: a strip 96 wide with 4 frames gives 24 each, while 5 would not
    // divide it evenly.
    if (strip.width % count != 0) {
      Fail(name + " is " + std::to_string(strip.width) + " wide, which does not split into " +
           std::to_string(count) + " frames");
    }
    const int width = strip.width / count;
    if (width > kMaxSize || strip.height > kMaxSize) Fail(TooLarge());
    if (sprite.width == 0) {
      sprite.width = width;
      sprite.height = strip.height;
    } else if (width != sprite.width || strip.height != sprite.height) {
      Fail(name + " has frames of " + std::to_string(width) + "x" + std::to_string(strip.height) +
           ", the sprite is " + std::to_string(sprite.width) + "x" + std::to_string(sprite.height));
    }
    heightFixed_ = true;
    // Loaded frames are added after any that exist, and together they become the targets, so one
    // statement can then alter the whole strip.
    targets_.clear();
    for (int i = 0; i < count; ++i) {
      // Box edges are inclusive, hence the -1: with frames 24 wide, frame 1 covers columns 24 to
      // 47.
      sprite.frames.push_back(Crop(strip, Box{i * width, 0, i * width + width - 1, strip.height - 1}));
      targets_.push_back(static_cast<int>(sprite.frames.size()) - 1);
    }
    overlay_ = false;
    penX_ = penY_ = 0;
  }

  Pixel Color(const std::string& word) const {
    if (word.size() != 1) Fail("a colour is one palette character, not \"" + word + "\"");
    // Here '.' is a colour to paint with, the default Pixel. In Row the same character leaves a
    // pixel as it was.
    if (word == ".") return {};
    const Pixel* color = palette_.Find(word[0]);
    if (!color) Fail("\"" + word + "\" is not in the palette");
    return *color;
  }

  // Draws one line of characters into every target at the pen and moves the pen down. The first
  // row of a sprite without a size sets its width, and until the height is fixed each row adds
  // one: "ab" then "cd" give 2 by 1, then 2 by 2.
  void Row(const std::string& row) {
    if (!sprite_) Fail("a row of pixels comes before any sprite");
    SpriteSource& sprite = Sprite();
    if (sprite.frames.empty()) {
      sprite.frames.emplace_back(sprite.width, sprite.height);
      targets_ = {0};
    }
    const int width = static_cast<int>(row.size());
    if (width > kMaxSize) Fail(TooLarge());
    if (!overlay_) {
      if (sprite.width == 0) {
        sprite.width = width;
        // A frame begun before its width was known is made anew; it has no rows yet, so no drawing
        // is lost.
        for (Image& frame : sprite.frames) frame = Image(width, frame.height);
      }
      // Outside an overlay penX_ is 0, so equal widths are enough to keep the row inside.
      if (width != sprite.width) {
        Fail("this row is " + std::to_string(width) + " wide, the sprite " + std::to_string(sprite.width));
      }
    } else if (penX_ < 0 || penX_ + width > sprite.width) {
      Fail("this overlay row runs outside the sprite's " + std::to_string(sprite.width) + " columns");
    }
    if (penY_ >= sprite.height) {
      if (heightFixed_ || overlay_) {
        Fail("this row lies below the sprite's " + std::to_string(sprite.height) + " rows");
      }
      if (sprite.height >= kMaxSize) Fail(TooLarge());
      ++sprite.height;
      // While the height can still grow the sprite has a single frame, and it is the target, so no
      // other frame is left at the old height.
      for (int index : targets_) {
        Image grown(sprite.width, sprite.height);
        Blit(grown, sprite.frames[index], 0, 0);
        sprite.frames[index] = std::move(grown);
      }
    }
    if (penY_ < 0) Fail("this overlay row lies above the sprite");
    for (int x = 0; x < width; ++x) {
      // Lets what is already there show through, in an overlay or a frame copied from another.
      if (row[x] == '.') continue;
      const Pixel* color = palette_.Find(row[x]);
      if (!color) {
        Fail("column " + std::to_string(x + 1) + ": \"" + std::string(1, row[x]) +
             "\" is not in the palette");
      }
      for (int index : targets_) sprite.frames[index].At(penX_ + x, penY_) = *color;
    }
    ++penY_;
  }

  // The third and fourth numbers are a size for a rectangle or ellipse but the end point for a
  // line, so only a line may have them at 0 or below.
  void Shape(const std::string& kind, WordReader& words) {
    const int a = Coordinate(words, "x"), b = Coordinate(words, "y");
    const int c = Coordinate(words, kind == "line" ? "x" : "width");
    const int d = Coordinate(words, kind == "line" ? "y" : "height");
    const Pixel color = Color(words.TakeWord("a colour"));
    const bool under = words.TakeIf("under");
    if (kind != "line" && (c <= 0 || d <= 0)) Fail("a " + kind + " needs a width and height above 0");
    for (Image* frame : Targets()) {
      // Drops points outside the frame, which a line may well have. With "under" it fills only
      // fully transparent pixels, so the shape appears behind the drawing.
      const auto plot = [&](int x, int y) {
        if (!frame->Inside(x, y)) return;
        if (under && frame->At(x, y).a != 0) return;
        frame->At(x, y) = color;
      };
      // Loops stay inside the frame, whatever the numbers.
      const int top = std::max(b, 0), bottom = std::min(b + d, frame->height);
      // A rectangle at x -2 with width 5 covers columns 0 to 2. Lines do not use these bounds and
      // rely on plot.
      const int left = std::max(a, 0), right = std::min(a + c, frame->width);
      if (kind == "rect") {
        for (int y = top; y < bottom; ++y) {
          for (int x = left; x < right; ++x) plot(x, y);
        }
      } else if (kind == "ellipse") {
        // Pixel centres inside the ellipse that the rectangle bounds.
        const double rx = c / 2.0, ry = d / 2.0, cx = a + rx, cy = b + ry;
        for (int y = top; y < bottom; ++y) {
          for (int x = left; x < right; ++x) {
            // In a 4 by 4 ellipse at 0,0 the corner pixel gives -0.75 both ways, a sum of 1.125,
            // and is left out; its neighbour at 1,0 gives 0.625 and is drawn.
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny <= 1.0) plot(x, y);
          }
        }
      } else {
        // One step for each pixel of the longer direction leaves no gaps: from 0,0 to 6,2 there
        // are 6 steps and 7 points. Equal ends give 0 steps and a single point.
        const int steps = std::max(std::abs(c - a), std::abs(d - b));
        for (int i = 0; i <= steps; ++i) {
          const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
          plot(Round(a + (c - a) * t), Round(b + (d - b) * t));
        }
      }
    }
  }

  // Colours the transparent pixels that touch a solid one at a side; diagonal contact does not
  // count. The canvas does not grow, so a shape at the very edge gets no line there.
  static void Outline(Image& frame, Pixel color) {
    // Looking at the copy keeps the line one pixel thick; otherwise freshly coloured pixels would
    // count as solid and spread it.
    const Image before = frame;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        if (before.At(x, y).a != 0) continue;
        if (before.Solid(x - 1, y) || before.Solid(x + 1, y) || before.Solid(x, y - 1) ||
            before.Solid(x, y + 1)) {
          frame.At(x, y) = color;
        }
      }
    }
  }

  void Recolor(WordReader& words) {
    std::vector<std::pair<Pixel, Pixel>> map;
    if (words.Done()) words.Fail("expected a mapping such as 1234>nbBc");
    while (!words.Done()) {
      const std::string word = words.TakeWord("a mapping");
      const auto arrow = word.find('>');
      // In 1234>nbBc the arrow is at 4 and the length is 9, so 4 * 2 + 1 fits.
      if (arrow == std::string::npos || arrow * 2 + 1 != word.size() || arrow == 0) {
        words.Fail("a mapping reads FROM>TO with as many characters on each side, not \"" + word + "\"");
      }
      for (std::size_t i = 0; i < arrow; ++i) {
        map.emplace_back(Color(std::string(1, word[i])), Color(std::string(1, word[arrow + 1 + i])));
      }
    }
    for (Image* frame : Targets()) {
      for (Pixel& pixel : frame->pixels) {
        // The first match ends the search, so each pixel changes at most once and ab>ba swaps two
        // colours. Fully transparent pixels are passed over.
        for (const auto& [from, to] : map) {
          if (pixel.a != 0 && pixel == from) {
            pixel = to;
            break;
          }
        }
      }
    }
  }

  // Every pixel drawn so far becomes a square of factor by factor, and the origin, box and borders
  // grow with it: small pixel art for a control that is large on the screen.
  void Enlarge(int factor) {
    // Works on every frame rather than the targets alone, because all frames share the sprite's
    // one size.
    FixHeight();
    SpriteSource& sprite = Sprite();
    if (sprite.width * factor > kMaxSize || sprite.height * factor > kMaxSize) Fail(TooLarge());
    for (Image& frame : sprite.frames) {
      Image large(frame.width * factor, frame.height * factor);
      for (int y = 0; y < large.height; ++y) {
        // Whole-number division picks the source pixel: with factor 3, columns 0 to 2 read column
        // 0 and columns 3 to 5 read column 1.
        for (int x = 0; x < large.width; ++x) large.At(x, y) = frame.At(x / factor, y / factor);
      }
      frame = std::move(large);
    }
    sprite.width *= factor;
    sprite.height *= factor;
    sprite.originX *= factor;
    sprite.originY *= factor;
    if (sprite.box) {
      Box& box = *sprite.box;
      // The right and bottom edges are inclusive, so they scale by their outer side: columns 2 to
      // 5 at factor 3 become 6 to 17, which is 12 columns for 4.
      box = {box.left * factor, box.top * factor, (box.right + 1) * factor - 1,
             (box.bottom + 1) * factor - 1};
    }
    for (int& border : sprite.slice) border *= factor;
    penX_ = penY_ = 0;
    overlay_ = false;
  }

  const std::string& file_;
  const Palette& palette_;
  TopicSource& topic_;
  // The line being read, for messages; it belongs to the caller.
  const SourceLine* line_ = nullptr;
  // An index rather than a pointer, because the topic's vector moves its sprites as it grows.
  // Empty when no sprite is open.
  std::optional<std::size_t> sprite_;
  // Indices into the open sprite's frames that rows and drawing statements change.
  std::vector<int> targets_;
  int penX_ = 0;
  int penY_ = 0;
  bool overlay_ = false;
  // Once true, a row below the last one is an error instead of making the sprite taller.
  bool heightFixed_ = false;
};

}  // namespace

// Adds to `topic` rather than replacing it. When an error is thrown, the sprites read before it
// stay there.
void ParseSpriteText(const std::string& text, const std::string& file, const Palette& palette,
                     TopicSource& topic) {
  Parser parser(file, palette, topic);
  for (const SourceLine& line : SplitSourceLines(text)) parser.Line(line);
  parser.Finish();
}

TopicSource LoadTopic(const std::string& folder, const Palette& palette) {
  // Sorted because sprites can refer only to earlier ones: the file names decide which files can
  // build on which. Subfolders are not searched.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".sprite") files.insert(entry.path().string());
  }
  TopicSource topic;
  for (const std::string& file : files) ParseSpriteText(ReadSourceFile(file), file, palette, topic);
  return topic;
}
