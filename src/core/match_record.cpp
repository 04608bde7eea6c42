// The match as a record: its moves in SAN, its PGN, and the PGN file it is saved as.
#include <cstdio>
#include <filesystem>

#include "core/match_pgn.h"
#include "core/san.h"
#include "core/ui_game.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/own_files.h"
#include "platform/runtime.h"
#include "settings/features.h"
#include "settings/lang.h"

namespace core {

using settings::features;

std::vector<std::string> uiGame::sanMoves(const PieceLetters& letters) const {
  const PositionRecord& r = rules();
  std::vector<std::string> out;
  out.reserve(r.moves().size());
  for (size_t i = 0; i < r.moves().size(); ++i) out.push_back(sanOf(r.positions()[i], r.moves()[i], letters));
  return out;
}

MatchFacts uiGame::matchFacts() const {
  const PositionRecord& r = rules();
  MatchFacts m;
  m.startFen = r.start().fen();
  m.chess960 = extraFeatures.chess960;
  m.edited = m.startFen != chess::Position::startPosition().fen();
  for (auto& move : rulesMoves_) m.moves.push_back(move);
  m.date = inizio;
  m.againstComputer = extraFeatures.isCpuPlaying && !isTwoDevice();
  m.computerWhite = extraFeatures.cpuColor == bianco;
  m.level = features::level;
  if (matchFinished) m.endType = matchEndType;
  m.draw = matchDraw;
  m.whiteToMove = player == bianco;
  if (extraFeatures.timedGame) m.timeControl = features::timingSets[static_cast<size_t>(extraFeatures.timing)];
  return m;
}

std::optional<std::string> uiGame::dumpText(const std::string& name) const {
  if (name == "pgn") return pgnText();
  return std::nullopt;
}

std::string uiGame::pgnText() const { return writePgn(pgnOfMatch(matchFacts())).value_or(std::string()); }

// games/<date>_<time>.pgn under the data folder, a number added when that name is taken; or the
// file `name` there, written again.
std::optional<std::filesystem::path> uiGame::writePgnFile(const std::string& name) {
  const std::string text = pgnText();
  if (text.empty()) return std::nullopt;
  // The folder and the file are the game's own: a link or anything else in their place is left
  // alone, and any entry, a dangling link too, takes its name.
  std::string why;
  const auto folder = platform::ownFolder(platform::folders::data(), "games", why);
  if (!folder) {
    platform::log::error("Salvataggio PGN non riuscito: " + (platform::folders::data() / "games").string() + ": " + why);
    return std::nullopt;
  }
  std::filesystem::path file = *folder / name;
  if (name.empty()) {
    const auto now = platform::clock::now().civil();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d%02d%02d", now.year % 10000, now.month, now.day, now.hour,
                  now.minute, now.second);
    std::error_code ec;
    file = *folder / (std::string(stamp) + ".pgn");
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(file, ec)) && n < 1000; ++n)
      file = *folder / (std::string(stamp) + "-" + std::to_string(n) + ".pgn");
  }
  if (!platform::writeOwnFile(*folder, file.filename().string(), text)) {
    platform::log::error("Salvataggio PGN non riuscito: " + file.string());
    return std::nullopt;
  }
  return file;
}

std::filesystem::path uiGame::savePgn() {
  auto file = writePgnFile("");
  if (!file) {
    showNotice("pgnNotSavedStr");
    return {};
  }
  showNoticeText(settings::Lang::getString("pgnSavedStr") + " " + file->filename().string(), true);
  return *file;
}

// Every finished match is kept in games/ too; finished again after a take-back, the same file
// is written again. A match that was already over when it was opened is not written twice.
void uiGame::archiveMatch() {
  if (openedFinished_) return;
  const bool again = archivedMatch_ == matchNumber_ && !archivedFile_.empty();
  if (auto file = writePgnFile(again ? archivedFile_ : std::string())) {
    archivedMatch_ = matchNumber_;
    archivedFile_ = file->filename().string();
  }
}

void uiGame::savePgnButton() {
  if (isAskingConfirm || editMode) return;
  if (boardButtons) boardButtons->setActive(false);
  boardButtonsChoice = false;
  savePgn();
}

void uiGame::copyRecord(bool pgn) {
  auto* runtime = platform::Runtime::currentOrNull();
  if (!runtime) return;
  runtime->backend().setClipboardText(pgn ? pgnText() : rules().fen());
  showNoticeText(settings::Lang::getString(pgn ? "pgnCopiedStr" : "fenCopiedStr"), true);
}

}  // namespace core
