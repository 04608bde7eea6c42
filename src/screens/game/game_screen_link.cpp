/*
 * Joins the two-device link to the game controller through three gameServices hooks.
 * makeWirelessGame builds the link and its callbacks, setupWirelessGame agrees the settings and
 * the start time before the match starts, and agreeBackRank does the same for a drawn back rank.
 * In the last two, features::host picks the side: the host sends and goes on once confirmed, the
 * guest waits for the data. Both return at once unless the game's wirelessGame is a
 * devicelink::WirelessGame, so the link must be stored there first.
 */
#include "screens/game/game_screen_link.h"

#include <algorithm>

#include "core/game_services.h"
#include "core/ui_game.h"
#include "link/wire/match_messages.h"
#include "link/settings_block.h"
#include "link/wireless_game.h"
#include "platform/log.h"
#include "settings/features.h"

namespace screens::game {
namespace {

using devicelink::MatchSettings;
using devicelink::ReceivedSettings;
using devicelink::WirelessGame;
using devicelink::WirelessMatchController;

using core::uiGame;
using settings::features;

// The protocol's calls on the game controller.
class GameScreenController : public WirelessMatchController {
 public:
  explicit GameScreenController(uiGame& game) : game_(game) {}

  // Black's time comes before White's, and both have the same type, so the compiler will not catch
  // a swap.
  void setClocksFromHost(platform::TimeSpan black, platform::TimeSpan white, platform::DateTime start) override {
    game_.blackHourGlass = black;
    game_.whiteHourGlass = white;
    game_.startOfTurn = start;
    if (game_.timerWhite) game_.timerWhite->setText(core::clockText(white));
    if (game_.timerBlack) game_.timerBlack->setText(core::clockText(black));
  }

  // Tasks are stopped before the controller is disabled, then the bottom bar's direct child
  // buttons are locked and the open panels hidden. The disconnection panel is not among those
  // hidden here.
  void stopForDisconnection() override {
    game_.stopAllTasks();
    game_.setEnabled(false);
    if (auto* bar = game_.bottomAction.get())
      for (auto& child : bar->children())
        if (auto* button = child->getComponent<platform::Button>(); button && button->interactable())
          button->setInteractable(false);
    for (auto* panel : {&game_.promozione3D, &game_.promozione2D, &game_.boardButtons, &game_.settingsObject,
                        &game_.conferma, &game_.endCanvas})
      if (*panel) (*panel)->setActive(false);
  }

  void peerResigned() override { game_.peerResigned(); }
  void peerOffersDraw() override { game_.peerOffersDraw(); }
  void peerAnswersDraw(bool accepted) override { game_.peerAnswersDraw(accepted); }

