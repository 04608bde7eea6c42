/*
 * Reads PGN text into games and writes a game back as PGN, replaying the moves on a chess position
 * both ways. Reader moves one cursor, at_, forward through the text: tags first, then the start
 * position they give, then the movetext. A move is resolved against the position left by the moves
 * before it, so none can be skipped or reordered. The first failure is kept in error_, stops the
 * reading and drops the games already read. The writer gives nothing when the start or a move is
 * refused.
 */
#include "core/pgn.h"

#include <cctype>

#include "core/fen_reader.h"
#include "core/san.h"
#include "engine/library/move_notation.h"

namespace core {

namespace {

constexpr size_t kLineLimit = 79;
constexpr const char* kStandardStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

bool isResult(std::string_view t) { return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*"; }

std::string escaped(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Movetext lines: words joined by spaces, a new line before a word that would pass the limit.
class Lines {
 public:
  void add(const std::string& word) {
    // The 1 is the joining space: after 74 characters a word of 4 still fits at 79, and a word of
    // 5 starts a new line. A word longer than the limit gets a line of its own.
    if (!line_.empty() && line_.size() + 1 + word.size() > kLineLimit) {
      text_ += line_ + "\n";
      line_.clear();
    }
    line_ += (line_.empty() ? "" : " ") + word;
  }
  std::string finish() { return text_ + line_ + "\n"; }

 private:
  std::string text_, line_;
};

bool isChess960Variant(std::string value) {
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value.find("960") != std::string::npos || value.find("fischerandom") != std::string::npos;
}

// The text split into PGN tokens, one at a time.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  PgnReading read(size_t maxGames) {
    PgnReading out;
    // Reading stops once maxGames are found, so a mistake further on in the text is not reported.
    while (out.games.size() < maxGames) {
      skipSpaceAndComments();
      if (error_ || at_ >= text_.size()) break;
      auto game = readGame();
      if (error_) break;
      if (game) out.games.push_back(std::move(*game));
    }
    if (error_) {
      out.games.clear();
      out.error = error_;
    }
    return out;
  }

 private:
  void fail(size_t start, size_t end, std::string reason) {
    // The first failure wins; a later one may just follow from it.
    if (error_) return;
    error_ = PgnError{std::string(text_.substr(start, end - start)), std::move(reason), start};
  }

  bool atLineStart() const { return at_ == 0 || text_[at_ - 1] == '\n'; }

  // Spaces, comments ({...} and ; to the end of the line) and escape lines (% at a line's start).
  void skipSpaceAndComments() {
    while (at_ < text_.size() && !error_) {
      char c = text_[at_];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++at_;
      } else if (c == ';' || (c == '%' && atLineStart())) {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else if (c == '{') {
        size_t close = text_.find('}', at_);
        if (close == std::string_view::npos) return fail(at_, at_ + 1, "comment never closed");
        at_ = close + 1;
      } else {
        return;
      }
    }
  }

  static bool isSymbolChar(char c) {
    // Dots, slashes, dashes and the star belong to a token, so 12.Nf3, 1/2-1/2 and * each come out
    // whole and are taken apart later.
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_+#=:-/.!?*").find(c) != std::string_view::npos;
  }

  bool readTag(PgnGame& game) {
    const size_t start = at_;
    auto bad = [&](const char* reason) {
      size_t end = text_.find('\n', start);
      fail(start, end == std::string_view::npos ? text_.size() : end, reason);
      return false;
    };
    ++at_;
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    size_t nameStart = at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
    if (at_ == nameStart) return bad("a tag needs a name");
    PgnTag tag{std::string(text_.substr(nameStart, at_ - nameStart)), {}};
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    if (at_ >= text_.size() || text_[at_] != '"') return bad("a tag needs a quoted value");
    for (++at_;; ++at_) {
      if (at_ >= text_.size() || text_[at_] == '\n') return bad("a tag value never closed");
      char c = text_[at_];
      if (c == '"') break;
      // A backslash makes the next character literal, so an escaped quote does not end the value;
      // this undoes what escaped() writes.
      if (c == '\\' && at_ + 1 < text_.size()) c = text_[++at_];
      tag.value += c;
    }
    ++at_;
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    if (at_ >= text_.size() || text_[at_] != ']') return bad("a tag ends with ]");
    ++at_;
    game.tags.push_back(std::move(tag));
    return true;
  }

  // The start the tags give, checked; false when the FEN tag is refused.
  bool setUpStart(PgnGame& game, std::optional<chess::Position>& pos, size_t movetextAt) {
    // The variant is settled before the FEN is read, because the FEN is checked under that
    // variant's rules.
    game.chess960 = isChess960Variant(game.tag("Variant"));
    std::string fen = game.tag("FEN");
    if (!fen.empty()) {
      FenReading reading = readFen(fen, game.chess960);
      if (!reading.position) {
        // The tag's place was not kept, so its value is searched for backwards from the movetext,
        // which finds this game's tag before an equal one in an earlier game. A value written with
        // escapes may not be found; the error then points to offset 0 with an empty token.
        size_t at = text_.rfind(fen, movetextAt);
        size_t start = at == std::string_view::npos ? 0 : at;
        fail(start, start + (at == std::string_view::npos ? 0 : fen.size()), "FEN tag: " + reading.reason);
        if (at != std::string_view::npos) error_->token = reading.badToken;
        return false;
      }
      game.startFen = fen;
    }
    pos = chess::Position::fromFen(fen.empty() ? kStandardStart : fen, game.chess960, nullptr);
    return pos.has_value();
  }

  std::optional<PgnGame> readGame() {
    PgnGame game;
    while (at_ < text_.size() && text_[at_] == '[') {
      if (!readTag(game)) return std::nullopt;
      skipSpaceAndComments();
      if (error_) return std::nullopt;
    }
    std::optional<chess::Position> pos;
    if (!setUpStart(game, pos, at_)) return std::nullopt;
    int depth = 0;  // inside variations
    std::optional<size_t> variationAt;
    bool anyMovetext = false;
    for (;;) {
      skipSpaceAndComments();
      if (error_) return std::nullopt;
      if (at_ >= text_.size()) break;
      const size_t start = at_;
      char c = text_[at_];
      if (c == '[' && depth == 0) break;  // the next game begins
      if (c == '(') {
        // The outermost opening is remembered, so an unclosed variation is reported where it
        // began, not at a nested one.
        if (depth++ == 0) variationAt = at_;
        ++at_;
        continue;
      }
      if (c == ')') {
        if (depth == 0) {
          fail(at_, at_ + 1, "a variation closed that was never opened");
          return std::nullopt;
        }
        --depth;
        ++at_;
        continue;
      }
      if (c == '$') {
        ++at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        if (at_ == start + 1) {
          fail(start, at_, "a NAG is $ and a number");
          return std::nullopt;
        }
        continue;
      }
      if (!isSymbolChar(c)) {
        fail(start, start + 1, "not a PGN token");
        return std::nullopt;
      }
      while (at_ < text_.size() && isSymbolChar(text_[at_])) ++at_;
      std::string_view token = text_.substr(start, at_ - start);
      anyMovetext = true;
      // Variations are passed over without checking their moves, and a result inside one does not
      // end the game.
      if (depth > 0) continue;
      if (isResult(token)) {
        game.result = std::string(token);
        return game;
      }
      // A move number, alone or stuck to its move ("12." "12..." "12.Nf3").
      size_t digits = 0;
      while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits]))) ++digits;
      // For "12...Nf6" digits is 2 and dots is 5, which leaves "Nf6". A bare "12." leaves nothing,
      // and the move comes as the next token.
      if (digits > 0 && digits < token.size() && token[digits] == '.') {
        size_t dots = digits;
        while (dots < token.size() && token[dots] == '.') ++dots;
        token.remove_prefix(dots);
        if (token.empty()) continue;
      }
      if (token.find_first_not_of("!?") == std::string_view::npos) continue;  // an annotation mark
      auto move = parseSan(*pos, token);
      if (!move) {
        // The token may have lost its number, so the start is counted back from its end: for
        // "12.Nf9" at offset 100, at_ is 106 and the error starts at 103.
        fail(at_ - token.size(), at_, "not a legal move here");
        return std::nullopt;
      }
      game.moves.push_back(chess::moveText(*move, game.chess960));
      chess::Undo undo;
      pos->makeMove(*move, undo);
    }
    if (depth > 0) {
      fail(*variationAt, *variationAt + 1, "a variation never closed");
      return std::nullopt;
    }
    // A stretch holding no tag and no word, such as a lone "$1", is not a game and not an error
    // either; read() carries on after it.
    if (!anyMovetext && game.tags.empty()) return std::nullopt;
    game.result = game.tag("Result").empty() ? "*" : game.tag("Result");
    return game;
  }

  std::string_view text_;
  size_t at_ = 0;
  std::optional<PgnError> error_;
};

}  // namespace

