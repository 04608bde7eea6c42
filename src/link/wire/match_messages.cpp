/*
 * Builds the match's message texts and reads the peer's back into values, refusing whatever does
 * not fit. Builders and parsers work from the same prefixes, so a change to a text's shape must be
 * made on both sides. Nothing here keeps state or touches the link: a refusal is an empty optional
 * or false, and the caller decides what follows.
 */
#include "link/wire/match_messages.h"

#include <algorithm>
#include <charconv>

namespace devicelink::wire {
namespace {

// The order matters: a letter's index picks its slot in parseBackRank's counts and sets its code
// in backRankCodes.
constexpr std::string_view kPieceLetters = "BNRQK";

bool isFile(char c) { return c >= 'a' && c <= 'h'; }
bool isRank(char c) { return c >= '1' && c <= '8'; }

}  // namespace

Sender senderOf(std::string_view m) {
  if (m == kGameSettingsReceived || m == kChess960Received) return Sender::guest;
  if (m.starts_with(kChess960Prefix) || m.starts_with(kNewTimePrefix) || m.starts_with(kNoTimeEndPrefix))
    return Sender::host;
  return Sender::either;
}

std::string ticksText(int64_t ticks) { return std::to_string(ticks); }

std::optional<int64_t> parseTicks(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow shows in ec, while a leftover such as the x in "12x" shows in end stopping short.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string clockNoticeText(const ClockNotice& n) {
  return std::string(kNewTimePrefix) + ticksText(n.blackTicks) + "_" + ticksText(n.whiteTicks) + "_" +
         ticksText(n.startOfTurnTicks) + "_";
}

std::optional<ClockNotice> parseClockNotice(std::string_view message) {
  if (!message.starts_with(kNewTimePrefix)) return std::nullopt;
  const std::string_view r = message.substr(kNewTimePrefix.size());
  const size_t p1 = r.find('_');
  const size_t p2 = p1 == std::string_view::npos ? p1 : r.find('_', p1 + 1);
  // "5_7_9_" gives 1, 3 and 5. In "5_7_" the last separator is p2 itself, so the order test below
  // refuses it. An extra separator ends up inside the third field, where parseTicks fails.
  const size_t p3 = p2 == std::string_view::npos ? p2 : r.rfind('_');
  if (p3 == std::string_view::npos || p3 <= p2) return std::nullopt;
  auto black = parseTicks(r.substr(0, p1));
  auto white = parseTicks(r.substr(p1 + 1, p2 - p1 - 1));
  auto start = parseTicks(r.substr(p2 + 1, p3 - p2 - 1));
  if (!black || !white || !start) return std::nullopt;
  return ClockNotice{*black, *white, *start};
}

std::string timeOutText(bool whiteRanOut) { return std::string(kNoTimeEndPrefix) + (whiteRanOut ? "W" : "B"); }

bool timeOutIsWhite(std::string_view message) { return !message.empty() && message.back() == 'W'; }

std::string newGameText(bool willing) { return std::string(kNewGamePrefix) + (willing ? "True" : "False"); }

std::string backRankText(std::string_view letters) { return std::string(kChess960Prefix) + std::string(letters); }

std::optional<BackRank> parseBackRank(std::string_view letters) {
  if (letters.size() != 8) return std::nullopt;
  BackRank rank;
  std::array<int, 5> count{};
  for (size_t j = 0; j < 8; ++j) {
    const size_t p = kPieceLetters.find(letters[j]);
    if (p == std::string_view::npos) return std::nullopt;
    rank[j] = letters[j];
    ++count[p];
  }
  // Two each of B, N and R, one Q and one K. Past this test, each search below is sure to find its
  // letter.
  if (count != std::array<int, 5>{2, 2, 2, 1, 1}) return std::nullopt;
  auto at = [&](char c, size_t from = 0) { return std::find(rank.begin() + from, rank.end(), c) - rank.begin(); };
  const auto bishop1 = at('B'), bishop2 = at('B', bishop1 + 1);
  const auto rook1 = at('R'), rook2 = at('R', rook1 + 1), king = at('K');
  // Neighbouring files alternate in colour, so opposite colours need an odd sum: RNBQKBNR has
  // bishops at 2 and 5, sum 7.
  if ((bishop1 + bishop2) % 2 == 0) return std::nullopt;
  if (!(rook1 < king && king < rook2)) return std::nullopt;
  return rank;
}

std::array<int, 8> backRankCodes(const BackRank& rank) {
  std::array<int, 8> codes{};
  // RNBQKBNR becomes 7 5 3 9 11 3 5 7. The rank must have passed parseBackRank, since an unknown
  // letter has no index.
  for (size_t j = 0; j < 8; ++j) codes[j] = 2 * static_cast<int>(kPieceLetters.find(rank[j])) + 3;
  return codes;
}

// Checks the form only, not whether the move is legal on the board. The length test comes first
// because the indexing relies on it.
bool isMoveText(std::string_view t) {
  if (t.size() != 4 && t.size() != 5) return false;
  if (!isFile(t[0]) || !isRank(t[1]) || !isFile(t[2]) || !isRank(t[3])) return false;
  return t.size() == 4 || std::string_view("qrbn").find(t[4]) != std::string_view::npos;
}

}  // namespace devicelink::wire
