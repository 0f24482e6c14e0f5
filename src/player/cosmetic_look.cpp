/*
 * Turns the worn cosmetics into the drawn figure and runs the small effects that go with them and
 * with running buffs. CosmeticUpkeep copies the worn records' front sprites into the player's look
 * fields; MenuFigure packs those fields into a Figure, and DrawFigure picks the body's drawing for
 * the way it turns, then draws the pieces in that same view. The lookups go by sprite number
 * through tables built on first use from the art lists: a body sprite leads to its pose and view,
 * a front sprite to its other drawings. Sprites the tables lack are drawn as given, so new art
 * still shows, only without separate views.
 */
#include "player/cosmetic_look.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "assets/art/effects.h"
#include "assets/art/player.h"
#include "assets/art/ui.h"
#include "content/content_registry.h"
#include "content/cosmetic_art.h"
#include "content/item_ids.h"
#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/holdings.h"
#include "player/buffs.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objSmoke.h"
#include "ui/number_text.h"

namespace {

// Must equal the number of FigureView values, since those values index the arrays of BodyRow.
constexpr int kViews = 4;

// What one body sprite shows. `front` is the key into BodiesByFront, and so the way from any
// sprite of a body to its other poses and views.
struct PoseOf {
  FigureView view;
  FigurePose pose;
  int front;  // the standing front sprite of its body
};

// The drawings of one body, each array in the order of FigureView: down, up, right, left. The roll
// has a single drawing that serves every view.
struct BodyRow {
  SpriteId idle[kViews];
  SpriteId walk[kViews];
  SpriteId swing[kViews];
  SpriteId roll;