 private:
  uiGame& game_;
};

// Puts back what newGameButton and endNewGameButton changed while the request was waiting: the two
// request buttons return, and the cancel button and waiting text go.
void startNewWirelessMatch(uiGame& g) {
  auto show = [](const platform::Ref<platform::GameObject>& o, bool on) {
    if (o) o->setActive(on);
  };
  show(g.newGameBt, true);
  show(g.cancelRequest, false);
  show(g.boardButtons, false);
  show(g.endNewGame, true);
  show(g.waitTx, false);
  show(g.endCanvas, false);
  g.isFirstMatch = false;
  // Stopping comes before startNewGame, so that it ends only the old match's tasks and not those
  // the new one may start.
  g.stopAllTasks();
  g.startNewGame();
}

std::shared_ptr<core::WirelessGame> makeWirelessGame() {
  uiGame* g = uiGame::current();
  if (!g) return nullptr;
  auto& object = g->gameObject();
  auto& link = object.addComponent<WirelessGame>();
  link.disconnection = g->disconnection;
  if (auto* ok = g->disconnectionOk.get()) ok->addListener(link, [&link] { link.disconnectionRead(); });
  link.ownController(std::make_unique<GameScreenController>(*g));
  link.noTimeEnd = [g](bool whiteRanOut) { g->timeOutEnd(whiteRanOut ? core::bianco : core::nero); };
  link.startNewWirelessMatch = [g] { startNewWirelessMatch(*g); };
  // addComponent gives only a reference, so the owning pointer is looked up in the component list.
  // The result shares that ownership while pointing at the link; a new shared_ptr made from the
  // bare address would delete the component a second time.
  for (auto& c : object.components())
    if (c.get() == &link) return std::shared_ptr<core::WirelessGame>(c, &link);
  return nullptr;
}

// Undo, hint and the editor would part the two boards.
void switchOffNoWireless(uiGame& g) {
  for (auto& b : g.buttonsNoWireless)
    if (b) b->setInteractable(false);
  // The first button's disabled tint serves for all the labels; without that button they keep
  // their colour.
  if (g.buttonsNoWireless.empty() || !g.buttonsNoWireless.front()) return;
  const platform::Color tint = g.buttonsNoWireless.front()->disabledTint;
  for (auto& text : g.textsNoWireless)
    if (text) text->setColor(tint);
}

// Host: the settings block every 1400 ms until confirmed, then the match. Guest: the match once
// the block has come.
void setupWirelessGame(uiGame& g) {
  auto* link = dynamic_cast<WirelessGame*>(g.wirelessGame.get());
  if (!link) return;
  switchOffNoWireless(g);
  g.extraFeatures = core::ExtraFeatures{};
  // The opponent is a person, yet this flag also makes the game tell the user's colour from the
  // opponent's: yesButton, for one, then resigns for userColor and not for the side to move.
  g.extraFeatures.isCpuPlaying = true;
  if (features::host) {
    // The timing is held to 0 to 2, so 5 becomes 2 and -1 becomes 0. The host's own game and the
    // block sent are both filled from this one copy, which keeps the two devices alike.
    MatchSettings mine{features::userColor, features::cpuColor, features::whiteFirst, features::chess960,
                       features::timedGame, std::clamp(features::timing, 0, 2)};
    g.extraFeatures.userColor = mine.userColor;
    g.extraFeatures.cpuColor = mine.cpuColor;
    g.extraFeatures.whiteFirst = mine.whiteFirst;
    g.extraFeatures.chess960 = mine.chess960;
    g.extraFeatures.timedGame = mine.timedGame;
    g.extraFeatures.timing = mine.timing;
    // One clock reading is both kept here and sent as ticks, and the guest rebuilds its start time
    // from those ticks instead of reading its own clock.
    g.inizioWireless = platform::clock::now();
    g.startTask(devicelink::settingsSendTask(link->gameObject().getComponentRef<WirelessGame>(),
                                 devicelink::encodeSettingsBlock(mine, g.inizioWireless.ticks), [&g] { g.startNewGame(); }));
    return;
  }
  link->waitForSettings([&g](const ReceivedSettings& r) {
    // The guest's values are copied as received, with no swap of colours here. They must all be in
    // place before startNewGame runs.
    g.extraFeatures.userColor = r.guest.userColor;
    g.extraFeatures.cpuColor = r.guest.cpuColor;
    g.extraFeatures.whiteFirst = r.guest.whiteFirst;
    g.extraFeatures.chess960 = r.guest.chess960;
    g.extraFeatures.timedGame = r.guest.timedGame;
    g.extraFeatures.timing = r.guest.timing;
    g.inizioWireless = platform::DateTime::fromTicks(r.startTicks);
    g.startNewGame();
  });
}

// The host draws the back rank and sends it until the guest confirms; the guest places the rank
// it receives and confirms. Each side then runs fine() and builds its view.
void agreeBackRank(uiGame& g) {
  auto* link = dynamic_cast<WirelessGame*>(g.wirelessGame.get());
  if (!link) return;
  if (features::host) {
    // The same letters are placed here and sent, so both boards get one rank. The host's fine()
    // waits in the callback until the guest has confirmed.
    const std::string letters = g.drawChess960BackRank();
    g.placeBackRank(letters);
    g.startTask(devicelink::backRankSendTask(link->gameObject().getComponentRef<WirelessGame>(), letters,
                                             [&g] { g.fine(); }));
    return;
  }
  link->waitChess960([&g, link](const std::string& letters) {
    g.placeBackRank(letters);  // checked by the link: a rank a match can start from
    // The confirmation goes out only after the rank is placed; it is what the host's repeated
    // sending waits for.
    link->sendMoveString(std::string(devicelink::wire::kChess960Received));
    g.fine();
  });
}

}  // namespace

// Must run before a game screen calls these services; running it again only sets the same three
// functions.
void installGameScreenLink() {
  core::gameServices().agreeBackRank = agreeBackRank;
  core::gameServices().makeWirelessGame = makeWirelessGame;
  core::gameServices().setupWirelessGame = setupWirelessGame;
}

}  // namespace screens::game
