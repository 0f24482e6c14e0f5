// Feeds arbitrary text to the old-save reader as the consoles store it (plain JSON), then migrates what
// decodes: a hand-edited or damaged old save must migrate or be refused, never crash.

#include <cstddef>
#include <cstdint>
#include <span>

#include "content/content_registry.h"
#include "save/legacy_migration.h"
#include "save/legacy_save.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto document = DecodeLegacySave(std::span(data, size), Platform::Ps4);
  if (!document) return 0;
  ContentRegistry content;
  LegacyMigration migration;
  MigrateLegacyGlobals(*document, migration, content);
  if (auto objects = document->Grid("objects")) {
    for (std::size_t row = 0; row < objects->Rows(); ++row) {
      MigrateLegacyStorage(objects->Row(row), row % 2 == 0, *document, true, migration.skillReset, {});
    }
  }
  return 0;
}