  // The result can be an empty sprite where the body has no such drawing. BodyPoseSprite and
  // FacingBody test for that and fall back from the left view to the right one.
  SpriteId In(FigurePose pose, FigureView view) const {
    const int v = static_cast<int>(view);
    switch (pose) {
      case FigurePose::Idle: return idle[v];
      case FigurePose::Walk: return walk[v];
      case FigurePose::Swing: return swing[v];
      case FigurePose::Roll: return roll;
    }
    return idle[v];
  }
};

// Both body tables add this row themselves, beside those of CosmeticBodyArts. The entries must
// stay in FigureView order, or the islander would walk one way and look another.
BodyRow PlayerBody() {
  return {{sprPlayerIdleDown, sprPlayerIdleUp, sprPlayerIdleRight, sprPlayerIdleLeft},
          {sprPlayerWalkDown, sprPlayerWalkUp, sprPlayerWalkRight, sprPlayerWalkLeft},
          {sprPlayerSwingDown, sprPlayerSwingUp, sprPlayerSwingRight, sprPlayerSwingLeft},
          sprPlayerRoll};
}

BodyRow RowOf(const CosmeticBodyArt& art) {
  BodyRow row;
  for (int view = 0; view < kViews; ++view) {
    row.idle[view] = art.idle[view];
    row.walk[view] = art.walk[view];
    row.swing[view] = art.swing[view];
  }
  row.roll = art.roll;
  return row;
}

// Every body sprite of the tables by number, with the pose and view it shows.
const std::unordered_map<int, PoseOf>& Poses() {
  // Filled on the first call and kept for the rest of the run, so body art added to the list after
  // that is not seen here.
  static const std::unordered_map<int, PoseOf> poses = [] {
    std::unordered_map<int, PoseOf> out;
    auto add = [&](const BodyRow& row) {
      // This must be the same number BodiesByFront uses as its key, because FacingBody looks it up
      // with at(), which throws on a missing key.
      const int front = row.idle[0].index;
      for (int view = 0; view < kViews; ++view) {
        const auto v = static_cast<FigureView>(view);
        for (const FigurePose pose : {FigurePose::Idle, FigurePose::Walk, FigurePose::Swing}) {
          // A view without a drawing gets no entry. A sprite used for several poses or views keeps
          // the one entered last.
          if (const SpriteId sprite = row.In(pose, v)) out[sprite.index] = {v, pose, front};
        }
      }
      // The ball has no side of its own and is filed as facing down, so the pieces worn during a
      // roll are taken in their front view.
      out[row.roll.index] = {FigureView::Down, FigurePose::Roll, front};
    };
    add(PlayerBody());
    for (const CosmeticBodyArt& art : CosmeticBodyArts()) add(RowOf(art));
    return out;
  }();
  return poses;
}

// Keyed by the standing front sprite, the number a body cosmetic's record carries as `idle`; one
// such number is enough to reach every pose of the body.
const std::unordered_map<int, BodyRow>& BodiesByFront() {
  static const std::unordered_map<int, BodyRow> bodies = [] {
    std::unordered_map<int, BodyRow> out;
    out[sprPlayerIdleDown.index] = PlayerBody();
    for (const CosmeticBodyArt& art : CosmeticBodyArts()) out[art.idle[0].index] = RowOf(art);
    return out;
  }();
  return bodies;
}

const std::unordered_map<int, const CosmeticLayerArt*>& LayersByFront() {
  // The values point into the list CosmeticLayerArts returns, so that list must keep its place in
  // memory for the whole run.
  static const std::unordered_map<int, const CosmeticLayerArt*> layers = [] {
    std::unordered_map<int, const CosmeticLayerArt*> out;
    for (const CosmeticLayerArt& art : CosmeticLayerArts()) out[art.down.index] = &art;
    return out;
  }();
  return layers;
}

// Every view of every known piece, so that a piece drawn in any view finds its frames.
bool KnownLayer(SpriteId sprite) {
  static const std::unordered_map<int, bool> known = [] {
    std::unordered_map<int, bool> out;
    for (const CosmeticLayerArt& art : CosmeticLayerArts()) {
      out[art.down.index] = true;
      out[art.up.index] = true;
      out[art.right.index] = true;
      out[art.left.index] = true;
    }
    return out;
  }();
  // Being in the map is what counts. A view without a drawing enters its empty number as well, so
  // the caller has to test the sprite itself first, as DrawPiece does.
  return known.count(sprite.index) > 0;
}

// Passed to CosmeticAvailable as its test. A number outside the feat table counts as not achieved
// instead of reading past the array.
bool FeatAchieved(int feat) { return feat >= 0 && feat < kFeatCount && Feats().unlocked[feat]; }

int Worn(const objPlayer& player, CosmeticType type) { return player.cosmetic[ToId(type)]; }

// A missing record gives -4, which DrawPiece, like any negative number, takes as no piece.
int Slot(const CosmeticRecord* record, bool walk) {
  if (!record) return -4;
  return walk ? record->walk : record->idle;
}

// A body the tables lack never counts as walking, so its pieces keep their standing sprite.
bool Walking(SpriteId body) {
  const auto found = Poses().find(body.index);
  return found != Poses().end() && found->second.pose == FigurePose::Walk;
}

// A piece in the view of the body as drawn: from the left its own left drawing, or, for a piece that
// has none (a mod's), its right one turned about with the figure.
void DrawPiece(const std::array<int, 2>& fronts, const Figure& f, const BodyDrawing& body, Color blend,
               bool head) {
  // The walking sprite is used only if there is one: fronts of {50, -4} under a walking body still
  // draw 50.
  const int front = Walking(body.sprite) && fronts[1] >= 0 ? fronts[1] : fronts[0];
  if (front < 0) return;
  const FigureView view = BodyView(body.sprite);
  SpriteId piece = LayerView(front, view);
  double xscale = body.xscale;
  // FacingBody has already made body.xscale positive for a left drawing. With f.xscale at -2 a
  // piece's own left drawing is drawn at 2, while the fallback takes the right drawing and the
  // figure's own -2 to turn it about.
  if (view == FigureView::Left && !(piece && KnownLayer(piece))) {
    piece = LayerView(front, FigureView::Right);
    xscale = f.xscale;
  }
  if (!piece) return;
  // Pieces from the art list have their own few frames, chosen by LayerFrame; any other piece
  // simply runs along with the body's frame number.
  const double frame = KnownLayer(piece) ? LayerFrame(body.sprite, f.frame, head) : f.frame;
  DrawSpriteExt(piece, frame, f.x, f.y, xscale, f.yscale, f.angle, blend, f.alpha);
}

}  // namespace

