// Read aloud through the real screen: the words said for moves and events in each language, with
// a recording speaker in place of the desktop's speech service.
#include <gtest/gtest.h>

#include <map>

#include "core/game_store.h"
#include "game_fixture.h"
#include "settings/lang.h"
#include "support/recording_speaker.h"

namespace {

using testing_support::GameFixture;
using testing_support::RecordingSpeaker;

// Keeps one record in memory: a load returns it whatever string is passed, and a save overwrites
// it. openPosition() uses it to bring a set-up board in through the game's load path.
struct OneMatchStore : core::GameStore {
  std::optional<core::AllGameData> saved;
  void saveGameData(const core::AllGameData& record, const std::string&) override { saved = record; }
  std::optional<core::AllGameData> loadGameData(const std::string&) override { return saved; }
  void logMatch(const core::FinishedMatch&) override {}
};

// What each language says for one event.
struct Spoken {
  std::string italiano, english, deutsch;
};

// The parameter is an index into settings::Lang::langs: 0 Italian, 1 English, 2 German. expected()
// and language() branch on the same number, so a change in the order of langs has to be followed
// in both.
class ReadAloud : public GameFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    services::speaker().install(speaker);
    features::readAloud = true;
    const int index = GetParam();
    settings::Lang::myLangIndex() = index;
    settings::Lang::language() = settings::Lang::langs[static_cast<size_t>(index)];
    settings::Lang::setLanguage(settings::Lang::language());
  }
  void TearDown() override {
    // The speaker, store and language are process-wide, so they are put back before the base
    // fixture is torn down and the next test starts.
    services::speaker().install(nullptr);
    core::setGameStore(nullptr);
    settings::Lang::resetForTests([] { return 10; });
    GameFixture::TearDown();
  }
  // Returns a reference into its argument. A braced list makes a temporary Spoken that lives to
  // the end of the full expression, long enough for one EXPECT_EQ but not for a reference kept
  // afterwards.
  const std::string& expected(const Spoken& s) const {
    return GetParam() == 0 ? s.italiano : GetParam() == 1 ? s.english : s.deutsch;
  }
  std::string language() const { return GetParam() == 0 ? "it" : GetParam() == 1 ? "en" : "de"; }
  // Plays `move` and returns what was said for it.
  std::string playAndHear(const std::string& move) {
    // Emptied first so that said holds only what this move caused; the mate and stalemate tests
    // count its entries afterwards.
    speaker->said.clear();
    play(move);
    frames(2);
    return speaker->last();
  }
  // Opens the game on a given board. The store and features::load have to be in place before
  // openGame() runs.
  core::uiGame& openPosition(const core::Board& board) {
    core::AllGameData record;
    record.board = board;
    record.player = core::bianco;
    record.level = 1;
    auto store = std::make_shared<OneMatchStore>();
    store->saved = record;
    core::setGameStore(store);
    features::load = true;
    return openGame();
  }
  std::shared_ptr<RecordingSpeaker> speaker = std::make_shared<RecordingSpeaker>();
};

TEST_P(ReadAloud, MovesCapturesCheckAndCastling) {
  openGame();
  waitPlayable();
  EXPECT_EQ(playAndHear("e2e4"), expected({"pedone in e4", "pawn to e4", "Bauer nach e4"}));
  EXPECT_EQ(speaker->said.back().second, language());
  playAll({"d7d5"});
  EXPECT_EQ(playAndHear("e4d5"),
            expected({"pedone prende pedone in d5", "pawn takes pawn on d5", "Bauer schlägt Bauer auf d5"}));
  playAll({"d8d5", "g1f3"});
  EXPECT_EQ(playAndHear("d5e4"), expected({"donna in e4, scacco", "queen to e4, check", "Dame nach e4, Schach"}));
  // The bishop blocks the queen's check along the open e-file and, with the knight already on f3,
  // clears the way to castle. a7a6 only hands the turn back to White.
  playAll({"f1e2", "a7a6"});
  EXPECT_EQ(playAndHear("e1g1"), expected({"arrocco corto", "short castling", "kurze Rochade"}));
  EXPECT_EQ(dumpValue("spoken"), expected({"arrocco corto", "short castling", "kurze Rochade"}));
}

TEST_P(ReadAloud, MateThenTheResult) {
  openGame();
  waitPlayable();
  playAll({"f2f3", "e7e5", "g2g4"});
  playAndHear("d8h4");
  // The move is said first and the result second, so both are read by index; last() would give
  // only the result.
  ASSERT_EQ(speaker->said.size(), 2u);
  EXPECT_EQ(speaker->said[0].first, expected({"donna in h4, scacco matto", "queen to h4, checkmate", "Dame nach h4, Schachmatt"}));
  EXPECT_EQ(speaker->said[1].first, expected({"Vince il nero. Scacco matto del nero", "Black wins. Checkmate by Black",
                                              "Schwarz gewinnt. Schachmatt durch Schwarz"}));
}

