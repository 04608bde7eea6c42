// The review of a match on the game screen: a panel over the controls (under the board when the
// screen is tall, beside it when wide) with the progress of the engine's search and a cancel
// button, then each side's accuracy and counts, and the evaluation graph: white's advantage per
// position, cut at 10 pawns, a mate at the end of its side, the shown position marked. A tap on
// a column of the graph shows that position's value and the engine's best move.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_review.h"
#include "core/review_runner.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace core {
class uiGame;
}

namespace screens::game {

class ReviewPanel : public platform::Component {
 public:
  enum class State { idle, running, done, failed };

  // Shows the panel and reviews `game`: at once from its stored review, else on the workers.
  // `letters` are the piece letters of the player's language for the moves it names.
  void open(const core::ReviewedGame& game);
  // Stops a running review (nothing of it is kept) and hides the panel.
  void cancel();
  void close();
  // Shows position `ply` (0 the start) on the graph.
  void showPly(int ply);

  State state() const { return state_; }
  const std::optional<core::GameReview>& review() const { return review_; }
  int shownPly() const { return shownPly_; }
  void dump(platform::DumpLines& out) const override;
  void onDestroy() override;
  // Each frame: the arrow of the engine's best move follows the position on the board.
  void update() override;

  // The screen whose board shows the arrow.
  platform::Ref<core::uiGame> game;
  // Where the screen can show an earlier position: the ply on the board, and showing one. Without
  // them the board shows the match's own position and a tap on the graph only marks its column.
  std::function<size_t()> boardPly;
  std::function<void(size_t ply)> browseTo;

  // Runs when the panel closes (the end panel comes back).
  std::function<void()> closed;
  // Built by addReviewPanel.
  platform::Ref<platform::Label> status, plyInfo;
  platform::Ref<platform::GameObject> progressBar, progressFill, graph, marker;
  platform::Ref<platform::Button> cancelButton, closeButton;

 private:
  void progress(int done, int total);
  void finished(const core::GameReview& review);
  void failed(const std::string& why);
  void drawGraph();
  void showSummary();
  void showRunning(bool running);
  // The engine's move from the board's position as an arrow over the board's cells (2D) or the
  // board's highlight grid (3D), or none.
  void placeArrow();
  std::optional<std::pair<std::string, std::string>> arrowSquares() const;
  platform::Ref<platform::GameObject> arrow_, arrowParent_;
  // Where the arrow was last placed: it is moved again only when that changes, so a still
  // screen with an arrow stays at rest.
  platform::Vec2 arrowStart_, arrowEnd_;
  float arrowSide_ = 0;

  State state_ = State::idle;
  std::unique_ptr<core::GameReviewer> reviewer_;
  std::unique_ptr<core::GameReviewer> cancelled_;  // the last one cancelled, for its workers' count
  std::optional<core::GameReview> review_;
  core::ReviewedGame game_;
  int done_ = 0, total_ = 0;
  int shownPly_ = 0;
  bool fromFile_ = false;
  std::string failure_;
};

// Builds the hidden panel over `controls` (its layout leaves the panel alone) and returns it.
ReviewPanel& addReviewPanel(platform::GameObject& controls);

}  // namespace screens::game
