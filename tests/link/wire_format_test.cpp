// The byte and text forms that cross to the peer: signed bytes, service records, frames, the
// settings block, and the match messages with the checks a peer's text must pass.
#include <gtest/gtest.h>

#include "link/announcement.h"
#include "link/base64.h"
#include "link/frame_codec.h"
#include "link/wire/match_messages.h"
#include "link/service_record.h"
#include "link/settings_block.h"
#include "link/signed_bytes.h"
#include "link/utf16le.h"

namespace {

using namespace devicelink;

// The conversion keeps the bit pattern and not the number: from 128 up, the signed value is the
// byte minus 256, so 128 becomes -128 and 255 becomes -1. The log prints these signed values, one
// to a line.
TEST(SignedBytes, ConvertBitForBitBothWaysAndLogInOrder) {
  const std::vector<uint8_t> bytes{0, 127, 128, 255};
  const auto s = toSigned(bytes);
  EXPECT_EQ(s, (std::vector<int8_t>{0, 127, -128, -1}));
  EXPECT_EQ(toUnsigned(s), bytes);
  EXPECT_EQ(bytesLogEntry(s), "0\n127\n-128\n-1\n");
  EXPECT_EQ(bytesLogEntry({}), "");
}

// The clef lies outside the 16-bit range, so UTF-16 carries it as a surrogate pair. An entry whose
// key and value are both empty is valid and must come back as well.
TEST(ServiceRecord, RoundTripsAddressesAndEntriesInAnyScript) {
  const ServiceRecord record{{"name", "wifi_chess"}, {"x", "y"}, {"città", "Zürich ♞ 𝄞"}, {"", ""}};
  // Standard Base64 uses neither "_" nor "?", so both can serve as separators and be counted in
  // the encoded text: the four entries here give 5 and 4.
  const std::string encoded = encodeServiceRecord("127.0.0.1:40000", record);
  auto decoded = decodeServiceRecord(encoded);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->address, "127.0.0.1:40000");
  EXPECT_EQ(decoded->record, record);
  // n entries: n + 1 underscores and n question marks.
  EXPECT_EQ(std::count(encoded.begin(), encoded.end(), '_'), 5);
  EXPECT_EQ(std::count(encoded.begin(), encoded.end(), '?'), 4);
}

TEST(ServiceRecord, AddressAloneGivesAnEmptyRecord) {
  auto decoded = decodeServiceRecord(base64Encode(utf8ToUtf16le("AA")) + "_");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->address, "AA");
  EXPECT_TRUE(decoded->record.empty());
}

TEST(ServiceRecord, MalformedRecordsAreDroppedWhole) {
  // These three pieces are valid by themselves, so a case built from them can fail only because of
  // how they are put together.
  const std::string a = base64Encode(utf8ToUtf16le("AA"));
  const std::string k = base64Encode(utf8ToUtf16le("name"));
  const std::string v = base64Encode(utf8ToUtf16le("wifi_chess"));
  const std::string cases[] = {
      a,                              // no "_" after the address
      a + "_" + k + v + "_",          // no "?"
      a + "_" + k + "?" + v,          // entry without its "_"
      a + "_" + k + "_?" + v + "_",   // "?" after the "_"
      a + "_" + k + "?" + v + "_" + k + "?" + v + "_",  // a key twice
      "QQ=_",                          // not Base64
      "QQ==_",                         // Base64 of one byte, not UTF-16
      a + "_" + k + "?" + v + "_x",    // text after the last entry
      a + "__",                        // an empty entry
      "3Ng=_",                         // an unpaired surrogate
  };
  for (const auto& c : cases) EXPECT_FALSE(decodeServiceRecord(c)) << c;
}

