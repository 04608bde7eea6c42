// The match protocol object: the settings block and its checks, the dispatch of what the peer
// sends, the new-match agreement, the resend tasks, and a lost or broken link.
#include <gtest/gtest.h>

#include "fake_plugins.h"
#include "link/wire/match_messages.h"
#include "link/wireless_game.h"
#include "settings/features.h"
#include "support/headless_fixture.h"

namespace {

using namespace devicelink;
using link_test::PluginCalls;
using settings::features;

// Runs one WirelessGame against fake plug-ins and checks what comes out at both ends: the calls
// recorded here for the match, and the texts and bytes recorded in PluginCalls for the peer.
// Incoming texts are mostly handed straight to onEveryMessage, while bytes are queued as plug-in
// reads and picked up by frames. The role is the global flag features::host, so a test sets it
// before the message whose handling depends on it. SetUp builds the scene and plug-ins anew, and
// some tests call TearDown and SetUp themselves to get a working link back.
class RecordingController : public WirelessMatchController {
 public:
  std::vector<std::string> calls;
  void setClocksFromHost(platform::TimeSpan b, platform::TimeSpan w, platform::DateTime s) override {
    calls.push_back("clocks " + std::to_string(b.ticks) + " " + std::to_string(w.ticks) + " " + std::to_string(s.ticks));
  }
  void stopForDisconnection() override { calls.push_back("stopForDisconnection"); }
  void peerResigned() override { calls.push_back("peerResigned"); }
  void peerOffersDraw() override { calls.push_back("peerOffersDraw"); }
  void peerAnswersDraw(bool accepted) override { calls.push_back(accepted ? "drawAccepted" : "drawDeclined"); }
};

// Owns the send tasks, as the game controller does.
class TaskOwner : public platform::Component {};

// The bool parameter picks the technology: true runs a test on the local network, false on
// Bluetooth. The two flags are set as opposites, so exactly one of them is on.
class Protocol : public testing_support::HeadlessFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // The order matters: the flags and plug-in factories must be in place before the scene is opened
  // and the plug-ins are initialized. The call record is emptied last, so a test sees only the
  // calls it caused itself.
  void SetUp() override {
    HeadlessFixture::SetUp();
    features::resetToInitialValues();
    features::wirelessGame = true;
    features::wifiGame = GetParam();
    features::blueGame = !GetParam();
    calls = std::make_shared<PluginCalls>();
    // The factories capture this copy by value and so share ownership of the record. A second
    // SetUp can put a new record in the member without pulling the old one from under its fakes.
    auto c = calls;
    BluetoothAndWifi::setPluginFactories({
        [c] { return std::shared_ptr<BluetoothPlugin>(std::make_shared<link_test::FakeBluetooth>(c)); },
        [c] { return std::shared_ptr<WifiDirectPlugin>(std::make_shared<link_test::FakeWifiDirect>(c)); },
        nullptr,
    });
    openScene([this](platform::Scene&, platform::GameObject& canvas) {
      auto& camera = child(canvas, "Main Camera");
      game = &camera.addComponent<WirelessGame>();
      owner = &camera.addComponent<TaskOwner>();
      auto& notice = child(canvas, "disconnection");
      notice.setActive(false);
      game->disconnection = notice.ref();
      game->controller = &controller;
    });
    // The connection screen has initialized the plug-ins before the game screen opens.
    game->initializeBluetooth("Main Camera");
    if (features::wifiGame) game->initialize("Main Camera");
    calls->calls.clear();
  }
  // Plug-ins, factories and feature flags are global, so they are put back here; otherwise the
  // next test would start with this one's fakes and role.
  void TearDown() override {
    BluetoothAndWifi::releasePlugins();
    BluetoothAndWifi::useDesktopPlugins();
    features::resetToInitialValues();
    HeadlessFixture::TearDown();
  }
  // One call queues one read, so a block passed in two calls arrives split. The plug-in interface
  // carries signed bytes, hence the conversion.
  void bytesArrive(std::vector<uint8_t> bytes) {
    std::vector<int8_t> s(bytes.begin(), bytes.end());
    calls->reads.push_back({PluginRead::Kind::bytes, s});
  }
  bool noticeShown() { return runtime->scene()->find("disconnection")->activeSelf(); }
  std::string terminateCall() const { return "terminate"; }

