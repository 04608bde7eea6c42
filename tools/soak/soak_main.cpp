// quorvath-soak: plays random matches through the real game screen "scena" (or, with --real 1,
// the 3D screen "real"), headless. The holder taps random legal moves (and now and then a random
// cell, undo or redo), the engine answers on small node budgets, Chess960 half the time; after
// every settled move the screen's board model and its piece images (or models) are checked
// against the library's own replay of the moves.
//
//   quorvath-soak [--matches N] [--seed S] [--max-plies P] [--real 0|1]
// Exits 1 when any check failed.
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "core/ui_game.h"
#include "screens/art/piece_meshes.h"
#include "screens/game/ui_game_3d.h"
#include "engine/library/move_notation.h"
#include "engine/library/position.h"
#include "engine/uci.h"
#include "platform/canvas.h"
#include "platform/folders.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/scene3d.h"
#include "platform/world_canvas.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "screens/scene_registry.h"
#include "settings/features.h"

namespace {

using settings::features;

// Defaults for a run without arguments. maxPlies is compared with the length of the screen's move
// list, so moves taken back make room for new ones.
struct Options {
  int matches = 20;
  uint64_t seed = 1;
  int maxPlies = 160;
  bool real = false;
};

// One tally runs over all matches. mismatches goes up by one for each failed check, however many
// squares that check reports, and also when a screen never becomes playable or stops. The tap
// counters count attempts, whether or not the screen acted on them.
struct Tally {
  int matches = 0, plies = 0, undos = 0, redos = 0, strayTaps = 0, promotions = 0, checks = 0, mismatches = 0;
  int chess960 = 0, againstEngine = 0;
  std::map<std::string, int> endings;
};

// Drives the screen from outside by queueing finger events and pumping frames on the calling
// thread. The generator carries on from match to match, so what a match draws depends on the
// matches before it.
class Soak {
 public:
  Soak(platform::Runtime& runtime, uint64_t seed, std::string scene)
      : runtime_(runtime), rng_(seed), scene_(std::move(scene)) {}

  // Returns false only when the screen cannot be brought to wait for a touch. A failed board check
  // is added to the tally and play goes on, so true does not mean that the match had no mismatch.
  bool playMatch(Tally& tally, int maxPlies) {
    // The features are shared static settings, so they are reset to drop what the last match left,
    // then set before the scene is loaded.
    features::resetToInitialValues();
    features::minTime = 0;
    features::maxTime = 0;
    features::whiteFirst = true;
    features::isCpuPlaying = chance(0.7);
    features::userColor = chance(0.5);
    features::cpuColor = !features::userColor;
    features::chess960 = chance(0.5);
    // The remainder is 0 to 3, so the level is 1 to 4.
    features::level = 1 + static_cast<int>(rng_() % 4);
    tally.chess960 += features::chess960;
    tally.againstEngine += features::isCpuPlaying;
    runtime_.loadSceneNow(scene_);
    // Fetched again after each load, before runUntil reads it. The cast gives null when the
    // scene's controller is not a uiGame, and the test below then stops before the lambda can use
    // it.
    game_ = dynamic_cast<core::uiGame*>(runtime_.scene()->controller());
    if (!game_ || !runUntil([&] { return !game_->mustDevicesBeSynch && game_->alreadyReady; }, 20)) {
      report("the screen never became playable");
      ++tally.mismatches;
      return false;
    }
    // A value no move list reaches, so the first settled position counts as unchecked. Later a
    // check runs only when the number of moves differs from that at the last check.
    size_t checkedAt = SIZE_MAX;
    // Undo, redo and stray taps use up steps without adding a move, hence four steps per ply: 160
    // plies allow at most 640 steps.
    for (int step = 0; step < maxPlies * 4 && !game_->matchFinished; ++step) {
      if (!runUntil([&] { return game_->matchFinished || game_->waitingForTouch(); }, 30)) {
        report("the screen stopped: " + state());
        ++tally.mismatches;
        return false;
      }
      if (game_->moves.size() != checkedAt || step == 0) {
        ++tally.checks;
        if (!check()) ++tally.mismatches;
        checkedAt = game_->moves.size();
      }
      if (game_->matchFinished || static_cast<int>(game_->moves.size()) >= maxPlies) break;
      // A single draw picks the action: 6% undo, 3% redo, 3% a random cell, and the other 88% a
      // legal move. A draw of 0.07, for example, is a redo.
      double r = unit();
      if (r < 0.06) {
        ++tally.undos;
        tap("undoButton");
      } else if (r < 0.09) {
        ++tally.redos;
        tap("redoButton");
      } else if (r < 0.12) {
        ++tally.strayTaps;
        tapCell(static_cast<int>(rng_() % 8), static_cast<int>(rng_() % 8));
      } else {
        auto legal = game_->uci->legalMoves(game_->startpos, core::StringFromMoveInfo(game_->moves));
        // With no legal move there is nothing to tap; two frames give the screen time to finish
        // the match, and the step is still used up, so the loop ends in any case.
        if (legal.empty()) {
          frames(2);
          continue;
        }
        const std::string move = legal[rng_() % legal.size()];
        // The move text holds the start square, the target square and perhaps a promotion letter:
        // e7e8q taps e7, then e8, then the object promote_q.
        tapSquare(move.substr(0, 2));
        tapSquare(move.substr(2, 2));
        ++tally.plies;
        if (move.size() == 5) {
          ++tally.promotions;
          // With two people and rotation on, the 3D screen stays locked while the panel waits.
          runUntil([&] { return !game_->changingScreen || (game_->promozione3D && game_->promozione3D->activeSelf()); }, 5);
          frames(1);
          tap("promote_" + move.substr(4, 1));
        }
      }
    }
    // The loop can end straight after a tap, so the screen is left to settle before the last
    // check. A timeout here is not counted by itself; check() judges whatever is there.
    runUntil([&] { return game_->matchFinished || game_->waitingForTouch(); }, 30);
    ++tally.checks;
    if (!check()) ++tally.mismatches;
    tally.endings[game_->matchFinished ? game_->matchEndType : std::string("unfinished")]++;
    ++tally.matches;
    return true;
  }

