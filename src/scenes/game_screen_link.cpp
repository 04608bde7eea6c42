/*
 * Links the game screen to a match between two devices through two slots in the core game
 * services, which installGameScreenLink fills. makeWirelessGame puts a link component on the
 * current game's object and gives it callbacks into that game. setupWirelessGame then settles the
 * match settings, sent by the host or awaited by the guest, and both sides end in startNewGame. It
 * works on the link held in the game's wirelessGame, so that has to be set first.
 */
#include "scenes/game_screen_link.h"

#include <algorithm>

#include "core/game_services.h"
#include "core/ui_game.h"
#include "link/settings_block.h"
#include "link/wireless_game.h"
#include "platform/log.h"
#include "settings/features.h"

namespace scenes {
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

  // Both clocks and the start of the turn are replaced together. The labels are rewritten at once,
  // and a missing label is skipped while its time is still stored.
  void setClocksFromHost(platform::TimeSpan black, platform::TimeSpan white, platform::DateTime start) override {
    game_.blackHourGlass = black;
    game_.whiteHourGlass = white;
    game_.startOfTurn = start;
    if (game_.timerWhite) game_.timerWhite->setText(core::clockText(white));
    if (game_.timerBlack) game_.timerBlack->setText(core::clockText(black));
  }

  void stopForDisconnection() override {
    game_.stopAllTasks();
    game_.setEnabled(false);
    // Looks at the bar's own children without descending further, and leaves alone those with no
    // button or with one already switched off.
    if (auto* bar = game_.bottomAction.get())
      for (auto& child : bar->children())
        if (auto* button = child->getComponent<platform::Button>(); button && button->interactable())
          button->setInteractable(false);
    for (auto* panel : {&game_.promozione3D, &game_.promozione2D, &game_.boardButtons, &game_.settingsObject,
                        &game_.conferma, &game_.endCanvas})
      if (*panel) (*panel)->setActive(false);
  }

 private:
  uiGame& game_;
};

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
  // Old tasks are stopped before the new game begins; the other way round, tasks begun by
  // startNewGame would be stopped too.
  g.stopAllTasks();
  g.startNewGame();
}

std::shared_ptr<core::WirelessGame> makeWirelessGame() {
  uiGame* g = uiGame::current();
  if (!g) return nullptr;
  auto& object = g->gameObject();
  auto& link = object.addComponent<WirelessGame>();
  link.disconnection = g->disconnection;
  link.ownController(std::make_unique<GameScreenController>(*g));
  // A true argument means White's time ran out, so it ends the game with core::bianco; false gives
  // core::nero.
  link.noTimeEnd = [g](bool whiteRanOut) { g->timeOutEnd(whiteRanOut ? core::bianco : core::nero); };
  link.startNewWirelessMatch = [g] { startNewWirelessMatch(*g); };
  // addComponent gives only a reference, so the owning pointer is looked up among the components.
  // The result shares its ownership but points at the link, and so keeps the component alive.
  for (auto& c : object.components())
    if (c.get() == &link) return std::shared_ptr<core::WirelessGame>(c, &link);
  return nullptr;
}

// Host: the settings block every 1400 ms until confirmed, then the match. Guest: the match once
// the block has come.
void setupWirelessGame(uiGame& g) {
  auto* link = dynamic_cast<WirelessGame*>(g.wirelessGame.get());
  if (!link) return;
  g.extraFeatures = core::ExtraFeatures{};
  g.extraFeatures.isCpuPlaying = true;
  if (features::host) {
    // Timing is held to 0..2, so a stored 5 goes out as 2 and a -1 as 0.
    MatchSettings mine{features::userColor, features::cpuColor, features::whiteFirst, features::chess960,
                       features::timedGame, std::clamp(features::timing, 0, 2)};
    // Each device would draw a back rank of its own until the game screen sends and takes the
    // host's; until then a linked match is standard chess, and says so.
    if (mine.chess960) {
      platform::log::warning("Chess960 over the link is not ready yet; this match is standard chess");
      mine.chess960 = false;
    }
    // Copied from `mine`, not from `features`, so the host plays by exactly what it sends, clamped
    // timing included.
    g.extraFeatures.userColor = mine.userColor;
    g.extraFeatures.cpuColor = mine.cpuColor;
    g.extraFeatures.whiteFirst = mine.whiteFirst;
    g.extraFeatures.chess960 = mine.chess960;
    g.extraFeatures.timedGame = mine.timedGame;
    g.extraFeatures.timing = mine.timing;
    // Read once: the same ticks go into the block, and the guest rebuilds its own inizioWireless
    // from them.
    g.inizioWireless = platform::clock::now();
    g.startTask(devicelink::settingsSendTask(link->gameObject().getComponentRef<WirelessGame>(),
                                 devicelink::encodeSettingsBlock(mine, g.inizioWireless.ticks), [&g] { g.startNewGame(); }));
    return;
  }
  link->waitForSettings([&g](const ReceivedSettings& r) {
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

}  // namespace

void installGameScreenLink() {
  core::gameServices().makeWirelessGame = makeWirelessGame;
  core::gameServices().setupWirelessGame = setupWirelessGame;
}

}  // namespace scenes
