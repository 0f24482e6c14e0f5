#pragma once

#include <string_view>

// The rooms that the front end goes between, by name, as assets/rooms/order.txt lists them.
inline constexpr std::string_view kFanArtRoomName = "rmFanArtFetch";
inline constexpr std::string_view kPublisherLogoRoomName = "rmQuenbyLogoMobile";
inline constexpr std::string_view kLoadingRoomName = "rmLoading";
inline constexpr std::string_view kSaveExplainRoomName = "rmSaveExplain";
inline constexpr std::string_view kInputSelectRoomName = "rmInputSelect";
inline constexpr std::string_view kMainMenuRoomName = "rmMainMenu";
inline constexpr std::string_view kGameRoomName = "rmGame";
