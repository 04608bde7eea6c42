// The local-network plug-in on loopback: two instances find each other, link, carry messages
// and byte blocks both ways, and a peer that goes, breaks the framing or falls silent closes
// the link with communicationDisconnected.
#include <gtest/gtest.h>
#include <unistd.h>

#include <asio.hpp>

#include "bus_watch.h"
#include "link/frame_codec.h"
#include "link/local_network_plugin.h"
#include "link/service_record.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace {

using namespace devicelink;
using namespace std::chrono_literals;
using link_test::BusWatch;

// Loopback only, and a port range of this test process's own so that tests running side by
// side do not hear each other.
LinkSettings loopbackSettings() {
  LinkSettings s;
  s.target = "127.0.0.1";
  // The remainder keeps the base between 30000 and 59999: process 5000 gives 35000 % 30000 = 5000,
  // hence port 35000. With four ports in the range the highest possible is 60002, still a valid
  // port.
  s.discoveryPort = static_cast<uint16_t>(30000 + (::getpid() * 7) % 30000);
  s.discoveryPortCount = 4;
  s.announceEvery = 50ms;
  // 200 announcements 50 ms apart last about ten seconds, longer than the waits in these tests.
  s.maxAnnouncements = 200;
  s.pingEvery = 100ms;
  // Six ping intervals, so an idle but living peer is not taken for a silent one, yet short enough
  // to expire well within the three seconds the silent case waits.
  s.silenceLimit = 600ms;
  return s;
}

class LocalNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    // Drops messages left by an earlier test, which would otherwise satisfy a wait for the same
    // camera and event.
    platform::messages::clear();
  }

  // Both sides announce and search, as the connection screen has them; returns the address the
  // guest found.
  std::string discover(LocalNetworkPlugin& host, LocalNetworkPlugin& guest) {
    // The name given here is the target under which the bus later reports this instance's events,
    // so the two must differ.
    host.initialize("Host Camera");
    guest.initialize("Guest Camera");
    host.broadcastService(service, {{"name", "wifi_chess"}});
    host.discoverServices();
    guest.broadcastService(service, {{"name", "wifi_chess_client"}});
    guest.discoverServices();
    auto found = bus.waitFor("Guest Camera", "onServiceFound");
    EXPECT_TRUE(found);
    auto record = bus.waitFor("Guest Camera", "onUglyTxtRecord");
    EXPECT_TRUE(record);
    // ASSERT macros cannot be used in a function that returns a value, so a failure is recorded
    // with EXPECT and an empty address is returned, which link() then rejects by its prefix check.
    if (!found || !record) return {};
    auto decoded = decodeServiceRecord(record->text);
    EXPECT_TRUE(decoded);
    if (decoded) {
      // The address arrives twice, plainly in onServiceFound and encoded in the text record, and
      // both must agree. The name "wifi_chess" shows that the guest found the host and not its own
      // announcement.
      EXPECT_EQ(decoded->address, found->text);
      EXPECT_EQ(decoded->record.at("name"), "wifi_chess");
    }
    return found->text;
  }

  // Only the guest dials, but both ends must report onConnect before a test goes on, since either
  // side may be used first afterwards.
  void link(LocalNetworkPlugin& host, LocalNetworkPlugin& guest) {
    const std::string address = discover(host, guest);
    ASSERT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
    guest.connectToService(address);
    ASSERT_TRUE(bus.waitFor("Guest Camera", "onConnect"));
    ASSERT_TRUE(bus.waitFor("Host Camera", "onConnect"));
  }

  // Bounded wait for bytes to arrive at the plug-in.
  static std::vector<int8_t> readWithin(LocalNetworkPlugin& p, size_t n, std::chrono::milliseconds limit = 3s) {
    std::vector<int8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
      auto r = p.read();
      got.insert(got.end(), r.bytes.begin(), r.bytes.end());
      std::this_thread::sleep_for(2ms);
    }
    return got;
  }

  // The process number in the name keeps instances in other test processes from matching this
  // service.
  const std::string service = "Plivex.Quorvath.test" + std::to_string(::getpid());
  BusWatch bus;
};

