#pragma once

#include <functional>
#include <string_view>

#include "net/session/net_codec.h"

class Instance;

// The part of an instance record that only one kind carries, after the part its branch shares. A kind
// with state of its own that the partner must see registers a writer and a reader for it; both peers
// run the same program, so a record always holds the tail its kind registered.
struct RecordTail {
  std::function<void(MessageWriter&, const Instance&)> write;
  // False when what was read does not fit the kind; the record then counts as unreadable.
  std::function<bool(MessageReader&, Instance&)> read;
};
void RegisterRecordTail(std::string_view kind, RecordTail tail);

void WriteRecordTail(MessageWriter& writer, const Instance& instance);
bool ReadRecordTail(MessageReader& reader, Instance& instance);

// The state block of a puzzle object that both peers show: the full form when the partner first
// makes the object, the short form when it changes.
class SyncedObjectState {
 public:
  virtual ~SyncedObjectState() = default;
  virtual void write_to_buffer_of_synced_object(MessageWriter& writer) const = 0;
  virtual void read_from_buffer_of_synced_object(MessageReader& reader, bool full) = 0;
};
