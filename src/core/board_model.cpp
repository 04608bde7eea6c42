// The controller's construction, its dump for scripts, and the defaults of its collaborators.
#include <sstream>

#include "core/game_store.h"
#include "core/ui_game.h"
#include "engine/uci.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/canvas.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "settings/features.h"
#include "settings/game_options.h"

namespace core {

// The start time and the last-move time share one clock reading, so they begin equal.
// mustDevicesBeSynch starts true, which keeps the dump's "playable" at 0 until it is cleared. Each
// boardIDs entry starts at -1, so an unset entry cannot be mistaken for id 0.
uiGame::uiGame() {
  whiteView = true;
  inizio = lastMoveTime = platform::clock::now();
  // The first colour has alpha 0 and so tints nothing; the other three are opaque.
  colors = {platform::Color::rgba8(255, 255, 255, 0), platform::Color::rgba8(0, 180, 0, 255),
            platform::Color::rgba8(180, 0, 0, 255), platform::Color::rgba8(200, 200, 0, 255)};
  mustDevicesBeSynch = true;
  isFirstMatch = true;
  ui2DMode = true;
  for (auto& column : boardIDs) column.fill(-1);
}

uiGame::~uiGame() = default;

// Looks the controller up through the running scene on each call. The result is null when there is
// no runtime, no scene, or a controller of another type, so callers must check it.
uiGame* uiGame::current() {
  auto* runtime = platform::Runtime::currentOrNull();
  auto* scene = runtime ? runtime->scene() : nullptr;
  return scene ? dynamic_cast<uiGame*>(scene->controller()) : nullptr;
}

// The flags are filled by position, so this order must match the fields of GameOptionsFlags.
// Without gameOptions the flags keep their default values.
GameOptionsFlags uiGame::options() const {
  if (!gameOptions) return {};
  return {gameOptions->showMoves, gameOptions->showCheck, gameOptions->showMovements};
}

namespace {

// Joins the moves with single spaces, such as "e2e4 e7e5". An empty list gives "none", so the dump
// line still has a value.
std::string joined(const std::vector<MoveInfo>& list) {
  std::string out;
  for (auto& m : list) out += (out.empty() ? "" : " ") + m.move;
  return out.empty() ? "none" : out;
}

const char* engineStateName(engine::EngineState s) {
  switch (s) {
    case engine::EngineState::starting: return "starting";
    case engine::EngineState::ready: return "ready";
    case engine::EngineState::ownSearchOnly: return "ownSearchOnly";
    case engine::EngineState::noLibrary: return "noLibrary";
    default: return "unknown";
  }
}

}  // namespace

// Appends key and value pairs in a fixed order without changing the game. Booleans become 1 or 0
// and most empty texts become "none". The review, annunci and wirelessGame lines appear only while
// those objects exist, so a reader must allow for missing keys.
void uiGame::dump(platform::DumpLines& out) const {
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  out.emplace_back("fen", rules().fen());
  out.emplace_back("startpos", startpos);
  out.emplace_back("player", player == bianco ? "white" : "black");
  out.emplace_back("moves", joined(moves));
  out.emplace_back("redoMoves", joined(redoMoves));
  std::string san;
  for (auto& m : sanMoves(kEnglishLetters)) san += (san.empty() ? "" : " ") + m;
  out.emplace_back("san", san.empty() ? "none" : san);
  out.emplace_back("lastMove", moves.empty() ? "none" : moves.back().move);
  out.emplace_back("ply", std::to_string(moves.size()));
  out.emplace_back("browsing", flag(browsing()));
  out.emplace_back("browsePly", std::to_string(shownPly()));
  if (review) review->dump(out);
  out.emplace_back("legalMoves", std::to_string(rules().legalMoves().size()));
  out.emplace_back("fiftyCounter", std::to_string(fiftyCounter));
  std::string dead;
  for (auto& row : deadPawnsCount)
    for (int v : row) dead += (dead.empty() ? "" : " ") + std::to_string(v);
  out.emplace_back("deadPawnsCount", dead);
  out.emplace_back("cellCheck", cellCheck ? squareName(cellCheck->first, cellCheck->second) : "none");
  out.emplace_back("matchFinished", flag(matchFinished));
  out.emplace_back("matchDraw", flag(matchDraw));
  out.emplace_back("matchEndType", matchEndType.empty() ? "none" : matchEndType);
  out.emplace_back("eventStr", eventStrKey.empty() ? "none" : eventStrKey);
  out.emplace_back("causeStr", causeStrKey.empty() ? "none" : causeStrKey);
  out.emplace_back("moveBox", flag(moveBoxOpen));
  out.emplace_back("moveBoxText", moveBoxText.empty() ? "none" : moveBoxText);
  std::string matches;
  for (const auto& m : moveBoxMatches) matches += (matches.empty() ? "" : " ") + m;
  out.emplace_back("moveBoxMatches", matches.empty() ? "none" : matches);
  out.emplace_back("refusedNotice", refusedNotice.empty() ? "none" : refusedNotice);
  out.emplace_back("spoken", lastSpoken.empty() ? "none" : lastSpoken);
  // Integer division drops the fraction: 59.9 seconds left prints 59.
  out.emplace_back("whiteHourGlass", std::to_string(whiteHourGlass.ticks / platform::kTicksPerSecond));
  out.emplace_back("blackHourGlass", std::to_string(blackHourGlass.ticks / platform::kTicksPerSecond));
  out.emplace_back("changingScreen", flag(changingScreen));
  out.emplace_back("promoteChoice", flag(promoteChoice));
  // The null test must come first, since uci may be absent. The acquire load keeps later reads on
  // this thread from moving ahead of the flag.
  out.emplace_back("uciReady", flag(uci && uci->uciReady.load(std::memory_order_acquire)));
  out.emplace_back("searchStarted", flag(uci && uci->searchStarted.load(std::memory_order_acquire)));
  out.emplace_back("waitingHint", flag(waitingHint));
  out.emplace_back("isAskingConfirm", flag(isAskingConfirm));
  out.emplace_back("actionToConfirm", std::to_string(static_cast<int>(actionToConfirm)));
  out.emplace_back("fullMoveNumber", std::to_string(fullMoveNumber()));
  out.emplace_back("drawOffered", flag(drawOffered));
  // The key alone is not enough: a noticeKey left behind after noticeUntil_ returns to 0 is
  // reported as "none".
  out.emplace_back("notice", noticeUntil_ != 0 && !noticeKey.empty() ? noticeKey : "none");
  if (annunci) annunci->dump(out);
  out.emplace_back("whiteView", flag(whiteView));
  out.emplace_back("threeDim", flag(threeDim));
  out.emplace_back("advancedUnlocked", flag(advancedUnlocked));
  out.emplace_back("engineState", uci ? engineStateName(uci->engineState()) : "none");
  out.emplace_back("fileNotice", fileNoticeKey.empty() ? "none" : fileNoticeKey);
  out.emplace_back("redoing", flag(redoing));
  out.emplace_back("playable", flag(!mustDevicesBeSynch && uci && uci->uciReady.load(std::memory_order_acquire)));
  // Index 1 counts White's moves and index 0 Black's, the same indexing refreshColor uses.
  out.emplace_back("counterWhite", std::to_string(playerMoves[1]));
  out.emplace_back("counterBlack", std::to_string(playerMoves[0]));
  // Turns a square name into its zero-based column and row digits, so "e2" becomes "41". Text that
  // parseSquare rejects becomes "none".
  auto cellOf = [](const std::string& square) {
    auto sq = parseSquare(square);
    return sq ? std::string{static_cast<char>('0' + sq->first), static_cast<char>('0' + sq->second)} : "none";
  };
  // A hint needs two full squares. The length test also guards the substr calls below, which throw
  // when their start lies past the end of the text.
  out.emplace_back("hintMove", shownHint.size() >= 4 ? shownHint : "none");
  out.emplace_back("hintFrom", shownHint.size() >= 4 ? cellOf(shownHint.substr(0, 2)) : "none");
  out.emplace_back("hintTo", shownHint.size() >= 4 ? cellOf(shownHint.substr(2, 2)) : "none");
  // The fifth character names the promotion piece, so "e7e8n" gives "promote_n". Any other length,
  // including no hint at all, gives "promote_q".
  out.emplace_back("hintPromote", shownHint.size() == 5 ? "promote_" + shownHint.substr(4, 1) : "promote_q");
  // The marks over the tints, by cell: "dot", "ring" (a legal target, empty or taken) or "hint".
  std::string marks;
  for (int col = 0; col < 8; ++col)
    for (int riga = 0; riga < 8; ++riga) {
      // Asks lookOf for each square, so the marks reported follow the same look calculation
      // instead of a separate list. Columns form the outer loop, so "41:dot" comes before
      // "50:dot".
      const SquareLook look = lookOf(col, riga);
      if (!look.sprite) continue;
      // The hint frame is tested first, then the ring; any other sprite counts as a dot, so a new
      // kind of mark needs its own test here.
      const char* kind = look.sprite == hintFrame ? "hint" : look.sprite == targetRing ? "ring" : "dot";
      marks += (marks.empty() ? "" : " ") + std::string{static_cast<char>('0' + col), static_cast<char>('0' + riga), ':'} + kind;
    }
  out.emplace_back("squareMarks", marks.empty() ? "none" : marks);
  out.emplace_back("idle", flag(waitingForTouch() || matchFinished));
  out.emplace_back("wirelessGame", flag(isTwoDevice()));
  // The host setting counts only in a two-device game; otherwise this is 0 whatever the setting
  // says.
  out.emplace_back("host", flag(isTwoDevice() && settings::features::host));
  out.emplace_back("linkUp", flag(wirelessGame && wirelessGame->linkUp()));
  if (wirelessGame) {
    out.emplace_back("waitingMove", flag(wirelessGame->waitingMove));
    out.emplace_back("receivedMove", flag(wirelessGame->receivedMove));
    out.emplace_back("queuedMoves", std::to_string(wirelessGame->queuedMoves()));
    out.emplace_back("peerWantsNewMatch", flag(wirelessGame->peerWantsNewMatch()));
  }
  std::string cells;
  // Rows form the outer loop here, unlike the marks above. A square's character sits at riga * 8 +
  // col, so e2 (column 4, row 1) is at index 12. Each character is '0' plus the piece code, so a
  // code of 10 would print as ':'.
  for (int riga = 0; riga < 8; ++riga)
    for (int col = 0; col < 8; ++col) cells += static_cast<char>('0' + static_cast<int>(cell[col][riga]));
  out.emplace_back("cell", cells);
  dumpEditor(out);
}

// Tells whether a touch that began this frame should count as outside a panel. Without a
// raycastManager the answer is false.
bool uiGame::touchBeganOutside(const ObjectRef& rect, const ObjectRef& opener) const {
  if (!raycastManager) return false;
  // The opener is tested before the panel, because it may lie outside the rectangle and a touch on
  // it must not count as an outside touch.
  if (opener && opener->activeInHierarchy() && raycastManager->isTouching(*opener, true)) return false;
  // Without a panel rectangle any touch is outside it.
  if (!rect || !rect->activeInHierarchy()) return canvas && raycastManager->isTouching(*canvas, true);
  return raycastManager->isTouching(*rect, false);
}

// The one shared instance, built on the first call, so its use does not depend on the order in
// which globals are constructed.
GameServices& gameServices() {
  static GameServices services;
  return services;
}

namespace {
// Holds the current store in a function-local static, so a default store exists before the first
// caller reads or replaces it.
std::shared_ptr<GameStore>& storeSlot() {
  static std::shared_ptr<GameStore> store = std::make_shared<GameStore>();
  return store;
}
}  // namespace

// The reference belongs to the store now in the slot. Do not keep it across setGameStore, which
// may release that store.
GameStore& gameStore() { return *storeSlot(); }
// Passing null installs a fresh default store instead of emptying the slot, so gameStore has an
// object to dereference.
void setGameStore(std::shared_ptr<GameStore> store) { storeSlot() = store ? std::move(store) : std::make_shared<GameStore>(); }

}  // namespace core