TEST_F(LocalNetwork, TwoInstancesFindEachOtherLinkAndCarryMessagesAndBytes) {
  LocalNetworkPlugin host(loopbackSettings()), guest(loopbackSettings());
  link(host, guest);
  EXPECT_TRUE(host.wifiDirectHandlerBound());
  // Both share one range of discovery ports, so each must have taken a port of its own there.
  EXPECT_NE(host.discoveryPort(), guest.discoveryPort());

  guest.sendMessage("e2e4");
  host.sendMessage("gameSettingsReceived");
  host.sendMessage("chess960:RNBQKBNR");
  auto atHost = bus.waitFor("Host Camera", "onMessage");
  ASSERT_TRUE(atHost);
  EXPECT_EQ(atHost->text, "e2e4");
  // Each wait takes the next matching event, so two equal waits in a row check the order of
  // delivery.
  EXPECT_EQ(bus.waitFor("Guest Camera", "onMessage")->text, "gameSettingsReceived");
  EXPECT_EQ(bus.waitFor("Guest Camera", "onMessage")->text, "chess960:RNBQKBNR");  // in order

  EXPECT_EQ(host.read().kind, PluginRead::Kind::noObject);  // nothing pending
  // Fifteen bytes with zeros and both -128 and -1, which would show a text conversion or a lost
  // sign on the way.
  const std::vector<int8_t> block{0, 1, 1, 0, 0, 0, 1, -128, -1, 0, 0, 0, 0, 0, 0};
  host.write(block);
  host.write({});
  host.write({5, 6});
  // 15 + 0 + 2 = 17 bytes: the empty write adds nothing, and the block boundaries are not visible
  // to the reader.
  auto got = readWithin(guest, 17);
  std::vector<int8_t> expected = block;
  expected.insert(expected.end(), {5, 6});
  EXPECT_EQ(got, expected);
}

TEST_F(LocalNetwork, APeerThatGoesClosesTheLinkOnTheOtherSide) {
  LocalNetworkPlugin host(loopbackSettings());
  {
    // The inner scope destroys the guest while the host lives on, so the host has to notice the
    // closed connection by itself.
    LocalNetworkPlugin guest(loopbackSettings());
    link(host, guest);
  }
  EXPECT_TRUE(bus.waitFor("Host Camera", "communicationDisconnected", 2s));
}

TEST_F(LocalNetwork, TerminateClosesOnlyThePeersSide) {
  LocalNetworkPlugin host(loopbackSettings()), guest(loopbackSettings());
  link(host, guest);
  guest.terminate();
  EXPECT_TRUE(bus.waitFor("Host Camera", "communicationDisconnected", 2s));
  // An absence can only be checked by waiting a while; the host's event has already arrived by
  // now, so a short wait is enough.
  EXPECT_FALSE(bus.waitFor("Guest Camera", "communicationDisconnected", 100ms));
  guest.sendMessage("after the end");  // dropped with a log line, no crash
}

TEST_F(LocalNetwork, OnlyReportedAddressesAreConnectedTo) {
  LocalNetworkPlugin host(loopbackSettings()), guest(loopbackSettings());
  const std::string address = discover(host, guest);
  // A well-formed address that was never reported and a text that is no address are both ignored,
  // and neither spoils the later connection to the reported one.
  guest.connectToService("127.0.0.1:1");
  guest.connectToService("not an address");
  EXPECT_FALSE(bus.waitFor("Guest Camera", "onConnect", 200ms));
  guest.connectToService(address);
  EXPECT_TRUE(bus.waitFor("Guest Camera", "onConnect"));
}

// A raw TCP peer that speaks the framing itself, for what a well-behaved plug-in never sends.
class RawPeer {
 public:
  RawPeer(const std::string& address) : socket_(io_) {
    const auto colon = address.rfind(':');
    socket_.connect({asio::ip::make_address_v4(address.substr(0, colon)),
                     static_cast<uint16_t>(std::stoi(address.substr(colon + 1)))});
  }
  void send(const std::vector<uint8_t>& bytes) { asio::write(socket_, asio::buffer(bytes)); }
  void sendFrame(const Frame& f) { send(encodeFrame(f)); }

