// The BlueZ plug-in as far as a computer without an adapter allows: the service record's
// encoding, the framed link over a socket pair, and the unavailable path for real.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "bus_watch.h"
#include "link/bluez_plugin.h"
#include "link/bluez_sdp.h"
#include "link/frame_codec.h"

#include <bluetooth/sdp_lib.h>
#include "platform/log.h"

namespace {

using namespace devicelink;
using namespace std::chrono_literals;
using link_test::BusWatch;

// Exercises the BlueZ code in three steps: a service record built and read back in memory, the
// plug-in linked to the test over a socket pair, and the plug-in on its own where no adapter
// works. In the linked tests the test plays the remote device: it writes encoded frames to its end
// of the pair, and the plug-in reports on the message bus, where BusWatch collects the events. A
// hello frame has to come first, as messages and bytes are exchanged only after
// onConnectBluetooth.
constexpr const char* kUuid = "218c5ea8-4ad6-461f-9510-5b77463add8f";

TEST(BluezRecord, CarriesTheServiceUuidItsChannelAndName) {
  auto uuid = bluez::parseUuid(kUuid);
  ASSERT_TRUE(uuid);
  // The bytes keep the order of the text, which starts with "21" and ends with "8f".
  EXPECT_EQ((*uuid)[0], 0x21);
  EXPECT_EQ((*uuid)[15], 0x8f);
  auto record = bluez::makeServiceRecord(*uuid, "bluetooth", 7);
  EXPECT_EQ(bluez::rfcommChannelOf(*record, *uuid), 7);
  EXPECT_NE(sdp_data_get(record.get(), SDP_ATTR_SVCNAME_PRIMARY), nullptr);
  auto other = bluez::parseUuid("00000000-0000-0000-0000-000000000001");
  EXPECT_EQ(bluez::rfcommChannelOf(*record, *other), std::nullopt);  // not our service
  // In turn: one digit short, an x where a hyphen belongs, a g that is no hex digit, and nothing
  // at all.
  for (const char* bad : {"218c5ea8-4ad6-461f-9510-5b77463add8", "218c5ea8x4ad6-461f-9510-5b77463add8f",
                          "218c5ea8-4ad6-461f-9510-5b77463add8g", ""})
    EXPECT_FALSE(bluez::parseUuid(bad)) << bad;
  // Small and capital hex digits may be mixed, but a missing digit or hyphens for colons are
  // refused.
  EXPECT_TRUE(bluez::isDeviceAddress("00:1A:7d:DA:71:13"));
  EXPECT_FALSE(bluez::isDeviceAddress("00:1A:7D:DA:71:1"));
  EXPECT_FALSE(bluez::isDeviceAddress("00-1A-7D-DA-71-13"));
}

class BluezLink : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    // Drops events left by earlier tests, which waitFor could take for this link's.
    platform::messages::clear();
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    plugin.initialize("Main Camera");
    // The plug-in gets one end of the pair; the fixture keeps the other and closes only that one.
    plugin.adoptConnectedSocket(fds[0], AF_UNIX, kUuid);
    peer = fds[1];
  }
  void TearDown() override {
    // A test that has closed the socket itself sets peer to -1, so the descriptor is not closed
    // twice.
    if (peer >= 0) ::close(peer);
  }
  void send(const Frame& f) {
    auto bytes = encodeFrame(f);
    ASSERT_EQ(::write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Frames the plug-in sent, read for a bounded time, pings left out.
  std::vector<Frame> receive(size_t n) {
    std::vector<Frame> frames;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (frames.size() < n && std::chrono::steady_clock::now() < deadline) {
      uint8_t buffer[512];
      // Returns at once when nothing has arrived, so the loop gets back to its deadline. A
      // blocking read could hang the test.
      const ssize_t got = ::recv(peer, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got > 0) decoder.feed({buffer, static_cast<size_t>(got)});
      // One read may hold several frames or part of one; the decoder is a member, so a started
      // frame is completed by later reads, even in the next call.
      while (auto f = decoder.next())
        if (f->kind != FrameKind::ping) frames.push_back(*f);
      std::this_thread::sleep_for(2ms);
    }
    return frames;
  }

  BluezPlugin plugin;
  int peer = -1;
  FrameDecoder decoder;
  BusWatch bus;
};

TEST_F(BluezLink, LinksAfterTheHelloAndCarriesMessagesAndBytesBothWays) {
  send(Frame::text(FrameKind::hello, std::string("QVBT1 ") + kUuid));
  ASSERT_TRUE(bus.waitFor("Main Camera", "onConnectBluetooth"));
  auto hello = receive(1);
  ASSERT_EQ(hello.size(), 1u);
  EXPECT_EQ(hello[0].payloadText(), std::string("QVBT1 ") + kUuid);

  send(Frame::text(FrameKind::message, "e7e8q"));
  send(Frame{FrameKind::bytes, {0x80, 0xff}});
  EXPECT_EQ(bus.waitFor("Main Camera", "onMessageBluetooth")->text, "e7e8q");
  std::vector<int8_t> got;
  // read() does not wait and may give only some of the bytes, so they are gathered for up to 1000
  // rounds of 2 ms.
  for (int i = 0; i < 1000 && got.size() < 2; ++i) {
    auto r = plugin.read();
    got.insert(got.end(), r.bytes.begin(), r.bytes.end());
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(got, (std::vector<int8_t>{-128, -1}));

  // Retried until the plug-in accepts the message, for at most 200 rounds of 2 ms.
  for (int i = 0; i < 200 && !plugin.sendMessage("newGameTrue"); ++i) std::this_thread::sleep_for(2ms);
  plugin.write({1, -1});
  auto out = receive(2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].payloadText(), "newGameTrue");
  EXPECT_EQ(out[1].payload, (std::vector<uint8_t>{1, 255}));

  ::close(peer);
  peer = -1;
  EXPECT_TRUE(bus.waitFor("Main Camera", "onDisconnectBluetooth"));
}

TEST_F(BluezLink, AnOversizedFrameEndsTheLink) {
  send(Frame::text(FrameKind::hello, std::string("QVBT1 ") + kUuid));
  ASSERT_TRUE(bus.waitFor("Main Camera", "onConnectBluetooth"));
  // A header only: no payload follows, so the link must end on the announced size and not after
  // waiting for the rest.
  const uint8_t header[] = {3, 0x7f, 0xff, 0xff, 0xff};
  ASSERT_EQ(::write(peer, header, sizeof header), 5);
  EXPECT_TRUE(bus.waitFor("Main Camera", "onDisconnectBluetooth"));
}

// This computer has no Bluetooth adapter: the plug-in says so and the rest stays harmless.
TEST(BluezPluginHere, IsUnavailableWithALineSayingWhy) {
  platform::log::setEcho(false);
  platform::log::clearRecent();
  BluezPlugin plugin;
  plugin.initialize("Main Camera");
  // Availability depends on the computer, so the checks below run only where no adapter works.
  if (plugin.isAvailable()) GTEST_SKIP() << "this computer has a working Bluetooth adapter";
  EXPECT_TRUE(platform::log::contains("Bluetooth: unavailable, no adapter") ||
              platform::log::contains("Bluetooth: unavailable, no Bluetooth service"));
  // From here on each call must return without effect: sending gives false and reading gives
  // noObject.
  EXPECT_FALSE(plugin.isEnabled());
  plugin.enable();
  plugin.makeDiscoverable(180);
  plugin.startServer("bluetooth", kUuid);
  plugin.connectToServer("00:11:22:33:44:55", kUuid);
  EXPECT_FALSE(plugin.sendMessage("nobody hears this"));
  EXPECT_EQ(plugin.read().kind, PluginRead::Kind::noObject);
}

}  // namespace
