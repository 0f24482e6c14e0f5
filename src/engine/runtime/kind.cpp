/*
 * Gathers the kinds that classes register at program start and, on the first query, freezes them
 * into one table sorted by name. Register only queues a declaration and gives it a slot; Settled
 * turns the queue into numbered records once, and every lookup goes through it. The table does not
 * change after that, so references and name views taken from it stay good, but a query made too
 * early shuts out later registrations.
 */
#include "engine/runtime/kind.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/runtime/instance.h"

namespace {

// One registration waiting to be numbered. The name is copied, but the parent and collidesWith
// names in `declared` are still views, so the text behind them must live until Settle has read it.
struct Pending {
  std::string name;
  KindSpec declared;
  std::unique_ptr<Instance> (*make)() = nullptr;
  EventMask events;
  const FieldTable* fields = nullptr;
  int slot = 0;
};

struct Registry {
  std::vector<Pending> pending;
  std::vector<KindInfo> kinds;
  // Registration slot to kind number.
  std::vector<KindId> bySlot;
  // Names to numbers, for the many lookups by name during play; the names live in `kinds`, which no
  // longer changes once settled.
  std::unordered_map<std::string_view, KindId> byName;
  bool settled = false;
};

// Built on first use, since registrations run from static objects whose order of construction
// across source files is not fixed.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Numbers go by name, not by slot: player, rock and bush in slots 0, 1 and 2 become kinds 1, 2 and
// 0. Parents are looked up in a second pass, because a parent may sort after its child.
void Settle(Registry& registry) {
  registry.settled = true;
  std::vector<const Pending*> sorted;
  for (const Pending& pending : registry.pending) sorted.push_back(&pending);
  std::sort(sorted.begin(), sorted.end(),
            [](const Pending* a, const Pending* b) { return a->name < b->name; });
  registry.bySlot.assign(registry.pending.size(), KindId{});
  for (const Pending* pending : sorted) {
    KindInfo info;
    info.name = pending->name;
    info.id = KindId{static_cast<int>(registry.kinds.size())};
    info.sprite = pending->declared.sprite;
    info.mask = pending->declared.mask;
    info.depth = pending->declared.depth;
    info.visible = pending->declared.visible;
    info.solid = pending->declared.solid;
    info.persistent = pending->declared.persistent;
    info.beginStepFirst = pending->declared.beginStepFirst;
    info.events = pending->events;
    info.make = pending->make;
    info.fields = pending->fields;
    registry.bySlot[pending->slot] = info.id;
    registry.kinds.push_back(std::move(info));
  }
  // Only once `kinds` is full: growing the vector would move the names that these keys view.
  for (const KindInfo& info : registry.kinds) registry.byName.emplace(info.name, info.id);
  auto find = [&registry](std::string_view name) {
    auto found = std::lower_bound(registry.kinds.begin(), registry.kinds.end(), name,
                                  [](const KindInfo& kind, std::string_view key) { return kind.name < key; });
    return found != registry.kinds.end() && found->name == name ? found->id : KindId{};
  };
  for (const Pending* pending : sorted) {
    KindInfo& info = registry.kinds[registry.bySlot[pending->slot].index];
    if (!pending->declared.parent.empty()) {
      info.parent = find(pending->declared.parent);
      if (!info.parent)
        LogError("kind {} names the parent {}, which is no kind", info.name, pending->declared.parent);
    }
    for (std::string_view other : pending->declared.collidesWith) {
      const KindId kind = find(other);
      if (kind) {
        info.collidesWith.push_back(kind);
      } else {
        LogError("kind {} collides with {}, which is no kind", info.name, other);
      }
    }
  }
  for (KindInfo& info : registry.kinds) {
    // A cycle of parents would never end; it is cut where it closes.
    for (KindId parent = info.parent; parent; parent = registry.kinds[parent.index].parent) {
      // If A names B as parent and B names A, the list of A ends after B. The second test stops a
      // kind that hangs below such a ring without being in it.
      if (parent == info.id ||
          std::find(info.ancestors.begin(), info.ancestors.end(), parent) != info.ancestors.end()) {
        LogError("kind {} descends from itself", info.name);
        break;
      }
      info.ancestors.push_back(parent);
    }
  }
  // A child inherits its parents' collision events along with the class's handler, and may add its own.
  for (KindInfo& info : registry.kinds) {
    for (KindId ancestor : info.ancestors) {
      // A kind is never among its own ancestors, so this list is not the one being extended, which
      // would invalidate the loop.
      for (KindId other : registry.kinds[ancestor.index].collidesWith) {
        if (std::find(info.collidesWith.begin(), info.collidesWith.end(), other) == info.collidesWith.end()) {
          info.collidesWith.push_back(other);
        }
      }
    }
  }
}

Registry& Settled() {
  Registry& registry = TheRegistry();
  if (!registry.settled) Settle(registry);
  return registry;
}

}  // namespace

namespace kinds {

// `slot` is how KindOf finds the kind again. It is written only on success, so a refused class
// keeps -1 and KindOf gives none for it.
void Register(std::string_view name, const KindSpec& declared, std::unique_ptr<Instance> (*make)(),
              EventMask events, const FieldTable* fields, int* slot) {
  Registry& registry = TheRegistry();
  if (registry.settled) {
    LogError("kind {} registered after the kinds were numbered", name);
    return;
  }
  for (const Pending& pending : registry.pending) {
    if (pending.name == name) {
      // Two classes under one name would both come out as no kind at all, silently; this is a fault
      // of the program itself, so it stops before anything runs.
      std::fprintf(stderr, "error: kind %.*s is registered twice\n", static_cast<int>(name.size()),
                   name.data());
      std::abort();
    }
  }
  *slot = static_cast<int>(registry.pending.size());
  registry.pending.push_back({std::string(name), declared, make, events, fields, *slot});
}

KindId FromSlot(int slot) {
  const Registry& registry = Settled();
  if (slot < 0 || slot >= static_cast<int>(registry.bySlot.size())) return {};
  return registry.bySlot[slot];
}

}  // namespace kinds

std::span<const KindInfo> Kinds() { return Settled().kinds; }

// An id out of range gets a shared empty record, so KindName, KindParent and DescendsFrom need no
// check of their own.
const KindInfo& GetKind(KindId kind) {
  static const KindInfo none;
  const Registry& registry = Settled();
  if (kind.index < 0 || kind.index >= static_cast<int>(registry.kinds.size())) return none;
  return registry.kinds[kind.index];
}

KindId FindKind(std::string_view name) {
  const Registry& registry = Settled();
  const auto found = registry.byName.find(name);
  return found != registry.byName.end() ? found->second : KindId{};
}

std::string_view KindName(KindId kind) { return GetKind(kind).name; }

KindId KindParent(KindId kind) { return GetKind(kind).parent; }

// Searches the list Settle worked out. None is nobody's ancestor, so a filter of none matches no
// real kind here.
bool DescendsFrom(KindId kind, KindId ancestor) {
  if (!ancestor) return false;
  for (KindId parent : GetKind(kind).ancestors) {
    if (parent == ancestor) return true;
  }
  return false;
}
