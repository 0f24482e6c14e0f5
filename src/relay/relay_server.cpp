/*
 * Carries game data between the host and the members of a room over RUDP links, which stay on the
 * thread that calls Poll. A datagram finds or opens its Link, the link's callback passes messages
 * to HandleMessage, and a handler builds its answer in out_ and sends it, which ends in Queue.
 * Filled queues cross to the sender thread through handed_ and come back emptied through spare_,
 * both under sendMutex_. A closed link is only marked and listed in dead_ until Poll frees it.
 * Room changes set a flag, from which Poll renders the public list under listMutex_.
 */
#include "relay/relay_server.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/base/format.h"
#include "net/transport/net_utilities.h"
#include "net/transport/relay_transport.h"

namespace {

// The largest payload a game sends inside relay data; its work buffer holds no more.
constexpr std::size_t kMaxPayload = 65535;
// Sets how often Poll ticks the links; a full tick over idle links as well comes every tenth time,
// so about every 100 ms.
constexpr std::uint32_t kTickMilliseconds = 10;

// Compares without stopping at the first difference, so the time taken says nothing about the key.
bool SameKey(std::string_view given, std::string_view key) {
  // The loop covers only the shorter of the two strings, so the lengths must count as well:
  // without this, "123" would match "123456".
  unsigned difference = given.size() != key.size();
  for (std::size_t i = 0; i < given.size() && i < key.size(); ++i) difference |= given[i] ^ key[i];
  // An empty key matches nothing, so a relay set up without one admits no link.
  return difference == 0 && !key.empty();
}

}  // namespace

// One peer's connection. byPeer_ owns it and links_ points to it by id, so an entry must leave
// both maps together.
class RelayServer::Link : public rudp_connection {
 public:
  Link(RelayServer& server, std::int32_t linkId, const NetEndpoint& from, const NetEndpoint& to)
      : rudp_connection(server.clock_), server_(server), id(linkId), peer(from), local(to) {}

  void fn_raw_send(std::span<const std::uint8_t> datagram) override {
    // Answers leave from the local address that the peer's first datagram came to. With no socket,
    // as with test links, outgoing datagrams are dropped here.
    if (server_.socket_) server_.Queue(datagram, peer, &local);
  }

  RelayServer& server_;
  std::int32_t id;
  NetEndpoint peer;
  NetEndpoint local;
  // Set once the key has been accepted. The transport's own authenticated state comes earlier and
  // means only that the handshake is in.
  bool authenticated = false;
  // Set once by Closed. The object lives on until the end of the Poll, so code that holds a Link
  // pointer tests this first.
  bool closed = false;
  std::string room;
  std::uint32_t openedAt = 0;
  std::string reason;
};

RelayServer::RelayServer(Options options, std::function<void(std::string_view)> log, rudp_clock clock)
    : options_(std::move(options)),
      log_(std::move(log)),
      clock_(std::move(clock)),
      random_(std::random_device{}()) {
  start_ = clock_();
}

RelayServer::~RelayServer() {
  // Without a successful Open there is no thread to stop.
  if (!sender_.joinable()) return;
  {
    const std::lock_guard lock(sendMutex_);
    // Set under the mutex, so the sender cannot miss it between testing its condition and going to
    // sleep. SendLoop returns only when handed_ is empty, so whatever was handed over is still
    // flushed before the join returns.
    stopSending_ = true;
  }
  sendReady_.notify_one();
  sender_.join();
}

void RelayServer::Queue(std::span<const std::uint8_t> datagram, const NetEndpoint& to,
                        const NetEndpoint* from) {
  // A full queue goes to the sender first, so Add finds room in the one that replaces it.
  if (sending_->Size() == UdpSendQueue::kCapacity) HandOver();
  sending_->Add(*socket_, datagram, to, from);
}