 private:
  bool chance(double p) { return unit() < p; }
  double unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.frame();
  }
  // Tests the condition before the first frame, so one that already holds costs no frame. The
  // limit is real time, looked at between frames, and false means that it ran out.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      runtime_.frame();
      // While a search is on, a short sleep leaves the processor to it instead of spinning through
      // frames.
      if (game_ && game_->uci && game_->uci->searchStarted.load()) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  // Does nothing when the object is missing, inactive or has no screen position, as a button may
  // be at that moment. Callers are not told.
  void tap(const std::string& name) {
    auto* o = runtime_.find(name);
    if (!o || !o->activeInHierarchy()) return;
    auto centre = platform::screenCentreOf(*o);  // world-space cells are projected
    if (!centre) return;
    // Copied so that the finger goes up where it went down, even if the object moves or vanishes
    // in the frame between.
    const platform::Vec2 at = *centre;
    platform::input::queue({platform::InputEvent::Kind::fingerDown, 0, at, std::string()});
    frames(1);
    platform::input::queue({platform::InputEvent::Kind::fingerUp, 0, at, std::string()});
    frames(1);
  }
  // Cells are found by a two-digit name, column then row, both from 0: e2 is column 4 and row 1,
  // so its name is 41.
  void tapCell(int col, int riga) { tap(std::string{static_cast<char>('0' + col), static_cast<char>('0' + riga)}); }
  void tapSquare(const std::string& sq) { tapCell(sq[0] - 'a', sq[1] - '1'); }

  std::string state() {
    platform::DumpLines lines;
    game_->dump(lines);
    std::string out;
    for (auto& [k, v] : lines)
      if (k != "cell") out += k + "=" + v + " ";
    return out;
  }
  void report(const std::string& what) { std::cerr << "MISMATCH: " << what << "\n"; }

