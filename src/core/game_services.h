// What the game screen reaches in other subsystems that arrive later: the ads controller, the
// two-device protocol, the reminder and the analytics hooks. Each is a small interface with the
// behaviour this desktop build has today; the later subsystem installs its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/game_records.h"

namespace core {

// The ads controller of a game screen. This one never has an interstitial loaded (as the desktop
// ads SDK never fills), so showInterstitial closes at once and the screen goes on.
class Annunci {
 public:
  enum class adType : int { endNewGame = 0, endQuit = 1, newGame = 2 };
  virtual ~Annunci() = default;

  std::function<void()> HandleOnAdClosed;  // runs when an interstitial closes, or at once
  std::function<void()> OnAdLoaded;        // the banner-loaded handler
  adType lastAdType = adType::endNewGame;

  virtual void loadAds(bool /*portrait*/, double /*delaySeconds*/) {}
  virtual void showInterstitial(adType type) {
    lastAdType = type;
    if (HandleOnAdClosed) HandleOnAdClosed();
  }
};

// The two-device protocol object as the game screen drives it.
class WirelessGame {
 public:
  virtual ~WirelessGame() = default;
  bool waitingMove = false;
  bool receivedMove = false;
  std::string receivedString;
  virtual void sendMoveString(const std::string& move) = 0;
  virtual void disconnect() = 0;
  // `action` 0 none, 1 start a new wireless match; `endGame` asked from the end panel.
  virtual void newGameRequest(int action, bool endGame, bool willing) = 0;
  virtual void sendMessage(const std::string& text) = 0;
};

// Hooks of the device services and analytics; empty until their subsystems install them.
struct GameServices {
  std::function<void()> scheduleReminder;
  std::function<void(const ExtraFeatures&)> logStart;
  // Makes the protocol object of a two-device match; none in a build without two-device play.
  std::function<std::shared_ptr<WirelessGame>()> makeWirelessGame;
  std::function<std::shared_ptr<Annunci>()> makeAnnunci;
};

GameServices& gameServices();

}  // namespace core