TEST(Base64, EncodesTheStandardVectorsAndRefusesNonCanonicalText) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) {
    // The encoder reads raw bytes, hence the cast from the characters of the string.
    EXPECT_EQ(base64Encode({reinterpret_cast<const uint8_t*>(plain.data()), plain.size()}), coded);
    auto back = base64Decode(coded);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), plain);
  }
  // In order: a length that is no multiple of four, spare bits that are not zero ("Zh==" would
  // otherwise give the same "f" as "Zg=="), too much padding, padding in the middle, a foreign
  // character, and a space. With only one spelling accepted for each byte sequence, decoding and
  // encoding again gives the same text.
  for (const char* bad : {"Zg=", "Zh==", "Z===", "Zg==Zg==", "Zm9v!", "Zm 9"}) EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(Announcement, RoundTripsAndRefusesDatagramsThatAreNotOurs) {
  const Announcement a{0xfeedbeef01234567, 40123, "Plivex.Quorvath", encodeRecordEntries({{"name", "wifi_chess"}})};
  EXPECT_EQ(parseAnnouncement(announcementText(a)), a);
  const std::string good = announcementText(a);
  // The port must lie in 1 to 65535 and be written in digits alone, so 0, 65536 and "+40123" fail.
  // The name may not be empty, while the entries after it may be, as the last check of this test
  // shows.
  const std::string bad[] = {
      "", "QVLINK1", "QVLINK2\n1\n2\nx\n", "QVLINK1\nzz\n40123\nPlivex.Quorvath\n",
      "QVLINK1\n1\n0\nPlivex.Quorvath\n", "QVLINK1\n1\n65536\nPlivex.Quorvath\n",
      "QVLINK1\n1\n40123\n\n", "QVLINK1\n1\n40123\nPlivex.Quorvath\nnot entries",
      "QVLINK1\n1\n+40123\nPlivex.Quorvath\n",
  };
  for (const auto& text : bad) EXPECT_FALSE(parseAnnouncement(text)) << text;
  EXPECT_TRUE(parseAnnouncement("QVLINK1\n1\n40123\nPlivex.Quorvath\n"));  // an empty record
}

// Encoded frames are laid end to end with nothing between them, as they would arrive on a stream;
// only the length in each header tells where the next one begins.
std::vector<uint8_t> joined(std::initializer_list<Frame> frames) {
  std::vector<uint8_t> out;
  for (const auto& f : frames) {
    auto e = encodeFrame(f);
    out.insert(out.end(), e.begin(), e.end());
  }
  return out;
}

TEST(FrameDecoder, GivesWholeFramesHoweverTheStreamIsCut) {
  const auto stream = joined({Frame::text(FrameKind::hello, "QVLINK1 Plivex.Quorvath"),
                              Frame::text(FrameKind::message, "e2e4"), Frame{FrameKind::bytes, {0, 128, 255}},
                              Frame{FrameKind::message, {}}});
  // Pieces of one byte cut through every header and payload, while the whole stream at once
  // completes four frames in a single feed. Each size needs a fresh decoder, because a decoder
  // keeps unfinished bytes between feeds.
  for (size_t piece : {size_t{1}, size_t{3}, size_t{7}, stream.size()}) {
    FrameDecoder decoder;
    std::vector<Frame> frames;
    // The last piece may be shorter than the others, so the minimum keeps the view inside the
    // stream.
    for (size_t i = 0; i < stream.size(); i += piece) {
      ASSERT_TRUE(decoder.feed({stream.data() + i, std::min(piece, stream.size() - i)}));
      while (auto f = decoder.next()) frames.push_back(*f);
    }
    ASSERT_EQ(frames.size(), 4u) << "pieces of " << piece;
    EXPECT_EQ(frames[0].payloadText(), "QVLINK1 Plivex.Quorvath");
    EXPECT_EQ(frames[1].payloadText(), "e2e4");
    EXPECT_EQ(frames[2].payload, (std::vector<uint8_t>{0, 128, 255}));
    // A frame without payload is complete with its header and is still delivered.
    EXPECT_TRUE(frames[3].payload.empty());
  }
}

// A header is one byte for the kind and four for the length, highest byte first: {2, 0, 1, 0, 1}
// is kind 2 with 1 * 65536 + 1 bytes. Checking it at once means a peer cannot make the decoder
// wait for, or store, a huge payload.
TEST(FrameDecoder, RefusesAnOversizedOrUnknownHeaderBeforeItsPayload) {
  struct Case {
    std::vector<uint8_t> header;
    FrameDecoder::Error error;
  } cases[] = {
      {{2, 0, 1, 0, 1}, FrameDecoder::Error::oversized},  // 65537 bytes
      {{3, 0xff, 0xff, 0xff, 0xff}, FrameDecoder::Error::oversized},
      {{0, 0, 0, 0, 1}, FrameDecoder::Error::unknownKind},
      {{9, 0, 0, 0, 0}, FrameDecoder::Error::unknownKind},
  };
  const auto good = encodeFrame(Frame::text(FrameKind::message, "ok"));
  for (const auto& c : cases) {
    FrameDecoder alone;
    EXPECT_FALSE(alone.feed(c.header));  // refused at once, the payload is never waited for
    EXPECT_EQ(alone.error(), c.error);

    // The frame before the bad header is still handed over, nothing after it.
    FrameDecoder behind;
    EXPECT_TRUE(behind.feed(good));
    behind.feed(c.header);
    auto first = behind.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->payloadText(), "ok");
    // An empty result from next() can mean "wait for more" or "broken"; error() tells the two
    // apart.
    EXPECT_EQ(behind.next(), std::nullopt);
    EXPECT_EQ(behind.error(), c.error);
    // The error is final. After a bad header nobody can tell where the next frame starts, so even
    // a good frame is refused from then on.
    EXPECT_FALSE(behind.feed(good));
  }
  FrameDecoder limit;
  // The limit itself is allowed; only a longer payload is oversized.
  auto atLimit = encodeFrame(Frame{FrameKind::bytes, std::vector<uint8_t>(kMaxFramePayload, 7)});
  ASSERT_TRUE(limit.feed(atLimit));
  EXPECT_TRUE(limit.next());
}