void RelayServer::HandOver() {
  if (!socket_ || sending_->Size() == 0) return;
  constexpr std::size_t kMostQueues = 64;
  std::unique_lock lock(sendMutex_);
  // This leaves sending_ null; each branch below must refill it before the lock is released, since
  // Queue uses it without a check.
  handed_.push_back(std::move(sending_));
  if (!spare_.empty()) {
    sending_ = std::move(spare_.back());
    spare_.pop_back();
  } else if (queues_ < kMostQueues) {
    sending_ = std::make_unique<UdpSendQueue>();
    // Counts the queues in existence, wherever they are: it starts at 1, grows to 64 at most and
    // does not shrink.
    ++queues_;
  } else {
    // The sender is that far behind: wait for it rather than hold more.
    sendReady_.notify_one();
    // The wait gives up the mutex while it sleeps, which lets SendLoop put a flushed queue into
    // spare_.
    sendReady_.wait(lock, [this] { return !spare_.empty(); });
    sending_ = std::move(spare_.back());
    spare_.pop_back();
  }
  lock.unlock();
  sendReady_.notify_all();
}

void RelayServer::SendLoop() {
  for (;;) {
    std::unique_ptr<UdpSendQueue> queue;
    {
      std::unique_lock lock(sendMutex_);
      sendReady_.wait(lock, [this] { return stopSending_ || !handed_.empty(); });
      // Tested in place of stopSending_, so that a stop still drains what is waiting.
      if (handed_.empty()) return;
      // Taken from the front while HandOver adds at the back, which keeps the datagrams in the
      // order they were queued.
      queue = std::move(handed_.front());
      handed_.pop_front();
    }
    // Flushed without the mutex, so the main thread can hand over more while the system calls run.
    queue->Flush(*socket_);
    {
      const std::lock_guard lock(sendMutex_);
      spare_.push_back(std::move(queue));
    }
    // The one condition variable serves both directions; this wakes a HandOver that waits for a
    // spare queue.
    sendReady_.notify_all();
  }
}

std::uint32_t RelayServer::Now() const { return static_cast<std::uint32_t>((clock_() - start_) / 1000); }

bool RelayServer::Open(std::string* error) {
  socket_ = UdpSocket::Open(options_.bind, options_.port, error);
  if (!socket_) return false;
  socket_->SetBufferSizes(8 << 20);
  // Started only once the socket is there, because SendLoop dereferences it without a check.
  sender_ = std::thread([this] { SendLoop(); });
  return true;
}

RelayServer::Link* RelayServer::OpenLink(const NetEndpoint& peer, const NetEndpoint& local) {
  // Links without the key have a bound of their own. With the defaults, 256 of them stop new links
  // from opening, while links that gave the key carry on.
  if (pending_ >= options_.maxPendingLinks || links_.size() >= options_.maxLinks) return nullptr;
  while (nextId_ <= 0 || links_.contains(nextId_)) nextId_ = nextId_ <= 0 ? 1 : nextId_ + 1;
  // Ids are positive and not shared by two links in the map, so AddTestLink can return 0 for no
  // link.
  const std::int32_t id = nextId_++;
  auto owned = std::make_unique<Link>(*this, id, peer, local);
  Link* link = owned.get();
  link->fn_setup_rudp(true, 10, 2, false, 1024, 128, rudp_default_timeout, 40);
  link->queue_disconnect_threshold = options_.maxQueuedSegments;
  link->openedAt = Now();
  link->on_authenticated_callback = [this, link] {
    // The peer's handshake is in; ask for the key.
    Begin(relay_opcode_authentication_request);
    Send(*link);
  };
  link->on_data_callback = [this, link](const rudp_buffer_slice& message, int channel) {
    HandleMessage(link->id, message, channel);
  };
  link->on_error_callback = [link](int, const std::string& text) { link->reason = text; };
  link->on_disconnected_callback = [this, link] { Closed(*link); };
  byPeer_.emplace(peer, std::move(owned));
  links_.emplace(id, link);
  // pending_ counts the open links without the key. It goes down once for each, either when the
  // key is accepted or in Closed, so both places must stay in step with this one.
  ++pending_;
  log_(Format("link {} opened from {}", id, peer.Text()));
  link->fn_send_handshake();
  link->fn_tick_outgoing();
  return link;
}

