// A hostile peer on loopback, speaking raw sockets, against the game's real screens and
// local-network plug-in in this process: slow hellos, floods, messages only the other role may
// send, forged announcements, unasked and refused links. In every case the game's frames keep
// coming (no frame waits a second), its memory stays within 50 MB of the case's start, and the
// match (or the connection screen) is as it was, with the link closed where the peer broke it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <asio.hpp>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "core/ui_game.h"
#include "link/announcement.h"
#include "link/bluetooth_and_wifi.h"
#include "screens/wireless/connection.h"
#include "link/frame_codec.h"
#include "link/service_record.h"
#include "link/settings_block.h"
#include "platform/scene.h"
#include "screens/scene_registry.h"
#include "settings/features.h"
#include "support/headless_fixture.h"

namespace {

using namespace devicelink;
using namespace std::chrono_literals;
using asio::ip::tcp;
using asio::ip::udp;
using settings::features;
using Clock = std::chrono::steady_clock;

constexpr const char* kService = "Plivex.Quorvath";
const std::string kHello = std::string("QVLINK1 ") + kService;
constexpr int kPortCount = 8;  // the plug-in's discovery range

// Resident memory of this process, in MB.
double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024;
    }
    std::getline(status, key);
  }
  return 0;
}

// One end of a TCP link that speaks the framing by hand.
class RawPeer {
 public:
  explicit RawPeer(tcp::socket socket) : socket_(std::move(socket)) {
    asio::error_code ec;
    socket_.set_option(tcp::no_delay(true), ec);
  }
  static std::unique_ptr<RawPeer> connect(asio::io_context& io, uint16_t port) {
    tcp::socket s(io);
    asio::error_code ec;
    s.connect({asio::ip::address_v4::loopback(), port}, ec);
    return ec ? nullptr : std::make_unique<RawPeer>(std::move(s));
  }
  bool send(const std::vector<uint8_t>& bytes) {
    asio::error_code ec;
    asio::write(socket_, asio::buffer(bytes), ec);
    return !ec;
  }
  bool sendFrame(FrameKind kind, const std::string& text) { return send(encodeFrame(Frame::text(kind, text))); }
  // Takes what has arrived without waiting; false once the game has closed the link.
  bool poll() {
    if (gone_) return false;
    socket_.non_blocking(true);
    std::array<uint8_t, 8192> buffer;
    for (;;) {
      asio::error_code ec;
      const size_t n = socket_.read_some(asio::buffer(buffer), ec);
      if (ec == asio::error::would_block) break;
      if (ec) {
        gone_ = true;
        break;
      }
      decoder_.feed({buffer.data(), n});
      while (auto f = decoder_.next()) frames_.push_back(std::move(*f));
    }
    socket_.non_blocking(false);
    return !gone_;
  }
  // The first frame of that kind received so far, taken off the list.
  std::optional<Frame> take(FrameKind kind) {
    poll();
    for (auto it = frames_.begin(); it != frames_.end(); ++it)
      if (it->kind == kind) {
        Frame f = *it;
        frames_.erase(it);
        return f;
      }
    return std::nullopt;
  }
  bool gone() { return !poll(); }

 private:
  tcp::socket socket_;
  FrameDecoder decoder_;
  std::vector<Frame> frames_;
  bool gone_ = false;
};

// The game plays one role against raw sockets that play the other.
class LinkAttack : public testing_support::HeadlessFixture {
 public:  // the cases' attacks drive the fixture
  void SetUp() override {
    HeadlessFixture::SetUp();
    basePort = static_cast<uint16_t>(20000 + (::getpid() * 13) % 40000);
    ::setenv("QUORVATH_LINK_TARGET", "127.0.0.1", 1);
    ::setenv("QUORVATH_LINK_PORT", std::to_string(basePort).c_str(), 1);
    features::resetToInitialValues();
    scenes::registerAll();
    BluetoothAndWifi::useDesktopPlugins();
    // The raw side listens on the last port of the range, so the game takes the first.
    discovery.open(udp::v4());
    discovery.bind({asio::ip::address_v4::loopback(), static_cast<uint16_t>(basePort + kPortCount - 1)});
    discovery.non_blocking(true);
  }
  void TearDown() override {
    runtime.reset();
    BluetoothAndWifi::releasePlugins();
    features::resetToInitialValues();
    HeadlessFixture::TearDown();
  }

  std::map<std::string, std::string> dumped() {
    platform::DumpLines lines;
    if (auto* scene = runtime->scene(); scene && scene->controller()) scene->controller()->dump(lines);
    std::map<std::string, std::string> out(lines.begin(), lines.end());
    out["scene"] = platform::scenes::currentName();
    return out;
  }
  std::string dumped(const std::string& key) { return dumped()[key]; }

