/*
 * Plays the relay's part towards one relay client: messages are built byte by byte, handed to
 * fn_on_data, and the client's answers are caught in its send callback before they reach a socket.
 * The room functions find the client through relay_global(), so the fixture has to install it
 * there first. A room begins with a request from the client and counts as joined only once the
 * relay's reply has been received. A host and a member treat the same opcodes differently, so most
 * tests settle the role first. The byte values in the expectations are the wire format.
 */
#include "net/transport/relay_transport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/http.h"
#include "net/transport/room_api.h"

namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// The relay client with its link faked as up; what it would send is caught before the link.
class RelayClientTest : public ::testing::Test {
 protected:
  // Sets the link and login flags directly, since no handshake takes place here. The send callback
  // copies the bytes, because the slice points into a buffer that later messages reuse.
  RelayClientTest() {
    relay_reset_globals();
    relay_global().relay_active_transport =
        std::make_unique<relay_transport>("123456", "127.0.0.1", 7777, 8080);
    relay().connected_to_relay = true;
    relay().is_authenticated = true;
    relay().client_to_server_transport.on_client_data_sent_callback = [this](const rudp_buffer_slice& slice,
                                                                             int channel) {
      const auto bytes = slice.Bytes();
      sent.push_back(Bytes(bytes.begin(), bytes.end()));
      channels.push_back(channel);
    };
    relay_global().relay_on_player_joined_room = [this](std::int32_t id) { joined.push_back(id); };
    relay_global().relay_on_player_left_room = [this](std::optional<std::int32_t> id) {
      // A missing id stands for the loss of the whole room and is recorded as -1, so one list can
      // hold both kinds of leaving.
      left.push_back(id.value_or(-1));
    };
    relay().on_server_data_received_callback = [this](int member, const rudp_buffer_slice& slice, int) {
      const auto bytes = slice.Bytes();
      data.push_back({member, Bytes(bytes.begin(), bytes.end())});
    };
    relay().on_client_data_received_callback = [this](const rudp_buffer_slice& slice, int) {
      const auto bytes = slice.Bytes();
      // Data for a member carries no sender number, so 0 is filled in here; a host's members are
      // numbered from 1.
      data.push_back({0, Bytes(bytes.begin(), bytes.end())});
    };
  }
  ~RelayClientTest() override { relay_reset_globals(); }

  relay_transport& relay() { return *relay_global().relay_active_transport; }

  // Hands the relay client one message from the relay.
  void Receive(const Bytes& message, int channel = 0) {
    NetBuffer buffer(message.size());
    buffer.Write(message);
    relay().fn_on_data(rudp_buffer_slice(buffer, 0, message.size()), channel);
  }
  // Copies the value in the machine's own byte order, which matches the wire only on a
  // little-endian machine: 7 becomes 7, 0, 0, 0.
  static Bytes S32(std::int32_t value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
  }
  static Bytes Message(std::uint8_t opcode, std::initializer_list<Bytes> parts) {
    Bytes message = {opcode};
    for (const Bytes& part : parts) message.insert(message.end(), part.begin(), part.end());
    return message;
  }
  // Uses the production string writer, so these messages follow its format. The literal bytes in
  // TheCreateMessageOnTheWire pin that format down.
  static Bytes String(std::string_view text) {
    NetBuffer buffer;
    buffer_write_string(buffer, text);
    return {buffer.Data(), buffer.Data() + buffer.Position()};
  }
  // Asks for a room and plays the relay's reply, which carries the room id. What was sent on the
  // way is cleared, so a test sees only its own traffic.
  void Host() {
    relay_create_room(true, "A", nullptr);
    Receive(Message(10, {String("QWERT")}));
    sent.clear();
    channels.clear();
  }

  std::vector<Bytes> sent;
  std::vector<int> channels;
  std::vector<std::int32_t> joined;
  std::vector<std::int32_t> left;
  std::vector<std::pair<int, Bytes>> data;
};

}  // namespace

TEST(RoomApi, WithoutARelayClientNobodyIsInARoom) {
  relay_reset_globals();
  // Without a client the player still counts as owner, so code that asks for ownership runs as it
  // would in a game with no relay.
  EXPECT_TRUE(relay_am_i_owner());
  EXPECT_FALSE(relay_is_in_room());
  EXPECT_FALSE(relay_is_connected_to_server());
  EXPECT_EQ(relay_get_current_room(), nullptr);
}

TEST_F(RelayClientTest, TheCreateMessageOnTheWire) {
  relay_create_room(true, "A", nullptr);
  ASSERT_EQ(sent.size(), 1u);
  // A string is a 4-byte character count followed by two bytes per character: 1, 0, 0, 0, 0x41, 0
  // is "A", and the 5 further on opens "map 1". Numbers are little-endian.
  const Bytes expected = {7, 4,    0, 0,    0, 1,    0, 0,    0, 0x41, 0, 1, 5, 0, 0,    0, 0x6D,
                          0, 0x61, 0, 0x70, 0, 0x20, 0, 0x31, 0, 0,    7, 0, 0, 0, 0x30, 0, 0x2E,
                          0, 0x30, 0, 0x2E, 0, 0x30, 0, 0x2E, 0, 0x30, 0, 0, 1, 0, 0,    0};
  EXPECT_EQ(sent[0], expected);
  EXPECT_TRUE(relay_is_joining_room());
  EXPECT_FALSE(relay_is_in_room());
}

