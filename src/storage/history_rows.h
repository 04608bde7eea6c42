// The rows of a history file read straight from its bytes. A row as the game writes it (its six
// values in their shortest form) is decoded in place without building a tree, so a history of
// 100 000 rows opens in a few milliseconds; any other form of a row goes through the general
// decoder and reads exactly as it would there. A damaged row is skipped and the reading goes on
// from the next row found after it, so one bad row costs that row only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "storage/one_record.h"

namespace storage {

struct HistoryRows {
  struct BadRow {
    size_t index;     // its place among the rows, counting the bad ones
    std::string why;
  };

  // A damaged file can hold millions of bad values: the first of them are told.
  static constexpr size_t kBadRowsTold = 20;

  bool isHistory = false;   // the root is a list of rows, not a record or anything else
  History rows;             // the rows that read, in file order
  std::vector<BadRow> bad;  // the first of what was left out (rows, a wrong count, trailing bytes)
  size_t badCount = 0;      // all of it
  std::string error;        // why there is no history at all

  // Every byte of the file read as rows of a history.
  bool whole() const { return isHistory && badCount == 0; }
};

HistoryRows readHistoryRows(std::span<const uint8_t> bytes);

}  // namespace storage
