#pragma once

#include <optional>

#include "save/character_chunk.h"
#include "save/global_chunk.h"

// The bridge between the running game and the records of GLOB and CHAR. Gathering reads the globals,
// the island, the skill tree, the feats, the clock and the local player into the two save states; applying
// puts a loaded state back into them.
//
// Values that no part of the running game owns yet (cosmetics, museum bundles, the weather...)
// are kept as the last load or new game left them, so they survive every save and load unchanged.

// What a new game starts from; also forgets the kept values and the feats of the last game.
void ResetKeptSaveState();

GlobalSaveState GatherGlobalState();
CharacterSaveState GatherCharacterState();

// Applies a read state over the game. `inGameRoom` decides whether the stored character position moves
// the local player (the loader of other rooms leaves it where it stands).
void ApplyGlobalState(const GlobalSaveState& state);
void ApplyCharacterState(const CharacterSaveState& state, bool inGameRoom);

// The character of a partner playing in another's world, carried from room to room of the session and
// kept in its slot: the character record with the player's own game-wide values in `partner`. The rest
// of the game-wide state is the host's and is not carried.
CharacterSaveState GatherPartnerCharacter();
// The game-wide state of a new partner's own slot: a game not begun, with the player's own values.
GlobalSaveState NewPartnerGlobalState(const CharacterSaveState& partner);
// The partner's character as its last save in the session left it, whether or not it has a slot to
// write it to; empty outside a session and until the first save there.
std::optional<CharacterSaveState>& KeptPartnerCharacter();
