/*
 * Runs UDP sockets, TCP streams and an HTTP client against each other on the loopback address,
 * within one thread. Sockets are opened on port 0, which lets the system pick a free port, and
 * Local() then tells which one it was. Receiving and accepting do not block, so the tests either
 * wait with a time limit or poll in bounded loops with short sleeps. HTTP requests return an id at
 * once, and their outcome arrives later as an event from Poll().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/http.h"
#include "engine/net/tcp_socket.h"
#include "engine/net/udp_socket.h"

using ::testing::HasSubstr;

TEST(UdpSocket, DatagramsCrossLoopbackBothFamiliesAndSayWhereTheyWent) {
  for (const char* host : {"127.0.0.1", "::1"}) {
    auto server = UdpSocket::Open(host, 0);
    ASSERT_TRUE(server) << host;
    // A client bound to every address, as the game's is; the server learns the address it was called at.
    auto client = UdpSocket::OpenFor(server->Local());
    ASSERT_TRUE(client);
    const std::uint8_t hello[] = {1, 2, 3};
    ASSERT_TRUE(client->SendTo(hello, server->Local()));
    ASSERT_TRUE(server->Wait(1000));
    std::uint8_t into[16];
    const auto datagram = server->Receive(into);
    ASSERT_TRUE(datagram);
    EXPECT_EQ(datagram->size, 3u);
    // Only the port can be compared: the client is bound to every address, so its local address is
    // not the one the server sees.
    EXPECT_EQ(datagram->from.port, client->Local().port);
    EXPECT_EQ(datagram->to, server->Local());
    // Passes the address the datagram was sent to as the source of the answer, so the client sees
    // the reply come from where it called.
    ASSERT_TRUE(server->SendTo({into, 3}, datagram->from, &datagram->to));
    ASSERT_TRUE(client->Wait(1000));
    const auto answer = client->Receive(into);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->from, server->Local()) << "answered from the address that was called";
    EXPECT_FALSE(client->Receive(into)) << "nothing waits";
  }
}

TEST(UdpSocket, ASocketOnEveryAddressAnswersFromTheOneThatWasCalled) {
  auto server = UdpSocket::Open("0.0.0.0", 0);
  ASSERT_TRUE(server);
  const NetEndpoint called = *NetEndpoint::Parse("127.0.0.1", server->Local().port);
  auto client = UdpSocket::Open("127.0.0.1", 0);
  const std::uint8_t hello[] = {7};
  ASSERT_TRUE(client->SendTo(hello, called));
  ASSERT_TRUE(server->Wait(1000));
  std::uint8_t into[16];
  UdpSocket::Datagram datagrams[4];
  ASSERT_EQ(server->ReceiveMany(into, 4, datagrams), 1u);
  EXPECT_EQ(datagrams[0].to, called);
  UdpSendQueue queue;
  queue.Add(*server, hello, datagrams[0].from, &datagrams[0].to);
  queue.Add(*server, hello, datagrams[0].from, &datagrams[0].to);
  EXPECT_EQ(queue.Flush(*server), 2u);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(client->Wait(1000));
    const auto answer = client->Receive(into);
    ASSERT_TRUE(answer);
    // Had the queue dropped the source given to Add, the reply's address would be left to the
    // system's choice.
    EXPECT_EQ(answer->from, called);
  }
}

TEST(UdpSocket, BindFaultsAreClearText) {
  auto first = UdpSocket::Open("127.0.0.1", 0);
  ASSERT_TRUE(first);
  std::string error;
  // The first socket is still open and holds the port, so the second bind has to fail.
  EXPECT_FALSE(UdpSocket::Open("127.0.0.1", first->Local().port, &error));
  EXPECT_EQ(error,
            "cannot bind 127.0.0.1:" + std::to_string(first->Local().port) + ": the port is already in use");
  // Host names are not looked up; an address must be written in numbers.
  EXPECT_FALSE(UdpSocket::Open("relay.example", 7777, &error));
  EXPECT_THAT(error, HasSubstr("is not a numeric address"));
  // Ports end at 65535.
  EXPECT_FALSE(UdpSocket::Open("127.0.0.1", 70000, &error));
}

TEST(TcpSocket, StreamsCrossLoopback) {
  auto listener = TcpListener::Open("127.0.0.1", 0);
  ASSERT_TRUE(listener);
  auto client = TcpStream::Connect("127.0.0.1", listener->Local().port);
  ASSERT_TRUE(client);
  std::optional<TcpStream> server;
  // Accept returns empty until the connection has arrived, so it is retried for up to 1000 rounds
  // of about a millisecond.
  for (int i = 0; i < 1000 && !server; ++i) {
    server = listener->Accept();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(server);
  // Connect may return before the connection is established, and sending has to wait for that.
  for (int i = 0; i < 1000 && !client->Connected(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string text = "hello";
  EXPECT_EQ(client->Send({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 5u);
  std::uint8_t into[16];
  std::size_t got = 0;
  for (int i = 0; i < 1000 && got == 0; ++i) {
    got = server->Receive(into);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(std::string(into, into + got), text);
  // Destroying the stream closes the connection. The server learns of it by receiving, so the loop
  // keeps calling Receive until Closed() turns true.
  client.reset();
  for (int i = 0; i < 1000 && !server->Closed(); ++i) {
    server->Receive(into);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(server->Closed());
  std::string error;
  // The listener is still open here and holds its port.
  EXPECT_FALSE(TcpListener::Open("127.0.0.1", listener->Local().port, &error));
  EXPECT_THAT(error, HasSubstr("already in use"));
}

TEST(Http, AnEmptyAddressFailsAtOnceWithoutTraffic) {
  HttpClient http;
  // Has a port and a path but no host, so there is nothing to connect to.
  const int id = http.Get("http://:8080/api/servers");
  const int other = http.Get("");
  // One poll without any waiting must deliver both failures, in the order of the requests.
  const auto events = http.Poll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].id, id);
  EXPECT_EQ(events[0].status, HttpEvent::kFailed);
  EXPECT_EQ(events[1].id, other);
  EXPECT_EQ(http.Pending(), 0u);
}

TEST(Http, RepliesArriveAsEventsWithTheirIdAndRefusalsFail) {
  auto listener = TcpListener::Open("127.0.0.1", 0);
  ASSERT_TRUE(listener);
  const int port = listener->Local().port;
  HttpClient http;
  const int id = http.Get("http://127.0.0.1:" + std::to_string(port) + "/api/servers");
  std::optional<TcpStream> peer;
  std::vector<HttpEvent> events;
  std::string request;
  // Client and server take turns in this loop: the test accepts, reads and answers, then polls the
  // client for its event.
  for (int i = 0; i < 5000 && events.empty(); ++i) {
    if (!peer) peer = listener->Accept();
    if (peer) {
      std::uint8_t chunk[1024];
      const std::size_t got = peer->Receive(chunk);
      request.append(chunk, chunk + got);
      // The request may arrive in several pieces; an empty line marks the end of its headers.
      if (request.find("\r\n\r\n") != std::string::npos) {
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n[]";
        peer->Send({reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()});
        // Cleared so that later rounds do not find the same request again and answer twice.
        request.clear();
      }
    }
    for (HttpEvent& event : http.Poll()) events.push_back(std::move(event));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, id);
  EXPECT_EQ(events[0].status, HttpEvent::kComplete);
  EXPECT_EQ(events[0].code, 200);
  EXPECT_EQ(events[0].body, "[]");

  // Closing the listener frees the port, so the next request to it is refused. The number was
  // saved in port beforehand, as the listener can no longer be asked.
  listener.reset();
  peer.reset();
  const int refused = http.Get("http://127.0.0.1:" + std::to_string(port) + "/");
  events.clear();
  for (int i = 0; i < 5000 && events.empty(); ++i) {
    events = http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, refused);
  EXPECT_EQ(events[0].status, HttpEvent::kFailed);
}