  std::shared_ptr<PluginCalls> calls;
  WirelessGame* game = nullptr;
  TaskOwner* owner = nullptr;
  // A plain member that SetUp does not empty: a test that calls SetUp again has to clear the
  // recorded calls itself.
  RecordingController controller;
};

TEST_P(Protocol, SettingsBlockSplitOverTwoReadsIsTakenOnceOnTheFrameAfterTheSecond) {
  const auto block = encodeSettingsBlock({.userColor = true, .whiteFirst = true, .chess960 = true, .timing = 1}, 638'000'000'000'000'000);
  bytesArrive({block.begin(), block.begin() + 10});
  int handled = 0;
  ReceivedSettings got;
  // Ten bytes are not a whole block, so arming the wait must neither call the handler nor lose
  // what has already arrived.
  game->waitForSettings([&](const ReceivedSettings& s) {
    ++handled;
    got = s;
  });
  EXPECT_EQ(handled, 0);
  bytesArrive({block.begin() + 10, block.end()});
  frames(1);  // the second read
  EXPECT_EQ(handled, 0);
  // The block is complete after the second read, but the handler runs one frame later. The five
  // frames after that show that it runs once and that only one confirmation goes out.
  frames(1);
  EXPECT_EQ(handled, 1);
  frames(5);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(calls->sent(), (std::vector<std::string>{"gameSettingsReceived"}));
  // The block was encoded with userColor true and the guest reads false: the two sides must hold
  // opposite colours, while chess960 and timing arrive unchanged.
  EXPECT_FALSE(got.guest.userColor);
  EXPECT_TRUE(got.guest.chess960);
  EXPECT_EQ(got.guest.timing, 1);
  EXPECT_EQ(got.startTicks, 638'000'000'000'000'000);
}

TEST_P(Protocol, ARepeatedCopyInTheSameReadIsDroppedAndABadBlockBreaksTheLink) {
  auto block = encodeSettingsBlock({}, 5);
  std::vector<uint8_t> twenty(block.begin(), block.end());
  // The same read also carries the first five bytes of a second copy, which must not disturb the
  // block before it.
  twenty.insert(twenty.end(), block.begin(), block.begin() + 5);
  bytesArrive(twenty);
  int handled = 0;
  // Only a call with start ticks 5 is counted, so handled == 1 proves both that the handler ran
  // and that it got the right value.
  game->waitForSettings([&](const ReceivedSettings& s) { handled += s.startTicks == 5; });
  frames(2);
  EXPECT_EQ(handled, 1);

  block[5] = 7;  // no such time control
  bytesArrive({block.begin(), block.end()});
  // This handler counts any call. The count staying at 1 shows that the block was refused before
  // it could reach the match.
  game->waitForSettings([&](const ReceivedSettings&) { ++handled; });
  frames(2);
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(noticeShown());
  EXPECT_FALSE(game->linkUp());
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"stopForDisconnection"}));
  EXPECT_NE(std::find(calls->calls.begin(), calls->calls.end(), "terminate"), calls->calls.end());
}

TEST_P(Protocol, MovesWaitForTheSlotAndTextsThatAreNotMovesBreakTheLink) {
  game->onEveryMessage("e2e4");  // before the slot is armed
  EXPECT_FALSE(game->receivedMove);
  EXPECT_EQ(game->queuedMoves(), 1u);
  // Arming the slot takes the queued move at once, without a frame in between.
  game->waitMove();
  EXPECT_TRUE(game->receivedMove);
  EXPECT_EQ(game->receivedString, "e2e4");
  // The test marks the first move as used, then arms again. The queue is now empty, so
  // receivedMove falls back to false until the next text comes.
  game->waitingMove = false;
  game->waitMove();
  EXPECT_FALSE(game->receivedMove);
  game->onEveryMessage("e7e8q");
  EXPECT_TRUE(game->receivedMove);
  EXPECT_EQ(game->receivedString, "e7e8q");
  EXPECT_TRUE(game->linkUp());

  // The text starts with a well-formed move, so this passes only if the whole text is checked and
  // not just its first four letters.
  game->onEveryMessage("e2e4; rm -rf");
  EXPECT_FALSE(game->linkUp());
  EXPECT_TRUE(noticeShown());
}