TEST_P(ReadAloud, StalemateIsADraw) {
  openGame();
  waitPlayable();
  playAll({"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7", "e8f7", "d7b7",
           "d8d3", "b7b8", "d3h7", "b8c8", "f7g6"});
  // The queen on e6 gives no check, since Black's pawn on f6 stands between it and the king on g6.
  // That pawn is pinned and no other black piece can move, so this is stalemate and not mate.
  playAndHear("c8e6");
  ASSERT_EQ(speaker->said.size(), 2u);
  EXPECT_EQ(speaker->said[0].first, expected({"donna in e6, stallo", "queen to e6, stalemate", "Dame nach e6, Patt"}));
  EXPECT_EQ(speaker->said[1].first, expected({"Stallo. Il nero non ha mosse legali", "Stalemate. Black has no legal moves",
                                              "Patt. Schwarz hat keinen legalen Zug"}));
}

TEST_P(ReadAloud, PromotionWithCheck) {
  core::Board b{};
  // The first index is the file and the second the rank, both from 0: [4][0] is e1, [4][7] is e8
  // and [0][6] is a7. Rank 8 is empty between a8 and e8, so the new queen gives check.
  b[4][0] = core::reBianco;
  b[4][7] = core::reNero;
  b[0][6] = core::pedoneBianco;
  openPosition(b);
  waitPlayable();
  EXPECT_EQ(playAndHear("a7a8q"), expected({"pedone in a8, promosso a donna, scacco", "pawn to a8, promotes to queen, check",
                                            "Bauer nach a8, Umwandlung in Dame, Schach"}));
}

TEST_P(ReadAloud, TimeOutAndLowClock) {
  auto& g = openGame();
  waitPlayable();
  // 31 s is above the limit and says nothing, 29 s speaks, and 28 s belongs to the same fall and
  // adds nothing.
  g.sayLowClock(core::bianco, platform::TimeSpan::fromSeconds(31));
  EXPECT_TRUE(speaker->said.empty());
  g.sayLowClock(core::bianco, platform::TimeSpan::fromSeconds(29));
  g.sayLowClock(core::bianco, platform::TimeSpan::fromSeconds(28));
  ASSERT_EQ(speaker->said.size(), 1u) << "once per fall under 30 s";
  EXPECT_EQ(speaker->last(), expected({"bianco, meno di 30 secondi", "white, under 30 seconds", "Weiß, unter 30 Sekunden"}));
  g.timeOutEnd(core::bianco);
  EXPECT_EQ(speaker->last(), expected({"Vince il nero. Il bianco ha esaurito il tempo", "Black wins. White ran out of time",
                                       "Schwarz gewinnt. Weiß hat die Zeit überschritten"}));
}

TEST_P(ReadAloud, RefusedMovesSayWhy) {
  auto& g = openGame();
  waitPlayable();
  // The map runs in key order, not in the order written. That makes no difference, because a
  // refused move leaves the starting position as it was, with White to move.
  const std::map<std::string, Spoken> cases{
      {"e2e5", {"Mossa rifiutata: pedone non può andare in e5", "Move refused: the pawn cannot go to e5",
                "Zug abgelehnt: Bauer kann nicht nach e5"}},
      {"e3e4", {"Mossa rifiutata: nessun tuo pezzo in e3", "Move refused: no piece of yours on e3",
                "Zug abgelehnt: keine eigene Figur auf e3"}},
      {"e7e5", {"Mossa rifiutata: nessun tuo pezzo in e7", "Move refused: no piece of yours on e7",
                "Zug abgelehnt: keine eigene Figur auf e7"}},
      {"zz", {"Mossa rifiutata: zz non è una mossa", "Move refused: zz is not a move", "Zug abgelehnt: zz ist kein Zug"}},
  };
  for (const auto& [move, words] : cases) {
    EXPECT_FALSE(g.moveIntent(move)) << move;
    EXPECT_EQ(speaker->last(), expected(words)) << move;
    EXPECT_EQ(g.refusedNotice, expected(words)) << move;
  }
  EXPECT_TRUE(g.moves.empty());
  // In check after 1.e4 e5 2.d4 Bb4+: only a move that meets the check is taken.
  playAll({"e2e4", "e7e5", "d2d4", "f8b4"});
  // d2d4 opened the diagonal from b4 to e1. The pawn could otherwise go to a3, so the check is the
  // only ground for refusal; c2c3 closes the diagonal and is accepted.
  EXPECT_FALSE(g.moveIntent("a2a3")) << "the king is in check";
  EXPECT_EQ(speaker->last(), expected({"Mossa rifiutata: il re resterebbe sotto scacco", "Move refused: your king would be in check",
                                       "Zug abgelehnt: dein König stünde im Schach"}));
  EXPECT_TRUE(g.moveIntent("c2c3"));
  settle();
  EXPECT_EQ(g.moves.back().move, "c2c3");
}

TEST_P(ReadAloud, SilentWhenTheSettingIsOff) {
  features::readAloud = false;
  openGame();
  waitPlayable();
  playAll({"e2e4"});
  EXPECT_TRUE(speaker->said.empty());
  EXPECT_EQ(dumpValue("spoken"), "none");
}

// Runs the seven tests once per language, 21 in all. The lambda's text becomes part of the test
// name, so googletest accepts only letters, digits and underscores in it.
INSTANTIATE_TEST_SUITE_P(Languages, ReadAloud, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return settings::Lang::langs[static_cast<size_t>(info.param)]; });

}  // namespace
