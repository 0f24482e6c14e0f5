/*
 * Turns a player into a PlayerState, writes that as bytes and reads the bytes back with checks.
 * PlayerStateOf fills the state, WritePlayerState appends its fields in a fixed order, and
 * ReadPlayerState takes them in the same order through Reader. The bytes carry no field tags, so a
 * field added, moved or resized in the writer needs the same change in the reader. The values
 * PlayerStateOf picks also have to stay within what ReadPlayerState accepts, or the partner drops
 * the whole message.
 */
#include "net/session/player_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/art/player.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item.h"
#include "engine/graphics/sprite.h"
#include "engine/io/half_float.h"
#include "net/transport/net_buffer.h"
#include "player/cosmetic_look.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"

namespace {

// Beyond this a place is no place in any room.
constexpr double kFarthest = 60000;

void WriteF16(NetBuffer& out, double value) { out.WriteU16(HalfFromDouble(value)); }
void WriteS8(NetBuffer& out, int value) { out.WriteNumber(static_cast<std::int8_t>(value)); }
void WriteS16(NetBuffer& out, int value) { out.WriteNumber(static_cast<std::int16_t>(value)); }

// Steps back while the first byte left out is a UTF-8 continuation byte, so no character is sent
// in part. With a three-byte character at bytes 62 to 64, length goes from 64 to 62 and the
// character is dropped whole. The closing zero tells the reader where the text ends.
void WriteString(NetBuffer& out, const std::string& text) {
  std::size_t length = std::min(text.size(), kPlayerNameBytes);
  while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
    --length;
  out.Write(text.data(), length);
  out.WriteU8(0);
}

// A cursor over the received bytes whose failure sticks: after one bad read good_ stays false, so
// the caller can read all fields in a row and ask Good() once at the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Good() const { return good_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

