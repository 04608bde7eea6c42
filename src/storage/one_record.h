// OneRecord: one finished match against the computer, as the history keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "storage/record_codec.h"

namespace storage {

struct OneRecord {
  platform::DateTime data;    // start of the clock period the match ended in
  platform::TimeSpan durata;  // playing time
  uint8_t difficolta = 0;     // the level, 1..20
  uint8_t risultato = 0;      // 0 lost, 1 won, 2 drawn, for the person playing
  std::string pgn;            // the match's file in games/ under the data folder; empty: none kept

  bool operator==(const OneRecord&) const = default;
};

// The history file's root: oldest first.
using History = std::vector<OneRecord>;

}  // namespace storage

namespace storage::codec {

template <>
struct Codec<OneRecord> {
  static constexpr const char* kType = "OneRecord";
  // A row without a file is written as before (version 1); one with its file is version 2, which
  // adds it last. Both read.
  static constexpr int kVersion = 1;
  static constexpr int kVersionWithFile = 2;
  static Node encode(const OneRecord& r);
  static bool decode(const Node& n, OneRecord& out, Failure& f);
};

}  // namespace storage::codec