  // Frames in real time until `done` or the limit; `tick` runs between frames. Records the
  // longest wait between two frames.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const auto deadline = Clock::now() + limit;
    auto last = Clock::now();
    while (!done()) {
      if (Clock::now() > deadline) return false;
      runtime->frame();
      const auto now = Clock::now();
      longestFrame = std::max(longestFrame, now - last);
      last = now;
      if (tick) tick();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  void runFor(std::chrono::milliseconds d) {
    const auto end = Clock::now() + d;
    runUntil([&] { return Clock::now() > end; }, d + 1s);
  }
  void click(const std::string& name) { runtime->scene()->find(name)->getComponent<platform::Button>()->click(); }
  screens::wireless::connection* connectionScreen() {
    return runtime->scene()->find("Main Camera")->getComponent<screens::wireless::connection>();
  }

  // The next announcement the game sends to the raw side's port.
  std::optional<Announcement> hearGame(std::chrono::milliseconds limit = 5s) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      std::array<char, 2048> buffer;
      udp::endpoint from;
      asio::error_code ec;
      const size_t n = discovery.receive_from(asio::buffer(buffer), from, 0, ec);
      if (!ec)
        if (auto a = parseAnnouncement({buffer.data(), n})) return a;
      runtime->frame();
      std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
  }
  void drainDiscovery() {
    std::array<char, 2048> buffer;
    udp::endpoint from;
    asio::error_code ec;
    while (!ec) discovery.receive_from(asio::buffer(buffer), from, 0, ec);
  }
  // One announcement to each of the game's possible ports.
  void announce(uint64_t instance, uint16_t port, const std::string& name = "wifi_chess") {
    const std::string text = announcementText({instance, port, kService, encodeRecordEntries({{"name", name}})});
    for (int i = 0; i < kPortCount - 1; ++i) {
      asio::error_code ec;
      discovery.send_to(asio::buffer(text), {asio::ip::address_v4::loopback(), static_cast<uint16_t>(basePort + i)}, 0, ec);
    }
  }

  void openConnection(bool host) {
    features::wirelessGame = features::wifiGame = true;
    features::blueGame = false;
    features::host = host;
    features::userColor = host;  // the host plays white and moves first
    features::cpuColor = !host;
    features::whiteFirst = true;
    features::perspective = false;
    ASSERT_TRUE(runtime->loadSceneNow("connection"));
    ASSERT_TRUE(runUntil([&] { return dumped("statusKey") == (host ? "waitingStr" : "searchingStr"); }));
  }

  // The game hosts; a raw guest links and is accepted, and the match starts. The raw guest pings
  // between frames, as a plug-in does.
  void hostAMatch() {
    openConnection(true);
    auto a = hearGame();
    ASSERT_TRUE(a);
    peer = RawPeer::connect(io, a->port);
    ASSERT_TRUE(peer && peer->sendFrame(FrameKind::hello, kHello));
    ASSERT_TRUE(runUntil([&] { return dumped("guestCard") == "1"; }));
    click("acceptGuest");
    keepAlive();
    ASSERT_TRUE(runUntil([&] { return peer->take(FrameKind::bytes).has_value(); }));
    peer->sendFrame(FrameKind::message, "gameSettingsReceived");
    ASSERT_TRUE(runUntil([&] { return dumped("playable") == "1"; }));
  }