// Without loaded content nothing counts as unlocked.
bool CosmeticUnlockedNow(int cosmetic) {
  const ContentRegistry* content = GameContent();
  return content && CosmeticAvailable(*content, cosmetic, FeatAchieved);
}

// Only the worn id changes here. The sprites follow when GetCosmeticItems next runs, which
// CosmeticUpkeep does on each call.
void CosmeticSet(int type, int cosmetic) {
  objPlayer* player = LocalPlayer();
  if (!player || type < 0 || type >= kCosmeticTypes) return;
  player->cosmetic[static_cast<std::size_t>(type)] = cosmetic;
}

void UnlockCosmeticOfGear(int item) {
  static constexpr std::pair<Item, Cosmetic> kMatches[] = {{Item::TopHat, Cosmetic::TopHat},
                                                           {Item::PinkBow, Cosmetic::PinkBow},
                                                           {Item::Glasses, Cosmetic::NerdyGlasses},
                                                           {Item::SkeletonMask, Cosmetic::SkeletonMask},
                                                           {Item::Quiver, Cosmetic::Quiver},
                                                           {Item::VampireWings, Cosmetic::VampyrWings},
                                                           {Item::SmallBackpack, Cosmetic::SmallBackpack},
                                                           {Item::MediumBackpack, Cosmetic::MediumBackpack},
                                                           {Item::BigBackpack, Cosmetic::BigBackPack},
                                                           {Item::HugeBackpack, Cosmetic::HugeBackpack},
                                                           {Item::TycoonBackpack, Cosmetic::TycoonBackpack}};
  ContentRegistry* content = GameContent();
  if (!content) return;
  for (const auto& [gear, cosmetic] : kMatches) {
    if (ToId(gear) != item) continue;
    // The flag is set on the registry's own record, so gaining the same gear again changes
    // nothing. A cosmetic the registry lacks is skipped.
    if (CosmeticRecord* record = CosmeticEdit(*content, ToId(cosmetic))) record->unlocked = true;
  }
}

void DrawCosmeticSample(int cosmetic, double cx, double cy, double cell, double alpha) {
  const ContentRegistry* content = GameContent();
  const CosmeticRecord* record = content ? CosmeticGet(*content, cosmetic) : nullptr;
  // A negative sprite number means there is nothing to show. The burning head passes through here
  // too, so its record needs a number of 0 or more before its sample is swapped in.
  if (!record || record->idle < 0) return;
  const auto type = static_cast<CosmeticType>(record->type);
  SpriteId sample{record->idle};
  if (cosmetic == ToId(Cosmetic::FireHead)) sample = sprFireHeadSample;
  if (type == CosmeticType::Body)
    sample = BodyPoseSprite(record->idle, record->walk, FigurePose::Idle, FigureView::Down);
  if (!SpriteExists(sample)) return;
  // A piece's canvas is the whole figure's: it is moved so that the piece, a hat high on it and a pack
  // low, sits in the cell above its name.
  const SpriteInfo& sprite = GetSprite(sample);
  // The lifts below are written for a cell of 100 pixels: in a cell of 50 the unit is 0.5, and a
  // lift of 18 moves the piece down by 9 pixels. Negative lifts move it up.
  const double unit = cell / 100;
  double k = cell / sprite.height;
  double lift = 18;
  switch (type) {
    case CosmeticType::Body:
      // A body fills 76 hundredths of the cell's height, so a 38 pixel high sprite in a cell of
      // 100 is drawn at scale 2.
      k = 76 * unit / sprite.height;
      lift = -6;
      break;
    case CosmeticType::Back: lift = -20; break;
    case CosmeticType::Wings:
      k = cell / sprite.width;
      lift = -8;
      break;
    default: break;
  }
  // The origin term centres the canvas on the cell wherever the sprite's origin lies. A sprite 40
  // wide with its origin at 10 and k = 2 is placed at cx - 20, so that it spans cx - 40 to cx +
  // 40.
  DrawSpriteExt(sample, 0, cx + (sprite.originX - sprite.width / 2.0) * k,
                cy + lift * unit + (sprite.originY - sprite.height / 2.0) * k, k, k, 0, colors::kWhite,
                alpha);
}

