/*
 * Keeps the best score of each player per board in one JSON object, board name to player to score,
 * and answers posts and loads with asynchronous events. The object is read from disk on first use,
 * changed in memory and written back whole after each improved score. Ranks are not stored: they
 * come from sorting a board's rows when it is asked for. The failing switch stops posts, loads and
 * the store's screen, while LeaderboardKeepScore and the plain queries go on working.
 */
#include "platform/leaderboards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "app/edition.h"
#include "core/game_time.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/runtime/event.h"
#include "engine/runtime/world.h"
#include "platform/account.h"
#include "platform/objStoreLeaderboard.h"

namespace {

constexpr std::string_view kBoardsFile = "leaderboards.json";
// The Android boards count a run's time in the game's frames.
constexpr double kFramesPerSecond = 60;

struct Service {
  bool failing = false;
  std::optional<JsonValue> boards;
};

Service& TheService() {
  static Service service;
  return service;
}

// The empty object is set before the file is looked at, so a missing or unreadable file leaves
// empty boards and later calls do not try the disk again. The reference points into the shared
// Service and does not outlive LeaderboardsReset.
JsonValue& Boards() {
  Service& service = TheService();
  if (service.boards) return *service.boards;
  service.boards = JsonValue::MakeObject();
  if (FileExists(kBoardsFile)) {
    if (auto text = FileReadText(kBoardsFile)) {
      JsonParseResult parsed = JsonParse(*text);
      if (parsed && parsed.value.IsObject()) {
        service.boards = std::move(parsed.value);
      } else {
        // A damaged file is kept aside, never written over, so the scores can still be got back.
        LogWarning("{} does not read as boards; it is left as it is and the boards start empty", kBoardsFile);
        FileCopy(kBoardsFile, std::string(kBoardsFile) + ".damaged");
      }
    }
  }
  return *service.boards;
}

void Store() {
  // A failed write is only logged; the score stays in memory and goes out with the next improved
  // one.
  if (const IoStatus written = FileWriteText(kBoardsFile, JsonWrite(Boards())); !written)
    LogWarning("The leaderboards could not be kept: {}", written.error);
}

std::string PlayerName() {
  const AccountStatus& account = AccountGet();
  // Without a signed-in name, scores gather under the one name "Player" and compete for a single
  // row.
  return account.signedIn && !account.userName.empty() ? account.userName : "Player";
}

void Answer(JsonValue payload) {
  // The request number is the same for every answer, so a receiver tells them apart by the
  // payload: a post carries "type", a load carries "id".
  TheWorld().PostAsync({.kind = AsyncKind::Social, .request = -1, .payload = std::move(payload)});
}

std::string ScoreText(double score) {
  // 12 gives "12" and 12.5 gives "12.500000". The bound keeps the cast within the range of long
  // long.
  if (std::floor(score) == score && std::abs(score) < 1e15)
    return std::to_string(static_cast<long long>(score));
  return std::to_string(score);
}

}  // namespace

bool LeaderboardLowerIsBetter(std::string_view board) {
  // This has to come before the Android comparison: a setting that is absent reads as "" there,
  // and an empty board would pass for a time board.
  if (board.empty()) return false;
  if (board == kSingleIslandBoard || board == kSpeedrunBoard) return true;
  for (const char* key : {"leaderboardSingleIslandAndroid", "leaderboardSpeedrunAndroid"}) {
    if (EditionText(key).value_or("") == board) return true;
  }
  return false;
}

std::string LeaderboardScoreText(std::string_view board, double score) {
  if (!LeaderboardLowerIsBetter(board)) return ScoreText(score);
  const bool seconds = board == kSingleIslandBoard || board == kSpeedrunBoard;
  // On an Android board 5400 frames become 5400 / 60 = 90 seconds; an iOS score is in seconds
  // already.
  return SecondsToClock(seconds ? score : score / kFramesPerSecond);
}

std::vector<std::string> LeaderboardBoards() {
  std::vector<std::string> names;
  for (const auto& [name, rows] : Boards().Members()) names.push_back(name);
  return names;
}