  // The game joins; a raw host announces itself, takes the link and sends the settings block.
  void joinAMatch() {
    tcp::acceptor listener(io, {asio::ip::address_v4::loopback(), 0});
    const uint16_t port = listener.local_endpoint().port();
    openConnection(false);
    announce(7, port);
    ASSERT_TRUE(runUntil([&] { return dumped("devices") == "1"; }));
    click("device0");
    listener.non_blocking(true);
    std::optional<tcp::socket> accepted;
    ASSERT_TRUE(runUntil([&] {
      asio::error_code ec;
      tcp::socket s = listener.accept(ec);
      if (!ec) accepted.emplace(std::move(s));
      return accepted.has_value();
    }));
    accepted->non_blocking(false);
    peer = std::make_unique<RawPeer>(std::move(*accepted));
    peer->sendFrame(FrameKind::hello, kHello);
    keepAlive();
    ASSERT_TRUE(runUntil([&] { return features::wirelessGame && platform::scenes::currentName() == "scena"; }));
    const auto block = encodeSettingsBlock({.userColor = true, .whiteFirst = true}, 638'000'000'000'000'000);
    peer->send(encodeFrame(Frame{FrameKind::bytes, {block.begin(), block.end()}}));
    ASSERT_TRUE(runUntil([&] {
      auto m = peer->take(FrameKind::message);
      return m && m->payloadText() == "gameSettingsReceived";
    }));
    ASSERT_TRUE(runUntil([&] { return dumped("playable") == "1"; }));
  }

  void keepAlive() {
    auto last = std::make_shared<Clock::time_point>(Clock::now());
    tick = [this, last] {
      if (Clock::now() - *last < 300ms || !peer) return;
      *last = Clock::now();
      peer->sendFrame(FrameKind::ping, "");
      peer->poll();
    };
  }

  bool noticeShown() {
    auto* game = dynamic_cast<core::uiGame*>(runtime->scene()->controller());
    return game && game->disconnection && game->disconnection->activeSelf();
  }

  // What a peer must not change: the match's position, moves, result and clocks.
  std::map<std::string, std::string> match() {
    auto all = dumped();
    std::map<std::string, std::string> kept;
    for (const char* key : {"scene", "fen", "moves", "matchFinished", "matchEndType", "whiteHourGlass", "blackHourGlass",
                            "counterWhite", "counterBlack", "statusKey", "devices"})
      kept[key] = all[key];
    return kept;
  }

  uint16_t basePort = 0;
  asio::io_context io;
  udp::socket discovery{io};
  std::unique_ptr<RawPeer> peer;
  std::function<void()> tick;
  Clock::duration longestFrame{};
};

// Floods from a thread of its own while the game's frames run; at most `count` sends, and it
// stops when the game has closed the link.
void flood(RawPeer& peer, const std::vector<uint8_t>& batch, int count, std::atomic<bool>& done) {
  for (int i = 0; i < count && peer.send(batch); ++i) {
  }
  done = true;
}

std::vector<uint8_t> repeatedFrames(const Frame& frame, int times) {
  const auto one = encodeFrame(frame);
  std::vector<uint8_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), one.begin(), one.end());
  return out;
}