std::int32_t RelayServer::AddTestLink(const NetEndpoint& peer, bool withKey) {
  Link* link = OpenLink(peer, peer);
  if (!link) return 0;
  // Puts the transport in the state it has after a handshake, since no peer will answer one.
  link->state = rudp_state_authenticated;
  if (withKey) {
    link->authenticated = true;
    --pending_;
  }
  return link->id;
}

void RelayServer::OnDatagram(const UdpSocket::Datagram& datagram) {
  auto found = byPeer_.find(datagram.from);
  Link* link = found == byPeer_.end() ? nullptr : found->second.get();
  if (!link) {
    // Only what starts like a reliable segment of conversation 0 may open a link.
    const std::uint8_t* bytes = receive_.Data();
    const bool plausible = datagram.size >= 1 + rudp_overhead_s32 && bytes[0] == rudp_channel_reliable &&
                           bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0 && bytes[4] == 0;
    // An unknown sender's oversized datagram is dropped before it can take up a link.
    if (!plausible || datagram.size > rudp_mtu_def_u32) return;
    link = OpenLink(datagram.from, datagram.to);
    if (!link) return;
  }
  // The link stays in byPeer_ until the end of the Poll, so late datagrams from its peer end here
  // and do not open a second one.
  if (link->closed) return;
  // A datagram longer than the protocol allows is the sender's fault and ends only its link.
  if (datagram.size > rudp_mtu_def_u32) {
    link->reason = Format("a datagram of {} bytes", datagram.size);
    link->fn_disconnect();
    return;
  }
  link->fn_raw_input(receive_, datagram.size);
  // The link's incoming tick waits until the whole batch is read. Thirty datagrams from one peer
  // add thirty entries, which Poll cuts down to one.
  touched_.push_back(link);
}

