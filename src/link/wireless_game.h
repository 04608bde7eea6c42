// WirelessGame: the protocol object of a two-computer match, on the game controller's object
// "Main Camera". It carries the settings block on the byte channel and every other message on the
// message channel of the technology in use (features.wifiGame), dispatches what the peer sends,
// agrees new matches, and turns a lost link into the disconnection notice. Whatever the peer
// sends is checked before it reaches the match: a text that fails the checks, a message only this
// side's role sends, bytes written to the host, or more early moves than the match waits for is
// logged and ends the link as a lost one would. Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_services.h"
#include "link/bluetooth_and_wifi.h"
#include "link/settings_block.h"
#include "platform/date_time.h"
#include "platform/object.h"

namespace devicelink {

// What the protocol needs from the game controller (uiGame).
class WirelessMatchController {
 public:
  virtual ~WirelessMatchController() = default;
  // A clock notice from the host: set blackHourGlass, whiteHourGlass, startOfTurn and show both
  // clock texts.
  virtual void setClocksFromHost(platform::TimeSpan black, platform::TimeSpan white, platform::DateTime startOfTurn) = 0;
  // The game screen's side of a lost link, before the notice shows: every task stopped, the
  // controller disabled, the interactive bottom buttons switched off, and the promotion, board
  // buttons, settings, confirmation and end panels hidden.
  virtual void stopForDisconnection() = 0;
  // The peer resigned; offered a draw; answered this side's offer.
  virtual void peerResigned() = 0;
  virtual void peerOffersDraw() = 0;
  virtual void peerAnswersDraw(bool accepted) = 0;
};

// The game controller drives it through core::WirelessGame, whose move slot (waitingMove,
// receivedMove, receivedString) it fills.
class WirelessGame : public BluetoothAndWifi, public core::WirelessGame {
 public:
  using BluetoothAndWifi::onMessage;

  std::function<void(bool)> noTimeEnd;             // argument: white ran out of time
  std::function<void(const std::string&)> pwArrived;  // the next back rank; cleared after it
  std::function<void()> startNewWirelessMatch;     // the game controller's, for an agreed new match
  bool gameSettingsReceived = false;
  bool chess960Received = false;
  platform::Ref<platform::GameObject> disconnection;  // the game screen's notice
  WirelessMatchController* controller = nullptr;      // the game controller on the same object
  // Keeps the controller adapter the game screen hands over.
  void ownController(std::unique_ptr<WirelessMatchController> owned) {
    ownedController_ = std::move(owned);
    controller = ownedController_.get();
  }

  // The byte channel.
  void write(const std::vector<uint8_t>& data);
  std::vector<uint8_t> read();
  // Starts the block read task `keepReading`: `action` gets the n bytes in the frame after the
  // read that completed them. The first read happens now.
  void waitForData(size_t n, std::function<void(const std::vector<uint8_t>&)> action);
  // Guest: reads the settings block, refuses one out of range as a broken link, confirms it,
  // and hands the guest's settings to `arrived`.
  void waitForSettings(std::function<void(const ReceivedSettings&)> arrived);

  // Arms the move slot. A move that came before it was armed is taken at once.
  void waitMove();
  void waitChess960(std::function<void(const std::string&)> arrived) { pwArrived = std::move(arrived); }
  // Any message of the protocol goes out here.
  void sendMoveString(const std::string& move) override;
  // The same, under the game controller's name for it. (It hides the local-network plug-in's
  // sendMessage, which sendMoveString calls when that plug-in is in use.)
  void sendMessage(const std::string& text) override { sendMoveString(text); }
  void newGameRequest(std::function<void()> action, bool endGame, bool willing);
  // The game controller's form: action 1 is startNewWirelessMatch, 0 none.
  void newGameRequest(int action, bool endGame, bool willing) override;
  void disconnect() override;
  void disconnectionRead();

  // The dispatch of one received text.
  void onEveryMessage(const std::string& message);
  // The peer sent what a match cannot take (an illegal move, a bad back rank or settings block):
  // logged, then handled as a lost link.
  void peerBroke(const std::string& why);
  // No disconnection has been seen and the link has not been closed here.
  bool linkUp() const override { return linkUp_; }
  void refusePeerMove(const std::string& move) override { peerBroke("a move that is not legal here: " + move.substr(0, 10)); }
  // Hands a move that came early to the slot once the turn loop has armed it.
  void update() override;
  // Moves that arrived before the slot was armed, oldest first.
  size_t queuedMoves() const override { return earlyMoves_.size(); }
  bool peerWantsNewMatch() const override { return newGameOpponent; }
  void sendResignation() override;
  void sendDrawOffer() override;
  void sendDrawAnswer(bool accepted) override;

  void onDisconnectBluetooth() override;
  void onMessageBluetooth(const std::string& message) override;
  void onServiceDisconnected() override;
  void communicationDisconnected() override;
  void onMessage(const std::string& message) override;

 private:
  platform::Task keepReading(size_t n, std::function<void(const std::vector<uint8_t>&)> action);
  void clockNotice(const std::string& message);
  void backRank(const std::string& letters);
  void moveArrived(const std::string& move);
  void agreeIfBothWilling();
  void forgetOldMatchMoves();
  void linkLost();
  void refuseGuestBytes();

  bool newGameOpponent = false;
  bool newGameUser = false;
  std::function<void()> playersAgree;
  std::deque<std::string> earlyMoves_;
  std::unique_ptr<WirelessMatchController> ownedController_;
  bool linkUp_ = true;  // the game screen opens with the link up
};

// Host's per-frame tasks, started on the game controller so that they stop with its tasks.
// Writes the settings block every 1400 ms of wall-clock time until the guest confirms, then runs
// `startNewGame`.
platform::Task settingsSendTask(platform::Ref<WirelessGame> link, SettingsBlock block, std::function<void()> startNewGame);
// Sends the back rank every 500 ms until the guest confirms, then runs `fine`.
platform::Task backRankSendTask(platform::Ref<WirelessGame> link, std::string letters, std::function<void()> fine);

}  // namespace devicelink