TEST_F(RelayClientTest, HostingGivesMembersNumbersInJoinOrder) {
  Host();
  EXPECT_TRUE(relay_is_in_room());
  ASSERT_NE(relay_get_current_room(), nullptr);
  // Members get 1, 2 and 3 in this order. The number is what the game uses; the relay's id is what
  // travels on the wire.
  for (std::int32_t id : {7, 9, 12}) Receive(Message(5, {S32(id)}));
  EXPECT_THAT(joined, ElementsAre(7, 9, 12));
  EXPECT_EQ(relay().connected_relay_clients.at(12), 3);
  Receive(Message(9, {S32(9)}));
  EXPECT_THAT(left, ElementsAre(9));
  const Bytes payload = {1, 2};
  NetBuffer buffer(2);
  buffer.Write(payload);
  // Number 2 belonged to member 9, who has left, so the send finds no target and nothing goes out.
  relay().fn_server_send(2, rudp_buffer_slice(buffer), 0);
  EXPECT_TRUE(sent.empty());
  Receive(Message(5, {S32(9)}));
  // Coming back gives 9 the next new number, 4, and not its old 2. Numbers are not reused, so a
  // late send to 2 cannot reach the wrong player.
  EXPECT_EQ(relay().connected_relay_clients.at(9), 4);

  // Data from a member names its number; from a stranger it goes nowhere.
  Receive(Message(6, {S32(2), {5, 6}, S32(12)}));
  Receive(Message(6, {S32(2), {5, 6}, S32(5)}));
  ASSERT_EQ(data.size(), 1u);
  // The sender's relay id stands at the end of the message; 12 joined third, hence 3.
  EXPECT_EQ(data[0].first, 3);
  EXPECT_EQ(data[0].second, (Bytes{5, 6}));
  // A host ignores 8, and 9 for a stranger.
  Receive(Message(8, {}));
  Receive(Message(9, {S32(55)}));
  EXPECT_TRUE(relay_is_in_room());
  EXPECT_THAT(left, ElementsAre(9));
}

TEST_F(RelayClientTest, AHostSendsOneMessagePerMember) {
  Host();
  const Bytes game = {42};
  NetBuffer buffer(1);
  buffer.Write(game);
  relay_send_buffer(true, rudp_buffer_slice(buffer));
  // With no members yet there is nobody to address, so the host's send produces no message at all.
  EXPECT_TRUE(sent.empty());
  Receive(Message(5, {S32(7)}));
  Receive(Message(5, {S32(8)}));
  relay_send_buffer(false, rudp_buffer_slice(buffer));
  ASSERT_EQ(sent.size(), 2u);
  // The count 6 covers the 0 byte, the 4-byte payload length and the 1 byte of payload. The target
  // id 8 comes after it and is not counted.
  EXPECT_EQ(sent[1], (Bytes{3, 6, 0, 0, 0, 0, 1, 0, 0, 0, 42, 8, 0, 0, 0}));
  EXPECT_THAT(channels, ElementsAre(1, 1));
}

TEST_F(RelayClientTest, AMemberSendsToTheHostWithTarget0) {
  relay_join_room("QWERT", nullptr);
  EXPECT_TRUE(relay_is_joining_room());
  // The opcode that tells a host about a new member tells a waiting joiner that it is in.
  Receive(Message(5, {S32(0)}));
  EXPECT_TRUE(relay_is_in_room());
  EXPECT_FALSE(relay_am_i_owner());
  sent.clear();
  Bytes game(10);
  for (int i = 0; i < 10; ++i) game[i] = static_cast<std::uint8_t>(i + 1);
  NetBuffer buffer(10);
  buffer.Write(game);
  relay_send_buffer(true, rudp_buffer_slice(buffer));
  ASSERT_EQ(sent.size(), 1u);
  // The count is 15 for 10 bytes of payload: 1 + 4 + 10. The last four bytes are the target, 0 for
  // the host.
  Bytes expected = {3, 15, 0, 0, 0, 0, 10, 0, 0, 0};
  expected.insert(expected.end(), game.begin(), game.end());
  expected.insert(expected.end(), {0, 0, 0, 0});
  EXPECT_EQ(sent[0], expected);
  // A member ignores 9; 8 means the room is gone.
  Receive(Message(9, {S32(3)}));
  EXPECT_TRUE(left.empty());
  Receive(Message(8, {}));
  EXPECT_THAT(left, ElementsAre(-1));
}