TEST(SettingsBlock, HostPlayingWhiteStandardUntimedLittleEndian) {
  MatchSettings host{.userColor = true, .cpuColor = false, .whiteFirst = true};
  auto block = encodeSettingsBlock(host, 0x0102030405060708, /*littleEndian=*/true);
  // The colours are written as the guest will hold them, so a host with white sends 0 then 1.
  // White first, Chess960, timed game and timing follow, then the byte order (1 for little
  // endian), then the eight bytes of the ticks, 15 in all.
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 7), (std::vector<uint8_t>{0, 1, 1, 0, 0, 0, 1}));
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 7, block.end()), (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
  // The second argument is the number of time controls the reader knows: with 3, a timing of 0 to
  // 2 passes.
  auto guest = decodeSettingsBlock(block, 3, true);
  ASSERT_TRUE(guest);
  EXPECT_FALSE(guest->guest.userColor);  // the guest plays black
  EXPECT_TRUE(guest->guest.cpuColor);
  EXPECT_EQ(guest->startTicks, 0x0102030405060708);
}

TEST(SettingsBlock, TicksSurviveEitherByteOrderOnEitherSide) {
  const MatchSettings host{.userColor = false, .cpuColor = true, .whiteFirst = true, .chess960 = true,
                           .timedGame = true, .timing = 2};
  const int64_t ticks = 639'000'123'456'789'012;  // a date in 2026
  // The block names the byte order of its writer, so the reader can restore the ticks whichever
  // order its own machine uses; all four pairings must agree.
  for (bool hostLittle : {true, false})
    for (bool guestLittle : {true, false}) {
      auto r = decodeSettingsBlock(encodeSettingsBlock(host, ticks, hostLittle), 3, guestLittle);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->startTicks, ticks);
      EXPECT_EQ(r->guest, (MatchSettings{true, false, true, true, true, 2}));
    }
}

TEST(SettingsBlock, OnlyOneReadsAsTrueAndOutOfRangeBlocksAreRefused) {
  SettingsBlock block = encodeSettingsBlock({}, 1000);
  // Bytes 2 and 3 are the white-first and Chess960 flags. Other values than 1 read as false
  // instead of spoiling the block, unlike the C++ rule that any nonzero value is true.
  block[2] = 2;
  block[3] = 255;
  auto r = decodeSettingsBlock(block, 3);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->guest.whiteFirst);
  EXPECT_FALSE(r->guest.chess960);

  auto withTiming = encodeSettingsBlock(MatchSettings{.timing = 3}, 1000);
  EXPECT_FALSE(decodeSettingsBlock(withTiming, 3));  // no fourth time control
  // The byte-order mark gets no such leniency: a wrong guess would scramble the ticks, so a value
  // of 2 refuses the whole block.
  auto badOrder = encodeSettingsBlock({}, 1000);
  badOrder[6] = 2;
  EXPECT_FALSE(decodeSettingsBlock(badOrder, 3));
  // Ticks have a lower and an upper bound, and the upper one lies below INT64_MAX, so fitting into
  // 64 bits is not enough.
  EXPECT_FALSE(decodeSettingsBlock(encodeSettingsBlock({}, -1), 3));
  EXPECT_FALSE(decodeSettingsBlock(encodeSettingsBlock({}, INT64_MAX), 3));
}

