// Fuzzes a whole conversation with the peer: the input is what the peer puts on the stream (its
// hello, byte blocks, messages and pings in frames), cut into pieces and written into a socket
// that the real framing and channel read, whose events the game's frames deliver to WirelessGame
// on a game screen's object. This side is host or guest, as the first byte says, and plays its
// part: the settings block sent or awaited, the back rank awaited, the move slot armed and
// emptied as the turn loop does. Nothing may crash, and the match may change only as the peer's
// role allows: a host never takes a clock notice or a time-out, a guest takes one settings block
// and only a valid one, no early move past the bound, nothing at all once the link is down.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/framed_link.h"
#include "link/link_channel.h"
#include "link/wire/match_messages.h"
#include "link/unread_limits.h"
#include "link/wireless_game.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "settings/features.h"

namespace {

using namespace devicelink;
using settings::features;

constexpr const char* kHello = "QVLINK1 Plivex.Quorvath";

// The local-network plug-in's part once a link exists: its channel, on this thread.
class ChannelPlugin : public WifiDirectPlugin {
 public:
  explicit ChannelPlugin(LinkChannel& channel) : channel_(channel) {}
  void initialize(const std::string&) override {}
  void terminate() override { channel_.close(); }
  void broadcastService(const std::string&, const ServiceRecord&) override {}
  void discoverServices() override {}
  void stopDiscovering() override {}
  void connectToService(const std::string&) override {}
  void sendMessage(const std::string& message) override { channel_.send(Frame::text(FrameKind::message, message)); }
  void write(const std::vector<int8_t>& bytes) override {
    channel_.send(Frame{FrameKind::bytes, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  PluginRead read() override { return channel_.read(); }
  bool wifiDirectHandlerBound() const override { return true; }

 private:
  LinkChannel& channel_;
};

// What the protocol did to the match.
class Recorder : public WirelessMatchController {
 public:
  void setClocksFromHost(platform::TimeSpan, platform::TimeSpan, platform::DateTime) override { ++changes; ++clocks; }
  void stopForDisconnection() override { ++stops; }
  void peerResigned() override { ++changes; }
  void peerOffersDraw() override { ++changes; }
  void peerAnswersDraw(bool) override { ++changes; }
  int changes = 0, clocks = 0, stops = 0;
};

class TaskOwner : public platform::Component {};

struct World {
  World() : backend(900, 1600), runtime(backend) {
    platform::log::setEcho(false);
    platform::scenes::registerBuilder("fuzz", [](platform::Scene& scene) {
      auto& camera = scene.createRoot("Main Camera");
      camera.addComponent<WirelessGame>();
      camera.addComponent<TaskOwner>();
      scene.createRoot("disconnection").setActive(false);
    });
  }
  platform::headless::HeadlessBackend backend;
  platform::Runtime runtime;
};

World& world() {
  static World w;
  return w;
}

// Reads what this side sent, so that its writes never fill the socket.
void drain(int fd) {
  uint8_t sink[4096];
  while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  auto& w = world();
  const uint8_t flags = data[0];
  data += 2;
  size -= 2;
  // Pieces of 1 to 97 bytes, but no more than 64 frames of the game for one input.
  const size_t piece = std::max<size_t>(1 + data[-1] % 97, (size + 63) / 64);

  features::resetToInitialValues();
  features::wirelessGame = features::wifiGame = true;
  features::host = flags & 1;
  const bool withHello = flags & 2;  // else the input must bring its own
  const bool awaitBackRank = flags & 4;
  const bool turnLoop = flags & 8;

  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
  asio::io_context io;
  FramedLink::Socket mine(io);
  asio::error_code ec;
  mine.assign(asio::generic::stream_protocol(AF_UNIX, 0), fds[0], ec);
  if (ec) {
    ::close(fds[0]);
    ::close(fds[1]);
    return 0;
  }
  LinkChannel channel("Fuzz", {"onConnect", "onMessage", "communicationDisconnected"});
  channel.setCallback("Main Camera");
  channel.start(std::move(mine), kHello, FramedLink::Timings{}, "peer", {});
  BluetoothAndWifi::wifiDirect = std::make_shared<ChannelPlugin>(channel);

  w.runtime.loadSceneNow("fuzz");
  auto* scene = w.runtime.scene();
  auto& camera = *scene->find("Main Camera");
  auto* game = camera.getComponent<WirelessGame>();
  Recorder recorder;
  game->controller = &recorder;
  game->disconnection = scene->find("disconnection")->ref();
  int timeOuts = 0, settingsTaken = 0, ranks = 0, hostStarts = 0;
  game->noTimeEnd = [&](bool) { ++timeOuts; ++recorder.changes; };
  if (features::host) {
    camera.getComponent<TaskOwner>()->startTask(settingsSendTask(camera.getComponentRef<WirelessGame>(),
                                                                 encodeSettingsBlock({}, 638'000'000'000'000'000),
                                                                 [&] { ++hostStarts; }));
  } else {
    game->waitForSettings([&](const ReceivedSettings& s) {
      if (s.guest.timing > 2) __builtin_trap();
      ++settingsTaken;
      ++recorder.changes;
    });
  }
  if (awaitBackRank)
    game->waitChess960([&](const std::string& letters) {
      if (!wire::parseBackRank(letters) || features::host) __builtin_trap();
      ++ranks;
      ++recorder.changes;
    });

  std::vector<uint8_t> stream;
  if (withHello) stream = encodeFrame(Frame::text(FrameKind::hello, kHello));
  stream.insert(stream.end(), data, data + size);

  int changesAtLoss = -1;
  auto frame = [&] {
    io.poll();
    io.restart();
    w.runtime.frame();
    drain(fds[1]);
    if (!game->linkUp()) {
      // The game screen is disabled with the notice: its turn loop takes nothing more.
    } else if (turnLoop && game->receivedMove) {
      if (!wire::isMoveText(game->receivedString)) __builtin_trap();
      ++recorder.changes;
      game->waitingMove = false;
      game->receivedMove = false;
    } else if (turnLoop && !game->waitingMove) {
      game->waitMove();
    }
    if (game->queuedMoves() > kMaxUnreadFrames) __builtin_trap();
    if (!game->linkUp() && changesAtLoss < 0) changesAtLoss = recorder.changes;
  };
  for (size_t at = 0; at < stream.size(); at += piece) {
    const size_t n = std::min(piece, stream.size() - at);
    if (::send(fds[1], stream.data() + at, n, MSG_DONTWAIT | MSG_NOSIGNAL) < 0) break;
    frame();
  }
  for (int i = 0; i < 3; ++i) frame();

  if (features::host && (recorder.clocks != 0 || timeOuts != 0 || ranks != 0)) __builtin_trap();
  if (settingsTaken > 1 || hostStarts > 1) __builtin_trap();
  if (changesAtLoss >= 0 && recorder.changes != changesAtLoss) __builtin_trap();  // nothing after the end

  channel.close();
  io.poll();
  io.restart();
  ::close(fds[1]);
  BluetoothAndWifi::wifiDirect.reset();
  return 0;
}
