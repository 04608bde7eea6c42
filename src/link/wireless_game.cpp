/*
 * Carries a match between two devices over Wi-Fi or Bluetooth, as features::wifiGame selects.
 * Texts from both radios meet in onEveryMessage, which checks that the peer's role may send them,
 * then sets a flag, calls the controller or passes a move on. A move lands in a single slot
 * (receivedString, guarded by waitingMove and receivedMove) or, when the slot is not open, in the
 * earlyMoves_ queue. The two send tasks repeat their data until onEveryMessage sets the matching
 * confirmation flag. Once linkUp_ is false, incoming messages are ignored and the send tasks stop
 * at their next send.
 */
#include "link/wireless_game.h"

#include "link/unread_limits.h"
#include "link/wire/match_messages.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "settings/features.h"

namespace devicelink {
namespace {

using settings::features;

bool wifi() { return features::wifiGame; }

const char* roleName(wire::Sender role) { return role == wire::Sender::host ? "host" : "guest"; }

}  // namespace

void WirelessGame::write(const std::vector<uint8_t>& data) {
  if (wifi()) writeWifi(&data);
  else writeBluetooth(&data);
}

std::vector<uint8_t> WirelessGame::read() { return wifi() ? readWifi() : readBluetooth(); }

void WirelessGame::waitForData(size_t n, std::function<void(const std::vector<uint8_t>&)> action) {
  startTask(keepReading(n, std::move(action)));
}

// Polls once per frame, because a read may return nothing or just part of the block. The action is
// taken by value so that it lives in the coroutine across the waits.
platform::Task WirelessGame::keepReading(size_t n, std::function<void(const std::vector<uint8_t>&)> action) {
  BlockAssembler block(n);
  while (!block.complete()) {
    block.add(read());
    co_await platform::nextFrame();
  }
  action(block.block());
}

void WirelessGame::waitForSettings(std::function<void(const ReceivedSettings&)> arrived) {
  waitForData(kSettingsBlockSize, [this, arrived = std::move(arrived)](const std::vector<uint8_t>& bytes) {
    if (!linkUp_) return;  // bytes that came before the link ended start no match
    // The fixed-size span needs exactly 15 bytes behind it; the assembler's buffer has that size
    // from the start and never grows with surplus input.
    auto settings = decodeSettingsBlock(std::span<const uint8_t, kSettingsBlockSize>(bytes.data(), kSettingsBlockSize),
                                        features::timingSets.size());
    if (!settings) {
      peerBroke("a settings block out of range");
      return;
    }
    // This is what ends the host's resending in settingsSendTask. It goes out before the callback,
    // so it precedes anything the callback sends.
    sendMoveString(std::string(wire::kGameSettingsReceived));
    arrived(*settings);
  });
}

void WirelessGame::waitMove() {
  waitingMove = true;
  receivedMove = false;
  // The oldest queued move fills the slot at once, so a move that came before the wait began is
  // not lost.
  if (!earlyMoves_.empty()) {
    receivedString = earlyMoves_.front();
    earlyMoves_.pop_front();
    receivedMove = true;
  }
}

void WirelessGame::sendMoveString(const std::string& move) {
  if (wifi()) BluetoothAndWifi::sendMessage(move);
  else sendMessageBluetooth(move);
}

void WirelessGame::sendResignation() { sendMoveString(std::string(wire::kResign)); }
void WirelessGame::sendDrawOffer() { sendMoveString(std::string(wire::kDrawOffer)); }
void WirelessGame::sendDrawAnswer(bool accepted) {
  sendMoveString(std::string(accepted ? wire::kDrawAccepted : wire::kDrawDeclined));
}

void WirelessGame::newGameRequest(int action, bool endGame, bool willing) {
  // Any action code other than 1 becomes an empty function, which the overload below logs as an
  // error if willing is true.
  newGameRequest(action == 1 ? startNewWirelessMatch : std::function<void()>{}, endGame, willing);
}

void WirelessGame::update() {
  if (!linkUp_) return;  // nothing from the peer reaches the match after the end
  // Fills the slot when waitingMove is set while moves are still queued, a state that waitMove
  // itself does not leave behind.
  if (waitingMove && !receivedMove && !earlyMoves_.empty()) waitMove();
  if (features::host) refuseGuestBytes();
}

// Only the host writes on the byte channel; the guest's plug-in is asked directly, without the
// read log line the guest's polling writes, since on the host nothing is ever expected.
void WirelessGame::refuseGuestBytes() {
  PluginRead r;
  if (wifi() && wifiDirect) r = wifiDirect->read();
  else if (!wifi() && bluetooth) r = bluetooth->read();
  // A read with no object and one with a missing array both leave bytes empty, so just real data
  // counts as a breach.
  if (!r.bytes.empty())
    peerBroke(std::to_string(r.bytes.size()) + " bytes on the channel only the host writes");
}

void WirelessGame::newGameRequest(std::function<void()> action, bool endGame, bool willing) {
  if (willing && !action) platform::log::error("(willing && (action == null))");
  newGameUser = willing;
  playersAgree = std::move(action);
  // Sent before the agreement is tested, because playersAgree may run at once and the peer should
  // get our answer ahead of anything the new match sends. The peer takes requestNewGame as
  // consent.
  sendMoveString(endGame ? std::string(wire::kRequestNewGame) : wire::newGameText(willing));
  agreeIfBothWilling();
}

void WirelessGame::agreeIfBothWilling() {
  if (!newGameOpponent || !newGameUser) return;
  // Both consents are used up before the callback runs, so the next match needs fresh ones, and a
  // request made inside the callback is not wiped afterwards.
  newGameOpponent = false;
  newGameUser = false;
  forgetOldMatchMoves();
  if (playersAgree) playersAgree();
}

// At the agreement the peer has not yet sent a move of the new match (it sends them only after
// its own agreement, which follows ours or the message that made ours), so whatever sits in the
// slot or the queue belongs to the match being left. Kept, it would be played on the new board.
void WirelessGame::forgetOldMatchMoves() {
  // The slot's move goes to the front of the queue so that the loop below logs it along with the
  // rest.
  if (receivedMove && waitingMove) earlyMoves_.push_front(receivedString);
  for (const auto& move : earlyMoves_) platform::log::info("A move of the match being left is dropped: " + move);
  earlyMoves_.clear();
  waitingMove = false;
  receivedMove = false;
  receivedString.clear();
}

void WirelessGame::disconnect() {
  // Cleared before the plug-in is shut down, so a message delivered during the shutdown is already
  // ignored.
  linkUp_ = false;
  if (wifi()) terminate();
  else terminateBluetooth();
}

void WirelessGame::disconnectionRead() {
  disconnect();
  platform::scenes::load("main");
}

void WirelessGame::onEveryMessage(const std::string& message) {
  using namespace wire;
  if (!linkUp_) return;  // what was still on its way when the link ended
  const Sender from = senderOf(message);
  const Sender peer = features::host ? Sender::guest : Sender::host;
  // A host that receives "newTime_..." closes the link, since that text can come just from a host
  // and its peer is the guest.
  if (from != Sender::either && from != peer) {
    peerBroke("\"" + message.substr(0, 40) + "\", which only the " + roleName(from) + " sends");
    return;
  }
  // What matches no branch is treated as a move, and a text that is not one ends the link. That is
  // why reset has an empty branch: without it, the text would reach moveArrived and close the
  // connection.
  if (message == kGameSettingsReceived) {
    gameSettingsReceived = true;
  } else if (message == kChess960Received) {
    chess960Received = true;
  } else if (message.starts_with(kChess960Prefix)) {
    backRank(message.substr(kChess960Prefix.size()));
  } else if (message == kRequestNewGame) {
    newGameOpponent = true;
    agreeIfBothWilling();
  } else if (message.starts_with(kNewGamePrefix)) {
    // Any ending but "True" counts as a refusal, so "newGameFalse" also takes back an earlier
    // consent.
    newGameOpponent = message.ends_with("True");
    agreeIfBothWilling();
  } else if (message == kReset) {
  } else if (message.starts_with(kNewTimePrefix)) {
    clockNotice(message);
  } else if (message.starts_with(kNoTimeEndPrefix)) {
    if (noTimeEnd) noTimeEnd(timeOutIsWhite(message));
  } else if (message == kResign) {
    if (controller) controller->peerResigned();
  } else if (message == kDrawOffer) {
    if (controller) controller->peerOffersDraw();
  } else if (message == kDrawAccepted || message == kDrawDeclined) {
    if (controller) controller->peerAnswersDraw(message == kDrawAccepted);
  } else {
    moveArrived(message);
  }
}

void WirelessGame::clockNotice(const std::string& message) {
  auto notice = wire::parseClockNotice(message);
  // A notice that does not parse is dropped and the link stays up, unlike a bad back rank or
  // settings block.
  if (!notice) {
    platform::log::warning("Clock notice ignored, it does not parse: " + message.substr(0, 100));
    return;
  }
  if (controller)
    controller->setClocksFromHost(platform::TimeSpan::fromTicks(notice->blackTicks),
                                  platform::TimeSpan::fromTicks(notice->whiteTicks),
                                  platform::DateTime::fromTicks(notice->startOfTurnTicks));
}

// A back rank that arrives while none is awaited is ignored (the host sends it again).
void WirelessGame::backRank(const std::string& letters) {
  // The callback is taken out before use, so each wait is answered once and a repeated copy finds
  // nothing to call. Clearing pwArrived before the call also lets the callback set up a new wait.
  // An unusable rank uses up the wait too.
  auto arrived = std::move(pwArrived);
  pwArrived = nullptr;
  if (!arrived) return;
  if (!wire::parseBackRank(letters)) {
    peerBroke("a back rank a match cannot start from: " + letters.substr(0, 20));
    return;
  }
  arrived(letters);
}

void WirelessGame::moveArrived(const std::string& move) {
  if (!wire::isMoveText(move)) {
    peerBroke("a text that is neither a message of the match nor a move: " + move.substr(0, 40));
    return;
  }
  // An open, empty slot takes the move; otherwise it queues. With 64 moves queued, the next one
  // closes the link.
  if (waitingMove && !receivedMove) {
    receivedMove = true;
    receivedString = move;
  } else if (earlyMoves_.size() < kMaxUnreadFrames) {
    earlyMoves_.push_back(move);
  } else {
    peerBroke("more moves ahead of the match than it waits for: " + std::to_string(earlyMoves_.size() + 1));
  }
}

void WirelessGame::peerBroke(const std::string& why) {
  platform::log::error("The peer sent " + why + "; the link is closed");
  // linkLost is called here directly, so stopping the match does not depend on the plug-in
  // reporting the disconnection.
  disconnect();
  linkLost();
}

// Every way of losing the link ends here. The controller and the notice are each optional, and
// nothing stops a second run, so their calls must bear repetition.
void WirelessGame::linkLost() {
  linkUp_ = false;
  if (controller) controller->stopForDisconnection();
  if (auto* notice = disconnection.get()) notice->setActive(true);
}

void WirelessGame::onDisconnectBluetooth() {
  BluetoothAndWifi::onDisconnectBluetooth();
  linkLost();
}

void WirelessGame::onMessageBluetooth(const std::string& message) {
  // One trailing line break is removed so that the exact comparisons hold: "resign\n" becomes
  // "resign".
  onEveryMessage(message.ends_with('\n') ? message.substr(0, message.size() - 1) : message);
}

void WirelessGame::onServiceDisconnected() {
  BluetoothAndWifi::onServiceDisconnected();
  linkLost();
}

void WirelessGame::communicationDisconnected() {
  BluetoothAndWifi::communicationDisconnected();
  linkLost();
}

void WirelessGame::onMessage(const std::string& message) { onEveryMessage(message); }

// Resends the whole block every 1.4 seconds until the guest confirms. The flag is not cleared
// here, so gameSettingsReceived must be false beforehand, or the match starts right after the
// first write.
platform::Task settingsSendTask(platform::Ref<WirelessGame> link, SettingsBlock block, std::function<void()> startNewGame) {
  const std::vector<uint8_t> bytes(block.begin(), block.end());
  for (;;) {
    if (!link || !link->linkUp()) co_return;
    link->write(bytes);
    const auto sent = platform::clock::now();
    while (platform::clock::now() - sent < platform::TimeSpan::fromMilliseconds(1400)) {
      // The game object may be destroyed while the task waits for a frame, so the reference is
      // tested again after each resumption. A link that has merely ended is noticed at the next
      // send.
      if (!link) co_return;
      if (link->gameSettingsReceived) {
        startNewGame();
        co_return;
      }
      co_await platform::nextFrame();
    }
  }
}

platform::Task backRankSendTask(platform::Ref<WirelessGame> link, std::string letters, std::function<void()> fine) {
  if (!link) co_return;
  // A confirmation left from an earlier match would otherwise end this task before the guest has
  // the new rank.
  link->chess960Received = false;
  for (;;) {
    if (!link || !link->linkUp()) co_return;
    const std::string message = wire::backRankText(letters);
    link->sendMoveString(message);
    platform::log::info(message);
    const auto sent = platform::clock::now();
    // Repeats twice a second, because the guest ignores a rank that arrives before it is waiting
    // for one.
    while (platform::clock::now() - sent < platform::TimeSpan::fromMilliseconds(500)) {
      if (!link) co_return;
      if (link->chess960Received) {
        fine();
        co_return;
      }
      co_await platform::nextFrame();
    }
  }
}

}  // namespace devicelink
