// PGN: games as tag pairs and SAN movetext, written and read. A game's moves are kept in the
// game's own coordinate form, so they replay on the board exactly as played.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct PgnTag {
  std::string name, value;
  bool operator==(const PgnTag&) const = default;
};

struct PgnGame {
  std::vector<PgnTag> tags;        // in their order in the file
  std::string startFen;            // empty: the standard start
  bool chess960 = false;
  std::vector<std::string> moves;  // e2e4, e7e8q; castling as the game writes it
  std::string result = "*";        // 1-0, 0-1, 1/2-1/2 or *
  // The value of a tag, or empty.
  std::string tag(std::string_view name) const;
  bool operator==(const PgnGame&) const = default;
};

// The game as PGN: its tags in order, a blank line, the movetext in lines of at most 79
// characters ending with the result, and a line feed. Nothing when a move is not legal.
std::optional<std::string> writePgn(const PgnGame& game);

struct PgnError {
  std::string token;   // the first bad token, as it stands in the text
  std::string reason;
  size_t offset = 0;   // where it starts
};

struct PgnReading {
  std::vector<PgnGame> games;
  std::optional<PgnError> error;  // when set, `games` is empty
};

// Reads up to `maxGames` games. Comments, variations, NAGs, annotation marks and escape lines
// are read and skipped. Any bad token refuses the whole reading.
PgnReading readPgn(std::string_view text, size_t maxGames = 1);

}  // namespace core