TEST_F(LinkAttack, EachCaseLeavesTheGameRunningWithinItsMemoryAndTheMatchAsItWas) {
  struct Case {
    const char* what;
    bool gameHosts;
    bool inMatch;
    // Runs the attack; returns what must hold afterwards besides the common checks.
    std::function<void(LinkAttack&)> attack;
    bool linkBroken;  // the game shows the disconnection notice
  };
  auto sendAndSettle = [](std::vector<uint8_t> bytes) {
    return [bytes](LinkAttack& t) {
      t.tick = {};
      t.peer->send(bytes);
      EXPECT_TRUE(t.runUntil([&] { return t.noticeShown(); }, 8s));
    };
  };
  auto floodWith = [](std::vector<uint8_t> batch, int count) {
    return [batch, count](LinkAttack& t) {
      t.tick = {};
      std::atomic<bool> done{false};
      std::thread sender(flood, std::ref(*t.peer), std::cref(batch), count, std::ref(done));
      EXPECT_TRUE(t.runUntil([&] { return done.load(); }, 60s));
      sender.join();
      EXPECT_TRUE(t.runUntil([&] { return t.noticeShown(); }, 8s));
    };
  };
  const auto block = encodeSettingsBlock({.userColor = true, .whiteFirst = true}, 5);
  const Case cases[] = {
      {"slow hello", true, false,
       [](LinkAttack& t) {
         auto a = t.hearGame();
         ASSERT_TRUE(a);
         auto slow = RawPeer::connect(t.io, a->port);
         ASSERT_TRUE(slow);
         const auto hello = encodeFrame(Frame::text(FrameKind::hello, kHello));
         // A byte every 300 ms: the whole hello would take 8 s.
         for (size_t i = 0; i < hello.size() && !slow->gone(); ++i) {
           slow->send({hello[i]});
           t.runFor(300ms);
         }
         EXPECT_TRUE(slow->gone());
         EXPECT_EQ(t.dumped("guestCard"), "0");
         // The slot is free again: a guest that says its hello is put to the host's player.
         auto next = RawPeer::connect(t.io, a->port);
         ASSERT_TRUE(next && next->sendFrame(FrameKind::hello, kHello));
         EXPECT_TRUE(t.runUntil([&] { return t.dumped("guestCard") == "1"; }, 5s));
         t.click("refuseGuest");
         t.runFor(100ms);
       },
       false},
      {"byte flood", true, true,
       floodWith(encodeFrame(Frame{FrameKind::bytes, std::vector<uint8_t>(kMaxFramePayload, 0x55)}), 16384), true},
      {"early-move flood", true, true, floodWith(repeatedFrames(Frame::text(FrameKind::message, "e7e5"), 20000), 100),
       true},
      {"guest clock notice", true, true, sendAndSettle(encodeFrame(Frame::text(FrameKind::message, "newTime_0_0_0_"))),
       true},
      {"guest time-out", true, true, sendAndSettle(encodeFrame(Frame::text(FrameKind::message, "noTimeEndW"))), true},
      {"forged settings from the guest", true, true,
       sendAndSettle(encodeFrame(Frame{FrameKind::bytes, {block.begin(), block.end()}})), true},
      {"byte flood into a joiner", false, true,
       floodWith(encodeFrame(Frame{FrameKind::bytes, std::vector<uint8_t>(kMaxFramePayload, 0x55)}), 16384), true},
      {"a guest refused on the host", true, false,
       [](LinkAttack& t) {
         auto a = t.hearGame();
         ASSERT_TRUE(a);
         auto guest = RawPeer::connect(t.io, a->port);
         ASSERT_TRUE(guest && guest->sendFrame(FrameKind::hello, kHello));
         ASSERT_TRUE(t.runUntil([&] { return t.dumped("guestCard") == "1"; }));
         EXPECT_EQ(t.dumped("guestDevice").rfind("127.0.0.1:", 0), 0u);
         t.click("refuseGuest");
         EXPECT_TRUE(t.runUntil([&] { return guest->gone(); }, 3s));
         EXPECT_TRUE(t.hearGame());  // advertising again
       },
       false},
      {"40 forged announcements", false, false,
       [](LinkAttack& t) {
         for (uint16_t i = 0; i < 40; ++i) {
           t.announce(1000 + i, static_cast<uint16_t>(10000 + i));
           t.runFor(10ms);
         }
         tcp::acceptor real(t.io, {asio::ip::address_v4::loopback(), 0});
         const std::string address = "127.0.0.1:" + std::to_string(real.local_endpoint().port());
         auto* screen = t.connectionScreen();
         auto listed = [&] { return screen->devicesNames.count(address) == 1; };
         auto last = std::make_shared<Clock::time_point>();
         t.tick = [&t, &real, last] {  // the real host announces itself five times a second
           if (Clock::now() - *last < 200ms) return;
           *last = Clock::now();
           t.announce(77, real.local_endpoint().port());
         };
         EXPECT_TRUE(t.runUntil(listed, 5s));
         EXPECT_LE(screen->devicesNames.size(), 32u);
         // The forged ones, never announced again, are gone after 3 s; the real one stays.
         EXPECT_TRUE(t.runUntil([&] { return screen->devicesNames.size() == 1; }, 6s));
         EXPECT_TRUE(listed());
         t.tick = {};
       },
       false},
      {"unasked connection into a joiner", false, false,
       [](LinkAttack& t) {
         auto a = t.hearGame();  // the joiner announces itself too, with its own port
         ASSERT_TRUE(a);
         auto intruder = RawPeer::connect(t.io, a->port);
         ASSERT_TRUE(intruder && intruder->sendFrame(FrameKind::hello, kHello));
         EXPECT_TRUE(t.runUntil([&] { return intruder->gone(); }, 5s));
         t.runFor(300ms);
         EXPECT_EQ(t.dumped("linkUp"), "0");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drainDiscovery();
    if (c.inMatch) c.gameHosts ? hostAMatch() : joinAMatch();
    else openConnection(c.gameHosts);
    if (HasFatalFailure()) return;
    auto before = match();
    const double startMb = residentMegabytes();
    longestFrame = {};
    c.attack(*this);
    runFor(200ms);
    const auto longest = std::chrono::duration_cast<std::chrono::milliseconds>(longestFrame).count();
    const double grown = residentMegabytes() - startMb;
    std::printf("%-34s longest frame %4lld ms, memory %+6.1f MB\n", c.what, static_cast<long long>(longest), grown);
    EXPECT_LT(longest, 1000);
    EXPECT_LT(grown, 50.0);
    auto after = match();
    if (!c.gameHosts && !c.inMatch) {
      after.erase("devices");  // the joiner's list follows the announcements
      before.erase("devices");
    }
    EXPECT_EQ(after, before);
    if (c.inMatch) EXPECT_EQ(noticeShown(), c.linkBroken);
    else EXPECT_EQ(dumped("linkUp"), "0");
    peer.reset();
    tick = {};
    openScene([](platform::Scene&, platform::GameObject&) {});
    BluetoothAndWifi::releasePlugins();
  }
}

}  // namespace