void DrawCosmeticWorn(int cosmetic, double cx, double cy, double height, double alpha) {
  const ContentRegistry* content = GameContent();
  const CosmeticRecord* record = content ? CosmeticGet(*content, cosmetic) : nullptr;
  if (!record || record->idle < 0) return;
  if (cosmetic == ToId(Cosmetic::FireHead)) {
    DrawCosmeticSample(cosmetic, cx, cy, height, alpha);
    return;
  }
  // The islander's front view is the base; the switch then replaces the body or fills the one slot
  // that belongs to the cosmetic's type, and a type it does not know draws nothing.
  Figure figure{.body = sprPlayerIdleDown};
  switch (static_cast<CosmeticType>(record->type)) {
    case CosmeticType::Head: figure.hat = {record->idle, record->walk}; break;
    case CosmeticType::Body:
      figure.body = BodyPoseSprite(record->idle, record->walk, FigurePose::Idle, FigureView::Down);
      break;
    case CosmeticType::Back:
      // A pack is seen from behind.
      figure.body = sprPlayerIdleUp;
      figure.back = {record->idle, record->walk};
      break;
    case CosmeticType::Wings: figure.wings = {record->idle, record->walk}; break;
    default: return;
  }
  // Has to come before GetSprite, whose height is divided by just below.
  if (!SpriteExists(figure.body)) return;
  const SpriteInfo& body = GetSprite(figure.body);
  const double k = height / body.height;
  // Centres the body's canvas as DrawCosmeticSample does. DrawFigure puts the pieces at this same
  // point, so they sit right only if their origins agree with the body's.
  figure.x = cx + (body.originX - body.width / 2.0) * k;
  figure.y = cy + (body.originY - body.height / 2.0) * k;
  figure.xscale = figure.yscale = k;
  figure.alpha = alpha;
  DrawFigure(figure);
}

SpriteId BodyPoseSprite(int idle, int walk, FigurePose pose, FigureView view) {
  // No body at all is the islander's own.
  if (idle < 0) idle = sprPlayerIdleDown.index;
  const auto found = BodiesByFront().find(idle);
  // An unknown body has at most two drawings: its walking one for the walk, if it has one, and its
  // standing one for everything else. With idle 500 and walk -4 each pose shows 500.
  if (found == BodiesByFront().end()) return SpriteId{pose == FigurePose::Walk && walk >= 0 ? walk : idle};
  const SpriteId sprite = found->second.In(pose, view);
  // A body without a left drawing shows its right one, which the draw turns about.
  if (!sprite && view == FigureView::Left) return found->second.In(pose, FigureView::Right);
  return sprite;
}

// An unknown piece returns its own front sprite for every view, while a known one may return an
// empty sprite for a view it is not seen from.
SpriteId LayerView(int front, FigureView view) {
  const auto found = LayersByFront().find(front);
  if (found == LayersByFront().end()) return SpriteId{front};
  const CosmeticLayerArt& art = *found->second;
  switch (view) {
    case FigureView::Down: return art.down;
    case FigureView::Up: return art.up;
    case FigureView::Right: return art.right;
    case FigureView::Left: return art.left;
  }
  return art.down;
}

