// Typed moves read against real positions in the three languages' letters.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/typed_move.h"

namespace {

using core::TypedVerdict;

const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// The e-pawns have moved, so White's bishop, queen and king each have a move that can be spelled
// in all three languages.
const char* kOpenBishop = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
const char* kCastles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
const char* kPromotion = "8/P6k/8/8/8/8/8/K7 w - - 0 1";
// The knights on b1 and f3 both reach d2, while only the one on f3 reaches d4.
const char* kTwoKnights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
const char* kPawnOrBishop = "4k3/8/8/8/8/2p5/1P1B4/4K3 w - - 0 1";

chess::Position at(const char* fen) {
  auto pos = chess::Position::fromFen(fen, false, nullptr);
  EXPECT_TRUE(pos) << fen;
  return *pos;
}

TEST(TypedMove, ReadsSanInEachLanguageCoordinatesAndCastlingAndRefusesTheRest) {
  struct Case {
    const char* fen;
    core::PieceLetters letters;
    const char* typed;
    TypedVerdict verdict;
    // The from and to squares, followed for a promotion by the English piece letter in lower case,
    // whatever language was typed. Empty unless the verdict is move.
    const char* coords;
  };
  // The language decides what a letter means: "Nf3" is a knight move in English but unknown in
  // Italian, where the knight is C, and "Re2" in Italian moves the king. Small piece letters are
  // accepted as long as one move remains. The verdict is unknown both for a well-formed move that
  // is not legal, such as "e5" from the start, and for text that is no move, such as "zz9".
  const Case cases[] = {
      {kStart, core::kEnglishLetters, "Nf3", TypedVerdict::move, "g1f3"},
      {kStart, core::kEnglishLetters, "nf3", TypedVerdict::move, "g1f3"},
      {kStart, core::kEnglishLetters, "e4", TypedVerdict::move, "e2e4"},
      {kStart, core::kEnglishLetters, "e2e4", TypedVerdict::move, "e2e4"},
      {kStart, core::kEnglishLetters, " E2E4 ", TypedVerdict::move, "e2e4"},
      {kStart, core::kEnglishLetters, "Ng1f3", TypedVerdict::move, "g1f3"},
      {kStart, core::kItalianLetters, "Cf3", TypedVerdict::move, "g1f3"},
      {kStart, core::kItalianLetters, "cf3", TypedVerdict::move, "g1f3"},
      {kStart, core::kItalianLetters, "Nf3", TypedVerdict::unknown, ""},
      {kStart, core::kGermanLetters, "Sf3", TypedVerdict::move, "g1f3"},
      {kStart, core::kGermanLetters, "sf3", TypedVerdict::move, "g1f3"},
      {kOpenBishop, core::kEnglishLetters, "Bc4", TypedVerdict::move, "f1c4"},
      {kOpenBishop, core::kEnglishLetters, "Qh5", TypedVerdict::move, "d1h5"},
      {kOpenBishop, core::kItalianLetters, "Ac4", TypedVerdict::move, "f1c4"},
      {kOpenBishop, core::kItalianLetters, "Dh5", TypedVerdict::move, "d1h5"},
      {kOpenBishop, core::kItalianLetters, "Re2", TypedVerdict::move, "e1e2"},
      {kOpenBishop, core::kGermanLetters, "Lc4", TypedVerdict::move, "f1c4"},
      {kOpenBishop, core::kGermanLetters, "Dh5", TypedVerdict::move, "d1h5"},
      {kOpenBishop, core::kGermanLetters, "Ke2", TypedVerdict::move, "e1e2"},
      {kCastles, core::kEnglishLetters, "O-O", TypedVerdict::move, "e1g1"},
      {kCastles, core::kEnglishLetters, "0-0", TypedVerdict::move, "e1g1"},
      {kCastles, core::kItalianLetters, "O-O-O", TypedVerdict::move, "e1c1"},
      {kCastles, core::kGermanLetters, "0-0-0", TypedVerdict::move, "e1c1"},
      {kCastles, core::kEnglishLetters, "e1g1", TypedVerdict::move, "e1g1"},
      {kPromotion, core::kEnglishLetters, "a8=Q", TypedVerdict::move, "a7a8q"},
      {kPromotion, core::kEnglishLetters, "a8N", TypedVerdict::move, "a7a8n"},
      {kPromotion, core::kItalianLetters, "a8=D", TypedVerdict::move, "a7a8q"},
      {kPromotion, core::kGermanLetters, "a8=S", TypedVerdict::move, "a7a8n"},
      {kPromotion, core::kEnglishLetters, "a7a8q", TypedVerdict::move, "a7a8q"},
      {kPromotion, core::kEnglishLetters, "a7a8=R", TypedVerdict::move, "a7a8r"},
      {kTwoKnights, core::kEnglishLetters, "Nd2", TypedVerdict::ambiguous, ""},
      {kTwoKnights, core::kGermanLetters, "Sd2", TypedVerdict::ambiguous, ""},
      {kTwoKnights, core::kEnglishLetters, "Nbd2", TypedVerdict::move, "b1d2"},
      {kTwoKnights, core::kItalianLetters, "Cfd2", TypedVerdict::move, "f3d2"},
      // A lower-case b is a pawn's file and a bishop's letter: both take on c3.
      {kPawnOrBishop, core::kEnglishLetters, "bxc3", TypedVerdict::ambiguous, ""},
      {kPawnOrBishop, core::kEnglishLetters, "Bxc3", TypedVerdict::move, "d2c3"},
      {kPawnOrBishop, core::kEnglishLetters, "b2c3", TypedVerdict::move, "b2c3"},
      {kStart, core::kEnglishLetters, "e5", TypedVerdict::unknown, ""},
      {kStart, core::kEnglishLetters, "e2e5", TypedVerdict::unknown, ""},
      {kStart, core::kEnglishLetters, "O-O", TypedVerdict::unknown, ""},
      {kStart, core::kEnglishLetters, "Ke2", TypedVerdict::unknown, ""},
      {kStart, core::kEnglishLetters, "zz9", TypedVerdict::unknown, ""},
      {kStart, core::kEnglishLetters, "e", TypedVerdict::unknown, ""},
      {kStart, core::kEnglishLetters, "", TypedVerdict::unknown, ""},
      {kStart, core::kEnglishLetters, "e2e4e2e4", TypedVerdict::unknown, ""},
  };
  for (const auto& c : cases) {
    const auto r = core::readTypedMove(at(c.fen), c.typed, c.letters);
    EXPECT_EQ(r.verdict, c.verdict) << c.typed << " on " << c.fen;
    EXPECT_EQ(r.coords, c.coords) << c.typed << " on " << c.fen;
  }
}

// Sorted so that the tests don't depend on the order typedMatches() returns. The sort puts
// capitals before small letters, and the expected lists have to follow it: "Bxc3" comes before
// "bxc3".
std::vector<std::string> sansOf(const char* fen, const char* typed, const core::PieceLetters& letters) {
  std::vector<std::string> out;
  for (auto& m : core::typedMatches(at(fen), typed, letters)) out.push_back(m.san);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(TypedMove, OffersTheLegalMovesThatBeginWithWhatIsTyped) {
  using V = std::vector<std::string>;
  // The parentheses around the list keep the commas inside its braces from splitting the macro's
  // arguments.
  EXPECT_EQ(sansOf(kStart, "N", core::kEnglishLetters), (V{"Na3", "Nc3", "Nf3", "Nh3"}));
  EXPECT_EQ(sansOf(kStart, "s", core::kGermanLetters), (V{"Sa3", "Sc3", "Sf3", "Sh3"}));
  EXPECT_EQ(sansOf(kStart, "e", core::kEnglishLetters), (V{"e3", "e4"}));
  // The typed text may also begin the coordinates: g1f3 and g1h3 start with "g1", and are offered
  // as Italian SAN.
  EXPECT_EQ(sansOf(kStart, "g1", core::kItalianLetters), (V{"Cf3", "Ch3"}));
  // A zero counts as the letter O, so "0-" begins both castlings.
  EXPECT_EQ(sansOf(kCastles, "0-", core::kEnglishLetters), (V{"O-O", "O-O-O"}));
  // One pawn advance gives four offers, one per promotion piece, in Italian letters: A bishop, C
  // knight, D queen, T rook.
  EXPECT_EQ(sansOf(kPromotion, "a8", core::kItalianLetters), (V{"a8=A", "a8=C", "a8=D", "a8=T"}));
  EXPECT_EQ(sansOf(kPawnOrBishop, "bx", core::kEnglishLetters), (V{"Bxc3", "bxc3"}));
  // "Nd" also finds Nbd2 and Nfd2, where a file letter stands between the piece and its square, so
  // the match is more than a prefix test on the SAN.
  EXPECT_EQ(sansOf(kTwoKnights, "Nd", core::kEnglishLetters), (V{"Nbd2", "Nd4", "Nfd2"}));
  // The queen has no legal move at the start, so its letter finds nothing. Empty text also offers
  // nothing, rather than all 20 moves.
  EXPECT_EQ(sansOf(kStart, "q", core::kEnglishLetters), V{});
  EXPECT_EQ(sansOf(kStart, "", core::kEnglishLetters), V{});
}

}  // namespace