 private:
  // Must be declared before the socket, which is constructed on it and has to be destroyed first.
  asio::io_context io_;
  asio::ip::tcp::socket socket_;
};

TEST_F(LocalNetwork, MalformedOversizedOrSilentPeersCloseTheLink) {
  // Each case breaks one rule after a valid hello. The oversized header is kind 2 with the length
  // bytes 0, 1, 0, 1, that is 65537. The silent peer does nothing at all and is closed by the 600
  // ms limit.
  struct Case {
    const char* what;
    std::function<void(RawPeer&)> misbehave;
  } cases[] = {
      {"oversized", [](RawPeer& p) { p.send({2, 0, 1, 0, 1}); }},
      {"unknown kind", [](RawPeer& p) { p.send({0x47, 0x45, 0x54, 0x20, 0x2f}); }},
      {"second hello", [](RawPeer& p) { p.sendFrame(Frame::text(FrameKind::hello, "again")); }},
      {"silent", [](RawPeer&) {}},
  };
  for (const auto& c : cases) {
    LocalNetworkPlugin listener(loopbackSettings()), finder(loopbackSettings());
    // The raw peer connects to the listener the finder found.
    RawPeer peer(discover(listener, finder));
    // A correct hello first, because without it the listener reports neither a connection nor its
    // loss.
    peer.sendFrame(Frame::text(FrameKind::hello, "QVLINK1 " + service));
    ASSERT_TRUE(bus.waitFor("Host Camera", "onConnect")) << c.what;
    c.misbehave(peer);
    EXPECT_TRUE(bus.waitFor("Host Camera", "communicationDisconnected", 3s)) << c.what;
  }
}

TEST_F(LocalNetwork, AWrongHelloNeverCountsAsALink) {
  LocalNetworkPlugin listener(loopbackSettings()), finder(loopbackSettings());
  const std::string address = discover(listener, finder);
  {
    RawPeer stranger(address);
    stranger.send({'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '\n'});
  }
  // Neither event may appear: a connection that never became a link must not be reported as lost
  // either.
  EXPECT_FALSE(bus.waitFor("Host Camera", "onConnect", 300ms));
  EXPECT_FALSE(bus.waitFor("Host Camera", "communicationDisconnected", 10ms));
  finder.connectToService(address);  // the listener still takes the real peer
  EXPECT_TRUE(bus.waitFor("Host Camera", "onConnect"));
  EXPECT_TRUE(bus.waitFor("Guest Camera", "onConnect"));
}

}  // namespace

namespace {

TEST(LinkSettingsFrom, TheEnvironmentComesBeforeThePreferences) {
  platform::log::setEcho(false);
  platform::prefs::reset();
  // Every source holds a different value, so the result tells which one was used.
  platform::prefs::setString("linkTarget", "127.0.0.2");
  platform::prefs::setInt("linkPort", 41000);
  ::setenv("QUORVATH_LINK_TARGET", "127.0.0.1", 1);
  ::setenv("QUORVATH_LINK_PORT", "42000", 1);
  // The settings are worked out anew on each call, which lets the test change a source and simply
  // ask again.
  auto s = devicelink::linkSettingsFromEnvironment();
  EXPECT_EQ(s.target, "127.0.0.1");
  EXPECT_EQ(s.discoveryPort, 42000);
  ::setenv("QUORVATH_LINK_PORT", "42000x", 1);  // not a number: the preference holds
  EXPECT_EQ(devicelink::linkSettingsFromEnvironment().discoveryPort, 41000);
  ::unsetenv("QUORVATH_LINK_TARGET");
  ::unsetenv("QUORVATH_LINK_PORT");
  s = devicelink::linkSettingsFromEnvironment();
  EXPECT_EQ(s.target, "127.0.0.2");
  EXPECT_EQ(s.discoveryPort, 41000);
  platform::prefs::setInt("linkPort", 65530);  // the range would run past the last port
  // A range starting at 65530 would pass 65535, so the preference is set aside for the built-in
  // port 47810.
  EXPECT_EQ(devicelink::linkSettingsFromEnvironment().discoveryPort, 47810);
  platform::prefs::reset();
}

}  // namespace