  // The screen against the library: the same placement and side to move after replaying the
  // moves, and every piece image on its square with its piece's picture.
  bool check() {
    std::string error;
    auto pos = chess::Position::fromFen(game_->startpos, game_->extraFeatures.chess960, &error);
    if (!pos) {
      report("the library refuses the start " + game_->startpos + ": " + error);
      return false;
    }
    for (auto& record : game_->moves) {
      // Each move is read in the position reached so far, so the replay must follow list order and
      // cannot go on past a move it fails to read.
      auto m = chess::parseMove(*pos, record.move);
      if (!m) {
        report("illegal move on the screen: " + record.move + " after " + pos->fen());
        return false;
      }
      chess::Undo undo;
      pos->makeMove(*m, undo);
    }
    bool ok = true;
    // Indexed by chess::typeOf, so the entries must stay in the library's order of piece types.
    // These are white's codes; black's are one higher, and 0 is an empty square.
    const int codeOf[6] = {core::pedoneBianco, core::cavalloBianco, core::alfiereBianco,
                           core::torreBianco,  core::reginaBianco,  core::reBianco};
    for (int col = 0; col < 8; ++col)
      for (int riga = 0; riga < 8; ++riga) {
        chess::Piece p = pos->pieceOn(chess::makeSquare(col, riga));
        int expected = p == chess::noPiece ? 0 : codeOf[chess::typeOf(p)] + (chess::colorOf(p) == chess::black ? 1 : 0);
        if (game_->board[col][riga] != expected) {
          report("square " + core::squareName(col, riga) + " holds " + std::to_string(game_->board[col][riga]) +
                 ", the library has " + std::to_string(expected) + " (" + pos->fen() + ")");
          ok = false;
        }
      }
    if ((pos->sideToMove() == chess::white) != (game_->player == core::bianco)) {
      report("side to move differs: " + pos->fen());
      ok = false;
    }
    auto* board3D = dynamic_cast<screens::game::uiGame3D*>(game_);
    // The picture check stands left of && so that it runs even when the board model has already
    // failed, and one pass reports both.
    ok = (board3D ? checkModels(*board3D) : checkImages()) && ok;
    if (!ok) std::cerr << "  moves: " << state() << "\n";
    return ok;
  }

  bool checkImages() {
    auto& g = *game_;
    // Images are placed from the grid's corner in steps of one cell: on a grid 800 wide a cell is
    // 100, and e2 belongs at (400, 100).
    const float w = g.gridPawns->rect().width() / 8;
    const auto& sprites = g.threeDim ? g.images3D : g.images2D;
    int shown = 0;
    // Counted apart from the squares, so that an image still shown for a piece no longer on the
    // board is caught by the comparison at the end.
    for (auto& img : g.imagesIDs)
      if (img && img->gameObject().activeSelf()) ++shown;
    int onBoard = 0;
    bool ok = true;
    for (int col = 0; col < 8; ++col)
      for (int riga = 0; riga < 8; ++riga) {
        int id = g.boardIDs[col][riga];
        if (g.board[col][riga] == 0) {
          if (id != -1) {
            report("empty square " + core::squareName(col, riga) + " keeps piece id " + std::to_string(id));
            ok = false;
          }
          continue;
        }
        ++onBoard;
        // The id is tested for range before it is used as an index, and the slot may also be
        // empty.
        if (id < 0 || static_cast<size_t>(id) >= g.imagesIDs.size() || !g.imagesIDs[static_cast<size_t>(id)]) {
          report("no image for the piece on " + core::squareName(col, riga));
          ok = false;
          continue;
        }
        auto& img = *g.imagesIDs[static_cast<size_t>(id)];
        auto at = img.rect().anchoredPosition();
        // The small tolerance allows for rounding in the float positions.
        if (std::abs(at.x - col * w) > 0.01f || std::abs(at.y - riga * w) > 0.01f || !img.gameObject().activeSelf() ||
            img.sprite() != sprites[static_cast<size_t>(g.board[col][riga])]) {
          report("image " + std::to_string(id) + " is not the piece on " + core::squareName(col, riga));
          ok = false;
        }
      }
    if (shown != onBoard) {
      report(std::to_string(shown) + " images shown for " + std::to_string(onBoard) + " pieces");
      ok = false;
    }
    return ok;
  }