// Known pieces use frame 0 or 1 for standing and walking, 0 for the swing and 2 for the roll. For
// a standing body at frame 1.7 the floor is 1, so the head gets frame 1 and the other pieces 0.
int LayerFrame(SpriteId body, double frame, bool head) {
  const auto found = Poses().find(body.index);
  if (found == Poses().end()) return 0;
  const int f = static_cast<int>(std::floor(frame));
  switch (found->second.pose) {
    case FigurePose::Idle: return head && f % 2 == 1 ? 1 : 0;
    // Even body frames give 1 and odd ones 0, so over body frames 0, 1, 2, 3 the piece shows 1, 0,
    // 1, 0.
    case FigurePose::Walk: return f % 2 == 0 ? 1 : 0;
    case FigurePose::Swing: return 0;
    case FigurePose::Roll: return 2;
  }
  return 0;
}

// A body the tables lack counts as facing the viewer, so its wings and back piece are drawn behind
// it.
bool BodyFacesAway(SpriteId body) {
  const auto found = Poses().find(body.index);
  return found != Poses().end() && found->second.view == FigureView::Up &&
         found->second.pose != FigurePose::Roll;
}

FigureView BodyView(SpriteId body) {
  const auto found = Poses().find(body.index);
  return found == Poses().end() ? FigureView::Down : found->second.view;
}

// Looking up or down wins over the side faced; otherwise a facing of 0 counts as right.
FigureView ViewOf(const objPlayer& player) {
  switch (player.look) {
    case objPlayer::Look::Up: return FigureView::Up;
    case objPlayer::Look::Down: return FigureView::Down;
    default: return player.facing < 0 ? FigureView::Left : FigureView::Right;
  }
}

// The sprite passed in may be either side drawing: the sign of xscale alone decides which side
// comes back.
BodyDrawing FacingBody(SpriteId body, double xscale) {
  const auto found = Poses().find(body.index);
  if (found == Poses().end()) return {body, xscale};
  const PoseOf& pose = found->second;
  if (pose.view != FigureView::Right && pose.view != FigureView::Left) {
    // Seen from the front or the back a standing or walking figure is the same either way it turns, so
    // it keeps the light on its left; the swing stretches its arm out on the side of the tool, and the
    // ball spins.
    const bool still = pose.pose == FigurePose::Idle || pose.pose == FigurePose::Walk;
    return {body, still ? std::abs(xscale) : xscale};
  }
  // Cannot miss, as both tables are filled from the same rows and `front` is the key of the row
  // this sprite came from.
  const BodyRow& row = BodiesByFront().at(pose.front);
  // At -2 a body with a left drawing returns that drawing at 2; one without falls through to its
  // right drawing, still at -2, which mirrors it.
  if (xscale < 0) {
    if (const SpriteId left = row.In(pose.pose, FigureView::Left)) return {left, -xscale};
  }
  return {row.In(pose.pose, FigureView::Right), xscale};
}

void DrawFigure(const Figure& f, void (*overBody)(const void*), const void* context) {
  const BodyDrawing body = FacingBody(f.body, f.xscale);
  // Judged on the sprite FacingBody chose, the one really drawn, so that the layer order matches
  // the picture.
  const bool away = BodyFacesAway(body.sprite);
  if (!away) {
    DrawPiece(f.wings, f, body, f.layerBlend, false);
    DrawPiece(f.back, f, body, f.layerBlend, false);
  }
  if (body.sprite)
    DrawSpriteExt(body.sprite, f.frame, f.x, f.y, body.xscale, f.yscale, f.angle, f.bodyBlend, f.alpha);
  // Runs after the body but before the hat, and before the wings and back of a figure seen from
  // behind, so what it draws covers none of those. It runs even if the body sprite is empty.
  if (overBody) overBody(context);
  if (away) {
    DrawPiece(f.wings, f, body, f.layerBlend, false);
    DrawPiece(f.back, f, body, f.layerBlend, false);
  }
  // The hat comes last in each view, with its own blend and with LayerFrame's head rule.
  DrawPiece(f.hat, f, body, f.hatBlend, true);
}

