#include "resources/resource_node.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "player/progress_queries.h"
#include "world/world_control.h"

namespace {

constexpr double kDestroyAgainPercent = 25;

bool AnyOf(std::string_view kind) {
  const KindId id = FindKind(kind);
  return id && TheWorld().Count(id) > 0;
}

}  // namespace

void ResourceNode::RollHitPoints(int low, int high) {
  hp = hpMax = double(IRandomRange(low, high));
  xp = std::floor(hp / 2);
}

void ResourceNode::PickAnyFrame() {
  imageSpeed = 0;
  imageIndex = double(IRandom(std::max(ImageNumber(), 1) - 1));
}

void PlaySpawnSound() {
  if (CurrentRoomName() != "rmGame") return;
  // What the room is made with as it fades in appears without a sound.
  if (const WorldControl* control = TheWorldControl(); control && control->fadeIn > 0) return;
  if (AnyOf("objPurchaseLand") || AnyOf("objBigResSpawner")) return;
  SoundPlay(sndResourceSpawn, {.pitch = CosmeticRange(0.9, 1.1)});
}

void ResourceNode::PlayHitSound(SoundId first, SoundId second) { PlaySoundBalanced(Choose({first, second})); }

void ResourceNode::PlayDestroySound(SoundId sound) {
  // Whether a voice still sounds depends on the sound device, so this chance is drawn from the cosmetic
  // dice: the world deals the same with or without speakers.
  if (SoundPlaying(sound) && CosmeticRng().Real(100) > kDestroyAgainPercent) return;
  SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)});
}

int ResourceNode::Frame() const { return ToInt(std::floor(imageIndex)); }

int BaseCount(int low, int high, bool mining) {
  return int(IRandomRange(low, high)) + (mining && HasSkill(Skill::Mining) ? 1 : 0);
}
