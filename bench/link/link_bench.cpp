// How long a move takes from one game process's plug-in to the other's message bus over
// loopback (the part of "a move played here shows there" that the link adds), and the cost of
// framing and decoding on their own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "link/frame_codec.h"
#include "link/local_network_plugin.h"
#include "platform/log.h"
#include "platform/message_bus.h"

namespace {

using namespace devicelink;
using namespace std::chrono_literals;

LinkSettings loopback() {
  LinkSettings s;
  s.target = "127.0.0.1";
  s.discoveryPort = static_cast<uint16_t>(30000 + (::getpid() * 11) % 30000);
  s.discoveryPortCount = 4;
  s.announceEvery = 20ms;
  return s;
}

// Waits (bounded) for one event to the object; true when it came.
bool waitFor(const std::string& object, const std::string& operation, std::string* text = nullptr) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  static std::vector<platform::messages::Message> seen;
  for (;;) {
    for (auto& m : platform::messages::takeAll()) {
      if (m.call) m.call();  // the plug-in counts what has been taken
      else seen.push_back(std::move(m));
    }
    for (auto it = seen.begin(); it != seen.end(); ++it)
      if (it->objectName == object && it->operation == operation) {
        if (text) *text = it->text;
        seen.erase(it);
        return true;
      }
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
}

void BM_MoveAcrossLoopback(benchmark::State& state) {
  platform::log::setEcho(false);
  LocalNetworkPlugin host(loopback()), guest(loopback());
  host.initialize("Host");
  guest.initialize("Guest");
  host.broadcastService("Plivex.Quorvath.bench", {{"name", "wifi_chess"}});
  guest.broadcastService("Plivex.Quorvath.bench", {{"name", "wifi_chess_client"}});
  host.discoverServices();
  guest.discoverServices();
  std::string address;
  if (!waitFor("Guest", "onServiceFound", &address)) {
    state.SkipWithError("the two plug-ins did not find each other");
    return;
  }
  guest.connectToService(address);
  if (!waitFor("Guest", "onConnect") || !waitFor("Host", "onConnect")) {
    state.SkipWithError("no link");
    return;
  }
  for (auto _ : state) {
    host.sendMessage("e2e4");
    if (!waitFor("Guest", "onMessage")) state.SkipWithError("a move was lost");
  }
}
BENCHMARK(BM_MoveAcrossLoopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameRoundTrip(benchmark::State& state) {
  const auto bytes = encodeFrame(Frame::text(FrameKind::message, "newTime_3000000000_1200000000_638000000000000000_"));
  for (auto _ : state) {
    FrameDecoder decoder;
    decoder.feed(bytes);
    benchmark::DoNotOptimize(decoder.next());
  }
}
BENCHMARK(BM_FrameRoundTrip);

}  // namespace

BENCHMARK_MAIN();