// With duplicate tags the first one counts. A missing tag and an empty one both give an empty
// string, which the callers here treat alike.
std::string PgnGame::tag(std::string_view name) const {
  for (auto& t : tags)
    if (t.name == name) return t.value;
  return {};
}

std::optional<std::string> writePgn(const PgnGame& game) {
  auto pos = chess::Position::fromFen(game.startFen.empty() ? kStandardStart : game.startFen, game.chess960, nullptr);
  if (!pos) return std::nullopt;
  std::string out;
  // Tags are written as given and in their order; startFen, chess960 and result do not add any, so
  // the caller must supply those tags.
  for (auto& t : game.tags) out += "[" + t.name + " \"" + escaped(t.value) + "\"]\n";
  out += "\n";
  Lines lines;
  int number = pos->fullmoveNumber();
  bool first = true;
  for (const std::string& text : game.moves) {
    auto move = chess::parseMove(*pos, text);
    if (!move) return std::nullopt;
    const bool white = pos->sideToMove() == chess::white;
    // A move number stays on the line of its move.
    std::string prefix = white ? std::to_string(number) + ". " : first ? std::to_string(number) + "... " : "";
    // The SAN is made before the move is played, since it depends on the position the move starts
    // from. If Black begins at move 12, the text runs "12... Nf6 13. Nf3": Black's moves get a
    // number just when they come first.
    lines.add(prefix + sanOf(*pos, *move));
    if (!white) ++number;
    first = false;
    chess::Undo undo;
    pos->makeMove(*move, undo);
  }
  lines.add(game.result);
  return out + lines.finish();
}

PgnReading readPgn(std::string_view text, size_t maxGames) { return Reader(text).read(maxGames); }

}  // namespace core
