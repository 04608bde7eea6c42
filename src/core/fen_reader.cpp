/*
 * Reads a FEN in three stages: a count of its fields, the library's parse, then king checks on the
 * parsed position. The first stage that fails ends the reading with a reason and the text at
 * fault; position is set only when all pass.
 */
#include "core/fen_reader.h"

#include <vector>

#include "engine/library/words.h"

namespace core {

namespace {

FenReading refused(std::string_view token, std::string reason) {
  FenReading r;
  r.badToken = std::string(token);
  r.reason = std::move(reason);
  return r;
}

// Which field a reason of the library's FEN reader is about.
size_t fieldOfReason(const std::string& reason) {
  // Judged by words in the message, in this order; a reason with none of them counts as field 5.
  if (reason.find("board") != std::string::npos || reason.find("rank") != std::string::npos) return 0;
  if (reason.find("side to move") != std::string::npos) return 1;
  if (reason.find("castling") != std::string::npos) return 2;
  if (reason.find("en passant") != std::string::npos) return 3;
  if (reason.find("halfmove") != std::string::npos) return 4;
  return 5;
}

}  // namespace

FenReading readFen(std::string_view text, bool chess960) {
  std::vector<std::string_view> fields = chess::splitWords(text);
  if (fields.size() < 4) return refused(text, "a FEN has at least four fields");
  if (fields.size() > 6) return refused(fields[6], "a FEN has at most six fields");
  std::string error;
  auto pos = chess::Position::fromFen(text, chess960, &error);
  if (!pos) {
    size_t field = fieldOfReason(error);
    // With four fields, a reason about field 4 or 5 has nothing to point at, so the whole text is
    // named.
    return refused(field < fields.size() ? fields[field] : text, error);
  }
  for (chess::Color c : {chess::white, chess::black}) {
    int kings = chess::popCount(pos->pieces(c, chess::king));
    if (kings != 1)
      return refused(fields[0], std::string(c == chess::white ? "white" : "black") +
                                    (kings == 0 ? " has no king" : " has more than one king"));
  }
  if (pos->kingAttacked(~pos->sideToMove())) return refused(fields[1], "the side not to move is in check");
  FenReading r;
  r.position = pos;
  return r;
}

}  // namespace core