void GetCosmeticItems(objPlayer& player) {
  const ContentRegistry* content = GameContent();
  if (!content) {
    // Without content only the body fields are set; the fields of the three pieces keep what they
    // held.
    player.sprIdle = sprPlayerIdleDown.index;
    player.sprWalk = sprPlayerWalkDown.index;
    return;
  }
  // An id the registry does not know gives null, which Slot turns into -4 and the body test below
  // into the islander.
  const auto record = [&](CosmeticType type) { return CosmeticGet(*content, Worn(player, type)); };
  const CosmeticRecord* head = record(CosmeticType::Head);
  const CosmeticRecord* body = record(CosmeticType::Body);
  const CosmeticRecord* back = record(CosmeticType::Back);
  const CosmeticRecord* wings = record(CosmeticType::Wings);
  player.sprHatIdle = Slot(head, false);
  player.sprHatWalk = Slot(head, true);
  // A body the table lacks leaves the islander as it is.
  if (body && body->idle >= 0) {
    player.sprIdle = body->idle;
    player.sprWalk = body->walk;
  } else {
    player.sprIdle = sprPlayerIdleDown.index;
    player.sprWalk = sprPlayerWalkDown.index;
  }
  player.sprBackIdle = Slot(back, false);
  player.sprBackWalk = Slot(back, true);
  player.sprWingsIdle = Slot(wings, false);
  player.sprWingsWalk = Slot(wings, true);
}

Figure MenuFigure(const objPlayer& player, double x, double y, double scale) {
  Figure f;
  f.body = BodyPoseSprite(player.sprIdle, player.sprWalk, FigurePose::Idle, FigureView::Down);
  // Keeps the menu figure on the two standing frames whatever the player is doing: an imageIndex
  // of 5.7 becomes 5 and then frame 1.
  f.frame = std::fmod(std::floor(player.imageIndex), 2.0);
  const bool fireHead = player.cosmetic[ToId(CosmeticType::Head)] == ToId(Cosmetic::FireHead);
  // The burning head has no drawing of its own, so the hat slot stays at -4.
  if (!fireHead) f.hat = {player.sprHatIdle, player.sprHatWalk};
  f.back = {player.sprBackIdle, player.sprBackWalk};
  f.wings = {player.sprWingsIdle, player.sprWingsWalk};
  f.x = x;
  f.y = y;
  f.xscale = scale;
  f.yscale = scale;
  const bool rainbow = player.cosmetic[ToId(CosmeticType::Body)] == ToId(Cosmetic::Rainbow);
  // The player's blend is taken over only for the rainbow body, so a buff's passing tint does not
  // colour the menu figure. Wings and back stay white here.
  if (rainbow) {
    f.bodyBlend = player.blend;
    f.hatBlend = player.blend;
  }
  return f;
}

