// The move box: letters and digits typed on the holder's turn become a move, played through the
// same move intent as the board cursor and refused with a notice when it names no one move.
#include <cctype>

#include "core/typed_move.h"
#include "core/ui_game.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "settings/lang.h"

namespace core {

using platform::input::getKeyDown;

namespace {

constexpr size_t kLongestMoveText = 12;  // "Nb1xd2+" with room; more is never a move
constexpr size_t kShownMatches = 12;

bool held(const char* left, const char* right) {
  return platform::input::getKey(left) || platform::input::getKey(right);
}

bool opensBox(const std::string& text) {
  return !text.empty() && std::isalnum(static_cast<unsigned char>(text.front()));
}

// Coordinates with both squares, so the refusal can say why that piece cannot go there.
bool looksLikeCoordinates(const std::string& t) {
  auto file = [](char c) { return c >= 'a' && c <= 'h'; };
  auto rank = [](char c) { return c >= '1' && c <= '8'; };
  return (t.size() == 4 || t.size() == 5) && file(t[0]) && rank(t[1]) && file(t[2]) && rank(t[3]);
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool uiGame::moveBoxAllowed() const {
  auto showing = [](const ObjectRef& o) { return o && o->activeInHierarchy(); };
  // A passing notice (a refused move) leaves the box usable; a card to answer does not.
  const bool cardOpen = (showing(engineNotice) && noticeUntil_ == 0) || (settingsView && showing(settingsObject)) ||
                        (boardButtonsChoice && showing(boardButtons)) || buttonsNotActive();
  // A browsed earlier position is read-only, as for the cursor.
  return waitingForTouch() && !editMode && !browsing() && !cardOpen;
}

bool uiGame::moveBoxKeys() {
  if (moveBoxOpen && !moveBoxAllowed()) closeMoveBox();
  const std::string& typed = platform::input::typedText();
  if (!moveBoxOpen) {
    if (held("left ctrl", "right ctrl") || held("left alt", "right alt") || !opensBox(typed) || !moveBoxAllowed())
      return false;
    openMoveBox();
  }
  if (getKeyDown("escape")) {
    closeMoveBox();
    return true;
  }
  if (getKeyDown("backspace") && !moveBoxText.empty()) {
    moveBoxText.pop_back();
    refreshMoveBox();
  }
  typeIntoMoveBox(typed);
  if (getKeyDown("return") || getKeyDown("enter")) submitMoveBox();
  return true;
}

void uiGame::openMoveBox() {
  moveBoxOpen = true;
  moveBoxText.clear();
  // The keys now write into the box: a focused button must not take this Enter too.
  platform::Runtime::current().keyboardFocus().clear();
  cursorRing.hide();
  if (moveBox) moveBox->setActive(true);
  refreshMoveBox();
}

void uiGame::closeMoveBox() {
  moveBoxOpen = false;
  moveBoxText.clear();
  moveBoxMatches.clear();
  if (moveBox) moveBox->setActive(false);
  showBoardCursor();
}

void uiGame::typeIntoMoveBox(const std::string& text) {
  bool changed = false;
  for (char c : text) {
    // Only the characters a move is written with; a space or an accent adds nothing.
    if (c <= ' ' || c > '~' || moveBoxText.size() >= kLongestMoveText) continue;
    moveBoxText += c;
    changed = true;
  }
  if (changed) refreshMoveBox();
}

void uiGame::refreshMoveBox() {
  moveBoxMatches.clear();
  for (auto& m : typedMatches(rules().current(), moveBoxText, pieceLettersFor(settings::Lang::language())))
    moveBoxMatches.push_back(std::move(m.san));
  std::string shown;
  for (size_t i = 0; i < moveBoxMatches.size() && i < kShownMatches; ++i) shown += (i ? "  " : "") + moveBoxMatches[i];
  if (moveBoxMatches.size() > kShownMatches) shown += "  \xE2\x80\xA6";
  if (moveBoxTextLabel) moveBoxTextLabel->setText(moveBoxText);
  if (moveBoxMatchesLabel) moveBoxMatchesLabel->setText(shown);
}

void uiGame::submitMoveBox() {
  using Slots = std::vector<std::pair<std::string, std::string>>;
  const std::string text = moveBoxText;
  if (text.empty()) return;
  const TypedResult read = readTypedMove(rules().current(), text, pieceLettersFor(settings::Lang::language()));
  if (read.verdict == TypedVerdict::move) {
    closeMoveBox();
    if (!moveIntent(read.coords)) showNoticeText(refusedNotice, true);
    return;
  }
  std::string why;
  if (read.verdict == TypedVerdict::ambiguous) why = refusedWords("refuseAmbiguousStr", Slots{{"text", text}});
  else if (const std::string coords = lowered(text); looksLikeCoordinates(coords)) why = refusalOf(coords);
  else why = refusedWords("refuseUnknownStr", Slots{{"text", text}});
  refusedNotice = why;
  say(why);
  showNoticeText(why, true);
}

}  // namespace core