  template <class T>
  T Number() {
    T value{};
    // at_ never passes the size, so the subtraction cannot wrap. Moving at_ to the end makes every
    // later number fail too, instead of reading from a shifted place.
    if (bytes_.size() - at_ < sizeof(T)) {
      good_ = false;
      at_ = bytes_.size();
      return value;
    }
    // Copied rather than cast, because a field can start at an address not aligned for T.
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  int S8() { return Number<std::int8_t>(); }
  int S16() { return Number<std::int16_t>(); }
  bool Bool() {
    const std::uint8_t raw = Number<std::uint8_t>();
    // Only the bytes 0 and 1 are valid; a 2 spoils the whole message.
    if (raw > 1) good_ = false;
    return raw != 0;
  }
  // A half that must be a finite number within `limit` of 0.
  double F16(double limit = kFarthest) {
    const double value = HalfToDouble(Number<std::uint16_t>());
    // NaN and infinities fail here and come back as 0, so the caller never computes with them. A
    // finite half can reach 65504, so even the default limit refuses some values.
    if (!std::isfinite(value) || std::abs(value) > limit) good_ = false;
    return std::isfinite(value) ? value : 0;
  }
  std::string String() {
    std::string text;
    while (at_ < bytes_.size() && bytes_[at_] != 0) {
      // Exactly 64 bytes followed by the zero pass; a 65th text byte fails.
      if (text.size() >= kPlayerNameBytes) {
        good_ = false;
        break;
      }
      text += static_cast<char>(bytes_[at_++]);
    }
    // The bytes ran out before a closing zero.
    if (at_ >= bytes_.size()) {
      good_ = false;
      return text;
    }
    ++at_;
    return text;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool good_ = true;
};

// Other negative numbers than -4 are refused before SpriteExists is asked.
bool SpriteOrNone(int sprite) { return sprite == -4 || (sprite >= 0 && SpriteExists(SpriteId{sprite})); }

// While no content is loaded, -4 is the only item accepted.
bool ItemOrNone(int item) {
  if (item == -4) return true;
  const ContentRegistry* content = GameContent();
  return content && ItemGet(*content, item) != nullptr;
}

}  // namespace

void WritePlayerState(NetBuffer& out, const PlayerState& state, bool full) {
  out.WriteS32(state.sender);
  WriteS8(out, state.h);
  WriteS8(out, state.v);
  WriteF16(out, state.x);
  WriteF16(out, state.y);
  // The short form ends here, after the sender (4 bytes), two direction bytes and two halves: 10
  // bytes in all.
  if (!full) return;
  WriteString(out, state.name);
  for (const bool glow : state.glows) out.WriteBool(glow);
  WriteS16(out, state.toolSelected);
  out.WriteS32(state.toolSelectedOtherItem);
  out.WriteBool(state.otherItemRotate);
  WriteF16(out, state.otherItemOffset);
  WriteF16(out, state.otherItemXOffset);
  WriteF16(out, state.weaponXScale);
  WriteF16(out, state.weaponYScale);
  WriteF16(out, state.weaponRot);
  out.WriteBool(state.laser);
  out.WriteBool(state.laserStormRod);
  WriteF16(out, state.laserX);
  WriteF16(out, state.laserY);
  for (const double end : state.laserEnds) WriteF16(out, end);
  WriteF16(out, state.buffRot);
  out.WriteS32(state.buffColor);
  WriteF16(out, state.buffAlpha);
  WriteS8(out, state.facing);
  WriteS16(out, state.toolSwing);
  WriteS16(out, state.dodgeY);
  WriteF16(out, state.floatY);
  WriteF16(out, state.xscale);
  WriteF16(out, state.yscale);
  WriteF16(out, state.angle);
  WriteF16(out, state.freeze);
  out.WriteBool(state.rainbowBody);
  out.WriteBool(state.fireHead);
  out.WriteBool(state.visible);
  for (const int sprite : state.sprites) WriteS16(out, sprite);
  // Nothing in the bytes announces the day time, so the reader has to know from withDayTime
  // whether to expect it. If the two sides disagree, bytes are missing or left over and the body
  // is refused.
  if (!state.dayTime) return;
  out.WriteU8(static_cast<std::uint8_t>(state.dayTime->lightState));
  // Sixteen bits carry 0 to 65535 unchanged.
  out.WriteU16(static_cast<std::uint16_t>(state.dayTime->timer));
  out.WriteBool(state.dayTime->timeChanged);
  out.WriteBool(state.dayTime->resourceSpawn);
}

std::optional<PlayerState> ReadPlayerState(std::span<const std::uint8_t> body, bool full, bool withDayTime) {
  Reader in(body);
  PlayerState state;
  state.sender = in.Number<std::int32_t>();
  state.h = in.S8();
  state.v = in.S8();
  state.x = in.F16();
  state.y = in.F16();
  // Directions are -1, 0 or 1. Values from a failed read are 0 and pass here, but the Good() test
  // at the end still refuses them.
  if (std::abs(state.h) > 1 || std::abs(state.v) > 1) return std::nullopt;
  if (full) {
    state.name = in.String();
    for (bool& glow : state.glows) glow = in.Bool();
    state.toolSelected = in.S16();
    state.toolSelectedOtherItem = in.Number<std::int32_t>();
    state.otherItemRotate = in.Bool();
    // The argument is the greatest distance from 0 the field may have, in either direction; calls
    // without one use kFarthest.
    state.otherItemOffset = in.F16(64);
    state.otherItemXOffset = in.F16(64);
    state.weaponXScale = in.F16(16);
    state.weaponYScale = in.F16(16);
    state.weaponRot = in.F16(3600);
    state.laser = in.Bool();
    state.laserStormRod = in.Bool();
    state.laserX = in.F16();
    state.laserY = in.F16();
    for (double& end : state.laserEnds) end = in.F16();
    state.buffRot = in.F16(3600);
    state.buffColor = in.Number<std::int32_t>();
    state.buffAlpha = in.F16(1);
    state.facing = in.S8();
    state.toolSwing = in.S16();
    state.dodgeY = in.S16();
    state.floatY = in.F16(64);
    state.xscale = in.F16(16);
    state.yscale = in.F16(16);
    state.angle = in.F16(3600);
    state.freeze = in.F16(3600);
    state.rainbowBody = in.Bool();
    state.fireHead = in.Bool();
    state.visible = in.Bool();
    for (int& sprite : state.sprites) sprite = in.S16();
    if (withDayTime) {
      SyncedDayTime time;
      time.lightState = in.Number<std::uint8_t>();
      time.timer = in.Number<std::uint16_t>();
      time.timeChanged = in.Bool();
      time.resourceSpawn = in.Bool();
      // Light states run from 0 to 3.
      if (time.lightState > 3) return std::nullopt;
      state.dayTime = time;
    }
    if (state.facing != 1 && state.facing != -1) return std::nullopt;
    if (std::abs(state.toolSwing) > 720 || std::abs(state.dodgeY) > 64) return std::nullopt;
    // A colour has to fit in 24 bits.
    if (state.buffColor < 0 || state.buffColor > 0xFFFFFF) return std::nullopt;
    // The two held fields are checked differently: toolSelected is an item number,
    // toolSelectedOtherItem a sprite index.
    if (!ItemOrNone(state.toolSelected) || !SpriteOrNone(state.toolSelectedOtherItem)) return std::nullopt;
    for (const int sprite : state.sprites)
      if (!SpriteOrNone(sprite)) return std::nullopt;
    // A body must have a drawing.
    if (state.sprites[0] == -4 || state.sprites[1] == -4) return std::nullopt;
  }
  // AtEnd refuses surplus bytes, so an 11-byte body read as the short form is dropped although its
  // first 10 bytes are valid.
  if (!in.Good() || !in.AtEnd()) return std::nullopt;
  return state;
}

PlayerState PlayerStateOf(const objPlayer& player) {
  PlayerState state;
  // Reduced to the sign, since the reader refuses anything beyond -1 to 1: an h of 0.4 is sent as
  // 1.
  state.h = player.h > 0 ? 1 : player.h < 0 ? -1 : 0;
  state.v = player.v > 0 ? 1 : player.v < 0 ? -1 : 0;
  state.x = player.x;
  state.y = player.y;
  const bool fairyAura = player.WornGear(ToId(Gear::FairyAura)) != kNoItem;
  state.glows = {fairyAura,
                 HasBuff(Buff::Lucky) || HasBuff(Buff::Venomous),
                 HasBuff(Buff::Wise),
                 HasBuff(Buff::Glittery),
                 HasBuff(Buff::Greedy),
                 HasBuff(Buff::Enraged) || HasBuff(Buff::Dragonheart),
                 HasBuff(Buff::Thunderbound)};
  // The partner draws every glow as the last one drawn here.
  state.buffRot = player.glowRot;
  state.buffColor = static_cast<std::int32_t>(player.glowColor.Number());
  state.buffAlpha = player.glowAlpha;
  // The worn bow or a rod goes as the item, which the partner holds out pointing as it points here;
  // anything else goes as its sprite, held out and swung as a tool.
  const ContentRegistry* content = GameContent();
  const ItemRecord* held = content ? ItemGet(*content, player.HeldItem()) : nullptr;
  // With nothing held, no content loaded or an item without a sprite, both held fields stay -4 and
  // the weapon scales stay 0. Otherwise just one of the two fields is set.
  if (held && held->sprite) {
    if (player.HoldsAimedWeapon()) {
      state.toolSelected = player.HeldItem();
    } else {
      state.toolSelectedOtherItem = held->sprite.index;
    }
    const objPlayer::HeldPose pose = player.HeldItemPose();
    state.weaponXScale = pose.xscale;
    state.weaponYScale = pose.yscale;
    state.weaponRot = pose.angle;
  }
  state.laser = player.shootingThunder;
  state.laserStormRod = player.WornGear(ToId(Gear::ThunderRod)) == ToId(Item::StormRod);
  // The beams start 8 ahead of the previous place on the facing side, and 4 above it, shifted by
  // dodge and float. From xprevious 100 and yprevious 50, with facing -1, dodgeY 6 and floatY 0,
  // the start is (92, 40).
  state.laserX = player.xprevious + 8 * player.facing;
  state.laserY = player.yprevious - 4 - player.dodgeY + player.floatY;
  for (int ray = 0; ray < 3; ++ray) {
    // Each ray fills two neighbouring entries: ray 1 goes to entries 2 and 3.
    state.laserEnds[ray * 2] = player.thunderRodEnds[ray].x;
    state.laserEnds[ray * 2 + 1] = player.thunderRodEnds[ray].y;
  }
  // A facing of 0 becomes 1, because the reader takes only 1 and -1.
  state.facing = player.facing < 0 ? -1 : 1;
  // The wire carries whole numbers here, so 44.6 goes as 45. The reader accepts swings up to 720
  // and dodges up to 64 either way.
  state.toolSwing = static_cast<int>(std::lround(player.toolSwing));
  state.dodgeY = static_cast<int>(std::lround(player.dodgeY));
  state.floatY = player.floatY;
  state.xscale = player.xscale;
  state.yscale = player.yscale;
  state.angle = player.angle;
  state.freeze = player.freeze;
  state.visible = player.visible;
  // The worn body as it stands and as it walks in the direction it looks now; a roll or a swing is sent
  // as both, so the avatar shows that pose whether it moves or not. The hat, back and wings go as their
  // front sprites: the avatar draws each in the view of the body it shows.
  const FigureView view = ViewOf(player);
  SpriteId idle = BodyPoseSprite(player.sprIdle, player.sprWalk, FigurePose::Idle, view);
  SpriteId walk = BodyPoseSprite(player.sprIdle, player.sprWalk, FigurePose::Walk, view);
  // The reader refuses a full state in which either body sprite is -4, so both need a fallback.
  if (!idle) idle = sprPlayerIdleDown;
  if (!walk) walk = idle;
  const SpriteId now = player.Sprite();
  if (now && now != idle && now != walk) idle = walk = now;
  // The order is part of the format: the reader checks entries 0 and 1 as the body.
  state.sprites = {idle.index,         walk.index,         player.sprHatIdle,   player.sprHatWalk,
                   player.sprBackIdle, player.sprBackWalk, player.sprWingsIdle, player.sprWingsWalk};
  state.rainbowBody = player.cosmetic[ToId(CosmeticType::Body)] == ToId(Cosmetic::Rainbow);
  state.fireHead = player.cosmetic[ToId(CosmeticType::Head)] == ToId(Cosmetic::FireHead);
  // The otherItem rotation and offsets keep their defaults. dayTime is still empty, so it has to
  // be set before writing a state that the other end reads withDayTime.
  return state;
}