// The turn loop arms the slot by setting waitingMove itself; an early move is handed over on the
// next frame, and a move the board cannot take breaks the link.
TEST_P(Protocol, TheGameControllersWayOfArmingTakesAnEarlyMoveAndRefusesAnIllegalOne) {
  game->onEveryMessage("g1f3");
  game->waitingMove = true;
  game->receivedMove = false;
  // Setting the flags by hand calls nothing in the protocol object, so the queued move can only be
  // handed over by its per-frame work.
  frames(1);
  EXPECT_TRUE(game->receivedMove);
  EXPECT_EQ(game->receivedString, "g1f3");
  core::WirelessGame& forController = *game;
  // a1a8 has the form of a move; it is the caller that knows the board and refuses it. The outcome
  // is the same as for a malformed text: link down and notice shown.
  forController.refusePeerMove("a1a8");
  EXPECT_FALSE(forController.linkUp());
  EXPECT_TRUE(noticeShown());
}

TEST_P(Protocol, DispatchOfTheOtherMessages) {
  features::host = true;  // the confirmations come from the guest
  game->onEveryMessage("gameSettingsReceived");
  game->onEveryMessage("chess960Received");
  EXPECT_TRUE(game->gameSettingsReceived);
  EXPECT_TRUE(game->chess960Received);

  // The role can change on a live object because the flag is looked at when a message arrives.
  features::host = false;  // the clocks and time-outs from the host
  std::vector<bool> timeOuts;
  game->noTimeEnd = [&](bool white) { timeOuts.push_back(white); };
  game->onEveryMessage("noTimeEndW");
  // W gives true and the X here gives false, so the handler learns for which colour the time has
  // run out.
  game->onEveryMessage("noTimeEndX");
  EXPECT_EQ(timeOuts, (std::vector<bool>{true, false}));

  // Three tick counts, each followed by an underscore, reach the controller in the order they were
  // sent. Zeros are valid values and are passed on like others.
  game->onEveryMessage("newTime_0_0_0_");
  game->onEveryMessage("newTime_3000000000_1200000000_638000000000000000_");
  game->onEveryMessage("newTime_12_x_3_");  // ignored, with a log line
  game->onEveryMessage("newTime_12");
  game->onEveryMessage("reset");
  // Five messages went in and two calls came out: the count with a letter, the one with too few
  // fields and the text reset leave both the clocks and the link as they were.
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"clocks 0 0 0", "clocks 3000000000 1200000000 638000000000000000"}));
  EXPECT_TRUE(platform::log::contains("Clock notice ignored"));
  EXPECT_TRUE(game->linkUp());
}

// Resignations and draw offers and answers come from either role and reach the match as they are.
TEST_P(Protocol, ResignationsAndDrawOffersReachTheMatchFromEitherSide) {
  for (bool host : {true, false}) {
    SCOPED_TRACE(host ? "host" : "guest");
    features::host = host;
    controller.calls.clear();
    for (const char* message : {"drawOffer", "drawDeclined", "drawAccepted", "resign"}) game->onEveryMessage(message);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"peerOffersDraw", "drawDeclined", "drawAccepted", "peerResigned"}));
    EXPECT_TRUE(game->linkUp());
    EXPECT_EQ(game->queuedMoves(), 0u) << "none of them is a move";
  }
  calls->calls.clear();
  game->sendResignation();
  game->sendDrawOffer();
  game->sendDrawAnswer(true);
  game->sendDrawAnswer(false);
  // The words sent are the same ones accepted above, so two copies of this object understand each
  // other. An answer of true goes out as drawAccepted, false as drawDeclined.
  EXPECT_EQ(calls->sent(), (std::vector<std::string>{"resign", "drawOffer", "drawAccepted", "drawDeclined"}));
}