void RelayServer::Poll(int waitMilliseconds) {
  if (!socket_) {
    if (roomsChanged_) WriteRoomList();
    return;
  }
  const std::uint32_t now = Now();
  const int untilTick = std::max(0, rudp_time_diff(nextTick_, now));
  // Sleeps no longer than the next tick allows: asked for 50 ms with the tick 4 ms away, it waits
  // 4.
  socket_->Wait(std::min(waitMilliseconds, untilTick));
  // Bounded, so that a flood still leaves time for ticking the links.
  for (int round = 0; round < 128; ++round) {
    // With 64 datagrams a round, one pass reads 8192 at most.
    const std::size_t count = socket_->ReceiveMany(batch_, kSlot, batchInfo_);
    for (std::size_t i = 0; i < count; ++i) {
      // One byte past the protocol's largest datagram is enough to tell that a datagram was too long.
      const std::size_t size = std::min<std::size_t>(batchInfo_[i].size, rudp_mtu_def_u32 + 1);
      receive_.Resize(size);
      std::memcpy(receive_.Data(), batch_.data() + i * kSlot, size);
      OnDatagram(batchInfo_[i]);
    }
    // A batch that is not full means the socket has been emptied.
    if (count < kBatch) break;
  }
  std::sort(touched_.begin(), touched_.end());
  touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
  for (Link* link : touched_) {
    if (!link->closed) link->fn_tick_incoming();
  }
  touched_.clear();
  if (rudp_time_diff(Now(), nextTick_) >= 0) {
    // Counted from now and not from the missed time, so a late pass causes no burst of ticks: one
    // due at 100 but run at 137 sets the next to 147.
    nextTick_ = Now() + kTickMilliseconds;
    // A link with nothing to acknowledge or resend needs its checks (time-out, ping) only every tenth
    // tick; with thousands of links that is most of the work of a tick saved.
    const bool full = ++tickCount_ % 10 == 0;
    all_.clear();
    for (auto& [id, link] : links_) {
      const rudp& control = *link->rudp_instance;
      if (full || !control.ack_list.empty() || !control.snd_buf.empty() || !control.snd_queue.empty() ||
          control.probe_u32 != 0) {
        all_.push_back(link);
      }
    }
    for (Link* link : all_) {
      if (link->closed) continue;
      // An idle link is looked at only on a full tick, so the limit of 5000 ms may take effect
      // about 100 ms late.
      if (!link->authenticated &&
          rudp_time_diff(Now(), link->openedAt + options_.authenticationMilliseconds) >= 0) {
        link->reason = "no key in time";
        link->fn_disconnect();
        continue;
      }
      link->fn_tick_incoming();
      // The incoming tick can deliver a wrong key, which ends the link, so the flag is tested
      // again.
      if (!link->closed) link->fn_tick_outgoing();
    }
  }
  // Sends off the part-filled queue too, so that a quiet relay does not hold datagrams back until
  // the queue is full.
  HandOver();
  // Once a pass at most, however many rooms changed in it.
  if (roomsChanged_) WriteRoomList();
  // Links are freed only here, when touched_ and all_ are done with and no callback of theirs is
  // running. Freeing one in Closed would destroy the object whose method is still on the stack.
  for (std::int32_t id : dead_) {
    const auto found = links_.find(id);
    if (found == links_.end()) continue;
    // A copy, because erasing from byPeer_ destroys the Link that holds the original.
    const NetEndpoint peer = found->second->peer;
    links_.erase(found);
    byPeer_.erase(peer);
  }
  dead_.clear();
}

void RelayServer::Close() {
  std::vector<Link*> all;
  for (auto& [id, link] : links_) all.push_back(link);
  for (Link* link : all) {
    link->reason = "the relay stops";
    link->fn_disconnect();
    link->fn_tick_outgoing();
  }
  // Hands over the last datagrams to the peers; the destructor waits until they are flushed.
  HandOver();
  dead_.clear();
  links_.clear();
  byPeer_.clear();
  rooms_.clear();
  WriteRoomList();
}

void RelayServer::Begin(std::uint8_t opcode) {
  // Rewinds the one shared output buffer, so a message must be sent before the next is begun.
  out_.Seek(0);
  out_.WriteU8(opcode);
}

void RelayServer::Send(Link& link, int channel) {
  if (link.closed) return;
  link.fn_send_data(rudp_buffer_slice(out_), channel);
}

void RelayServer::HandleMessage(std::int32_t linkId, const rudp_buffer_slice& slice, int channel) {
  const auto found = links_.find(linkId);
  if (found == links_.end() || !slice.buffer) return;
  Link& link = *found->second;
  // Copied into a buffer that ends where the message does, so the reader cannot run past it.
  NetBuffer& message = message_;
  const std::span<const std::uint8_t> bytes = slice.Bytes();
  message.Resize(bytes.size());
  message.Seek(0);
  message.ClearFailed();
  if (!bytes.empty()) std::memcpy(message.Data(), bytes.data(), bytes.size());
  const std::uint8_t opcode = message.ReadU8();
  // An empty message fails at the opcode and is dropped.
  if (message.Failed()) return;
  if (!link.authenticated) {
    // Nothing but the key is served before the key.
    if (opcode == relay_opcode_authentication_response) Authenticate(link, message);
    return;
  }
  switch (opcode) {
    case relay_opcode_create_room: CreateRoom(link, message); break;
    case relay_opcode_join_server: JoinRoom(link, message); break;
    case relay_opcode_send_data: ForwardData(link, message, channel); break;
    case relay_opcode_leave_room: LeaveRoom(link); break;
    default: break;  // heartbeats and the reserved opcodes
  }
}

