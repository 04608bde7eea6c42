// Fuzzes what a peer can send: each input line is dispatched by WirelessGame (with the move slot
// and the back-rank slot armed or not, as the first byte says) and decoded as a service record;
// the whole input is read as an announcement datagram and its first 15 bytes as a settings
// block. Nothing may crash, and what passes the checks must be what they promise.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/announcement.h"
#include "link/wire/match_messages.h"
#include "link/service_record.h"
#include "link/settings_block.h"
#include "link/wireless_game.h"
#include "platform/log.h"

namespace {

using namespace devicelink;

// Plug-ins that take everything and answer nothing, so the dispatch runs on its own.
class QuietBluetooth : public BluetoothPlugin {
 public:
  void initialize(const std::string&) override {}
  void terminate() override {}
  void makeDiscoverable(int) override {}
  void discoverDevices(bool) override {}
  void stopDiscovery() override {}
  void connectToServer(const std::string&, const std::string&) override {}
  void startServer(const std::string&, const std::string&) override {}
  bool sendMessage(const std::string&) override { return true; }
  bool write(const std::vector<int8_t>&) override { return true; }
  PluginRead read() override { return {}; }
  void enable() override {}
  void disable() override {}
  bool isAvailable() override { return true; }
  bool isEnabled() override { return true; }
};

class CountingController : public WirelessMatchController {
 public:
  void setClocksFromHost(platform::TimeSpan, platform::TimeSpan, platform::DateTime) override { ++clocks; }
  void stopForDisconnection() override { ++stops; }
  void peerResigned() override { ++offers; }
  void peerOffersDraw() override { ++offers; }
  void peerAnswersDraw(bool) override { ++offers; }
  int clocks = 0, stops = 0, offers = 0;
};

bool setUp() {
  platform::log::setEcho(false);
  BluetoothAndWifi::setPluginFactories({[] { return std::shared_ptr<BluetoothPlugin>(std::make_shared<QuietBluetooth>()); },
                                        nullptr, nullptr});
  BluetoothAndWifi game;
  game.initializeBluetooth("Main Camera");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  CountingController controller;
  WirelessGame game;
  game.controller = &controller;
  game.noTimeEnd = [](bool) {};
  int ranks = 0, agreed = 0;
  if (flags & 1) game.waitMove();
  if (flags & 2) game.waitChess960([&](const std::string& letters) {
    if (!wire::parseBackRank(letters)) __builtin_trap();  // only checked ranks get through
    ++ranks;
  });
  if (flags & 4) game.newGameRequest([&] { ++agreed; }, flags & 8, true);

  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    game.onEveryMessage(line);
    if (game.receivedMove && !wire::isMoveText(game.receivedString)) __builtin_trap();
    if (flags & 16) game.waitMove();
    decodeServiceRecord(line);
    start = end + 1;
  }
  if (agreed > 1) __builtin_trap();  // one request, one agreement at most

  if (auto a = parseAnnouncement(text); a && (a->port == 0 || a->service.empty())) __builtin_trap();

  if (size >= kSettingsBlockSize) {
    auto settings = decodeSettingsBlock(std::span<const uint8_t, kSettingsBlockSize>(data, kSettingsBlockSize), 3);
    if (settings && settings->guest.timing > 2) __builtin_trap();
  }
  return 0;
}