  // Every piece's model on its square, of its kind and colour, shown; every other model hidden.
  bool checkModels(screens::game::uiGame3D& g) {
    int shown = 0;
    for (auto& m : g.pawns3D)
      if (m && m->activeSelf()) ++shown;
    int onBoard = 0;
    bool ok = true;
    for (int col = 0; col < 8; ++col)
      for (int riga = 0; riga < 8; ++riga) {
        const int code = g.board[col][riga];
        const int id = g.boardIDs[col][riga];
        if (code == 0) continue;
        ++onBoard;
        // An id out of range and an empty slot both become null, which the condition below tests
        // before it touches the model.
        platform::GameObject* m = id >= 0 && static_cast<size_t>(id) < g.pawns3D.size() ? g.pawns3D[static_cast<size_t>(id)].get() : nullptr;
        const auto* mesh = m ? firstMesh(*m) : nullptr;
        // Odd codes are white and even ones black, and each pair shares a mesh: codes 3 and 4 both
        // give index 1 from (code - 1) / 2.
        const bool white = code % 2 == 1;
        if (!m || !m->activeSelf() || glm::length(m->node().localPosition() - g.modelPosition(col, riga)) > 1e-4f || !mesh ||
            mesh->mesh != screens::art::pawnModels()[static_cast<size_t>((code - 1) / 2)] ||
            screens::game::materialOf(*m) != (white ? g.whiteMaterial : g.blackMaterial)) {
          report("model " + std::to_string(id) + " is not the piece on " + core::squareName(col, riga));
          ok = false;
        }
      }
    if (shown != onBoard) {
      report(std::to_string(shown) + " models shown for " + std::to_string(onBoard) + " pieces");
      ok = false;
    }
    return ok;
  }
  // Looks at the object itself, then depth first through its children, since the renderer may sit
  // on a nested node. Null when there is none.
  static const platform::MeshRenderer* firstMesh(const platform::GameObject& o) {
    if (auto* r = const_cast<platform::GameObject&>(o).getComponent<platform::MeshRenderer>()) return r;
    for (auto& c : o.children())
      if (auto* r = firstMesh(*c)) return r;
    return nullptr;
  }

  platform::Runtime& runtime_;
  std::mt19937_64 rng_;
  std::string scene_;
  // Not owned: it points to the loaded scene's controller, and is null until the first match.
  core::uiGame* game_ = nullptr;
};

// The whole text must be digits that fit 64 bits: an empty text, 12x, -1 and an overflowing number
// are all refused.
bool number(const std::string& text, uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Arguments are read in pairs, a name and its value, and the value is checked before the name.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    uint64_t v = 0;
    if (!number(argv[i + 1], v)) {
      std::cerr << "quorvath-soak: " << a << " needs a whole number\n";
      return 2;
    }
    if (a == "--matches") o.matches = static_cast<int>(v);
    else if (a == "--seed") o.seed = v;
    else if (a == "--max-plies") o.maxPlies = static_cast<int>(v);
    else if (a == "--real") o.real = v != 0;
    else {
      std::cerr << "usage: quorvath-soak [--matches N] [--seed S] [--max-plies P] [--real 0|1]\n";
      return 2;
    }
  }
  platform::log::setEcho(false);
  // The process id keeps runs going on at the same time apart. Saves and preferences go under this
  // folder, which is removed at the end.
  auto dir = std::filesystem::temp_directory_path() / ("quorvath-soak-" + std::to_string(::getpid()));
  platform::folders::setData(dir / "data");
  platform::folders::setConfig(dir / "config");
  platform::prefs::open(dir / "config" / "preferences.json");
  platform::random::seed(o.seed);
  scenes::registerAll();
  // Declared before the runtime that refers to it, and the runtime before soak, so that each
  // outlives its user.
  platform::headless::HeadlessBackend backend;
  platform::Runtime runtime(backend);
  Soak soak(runtime, o.seed, o.real ? "real" : "scena");
  Tally tally;
  auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < o.matches; ++i) {
    // The result can be dropped because a failure is already in the tally, and the next match
    // loads the scene anew.
    soak.playMatch(tally, o.maxPlies);
    if ((i + 1) % 10 == 0) std::cerr << "  " << i + 1 << " matches, " << tally.mismatches << " mismatches\n";
  }
  // Leaves the last match's screen while its folders still exist; they are deleted further down.
  runtime.loadSceneNow("main");
  runtime.frame();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("matches %d (against the engine %d, Chess960 %d), touched moves %d, promotions %d, undo %d, redo %d, "
              "stray taps %d, checks %d, mismatches %d, %.1f s\n",
              tally.matches, tally.againstEngine, tally.chess960, tally.plies, tally.promotions, tally.undos, tally.redos,
              tally.strayTaps, tally.checks, tally.mismatches, seconds);
  for (auto& [ending, count] : tally.endings) std::printf("  %s: %d\n", ending.c_str(), count);
  std::filesystem::remove_all(dir);
  return tally.mismatches == 0 ? 0 : 1;
}
