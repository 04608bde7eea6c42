// What the game screen reaches in other subsystems: the ads controller, the two-device protocol,
// the reminder and the analytics hooks. Each is a small interface or hook here; the scene
// registration installs the real ones, so the core depends on none of them. An empty hook does
// nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/game_records.h"
#include "platform/object.h"

namespace core {

class uiGame;

// The ads controller of a game screen as the screen drives it; the device services' Annunci is
// behind it. Without one (a screen built without the services) the screen goes on at once, as
// when no interstitial has loaded.
class Annunci {
 public:
  // Why an interstitial is shown.
  enum class adType : int { endNewGame = 0, endQuit = 1, newGame = 2 };
  virtual ~Annunci() = default;

  // Installs the screen's handlers: `HandleOnAdClosed` runs when an interstitial closes, or at
  // once when none could be shown; `OnAdLoaded` when a banner has loaded (may be empty).
  virtual void attach(std::function<void()> HandleOnAdClosed, std::function<void()> OnAdLoaded) = 0;
  // Refreshes the banner after `delayTime` seconds (when 0: at once in portrait, after 3 s in
  // landscape) and loads an interstitial 35 s later.
  virtual void loadAds(bool portrait, double delayTime) = 0;
  virtual void showInterstitial(adType thisAdType) = 0;
  virtual adType lastAdType() const = 0;
  virtual void dump(platform::DumpLines& out) const = 0;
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
  // Moves of the peer that came before the slot was armed and wait for it.
  virtual size_t queuedMoves() const = 0;
  // The peer has asked for a new match and not withdrawn it.
  virtual bool peerWantsNewMatch() const = 0;
  // This device's user resigns, offers a draw, or answers the peer's offer.
  virtual void sendResignation() = 0;
  virtual void sendDrawOffer() = 0;
  virtual void sendDrawAnswer(bool accepted) = 0;
};

// Hooks of the device services and analytics.
struct GameServices {
  std::function<void()> scheduleReminder;
  std::function<void(const ExtraFeatures&)> logStart;
  // A finished, unedited match is logged: result 0 draw, 1 the person on this device was not to
  // move at the end, -1 otherwise.
  std::function<void(int result, const std::string& matchEndType, const ExtraFeatures&)> logMatch;
  // A finished match with an edited position is logged.
  std::function<void()> logAlteredFinish;
  // Makes the protocol object of a two-device match; none in a build without two-device play.
  std::function<std::shared_ptr<WirelessGame>()> makeWirelessGame;
  // Sets up a two-device match in place of the local set-up: the settings exchange, then
  // startNewGame on both devices.
  std::function<void(uiGame&)> setupWirelessGame;
  // Places a two-device Chess960 match's back rank and runs fine() once both devices hold the
  // same one (the host draws and sends it, the guest waits for it).
  std::function<void(uiGame&)> agreeBackRank;
  // Puts the ads controller on the game screen's object `screen`; it ends with that object.
  std::function<std::unique_ptr<Annunci>(platform::GameObject& screen)> makeAnnunci;
};

GameServices& gameServices();

}  // namespace core