void RelayServer::Authenticate(Link& link, NetBuffer& message) {
  const std::optional<std::string> key = buffer_read_string(message);
  // A key that cannot be read ends the link just as a wrong one does.
  if (!key || !SameKey(*key, options_.key)) {
    link.reason = "wrong key";
    link.fn_disconnect();
    return;
  }
  link.authenticated = true;
  --pending_;
  Begin(relay_opcode_request_id);
  out_.WriteS32(link.id);
  Send(link);
  Begin(relay_opcode_authenticated);
  Send(link);
  log_(Format("link {} authenticated", link.id));
}

std::string RelayServer::NewRoomId() {
  std::uniform_int_distribution<int> letter(0, 25);
  for (;;) {
    std::string id(5, 'A');
    for (char& c : id) c = static_cast<char>('A' + letter(random_));
    if (!rooms_.contains(id)) return id;
  }
}

void RelayServer::CreateRoom(Link& link, NetBuffer& message) {
  const std::int32_t maxPlayers = message.ReadS32();
  std::optional<std::string> name = buffer_read_string(message);
  const bool isPublic = message.ReadBool();
  std::optional<std::string> data = buffer_read_string(message);
  message.ReadBool();
  buffer_read_string(message);
  message.ReadBool();
  message.ReadS32();
  // The fields read above without being kept still have to be there: a message that stops short
  // sets Failed and creates nothing.
  if (message.Failed() || !name || !data || !link.room.empty() || rooms_.size() >= options_.maxRooms) return;
  Room room{.id = NewRoomId(),
            .host = link.id,
            .name = name->substr(0, 64),
            .data = data->substr(0, 64),
            .isPublic = isPublic,
            .maxPlayers = std::clamp(maxPlayers, 2, 4)};
  link.room = room.id;
  log_(Format("room {} created by link {}", room.id, link.id));
  Begin(relay_opcode_room_created);
  buffer_write_string(out_, room.id);
  rooms_.emplace(room.id, std::move(room));
  PublishRooms();
  Send(link);
}

void RelayServer::JoinRoom(Link& link, NetBuffer& message) {
  const std::optional<std::string> id = buffer_read_string(message);
  // A link already in a room keeps it; a second join is a fault of the caller's, not news for it.
  if (!id || !link.room.empty()) return;
  const auto found = rooms_.find(*id);
  // The host counts as a player but is not in members. With maxPlayers 2, the first joiner finds 1
  // + 0 and gets in, the second finds 1 + 1 and is refused.
  const bool full =
      found != rooms_.end() && 1 + static_cast<int>(found->second.members.size()) >= found->second.maxPlayers;
  if (found == rooms_.end() || full) {
    Begin(relay_opcode_server_left);
    Send(link);
    log_(Format("link {} refused: room {} {}", link.id, id->substr(0, 16),
                full ? "is full" : "does not exist"));
    return;
  }
  Room& room = found->second;
  room.members.push_back(link.id);
  link.room = room.id;
  PublishRooms();
  // The joiner hears first, so the host's first data cannot reach it before it knows its room.
  Begin(relay_opcode_server_joined);
  out_.WriteS32(link.id);
  Send(link);
  if (const auto host = links_.find(room.host); host != links_.end()) {
    Begin(relay_opcode_server_joined);
    out_.WriteS32(link.id);
    Send(*host->second);
  }
  log_(Format("link {} joined room {}", link.id, room.id));
}

