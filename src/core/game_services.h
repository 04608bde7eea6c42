// What the game screen reaches in other subsystems that arrive later: the ads controller, the
// two-device protocol, the reminder and the analytics hooks. Each is a small interface with the
// behaviour this desktop build has today; the later subsystem installs its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/game_records.h"

namespace core {

class uiGame;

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
  // The link to the other device is up (no disconnection seen, not closed here).
  virtual bool linkUp() const = 0;
  // The peer sent a move that is not legal here: the link counts as broken.
  virtual void refusePeerMove(const std::string& move) = 0;
};

// Hooks of the device services and analytics; empty until their subsystems install them.
struct GameServices {
  std::function<void()> scheduleReminder;
  std::function<void(const ExtraFeatures&)> logStart;
  // Makes the protocol object of a two-device match; none in a build without two-device play.
  std::function<std::shared_ptr<WirelessGame>()> makeWirelessGame;
  // Sets up a two-device match in place of the local set-up: the settings exchange, then
  // startNewGame on both devices.
  std::function<void(uiGame&)> setupWirelessGame;
  // Places a two-device Chess960 match's back rank and runs fine() once both devices hold the
  // same one (the host draws and sends it, the guest waits for it).
  std::function<void(uiGame&)> agreeBackRank;
  std::function<std::shared_ptr<Annunci>()> makeAnnunci;
};

GameServices& gameServices();

}  // namespace core
