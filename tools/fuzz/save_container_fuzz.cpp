// Feeds arbitrary bytes to the save reader: whatever a damaged or hostile file holds, loading and
// parsing it must end in a value or an error, never a crash, a hang or a runaway allocation.

#include <cstddef>
#include <cstdint>
#include <span>

#include "content/content_registry.h"
#include "save/save_container.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ContentRegistry content;
  auto container = SaveContainer::Load(std::span(data, size), content);
  if (!container) return 0;
  for (const auto& name : container->ChunkNames()) {
    auto fields = container->Find(name)->Parse();
    (void)fields;
  }
  // What was read must write back and read again.
  if (auto file = container->Encode()) {
    auto again = SaveContainer::Load(*file, content);
    if (!again) __builtin_trap();
  }
  return 0;
}
