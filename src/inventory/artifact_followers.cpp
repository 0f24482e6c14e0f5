/*
 * Runs the lantern and halo followers: the shared base eases each towards a spot beside what it
 * follows, sheds motes and draws the glow, while the two kinds supply sprite, light radius and,
 * for the halo, mote colors and beams. The end step works out position, glow and color, and the
 * draw then uses them. The halo's draw also changes game state, since its beams take hit points.
 */
#include "inventory/artifact_followers.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/items.h"
#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/holdings.h"
#include "objects/player_find.h"
#include "ui/effects/beams.h"
#include "ui/effects/dust_record.h"

TILLWICK_KIND(objLanternArtifact, {.parent = "parFamiliar"});
TILLWICK_KIND(objHaloArtifact, {.parent = "parFamiliar"});

namespace {

double NowSeconds() { return Clock().Milliseconds() / 1000; }

constexpr double kMoteChance = 0.15;

// The kinds the halo burns, found by name: the enemies live elsewhere.
constexpr std::string_view kBurnedByHalo[] = {"objSkeleton", "objSkeletonArcher", "objSkeletonKing",
                                              "objDemon", "objDemonBoss"};

}  // namespace

void ArtifactFollower::OnEndStep() {
  flash = std::max(0.0, flash - 1);
  angle = Approach(angle, 0, 20);
  xscale = Approach(xscale, scale, 0.05);
  yscale = Approach(yscale, scale, 0.05);
  blend = MergeColor(blend, colors::kWhite, 0.05);
  floatY = Wave(0, 2, 1.5, x / 128, NowSeconds());
  // This still reads the glow of the step before, as the next line renews it; a glow of 0.5 gives
  // a mix of 0.3.
  color = MergeColor({255, 255, 0}, GlowTowards(), glow * 0.6);
  glow = Wave(0.5, 1, 3, 0, NowSeconds());
  if (Instance* followed = following.Get()) {
    const auto* entity = dynamic_cast<const GameObject*>(followed);
    const double side = entity ? entity->facing : 1;
    const parEntity* player = PlayerFind(0);
    const double speed = player ? player->maxSpd : 1;
    // The step grows with the gap, so the follower eases in as it closes: a gap of 50 with a
    // divisor of 10 and maxSpd 2 gives 10 pixels. The speed is player 0's, whatever is followed.
    const double step = std::hypot(followed->x - x, followed->y - y) / FollowDivisor() * speed;
    // The sideways offset is multiplied by the facing, so the target spot changes sides when the
    // followed object turns.
    x = Approach(x, followed->xprevious + Side() * 16 * side, step);
    y = Approach(y, followed->yprevious - 16, step);
  }
  // Now and then it sheds a mote that drifts off and fades.
  if (CosmeticRng().Next() < kMoteChance) {
    DustRecord& mote = DustEntityAdd(dustParticles, x, y - 12 + floatY);
    mote.sprite = sprParticle;
    mote.speed = CosmeticRange(0.2, 0.4);
    mote.color = MoteColor();
    mote.direction = CosmeticRange(0, 360);
    mote.fade = 0.035;
    mote.targetScale = CosmeticRange(0.4, 0.8);
  }
  depth = -y;
}

void ArtifactFollower::OnDraw() {
  DustEntityDraw(dustParticles);
  SetColor(colors::kBlack);
  SetAlpha(0.5 * alpha);
  DrawEllipse(x + 0.5 - 4, y - 1.5, x + 0.5 + 4, y + 1.5);
  SetColor(colors::kWhite);
  SetAlpha(1);
  DrawBeams();
  DrawSpriteExt(Sprite(), imageIndex, x, y + floatY, xscale * facing, yscale, angle, blend, alpha);
  SetColor(color);
  SetAlpha(0.2 * glow);
  DrawCircle(x + RandomRange(0, 1), y + floatY + RandomRange(0, 1), 12 * glow * (Side() < 0 ? 1 : 0.5));
  SetColor(colors::kWhite);
  SetAlpha(1);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    // A flash of 5 covers the sprite in full white, and each end step takes a fifth off.
    DrawSpriteExt(Sprite(), imageIndex, x, y + floatY, xscale * facing, yscale, angle, colors::kWhite,
                  flash / 5);
    // The flat color must be lifted again, or later draws would be tinted too.
    SetFlatColor(std::nullopt);
  }
}

void objLanternArtifact::OnCreate() {
  ArtifactFollower::OnCreate();
  lightRadius = 1;
  SetSprite(sprItemLantern);
}

void objHaloArtifact::OnCreate() {
  ArtifactFollower::OnCreate();
  lightRadius = 0.25;
  SetSprite(sprItemHalo);
}

Color objHaloArtifact::MoteColor() const {
  return CosmeticRng().Next() < 0.5 ? colors::kWhite : Color{255, 255, 0};
}

void objHaloArtifact::DrawBeams() {
  for (std::string_view name : kBurnedByHalo) {
    const KindId kind = FindKind(name);
    // A name with no registered kind is skipped.
    if (!kind) continue;
    TheWorld().ForEach(kind, [&](Instance& enemy) {
      auto* target = dynamic_cast<GameObject*>(&enemy);
      if (!target || DistanceToInstance(*this, enemy) > range) return;
      DrawLaserSimpler(x, y - 17, enemy.x, enemy.y, Color{255, 255, 0}, glow / 3);
      // Straight off the hit points: the beam is no hit, and the enemy's own step handles reaching 0.
      target->hp -= 0.5 / 60;
    });
  }
}

void SummonArtifactFollower(int item) {
  parEntity* player = PlayerFind(0);
  if (!player) return;
  auto summon = [&]<class Follower>() {
    // One follower of each kind at most: summoning again changes nothing, though lantern and halo
    // can stand together.
    if (TheWorld().Any(KindOf<Follower>())) return;
    // This depth holds only until the first end step, which sets it from y.
    Ref<Follower> made = Create<Follower>(player->x, player->y, player->depth + 1);
    made->following = Ref<Instance>(player);
  };
  if (item == ToId(Item::Lantern)) summon.template operator()<objLanternArtifact>();
  if (item == ToId(Item::Halo)) summon.template operator()<objHaloArtifact>();
}