// What only the other role sends breaks the link, and nothing of it reaches the match; so does
// anything that comes after the link has ended.
TEST_P(Protocol, AMessageOnlyTheOtherRoleSendsBreaksTheLink) {
  struct Case {
    bool host;
    const char* message;
  } cases[] = {
      {true, "noTimeEndW"},       {true, "newTime_0_0_0_"},          {true, "chess960:RNBQKBNR"},
      {false, "gameSettingsReceived"}, {false, "chess960Received"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host ? "host gets " : "guest gets ") + c.message);
    // The case before has ended its link, and a dead link drops everything. Each case therefore
    // needs a new scene and a new link, or it would pass without testing its message.
    Protocol::TearDown();
    Protocol::SetUp();
    controller.calls.clear();
    features::host = c.host;
    int timeOuts = 0, ranks = 0;
    // Both receivers are filled in so that a message getting past the role check would be counted.
    // With no one waiting, a back rank is ignored and the check would prove less.
    game->noTimeEnd = [&](bool) { ++timeOuts; };
    game->waitChess960([&](const std::string&) { ++ranks; });
    game->onEveryMessage(c.message);
    EXPECT_FALSE(game->linkUp());
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"stopForDisconnection"}));
    EXPECT_EQ(timeOuts + ranks, 0);
    EXPECT_FALSE(game->gameSettingsReceived || game->chess960Received);
    // On a live link this move would be queued, as an early move is; here the queue has to stay
    // empty.
    game->onEveryMessage("e2e4");  // after the end: dropped
    EXPECT_EQ(game->queuedMoves(), 0u);
  }
}

// Moves that come ahead of the match wait in a bounded queue; the host refuses any byte.
TEST_P(Protocol, EarlyMovesAreBoundedAndBytesToTheHostBreakTheLink) {
  for (size_t i = 0; i < 64; ++i) game->onEveryMessage("e2e4");
  EXPECT_TRUE(game->linkUp());
  EXPECT_EQ(game->queuedMoves(), 64u);
  // Sixty-four waiting moves are accepted and the 65th ends the link, so a peer cannot make the
  // queue grow without limit.
  game->onEveryMessage("e2e4");
  EXPECT_FALSE(game->linkUp());
  EXPECT_TRUE(platform::log::contains("more moves ahead of the match than it waits for: 65"));

  Protocol::TearDown();
  Protocol::SetUp();
  // Set after SetUp, which puts the flags back to their initial values.
  features::host = true;
  frames(2);
  EXPECT_TRUE(game->linkUp());
  // No wait for settings has been armed: the host looks at the channel on its own each frame. The
  // two frames before show that an empty channel does no harm.
  bytesArrive({0, 1, 1, 0, 0, 0, 1});
  frames(1);
  EXPECT_FALSE(game->linkUp());
  EXPECT_TRUE(noticeShown());
  EXPECT_TRUE(platform::log::contains("7 bytes on the channel only the host writes"));
}

TEST_P(Protocol, ABackRankIsTakenOnlyWhenAwaitedAndOnlyWhenPlayable) {
  std::vector<std::string> ranks;
  game->onEveryMessage("chess960:RNBQKBNR");  // nobody waits yet: ignored
  game->waitChess960([&](const std::string& r) { ranks.push_back(r); });
  // A playable rank: the bishops stand on neighbouring squares, so on opposite colours, and the
  // king on the sixth file is between the rooks on the fifth and seventh.
  game->onEveryMessage("chess960:BBNNRKRQ");
  game->onEveryMessage("chess960:RNBQKBNR");  // the slot was cleared
  EXPECT_EQ(ranks, (std::vector<std::string>{"BBNNRKRQ"}));
  EXPECT_TRUE(game->linkUp());

  game->waitChess960([&](const std::string& r) { ranks.push_back(r); });
  // Eight valid piece letters, but not a playable set. While a rank is awaited this breaks the
  // link, and the handler is not called.
  game->onEveryMessage("chess960:KKKKKKKK");
  EXPECT_EQ(ranks.size(), 1u);
  EXPECT_FALSE(game->linkUp());
}