std::vector<LeaderboardEntry> LeaderboardEntries(std::string_view board) {
  std::vector<LeaderboardEntry> entries;
  const JsonValue* rows = Boards().Find(board);
  if (!rows || !rows->IsObject()) return entries;
  for (const auto& [player, score] : rows->Members()) {
    if (score.IsNumber()) entries.push_back({player, score.AsNumber()});
  }
  // Best first; equal scores keep the order they were first reached in.
  const bool lower = LeaderboardLowerIsBetter(board);
  std::stable_sort(entries.begin(), entries.end(),
                   [lower](const LeaderboardEntry& a, const LeaderboardEntry& b) {
                     return lower ? a.score < b.score : a.score > b.score;
                   });
  return entries;
}

void LeaderboardKeepScore(std::string_view board, std::string_view player, double score) {
  if (board.empty() || player.empty() || !std::isfinite(score)) return;
  JsonValue& boards = Boards();
  JsonValue* rows = boards.Find(board);
  // A board that is absent, or whose value is not an object, gets a fresh object, and `rows` must
  // point at the one inside `boards` for the score to be kept.
  if (!rows || !rows->IsObject()) rows = &boards.Set(board, JsonValue::MakeObject());
  const JsonValue* best = rows->Find(player);
  const bool lower = LeaderboardLowerIsBetter(board);
  // The comparison is strict, so a tie writes nothing: with 90 kept on a time board, 85 replaces
  // it but 90 does not. A kept value that is not a number counts as no best.
  if (!best || !best->IsNumber() || (lower ? best->AsNumber() > score : best->AsNumber() < score)) {
    rows->Set(player, score);
    Store();
  }
}

void LeaderboardPostScore(std::string_view board, double score) {
  if (TheService().failing || board.empty() || !std::isfinite(score)) return;
  // The score is kept before the answer is posted, so a load asked for right after this call
  // already ranks it. The answer repeats the posted score even when the older best stands.
  LeaderboardKeepScore(board, PlayerName(), score);
  JsonValue answer = JsonValue::MakeObject();
  answer.Set("type", kLeaderboardPostAnswer);
  answer.Set("board", board);
  answer.Set("score", score);
  Answer(std::move(answer));
}

void LeaderboardLoad(std::string_view board, int first, int last, int filter) {
  (void)filter;
  if (TheService().failing) return;
  const std::vector<LeaderboardEntry> entries = LeaderboardEntries(board);
  JsonValue answer = JsonValue::MakeObject();
  answer.Set("id", kLeaderboardLoadAnswer);
  answer.Set("board", board);
  int count = 0;
  // Ranks start at 1 but the keys at 0: asking for 5 to 10 of a board with 6 entries gives Rank0
  // "5", Rank1 "6" and numentries 2. A board without entries still answers, with 0.
  for (int rank = std::max(1, first); rank <= last && rank <= static_cast<int>(entries.size()); ++rank) {
    const LeaderboardEntry& entry = entries[static_cast<std::size_t>(rank - 1)];
    const std::string index = std::to_string(count++);
    answer.Set("Rank" + index, std::to_string(rank));
    answer.Set("Player" + index, entry.player);
    answer.Set("Score" + index, ScoreText(entry.score));
  }
  answer.Set("numentries", count);
  Answer(std::move(answer));
}

void LeaderboardShowStore() {
  if (TheService().failing) return;
  OpenStoreLeaderboard();
}

void LeaderboardsSetFailing(bool failing) { TheService().failing = failing; }

void LeaderboardsReset() {
  // A new Service also clears the failing switch and drops the loaded boards, so the next use
  // looks for the file again.
  TheService() = Service{};
  FileDelete(kBoardsFile);
}

std::string ShortenLeaderboardName(std::string_view name, double maxWidth,
                                   double (*widthOf)(std::string_view)) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const double width = widthOf(lower);
  // The width is that of the lower-cased name, the text really shown. Zero or less returns here
  // because the width is a divisor below.
  if (width <= maxWidth || width <= 0) return lower;
  // The rule counts characters, not bytes: a name in another script is cut between letters.
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < lower.size();) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(lower[i]);
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    // A sequence broken off at the end of the name is harmless: substr stops at the end and the
    // loop then ends.
    letters.push_back(lower.substr(i, length));
    i += length;
  }
  // Three characters make room for the dots: 20 letters 200 wide in a space of 100 give 20 * 100 /
  // 200 - 3 = 7 letters and "...". If the result is 0 or less, only the dots are left.
  const auto keep = static_cast<int>(std::floor(letters.size() * maxWidth / width)) - 3;
  std::string cut;
  for (int i = 0; i < keep && i < static_cast<int>(letters.size()); ++i)
    cut += letters[static_cast<std::size_t>(i)];
  return cut + "...";
}
