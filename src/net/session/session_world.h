#pragma once

#include <cstdint>
#include <span>
#include <string>

class Instance;

// The session's work in the world for the messages of play: the shared chest and its owner, NPCs,
// creatures, chat, shots and the menus a partner who leaves must close.

// Destroys every instance of the kind named, whether the instance registry lists it or not.
void DestroyAllNamed(const char* kind);
int AvatarConnectId(Instance* avatar);
std::string getLoginUserName();
void RemoveSharedResipotory();
void ReleaseSharedChestOf(std::int32_t owner);
void PlaceSharedChest(double x, double y, std::int32_t owner);
void EndSharedChest();
// Message 17 from its network id on: every NPC of the id, culled ones included, takes the quest, the
// spoken flag, the state and the demand. A message cut short, with bytes over, or with a demand that is
// neither empty nor a pair changes nothing.
void ApplyNpcState(std::span<const std::uint8_t> body);
void CloseMenusForLeave();
void CreatePartnerProjectile(std::span<const std::uint8_t> body);
void SummonPartnerSkeleton(double x, double y);
void ShowTeamChat(const std::string& line);
void RemoveCaughtCreature(std::uint16_t object, std::uint32_t uuid);
void ApplyDungeonObjectState(std::span<const std::uint8_t> body);