TEST_P(Protocol, BothAskingAtOnceStartsExactlyOneNewMatchOnEachSide) {
  int agreed = 0;
  // With the second argument false the request goes out as newGameTrue, with true as
  // requestNewGame. The third argument says whether this side is willing.
  game->newGameRequest([&] { ++agreed; }, false, true);
  EXPECT_EQ(calls->sent().back(), "newGameTrue");
  EXPECT_EQ(agreed, 0);
  game->onEveryMessage("newGameTrue");  // the peer's own request, crossing ours
  EXPECT_EQ(agreed, 1);
  // With no request of ours open this starts nothing, but it is remembered. That is why the
  // request below agrees at once, while still sending its own message so that the peer can agree
  // too.
  game->onEveryMessage("newGameTrue");  // willingness was cleared by the agreement
  EXPECT_EQ(agreed, 1);
  game->newGameRequest([&] { ++agreed; }, true, true);  // from the end panel; the peer is willing
  EXPECT_EQ(calls->sent().back(), "requestNewGame");
  EXPECT_EQ(agreed, 2);
}

// The peer's last moves of a match this side had not played yet (its turn loop held by the
// board-buttons panel or the end panel) must not land on the new board.
TEST_P(Protocol, AnAgreedNewMatchDropsTheMovesOfTheMatchBeingLeft) {
  for (bool fromThePeer : {false, true}) {
    SCOPED_TRACE(fromThePeer ? "agreed on the peer's message" : "agreed on this side's request");
    int agreed = 0;
    game->waitingMove = true;
    game->receivedMove = false;
    game->onEveryMessage("e7e5");  // into the armed slot
    game->onEveryMessage("g8f6");  // and one more behind it
    ASSERT_TRUE(game->receivedMove);
    ASSERT_EQ(game->queuedMoves(), 1u);
    if (fromThePeer) {
      game->newGameRequest([&] { ++agreed; }, false, true);
      // The agreement falls on whichever request comes second: here the peer's message, in the
      // other branch this side's own call. Both paths have to empty the slot and the queue.
      game->onEveryMessage("newGameTrue");
    } else {
      game->onEveryMessage("requestNewGame");
      game->newGameRequest([&] { ++agreed; }, true, true);
    }
    EXPECT_EQ(agreed, 1);
    EXPECT_FALSE(game->waitingMove);
    EXPECT_FALSE(game->receivedMove);
    EXPECT_EQ(game->queuedMoves(), 0u);
    EXPECT_TRUE(platform::log::contains("A move of the match being left is dropped: e7e5"));
    EXPECT_TRUE(platform::log::contains("A move of the match being left is dropped: g8f6"));
    // The new match's first move is taken as usual once the turn loop arms the slot.
    game->onEveryMessage("d7d5");
    game->waitingMove = true;
    frames(1);
    EXPECT_TRUE(game->receivedMove);
    EXPECT_EQ(game->receivedString, "d7d5");
    // The second round uses the same object, so the slot is emptied by hand. The log is cleared
    // too, or the first round's lines would satisfy the second round's checks.
    game->waitingMove = game->receivedMove = false;
    platform::log::clearRecent();
  }
  EXPECT_TRUE(game->linkUp());
}

