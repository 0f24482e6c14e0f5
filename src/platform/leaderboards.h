#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json.h"

// The store's leaderboards, served by this program itself: the boards live in "leaderboards.json" of
// the data folder and reach no outside service. Each board keeps every player's best score, best first. Calls
// answer as the store would, a frame later, with a social asynchronous event whose payload is a JsonValue
// object:
// - a post answers {"type": "achievement_post_score_result", "board", "score"};
// - a load answers {"id": 1004, "board", "numentries": n, "Rank0", "Player0", "Score0", ...}.
// The service can be told to fail: it then keeps nothing and answers nothing, as a store that is not
// signed in.

inline constexpr int kLeaderboardLoadAnswer = 1004;
inline constexpr std::string_view kLeaderboardPostAnswer = "achievement_post_score_result";

struct LeaderboardEntry {
  std::string player;
  double score = 0;
};

// The iOS store's boards of the two timed modes; their Android boards are edition settings
// ("leaderboardSingleIslandAndroid", "leaderboardSpeedrunAndroid").
inline constexpr std::string_view kSingleIslandBoard = "SingleIsland";
inline constexpr std::string_view kSpeedrunBoard = "Speedrun";
// Boards of times rank the lowest score first; every other board the highest.
bool LeaderboardLowerIsBetter(std::string_view board);
// A score as the store's own screen shows it: a time board's as a clock (the iOS boards keep seconds,
// the Android boards frames), any other as its number.
std::string LeaderboardScoreText(std::string_view board, double score);

// Keeps `score` for the signed-in player when it beats that player's best on `board`.
void LeaderboardPostScore(std::string_view board, double score);
// Keeps `score` for `player` when it beats that player's best: the other players of the store.
void LeaderboardKeepScore(std::string_view board, std::string_view player, double score);
// Asks for the entries ranked `first` to `last` (from 1) of `board`. The filter is the store's (0: all
// players); every player here is a friend of the device, so it changes nothing.
void LeaderboardLoad(std::string_view board, int first, int last, int filter);
// The store's own screen of the boards (the Android store): a panel over the game until tapped away.
void LeaderboardShowStore();

// The names of the boards that hold anything, and the entries of one, best first.
std::vector<std::string> LeaderboardBoards();
std::vector<LeaderboardEntry> LeaderboardEntries(std::string_view board);
void LeaderboardsSetFailing(bool failing);
// Forgets every board (tests).
void LeaderboardsReset();

// A row as the result screens show it: the name lower-cased and cut to fit `maxWidth` pixels of
// `widthOf`, ending in "..." when cut.
std::string ShortenLeaderboardName(std::string_view name, double maxWidth,
                                   double (*widthOf)(std::string_view));
