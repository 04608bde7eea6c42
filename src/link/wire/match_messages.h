// The texts the two game screens exchange on the message channel, and the checks a text from the
// peer must pass before it touches the match.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devicelink::wire {

inline constexpr std::string_view kGameSettingsReceived = "gameSettingsReceived";
inline constexpr std::string_view kChess960Prefix = "chess960:";
inline constexpr std::string_view kChess960Received = "chess960Received";
inline constexpr std::string_view kRequestNewGame = "requestNewGame";
inline constexpr std::string_view kNewGamePrefix = "newGame";
inline constexpr std::string_view kReset = "reset";
inline constexpr std::string_view kNewTimePrefix = "newTime_";
inline constexpr std::string_view kNoTimeEndPrefix = "noTimeEnd";
// The sender resigns the match; offers a draw; accepts or declines the peer's offer.
inline constexpr std::string_view kResign = "resign";
inline constexpr std::string_view kDrawOffer = "drawOffer";
inline constexpr std::string_view kDrawAccepted = "drawAccepted";
inline constexpr std::string_view kDrawDeclined = "drawDeclined";

// Which side a message may come from: the host alone keeps the clocks, decides time-outs and
// draws the back rank; the guest alone confirms them. Moves, new-match requests, resignations
// and draw offers and answers come from either.
enum class Sender { host, guest, either };
Sender senderOf(std::string_view message);

// Ticks in messages: decimal, "-" for a negative value, no leading zeros.
std::string ticksText(int64_t ticks);
// A signed decimal 64-bit integer (an optional sign, then digits only), or nothing.
std::optional<int64_t> parseTicks(std::string_view text);

// "newTime_" + B + "_" + W + "_" + S + "_": black's and white's remaining time, the turn start.
struct ClockNotice {
  int64_t blackTicks = 0;
  int64_t whiteTicks = 0;
  int64_t startOfTurnTicks = 0;
  bool operator==(const ClockNotice&) const = default;
};
std::string clockNoticeText(const ClockNotice& notice);
// Nothing when the text has fewer than three "_" after the prefix or a field is not a number.
std::optional<ClockNotice> parseClockNotice(std::string_view message);

// "noTimeEnd" + "W" or "B": true when white ran out of time (any letter but "W" means black).
std::string timeOutText(bool whiteRanOut);
bool timeOutIsWhite(std::string_view message);

std::string newGameText(bool willing);
std::string backRankText(std::string_view letters);

// A white back rank of eight letters from "BNRQK", files a to h.
using BackRank = std::array<char, 8>;
// Nothing unless the letters are a back rank a match can start from: one king between two rooks,
// one queen, two knights, two bishops on squares of opposite colours.
std::optional<BackRank> parseBackRank(std::string_view letters);
// The board code of each white piece (2·p + 3, p its place in "BNRQK"); black's is one more.
std::array<int, 8> backRankCodes(const BackRank& rank);

// A move in the game's own form: origin, destination, an optional promotion letter (e2e4, e7e8q).
bool isMoveText(std::string_view text);

}  // namespace devicelink::wire