TEST_F(RelayClientTest, KeyRequestsAreAnsweredEveryTimeAndTheIdIsReplaced) {
  Receive(Message(13, {}));
  // Asked a second time, the client answers again, although the fixture has already marked it as
  // authenticated.
  Receive(Message(13, {}));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], (Message(14, {String("123456")})));
  Receive(Message(1, {S32(4)}));
  Receive(Message(1, {S32(8)}));
  EXPECT_EQ(relay().my_connection_id, 8);
}

TEST_F(RelayClientTest, RoomListsReplaceTheListButNotTheHostsOwnRoom) {
  struct Case {
    const char* reply;
    std::vector<std::string> rooms;
  };
  const char* two =
      R"([{"serverId":"AAAAA","hostId":1,"serverName":"a","serverData":"map 1","isPublic":true,"maxPlayers":4,"currentPlayers":1},
          {"serverId":"BBBBB","hostId":2,"serverName":"b","serverData":"map 1","maxPlayers":4,"currentPlayers":1}])";
  // Every reply replaces the list, so OLD disappears even when the text cannot be parsed. Of the
  // two rooms, BBBBB has no isPublic field and is left out.
  const Case cases[] = {{"[]", {}}, {"{}", {}}, {"not json", {}}, {"", {}}, {two, {"AAAAA"}}};
  for (const Case& c : cases) {
    relay().relay_server_list["OLD"] = {};
    relay_read_room_list_from_json(relay().relay_server_list, c.reply);
    std::vector<std::string> ids;
    for (const auto& [id, room] : relay().relay_server_list) ids.push_back(id);
    EXPECT_EQ(ids, c.rooms) << c.reply;
  }
  // A list that left the host's own room out, because it was fetched before the room existed.
  Host();
  HttpClient http;
  relay().http = &http;
  relay().fn_request_server_list();
  ASSERT_EQ(relay_global().relay_current_http_callbacks.size(), 1u);
  // Calls the stored reader directly in place of an HTTP reply. An empty list would remove QWERT
  // if the host's own room were not kept, and the current room would then be gone.
  relay_global().relay_current_http_callbacks.begin()->second("[]");
  ASSERT_NE(relay_get_current_room(), nullptr);
  EXPECT_EQ(relay_get_current_room()->server_id, "QWERT");
}

TEST_F(RelayClientTest, ARoomCreatedTwiceKeepsTheListedRecord) {
  // The record is in the list before the create reply names the same id, so the reply has to leave
  // host_id at 77.
  relay().relay_server_list["QWERT"] = {.server_id = "QWERT", .host_id = 77};
  Host();
  EXPECT_EQ(relay().relay_server_list.at("QWERT").host_id, 77);
}

TEST_F(RelayClientTest, PendingRolesCanBeCalledOffAndDoNotOutliveTheirLink) {
  relay_join_room("QWERT", nullptr);
  relay_create_room(true, "x", nullptr);
  // The join is still waiting for its answer, so the create is refused and the client does not
  // become a server. Quitting withdraws the join, after which the same create is accepted.
  EXPECT_FALSE(relay().is_server);
  relay_quit_current_room();
  EXPECT_FALSE(relay_is_joining_room());
  relay_create_room(true, "x", nullptr);
  EXPECT_TRUE(relay().is_server);
  // The link ends with the create unanswered; the next link starts without a role.
  relay().connected_to_relay = false;
  relay().fn_connect("127.0.0.1", 1);
  EXPECT_FALSE(relay().is_server);
  EXPECT_FALSE(relay_is_joining_room());
}

TEST_F(RelayClientTest, DataWithImpossibleLengthsIsDropped) {
  relay_join_room("QWERT", nullptr);
  Receive(Message(5, {S32(0)}));
  // Three bad lengths: below zero, more than the message holds, and 70000, which is dropped
  // although all its bytes are there.
  Receive(Message(6, {S32(-1), {1}}));
  Receive(Message(6, {S32(100), {1}}));
  Receive(Message(6, {S32(70000), Bytes(70000, 1)}));
  Receive(Message(1, {{1, 2}}));  // cut short
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(relay().my_connection_id, 0);
  // Dropping a message does not upset the link: the next well-formed one is delivered.
  Receive(Message(6, {S32(1), {9}}));
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].second, (Bytes{9}));
}

TEST_F(RelayClientTest, AReceivedPayloadCanBeSentOnFromItsOwnHook) {
  relay_join_room("QWERT", nullptr);
  Receive(Message(5, {S32(0)}));
  sent.clear();
  relay().on_client_data_received_callback = [](const rudp_buffer_slice& slice, int) {
    relay_send_buffer(true, slice.Bytes());  // the slice lies in the work buffer that framing writes
  };
  Receive(Message(6, {S32(3), {9, 8, 7}}));
  ASSERT_EQ(sent.size(), 1u);
  // Framing puts ten bytes in front of the payload, so 9, 8, 7 must be moved out of the way before
  // that header is written, or it could overwrite them.
  EXPECT_EQ(sent[0], (Bytes{3, 8, 0, 0, 0, 0, 3, 0, 0, 0, 9, 8, 7, 0, 0, 0, 0}));
}
