// The review panel: progress, summary and the evaluation graph.
#include "screens/game/review_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/position_record.h"
#include "core/ui_game.h"
#include "core/review_file.h"
#include "core/san.h"
#include "engine/library/move_notation.h"
#include "platform/folders.h"
#include "platform/layout.h"
#include "screens/art/palette.h"
#include "screens/art/panel_pictures.h"
#include "settings/lang.h"

namespace screens::game {

using platform::addChild;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Label;
using platform::Vec2;

namespace {

// The ground of the graph and of the progress bar. In the graph it stands for black's share: a
// column draws only white's part over it, and what stays uncovered is black's.
constexpr Color kGraphBlack = Color::rgba8(52, 46, 42);
constexpr Color kGraphWhite = Color::rgba8(236, 228, 210);
constexpr Color kMidline = Color::rgba8(150, 140, 128);
constexpr Color kMarker = Color::rgba8(232, 176, 40);
constexpr Color kFill = Color::rgba8(120, 170, 90);
constexpr Color kText = screens::art::kTileFace;
// The best move's arrow: a blue of its own, apart from the move, check, hint and last-move tints.
constexpr Color kArrow = Color::rgba8(40, 130, 230, 200);
constexpr float kArrowWidth = 0.16f;  // of a square

std::string tr(const std::string& key) { return settings::Lang::getString(key); }

// Gives `o` a flat colour without a sprite. Raycasts are off by default, so fills, bars, the
// midline and the marker do not take the taps meant for the graph columns they cover.
Image& plain(GameObject& o, Color color, bool raycast = false) {
  auto& image = o.addComponent<Image>();
  image.setColor(color);
  image.setRaycastTarget(raycast);
  return image;
}

// Ties `o` to a part of its parent, given as fractions from 0 to 1. With both offsets at zero the
// edges lie exactly on the anchors, so the object follows the parent's size.
void span(GameObject& o, Vec2 min, Vec2 max) {
  o.rect().setAnchors(min, max);
  o.rect().setOffsetMin({0, 0});
  o.rect().setOffsetMax({0, 0});
}

// The centre of `cell` in `parent`'s local space.
Vec2 centreIn(const GameObject& parent, const GameObject& cell) {
  // The third component 1 makes the matrix apply its translation as well. The point goes up to
  // canvas space and then down through the inverse of the parent's matrix, so both objects must
  // lie on the same canvas.
  const platform::Vec3 canvas = cell.rect().localToCanvas() * platform::Vec3(cell.rect().rect().center(), 1);
  const platform::Vec3 local = glm::inverse(parent.rect().localToCanvas()) * canvas;
  return {local.x, local.y};
}

// A bar of `length` from its pivot at the left end, turned by `degrees`.
GameObject& bar(GameObject& parent, const std::string& name, float length, float width) {
  auto& o = addChild(parent, name);
  // The pivot at the middle of the left edge keeps that end in place when the bar is given a
  // length or an angle later; placeArrow relies on it.
  o.rect().setPivot({0, 0.5f});
  o.rect().setSizeDelta({length, width});
  plain(o, kArrow);
  return o;
}

Label& text(GameObject& parent, const std::string& name, float size, Vec2 min, Vec2 max) {
  auto& o = addChild(parent, name);
  span(o, min, max);
  auto& l = o.addComponent<Label>();
  l.setFontSize(size);
  l.setColor(kText);
  l.setWrap(true);
  // Long translations shrink to 60% of the asked size at the least: a text of 30 may go down to
  // 18.
  l.setBestFit(true, size * 0.6f);
  return l;
}

platform::Button& button(GameObject& parent, const std::string& name, const std::string& captionKey, Vec2 min,
                         Vec2 max) {
  auto& o = addChild(parent, name);
  span(o, min, max);
  o.addComponent<Image>().setSprite(screens::art::buttonFace());
  auto& b = o.addComponent<platform::Button>();
  b.pressedTint = Color::rgba8(190, 176, 150);
  // The caption's object is named by its language key, and the key is looked up once, when the
  // button is built.
  auto& caption = text(o, captionKey, 34, {0, 0}, {1, 1});
  caption.setColor(screens::art::kInk);
  caption.setBold(true);
  caption.setWrap(false);
  caption.setText(tr(captionKey));
  return b;
}

std::string percent(double value) {
  char out[16];
  // Rounds to a whole number: 87.6 becomes "88%".
  std::snprintf(out, sizeof out, "%.0f%%", value);
  return out;
}

std::string sideLine(const std::string& sideKey, const core::SideSummary& s) {
  return tr(sideKey) + ": " + percent(s.accuracy) + " " + tr("reviewAccuracyStr") + " · " +
         std::to_string(s.inaccuracies) + " " + tr("reviewInaccuraciesStr") + " · " + std::to_string(s.mistakes) +
         " " + tr("reviewMistakesStr") + " · " + std::to_string(s.blunders) + " " + tr("reviewBlundersStr");
}

// "+1.3", "-0.4", "#3", "#-2": white's side.
std::string valueText(const core::Evaluation& e) {
  if (e.kind == core::Evaluation::Kind::none) return "-";
  // The sign tells who mates, not whose move it is: black mating in 2 gives "#-2".
  if (e.kind == core::Evaluation::Kind::mate) return std::string("#") + (e.whiteMates ? "" : "-") + std::to_string(e.mateIn);
  char out[16];
  // The plus flag writes a sign on every number: 130 centipawns give "+1.3" and an even position
  // gives "+0.0".
  std::snprintf(out, sizeof out, "%+.1f", e.centipawns / 100.0);
  return out;
}

}  // namespace

ReviewPanel& addReviewPanel(GameObject& controls) {
  auto& o = addChild(controls, "reviewPanel");
  o.addComponent<platform::LayoutElement>().ignoreLayout = true;
  o.rect().stretchToParent();
  auto& face = o.addComponent<Image>();
  face.setSprite(screens::art::panelFace());  // takes the touches meant for the controls under it
  auto& panel = o.addComponent<ReviewPanel>();
  panel.status = text(o, "reviewStatus", 30, {0.03f, 0.80f}, {0.97f, 0.97f});
  auto& bar = addChild(o, "reviewProgress");
  span(bar, {0.05f, 0.70f}, {0.95f, 0.76f});
  plain(bar, kGraphBlack);
  auto& fill = addChild(bar, "reviewProgressFill");
  // The fill starts with no width; progress() moves its right anchor along the bar.
  span(fill, {0, 0}, {0, 1});
  plain(fill, kFill);
  panel.progressBar = bar.ref();
  panel.progressFill = fill.ref();
  auto& graph = addChild(o, "reviewGraph");
  // The graph covers the strip of the progress bar, and the cancel and close buttons below share
  // one place. showRunning() therefore has to show just one of each pair.
  span(graph, {0.03f, 0.30f}, {0.97f, 0.78f});
  plain(graph, kGraphBlack);
  panel.graph = graph.ref();
  panel.plyInfo = text(o, "reviewPlyInfo", 30, {0.03f, 0.17f}, {0.97f, 0.29f});
  panel.cancelButton = button(o, "reviewCancel", "reviewCancelTx", {0.3f, 0.02f}, {0.7f, 0.15f});
  panel.closeButton = button(o, "reviewClose", "reviewCloseTx", {0.3f, 0.02f}, {0.7f, 0.15f});
  panel.cancelButton->addListener(panel, [&panel] { panel.cancel(); });
  panel.closeButton->addListener(panel, [&panel] { panel.close(); });
  o.setActive(false);
  return panel;
}

void ReviewPanel::open(const core::ReviewedGame& game) {
  reviewer_.reset();
  // `game` here is the parameter, the record of the match; it hides the member of the same name,
  // which is the screen with the board.
  game_ = game;
  review_.reset();
  failure_.clear();
  done_ = 0;
  // A match has one position more than moves, the start included: 40 moves make 41 positions to
  // search.
  total_ = int(game.moves.size()) + 1;
  // The review opens on the last position, the one after the final move.
  shownPly_ = int(game.moves.size());
  gameObject().setActive(true);
  const std::filesystem::path data = platform::folders::data();
  // A stored review goes through the same finished() as a new one, with no reviewer made, so the
  // panel passes straight to its done state.
  if (auto stored = core::loadStoredReview(data, game)) {
    fromFile_ = true;
    finished(*stored);
    return;
  }
  fromFile_ = false;
  state_ = State::running;
  showRunning(true);
  progress(0, total_);
  core::ReviewSetup setup;
  // The folder is captured by value, so keeping the review does not depend on the panel. It is the
  // folder that open() searches, which lets the next opening of this match skip the search.
  setup.keep = [data](const core::GameReview& r) { core::storeReview(data, r); };
  // The calls come on the main thread, and none after a cancel; the panel may be gone by then.
  platform::Ref<ReviewPanel> self(*this);
  core::ReviewListener listener{[self](int done, int total) {
                                  if (auto* p = self.get()) p->progress(done, total);
                                },
                                [self](const core::GameReview& r) {
                                  if (auto* p = self.get()) p->finished(r);
                                },
                                [self](const std::string& why) {
                                  if (auto* p = self.get()) p->failed(why);
                                }};
  reviewer_ = std::make_unique<core::GameReviewer>(game, std::move(listener), std::move(setup));
}

void ReviewPanel::cancel() {
  if (reviewer_) {
    reviewer_->cancel();
    // The cancelled reviewer is held rather than destroyed, so that dump() can still count its
    // workers while they end. A later cancel replaces it.
    cancelled_ = std::move(reviewer_);
  }
  // The state must leave running before close() is called, because close() sends a running review
  // back to cancel() and the two would call each other without end.
  if (state_ == State::running) state_ = State::idle;
  close();
}

void ReviewPanel::close() {
  // Closing during a search becomes a cancel, which comes back here in the idle state; `closed`
  // thus runs once, from that second call.
  if (state_ == State::running) {
    cancel();
    return;
  }
  gameObject().setActive(false);
  // The arrow lives under the board's grid, so hiding the panel does not hide it. The call must
  // come after setActive(false): arrowSquares() then gives nothing and the arrow is destroyed.
  placeArrow();  // goes with the panel
  if (closed) closed();
}

void ReviewPanel::onDestroy() {
  if (reviewer_) reviewer_->cancel();
  reviewer_.reset();
}

void ReviewPanel::progress(int done, int total) {
  done_ = done;
  total_ = total;
  // The right anchor is the share done: 10 of 40 puts it at 0.25. A total of zero leaves the bar
  // empty instead of dividing by it.
  if (progressFill) progressFill->rect().setAnchorMax({total > 0 ? float(done) / float(total) : 0.f, 1});
  if (status) status->setText(tr("reviewingStr") + " " + std::to_string(done) + " / " + std::to_string(total));
}

void ReviewPanel::finished(const core::GameReview& review) {
  reviewer_.reset();
  review_ = review;
  state_ = State::done;
  done_ = total_ = int(review.positions.size());
  showRunning(false);
  // These three need review_ to be set, and drawGraph() must come before showPly(), since it makes
  // the marker that showPly() moves.
  showSummary();
  drawGraph();
  showPly(shownPly_);
}

void ReviewPanel::failed(const std::string& why) {
  reviewer_.reset();
  state_ = State::failed;
  failure_ = why;
  showRunning(false);
  if (status) status->setText(tr("reviewFailedStr") + " " + why);
}

// Switches between two sets of parts: progress bar and cancel button during a search, graph,
// position line and close button after it.
void ReviewPanel::showRunning(bool running) {
  if (progressBar) progressBar->setActive(running);
  if (graph) graph->setActive(!running);
  if (plyInfo) plyInfo->gameObject().setActive(!running);
  if (cancelButton) cancelButton->gameObject().setActive(running);
  if (closeButton) closeButton->gameObject().setActive(!running);
}

void ReviewPanel::showSummary() {
  if (!status || !review_) return;
  status->setText(sideLine("reviewWhiteStr", review_->white) + "\n" + sideLine("reviewBlackStr", review_->black));
}

// One column per position: white's share of the column is its advantage, half of it an even
// game; each column takes a tap for its position.
void ReviewPanel::drawGraph() {
  if (!graph || !review_) return;
  // Runs over a copy of the child list, so the loop does not depend on what destroying a child
  // does to the graph's own list.
  for (auto& child : std::vector(graph->children())) platform::destroy(child.get());
  const int n = int(review_->positions.size());
  for (int i = 0; i < n; ++i) {
    auto& column = addChild(*graph, "reviewPly" + std::to_string(i));
    // Columns share the width evenly: with 4 positions, column 1 reaches from 0.25 to 0.5.
    span(column, {float(i) / float(n), 0}, {float(i + 1) / float(n), 1});
    // The column is fully transparent but takes raycasts, so a tap counts over its whole height,
    // not just on the white bar.
    plain(column, Color::white().withAlpha(0), true);
    auto& b = column.addComponent<platform::Button>();
    b.addListener(*this, [this, i] { showPly(i); });
    // Maps the advantage to a height from the bottom: 0 pawns give 0.5, half of kGraphPawns for
    // white gives 0.75, and all of it for black gives 0.
    const double level = 0.5 + core::graphPawns(review_->positions[size_t(i)].eval) / (2 * core::kGraphPawns);
    auto& white = addChild(column, "bar");
    span(white, {0, 0}, {1, float(level)});
    plain(white, kGraphWhite);
  }
  auto& mid = addChild(*graph, "reviewMidline");
  span(mid, {0, 0.5f}, {1, 0.5f});
  // The anchors give the line no height; these offsets make it 2 units thick at any graph size.
  mid.rect().setOffsetMin({0, -1});
  mid.rect().setOffsetMax({0, 1});
  plain(mid, kMidline);
  auto& mark = addChild(*graph, "reviewMarker");
  plain(mark, kMarker);
  marker = mark.ref();
}

void ReviewPanel::showPly(int ply) {
  if (!review_) return;
  const int n = int(review_->positions.size());
  // A ply out of range goes to the nearest end: with 41 positions, 50 shows position 40.
  shownPly_ = std::clamp(ply, 0, n - 1);
  // The board is asked to move only if it is elsewhere. shownPly_ is already set, so when update()
  // later finds the board on this ply it does not call back here.
  if (browseTo && (!boardPly || int(boardPly()) != shownPly_)) browseTo(size_t(shownPly_));
  if (marker) {
    // The middle of the column: ply 3 of 10 positions lies at 0.35.
    const float x = (float(shownPly_) + 0.5f) / float(n);
    marker->rect().setAnchors({x, 0}, {x, 1});
    marker->rect().setOffsetMin({-3, 0});
    marker->rect().setOffsetMax({3, 0});
  }
  if (!plyInfo) return;
  // The position's value, the move that led to it with its mark, and the engine's move from it.
  auto record = core::PositionRecord::fromFen(review_->game.startFen, review_->game.chess960);
  if (!record) return;
  const core::PieceLetters letters = core::pieceLettersFor(settings::Lang::language());
  std::string line = valueText(review_->positions[size_t(shownPly_)].eval);
  // The moves are replayed from the start because a move's notation needs the position before it.
  // Only the last pass writes text: for ply 2 the first move is just played, and the second gives
  // a line such as "1... e5  +0.3". Ply 0 skips the loop and keeps the bare value.
  for (int i = 0; i < shownPly_; ++i) {
    const chess::Position before = record->current();
    if (!record->play(review_->game.moves[size_t(i)])) return;
    if (i + 1 < shownPly_) continue;
    const std::string san = core::sanOf(before, record->moves().back(), letters);
    const int number = before.fullmoveNumber();
    // Move i leads from position i to i + 1, so its mark is judged[i] while the value comes from
    // positions[shownPly_].
    line = std::to_string(number) + (before.sideToMove() == chess::white ? ". " : "... ") + san +
           std::string(core::markOf(review_->judged[size_t(i)].judgement)) + "  " + line;
  }
  const std::string& best = review_->positions[size_t(shownPly_)].bestMove;
  // An empty or unreadable best move adds nothing to the line.
  if (auto move = chess::parseMove(record->current(), best))
    line += "  " + tr("reviewBestStr") + " " + core::sanOf(record->current(), *move, letters);
  plyInfo->setText(line);
}

void ReviewPanel::update() {
  // The graph follows the board when the board is browsed from elsewhere (the move list, keys).
  if (review_ && boardPly && browseTo && gameObject().activeSelf()) {
    const int ply = int(boardPly());
    // A board on a ply past the reviewed positions is left alone, and the graph keeps its last
    // column.
    if (ply != shownPly_ && ply < int(review_->positions.size())) showPly(ply);
  }
  placeArrow();
}

// The squares of the best move from the position the board shows, while the review shows.
std::optional<std::pair<std::string, std::string>> ReviewPanel::arrowSquares() const {
  if (!review_ || !game || !gameObject().activeSelf()) return std::nullopt;
  // The match must still be the reviewed one, and the board show one of its positions.
  if (game->rules().moves().size() != review_->game.moves.size()) return std::nullopt;
  // Without boardPly the board stands at the match's end, whose ply equals the number of moves.
  const size_t ply = boardPly ? boardPly() : review_->game.moves.size();
  if (ply >= review_->positions.size()) return std::nullopt;
  const std::string& best = review_->positions[ply].bestMove;
  // A move is written as two squares, "e2e4"; a promotion letter after them, as in "e7e8q", is
  // left out of the arrow.
  if (best.size() < 4) return std::nullopt;
  return std::make_pair(best.substr(0, 2), best.substr(2, 2));
}

void ReviewPanel::placeArrow() {
  auto squares = arrowSquares();
  platform::GameObject* parent = game ? game->gridCells.get() : nullptr;
  // The arrow goes when there is no move to show or when the grid it was built under is no longer
  // the screen's.
  if (arrow_ && (!squares || arrowParent_.get() != parent)) {
    platform::destroy(arrow_);
    arrow_ = {};
  }
  if (!squares || !parent) return;
  auto from = core::parseSquare(squares->first), to = core::parseSquare(squares->second);
  if (!from || !to) return;
  auto& a = game->caselle[size_t(from->first)][size_t(from->second)];
  auto& b = game->caselle[size_t(to->first)][size_t(to->second)];
  if (!a || !b) return;
  const Vec2 start = centreIn(*parent, *a), end = centreIn(*parent, *b);
  const Vec2 d = end - start;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  const float side = a->rect().width();
  if (length <= 0 || side <= 0) return;
  // Runs every frame, so an unchanged place ends here. The test of arrow_ lets a newly needed
  // arrow be built even where the last one lay.
  if (arrow_ && start == arrowStart_ && end == arrowEnd_ && side == arrowSide_) return;
  arrowStart_ = start;
  arrowEnd_ = end;
  arrowSide_ = side;
  if (!arrow_) {
    // Over the cells, under the pieces, out of the grid's layout.
    auto& o = bar(*parent, "reviewArrow", 1, 1);
    o.addComponent<platform::LayoutElement>().ignoreLayout = true;
    // Both heads are fixed by their right ends to the right end of the shaft, so they turn about
    // the tip. The sizes of 1 are replaced below.
    for (int i = 0; i < 2; ++i) {
      auto& head = bar(o, "reviewArrowHead" + std::to_string(i), 1, 1);
      head.rect().setAnchors({1, 0.5f}, {1, 0.5f});
      head.rect().setPivot({1, 0.5f});
    }
    arrow_ = o.ref();
    arrowParent_ = parent->ref();
  }
  const float width = side * kArrowWidth;
  const Vec2 centre = parent->rect().rect().center();
  arrow_->rect().setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The anchor is the grid's centre, while `start` is measured from the local origin, so the
  // centre is subtracted.
  arrow_->rect().setAnchoredPosition(start - centre);
  // The shaft ends half its width before the target's centre: a square of 100 gives a width of 16,
  // and a distance of 200 a length of 192.
  arrow_->rect().setSizeDelta({length - width / 2, width});
  arrow_->rect().setRotationZ(std::atan2(d.y, d.x) * 180 / 3.14159265f);
  int i = 0;
  // The heads are the shaft's only children; the first turns by 35 degrees and the second by -35,
  // which makes the point.
  for (auto& head : arrow_->children()) {
    head->rect().setSizeDelta({side * 0.4f, width});
    head->rect().setRotationZ(i++ == 0 ? 35.f : -35.f);
  }
}

void ReviewPanel::dump(platform::DumpLines& out) const {
  // Indexed by the value of State, so the names must keep the order of that enum.
  const char* names[] = {"idle", "running", "done", "failed"};
  out.emplace_back("review", names[int(state_)]);
  out.emplace_back("reviewProgress", std::to_string(done_) + "/" + std::to_string(total_));
  out.emplace_back("reviewShown", gameObject().activeSelf() ? "1" : "0");
  out.emplace_back("reviewFromFile", fromFile_ ? "1" : "0");
  // Workers still running, a cancelled review's included: each ends with its Stockfish.
  int workers = 0;
  for (auto* r : {reviewer_.get(), cancelled_.get()})
    if (r) workers += r->liveWorkers();
  out.emplace_back("reviewWorkers", std::to_string(workers));
  auto squares = arrowSquares();
  // Reports the squares only when a move is wanted and its arrow really exists.
  out.emplace_back("reviewArrow", squares && arrow_ ? squares->first + squares->second : "none");
  if (!review_) return;
  std::string classes, evals, best;
  for (auto& j : review_->judged) classes += (classes.empty() ? "" : " ") + std::string(core::nameOf(j.judgement));
  for (auto& p : review_->positions) {
    evals += (evals.empty() ? "" : " ") + valueText(p.eval);
    // A position without a best move is written as "-", so the entries stay in step with the
    // positions.
    best += (best.empty() ? "" : " ") + (p.bestMove.empty() ? std::string("-") : p.bestMove);
  }
  out.emplace_back("reviewClasses", classes.empty() ? "none" : classes);
  out.emplace_back("reviewValues", evals);
  out.emplace_back("reviewBest", best);
  out.emplace_back("reviewPly", std::to_string(shownPly_));
  char acc[64];
  std::snprintf(acc, sizeof acc, "%.1f %.1f", review_->white.accuracy, review_->black.accuracy);
  out.emplace_back("reviewAccuracy", acc);
  out.emplace_back("reviewBlunders",
                   std::to_string(review_->white.blunders) + " " + std::to_string(review_->black.blunders));
}

}  // namespace screens::game