void RelayServer::ForwardData(Link& link, NetBuffer& message, int channel) {
  const std::int32_t length = message.ReadS32();
  // The payload must be followed by exactly the four bytes of the target id: a length of 100 needs
  // 104 bytes remaining.
  if (message.Failed() || length < 0 || static_cast<std::size_t>(length) > kMaxPayload ||
      static_cast<std::size_t>(length) + 4 != message.Remaining()) {
    return;
  }
  // Points into message_, which stays untouched while the answer is written to out_.
  const std::uint8_t* block = message.Data() + message.Position();
  message.Seek(message.Position() + static_cast<std::size_t>(length));
  const std::int32_t target = message.ReadS32();
  const auto found = rooms_.find(link.room);
  if (found == rooms_.end()) return;
  const Room& room = found->second;
  Link* to = nullptr;
  if (room.host == link.id) {
    // A host can address only the members of its own room, even if it names another valid link.
    if (std::find(room.members.begin(), room.members.end(), target) == room.members.end()) return;
    const auto member = links_.find(target);
    if (member == links_.end()) return;
    to = member->second;
    Begin(relay_opcode_get_data);
    buffer_write_bytes(out_, {block, static_cast<std::size_t>(length)});
  } else {
    // A member's target is ignored: its data goes to the host, followed by the id the relay knows
    // it by.
    const auto host = links_.find(room.host);
    if (host == links_.end()) return;
    to = host->second;
    Begin(relay_opcode_get_data);
    buffer_write_bytes(out_, {block, static_cast<std::size_t>(length)});
    out_.WriteS32(link.id);
  }
  // Data keeps the channel it came in on, while the relay's own messages use the reliable one.
  Send(*to, channel);
}

void RelayServer::LeaveRoom(Link& link) {
  // An empty room name finds nothing, so a link outside any room passes through without a message
  // or a new list.
  const auto found = rooms_.find(link.room);
  link.room.clear();
  if (found == rooms_.end()) return;
  Room& room = found->second;
  if (room.host == link.id) {
    // Copied first, because erasing the room destroys the list that the loop needs.
    const std::vector<std::int32_t> members = room.members;
    log_(Format("room {} closed", room.id));
    rooms_.erase(found);
    for (std::int32_t id : members) {
      const auto member = links_.find(id);
      if (member == links_.end()) continue;
      member->second->room.clear();
      Begin(relay_opcode_server_left);
      Send(*member->second);
    }
  } else {
    std::erase(room.members, link.id);
    log_(Format("link {} left room {}", link.id, room.id));
    if (const auto host = links_.find(room.host); host != links_.end()) {
      Begin(relay_opcode_player_disconnected);
      out_.WriteS32(link.id);
      Send(*host->second);
    }
  }
  PublishRooms();
}

void RelayServer::Closed(Link& link) {
  if (link.closed) return;
  // Set before LeaveRoom, so that nothing more is sent to this link and a second call does
  // nothing.
  link.closed = true;
  if (!link.authenticated) --pending_;
  // A lost link leaves its room as a leave would, so the partner hears of it.
  LeaveRoom(link);
  log_(link.reason.empty() ? Format("link {} closed", link.id)
                           : Format("link {} closed: {}", link.id, link.reason));
  dead_.push_back(link.id);
}

void RelayServer::PublishRooms() { roomsChanged_ = true; }

void RelayServer::WriteRoomList() {
  roomsChanged_ = false;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [id, room] : rooms_) {
    // A private room is left out of the list but can still be joined by its id.
    if (!room.isPublic) continue;
    list.push_back({{"serverId", room.id},
                    {"hostId", room.host},
                    {"serverName", room.name},
                    {"serverData", room.data},
                    {"isPublic", room.isPublic},
                    {"maxPlayers", room.maxPlayers},
                    {"currentPlayers", 1 + room.members.size()}});
  }
  // Names come from callers and are cut at 64 bytes, which can split a UTF-8 character. The
  // replace handler substitutes bad bytes, where the default one would throw.
  std::string text = list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Locked only for the swap, so a reader does not wait for the rendering.
  const std::lock_guard lock(listMutex_);
  roomList_ = std::move(text);
}

std::string RelayServer::RoomListJson() const {
  const std::lock_guard lock(listMutex_);
  return roomList_;
}