TEST(BlockAssembler, JoinsSplitReadsAndDropsWhatFollowsTheBlock) {
  const auto block = encodeSettingsBlock(MatchSettings{.chess960 = true}, 424242);
  BlockAssembler split(kSettingsBlockSize);
  // The cut after 10 bytes falls inside the ticks, which start at byte 7. The empty read that
  // follows must neither complete nor disturb the block.
  split.add({block.data(), 10});
  EXPECT_FALSE(split.complete());
  split.add({});
  split.add({block.data() + 10, 5});
  ASSERT_TRUE(split.complete());
  EXPECT_TRUE(std::equal(block.begin(), block.end(), split.block().begin()));

  std::vector<uint8_t> twenty(block.begin(), block.end());
  // Five surplus bytes make 20; the assembler stops at 15 and does not keep the rest for another
  // block.
  twenty.insert(twenty.end(), block.begin(), block.begin() + 5);
  BlockAssembler oversized(kSettingsBlockSize);
  oversized.add(twenty);
  ASSERT_TRUE(oversized.complete());
  EXPECT_EQ(oversized.block().size(), kSettingsBlockSize);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), oversized.block().begin()));
}

TEST(MatchMessages, ClockNoticesRoundTripAndBadOnesAreRefused) {
  using wire::ClockNotice;
  // The first value does not fit into 32 bits and the second is negative, so both have to survive
  // as signed 64-bit numbers.
  const ClockNotice n{3'000'000'000, -5, 639'000'000'000'000'000};
  EXPECT_EQ(wire::clockNoticeText(n), "newTime_3000000000_-5_639000000000000000_");
  EXPECT_EQ(wire::parseClockNotice(wire::clockNoticeText(n)), n);
  EXPECT_EQ(wire::parseClockNotice("newTime_0_0_0_"), (ClockNotice{0, 0, 0}));
  // The closing underscore is required, since without it a number cut short would look whole. Each
  // field is an optional minus and decimal digits: empty, overflowing, spaced or hexadecimal
  // fields are refused.
  for (const char* bad : {"newTime_", "newTime_1_2_", "newTime_1_2_3", "newTime_a_2_3_", "newTime_1__3_",
                          "newTime_1_2_3_4_", "newTime_1_2_99999999999999999999_", "newTime_ 1_2_3_",
                          "newTime_0x1_2_3_", "newTime_--1_2_3_"})
    EXPECT_FALSE(wire::parseClockNotice(bad)) << bad;
}

TEST(MatchMessages, BackRanksMustBeAPlayableChess960Rank) {
  auto standard = wire::parseBackRank("RNBQKBNR");
  ASSERT_TRUE(standard);
  EXPECT_EQ(wire::backRankCodes(*standard), (std::array<int, 8>{7, 5, 3, 9, 11, 3, 5, 7}));
  // Bishops on the first two files stand on opposite colours, and the king on the sixth stands
  // between the rooks on the fifth and seventh, so both Chess960 rules hold.
  EXPECT_TRUE(wire::parseBackRank("BBNNRKRQ"));
  // "RBNKQBNR" has its king between the rooks but both bishops on one colour; "RRBQKBNN" has
  // proper bishops but both rooks on the same side of the king.
  for (const char* bad : {"RNBQKBN", "RNBQKBNRR", "rnbqkbnr", "RNBQKBNP", "KRNBQBNR", "RBNKQBNR", "RRBQKBNN",
                          "QNBQKBNR", ""})
    EXPECT_FALSE(wire::parseBackRank(bad)) << bad;
}

TEST(MatchMessages, MoveTextsAndTheOtherMessages) {
  // Only the shape is checked: two squares and an optional lower-case promotion letter. The
  // function sees no position, so legality has to be decided elsewhere.
  for (const char* move : {"e2e4", "e7e8q", "a1h8", "b7b8n"}) EXPECT_TRUE(wire::isMoveText(move)) << move;
  for (const char* bad : {"", "e2e", "e2e4k", "e2e9", "i2e4", "e2e4qq", "E2E4", "e2e4\n"})
    EXPECT_FALSE(wire::isMoveText(bad)) << bad;
  EXPECT_EQ(wire::timeOutText(true), "noTimeEndW");
  EXPECT_TRUE(wire::timeOutIsWhite("noTimeEndW"));
  EXPECT_FALSE(wire::timeOutIsWhite("noTimeEndX"));  // any other letter is black's time
  EXPECT_EQ(wire::newGameText(false), "newGameFalse");
  EXPECT_EQ(wire::backRankText("RNBQKBNR"), "chess960:RNBQKBNR");
}

}  // namespace