TEST_P(Protocol, AWithdrawnRequestLeavesThePeersLaterRequestWaiting) {
  int agreed = 0;
  game->newGameRequest([&] { ++agreed; }, false, true);
  // Withdrawing clears this side's willingness and tells the peer. The request that comes next
  // then finds nobody willing and waits until this side asks again.
  game->newGameRequest(nullptr, false, false);
  EXPECT_EQ(calls->sent().back(), "newGameFalse");
  game->onEveryMessage("requestNewGame");
  EXPECT_EQ(agreed, 0);
  game->newGameRequest([&] { ++agreed; }, false, true);
  EXPECT_EQ(agreed, 1);
  // Being willing without an action to run is a contradictory call; it is reported in the log.
  game->newGameRequest(nullptr, false, true);
  EXPECT_TRUE(platform::log::contains("(willing && (action == null))"));
}

TEST_P(Protocol, ALostLinkShowsTheNoticeAndItsButtonLeavesForTheMenu) {
  const char* event = GetParam() ? "communicationDisconnected" : "onDisconnectBluetooth";
  // The event goes through the message bus to the object by name, as a plug-in would send it, so
  // it needs a frame to arrive.
  platform::messages::post("Main Camera", event);
  frames(1);
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(controller.calls, (std::vector<std::string>{"stopForDisconnection"}));
  // An empty main scene gives the button's scene load a target. The load takes effect only at the
  // end of the next frame.
  platform::scenes::registerBuilder("main", [](platform::Scene&) {});
  game->disconnectionRead();
  EXPECT_EQ(calls->calls.back(), "terminate");
  frames(1);
  EXPECT_EQ(platform::scenes::currentName(), "main");
}

TEST_P(Protocol, MessagesGoOutOnTheTechnologyInUseAndBluetoothLineFeedsAreDropped) {
  features::host = true;
  game->sendMoveString("e2e4");
  EXPECT_EQ(calls->sent(), (std::vector<std::string>{"e2e4"}));
  game->onMessageBluetooth("gameSettingsReceived\n");
  EXPECT_TRUE(game->gameSettingsReceived);
  game->write({1, 2});
  EXPECT_EQ(calls->written.back(), (std::vector<int8_t>{1, 2}));
}

TEST_P(Protocol, SendTasksRepeatOnTheWallClockUntilConfirmed) {
  features::host = true;
  int64_t now = 638'000'000'000'000'000;
  // The source reads the local variable by reference, so the test moves time by changing now. It
  // must be replaced before the test returns, as the last line does.
  platform::clock::setSource([&] { return platform::DateTime::fromTicks(now); });
  int started = 0;
  owner->startTask(settingsSendTask(platform::Ref<WirelessGame>(game->gameObject().getComponentRef<WirelessGame>()),
                                    encodeSettingsBlock({}, now), [&] { ++started; }));
  // The first copy is written as soon as the task starts, before any frame.
  EXPECT_EQ(calls->written.size(), 1u);
  frames(10);
  EXPECT_EQ(calls->written.size(), 1u);  // frames alone do not resend
  now += 1400 * platform::kTicksPerMillisecond;
  frames(1);
  EXPECT_EQ(calls->written.size(), 2u);
  // The confirmation only sets a flag. The task sees it in the next frame, runs its action once
  // and stops, so five more seconds bring no third copy.
  game->onEveryMessage("gameSettingsReceived");
  frames(1);
  EXPECT_EQ(started, 1);
  now += 5000 * platform::kTicksPerMillisecond;
  frames(3);
  EXPECT_EQ(calls->written.size(), 2u);

  int fine = 0;
  owner->startTask(backRankSendTask(game->gameObject().getComponentRef<WirelessGame>(), "RNBQKBNR", [&] { ++fine; }));
  EXPECT_EQ(calls->sent().back(), "chess960:RNBQKBNR");
  now += 500 * platform::kTicksPerMillisecond;
  frames(1);
  // The block went out as bytes and is not in this list, so the two entries are the first back
  // rank and its repeat after 500 ms.
  EXPECT_EQ(calls->sent().size(), 2u);
  game->onEveryMessage("chess960Received");
  frames(1);
  EXPECT_EQ(fine, 1);
  platform::clock::setSource({});
}

INSTANTIATE_TEST_SUITE_P(Technologies, Protocol, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LocalNetwork" : "Bluetooth"; });

}  // namespace