namespace {

constexpr double kBuffTintFrames = 90;

// While buffs run, motes in the colour of one of them, drawn afresh each frame, rise about the player,
// and every second and a half the body takes that colour for a moment.
void BuffMotes(objPlayer& player) {
  struct BuffColour {
    int buff;
    Color color;
  };
  static constexpr Color kYellow = Color::FromNumber(65535);
  // A running buff that is not listed here gives no motes. Each entry counts by itself, so with
  // kEnraged, kGreedy and kLucky running, yellow is drawn in two frames out of three on average.
  static constexpr BuffColour kColours[] = {
      {buffs::kLucky, Color::FromNumber(65280)},
      {buffs::kWise, Color::FromNumber(8421376)},
      {buffs::kEnraged, kYellow},
      {buffs::kGlittery, Color{241, 110, 170}},
      {buffs::kGreedy, kYellow},
      {buffs::kThunderbound, Color::FromNumber(16776960)},
      {buffs::kVenomous, Color::FromNumber(32768)},
      {buffs::kDragonheart, kYellow},
  };
  std::vector<Color> running;
  for (const BuffColour& entry : kColours) {
    if (BuffRunning(entry.buff)) running.push_back(entry.color);
  }
  // Leaving here also holds buffFlash where it is, so the tint's countdown goes on from there with
  // the next buff. The draw below needs at least one entry, since it takes a remainder by the
  // size.
  if (running.empty()) return;
  // The remainder keeps the index inside the list even if the draw came out at the size itself:
  // with three entries, 3 becomes 0.
  const Color color =
      running[static_cast<std::size_t>(CosmeticRng().Real(double(running.size()))) % running.size()];
  if (Ref<objSmallWhiteCircle> rising = SingleCircleSpawn(
          player.x + CosmeticRange(-6, 6), player.y - CosmeticRange(0, 14), player.depth - 1)) {
    rising->SetMotion(90 + CosmeticRange(-60, 60), CosmeticRange(0.2, 0.6));
    rising->maxScale = CosmeticRange(3, 6);
    rising->colorOne = color;
  }
  DustMote(player.dustParticles, player.x, player.y - 8,
           {.color = color,
            .speed = CosmeticRange(0.3, 0.6),
            .direction = CosmeticRange(0, 360),
            .fade = 0.035,
            .targetScale = CosmeticRange(0.2, 0.6)});
  // The blend is set only on the frame the countdown runs out, and the count then starts again
  // from 90.
  player.buffFlash -= 1;
  if (player.buffFlash <= 0) {
    player.buffFlash = kBuffTintFrames;
    player.blend = color;
  }
}

}  // namespace

void CosmeticUpkeep(objPlayer& player) {
  // Comes before the rainbow tint below, so that a rainbow body overwrites the colour a buff has
  // just set.
  BuffMotes(player);
  // Reading the records anew on each call means a changed cosmetic needs no notice of its own.
  GetCosmeticItems(player);
  const double now = TheWorld().Frame() / 60.0;
  const int body = Worn(player, CosmeticType::Body);
  const int head = Worn(player, CosmeticType::Head);
  if (body == ToId(Cosmetic::Rainbow)) {
    // Driven by the world's frame count rather than a counter of the player's; rainBuddy is the
    // mix between the two colours.
    player.rainBuddy = Wave(0, 1, 5, 0, now);
    player.blend = MergeColorRainbow(Color{252, 69, 73}, Color{255, 111, 71}, player.rainBuddy);
  }
  // A chance of 1 in 100 per call, so on average one sparkle in 100 frames.
  if (body == ToId(Cosmetic::GoldenBody) && CosmeticRng().Real(100) < 1) {
    DustMote(player.dustParticles, player.x + CosmeticRange(-6, 6), player.y - CosmeticRange(2, 16),
             {.color = Color{255, 217, 90},
              .speed = CosmeticRange(0.1, 0.3),
              .targetScale = CosmeticRange(0.3, 0.6)});
  }
  // About 30 calls in 100 give a flame. Subtracting dodgeY keeps the flames on the head while the
  // figure is lifted in a dodge.
  if (head == ToId(Cosmetic::FireHead) && CosmeticRng().Real(100) < 30) {
    DustMote(player.dustParticles, player.x + CosmeticRange(-4, 4), player.y - 15 - player.dodgeY,
             {.color = MergeColor(colors::kWhite, Color{255, 217, 90}, CosmeticRange(0, 1)),
              .speed = CosmeticRange(0.2, 0.6),
              .direction = 90 + CosmeticRange(-30, 30),
              .fade = 1.0 / 30,
              .targetScale = CosmeticRange(0.4, 0.75)});
  }
  // About 12 puffs in 100 frames. Create can come back empty, so the puff is tested before its
  // size is set.
  if (head == ToId(Cosmetic::ChimneyHat) && CosmeticRng().Real(100) < 12) {
    if (objSmoke* puff = Create<objSmoke>(player.x + 1, player.y - 20, player.depth - 1).Get())
      puff->maxScale = 0.2;
  }
}
