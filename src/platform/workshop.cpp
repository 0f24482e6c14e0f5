/*
 * Turns the subscription file into a list of install folders, in file order. An item without a
 * folder keeps its place as an empty entry, so positions in the result match those in the file.
 */
#include "platform/workshop.h"

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "input/logical_input.h"

namespace {
constexpr std::string_view kWorkshopFile = "workshop.json";
}  // namespace

bool WorkshopAvailable(Platform platform) {
  return platform == Platform::Windows || platform == Platform::MacOs || platform == Platform::Linux;
}

std::vector<std::optional<std::string>> ModGetWorkshop() {
  std::vector<std::optional<std::string>> folders;
  if (!WorkshopAvailable(GameInput().platform) || !FileExists(kWorkshopFile)) return folders;
  const auto text = FileReadText(kWorkshopFile);
  const JsonParseResult parsed = text ? JsonParse(*text) : JsonParseResult{};
  // Unreadable text, broken JSON and a root that is not an object all end as null here and share
  // the one warning.
  const JsonValue* items = parsed && parsed.value.IsObject() ? parsed.value.Find("subscribed") : nullptr;
  if (!items || !items->IsArray()) {
    LogWarning("{} is not a list of subscribed items; none are listed", kWorkshopFile);
    return folders;
  }
  for (const JsonValue& item : items->Items()) {
    if (item.IsString() && !item.AsString().empty()) {
      folders.emplace_back(item.AsString());
    } else {
      folders.emplace_back(std::nullopt);
    }
  }
  return folders;
}
