#include "storage/history_rows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "storage/cbor_document.h"

namespace storage {
namespace {

// A row as the game writes it starts with an array of six and the type name OneRecord.
constexpr uint8_t kRowStart[] = {0x86, 0x69, 'O', 'n', 'e', 'R', 'e', 'c', 'o', 'r', 'd'};
constexpr uint8_t kVersionOne = 0x01;
constexpr uint8_t kBreak = 0xff;
// A row in another form than the usual is still a few dozen bytes; a longer value is no row.
constexpr size_t kLongestRow = 1024;

class Cursor {
 public:
  Cursor(std::span<const uint8_t> bytes, size_t at) : bytes_(bytes), at_(at) {}
  size_t at() const { return at_; }

  bool literal(std::span<const uint8_t> expected) {
    if (bytes_.size() - at_ < expected.size() || std::memcmp(&bytes_[at_], expected.data(), expected.size()) != 0)
      return false;
    at_ += expected.size();
    return true;
  }

  // A CBOR integer of either sign that fits int64, in any width.
  bool integer(int64_t& out) {
    uint8_t major = 0;
    uint64_t value = 0;
    if (!head(major, value) || major > 1 || value > uint64_t(std::numeric_limits<int64_t>::max())) return false;
    out = major == 0 ? static_cast<int64_t>(value) : -1 - static_cast<int64_t>(value);
    return true;
  }

  bool byte(uint8_t& out) {
    int64_t value = 0;
    if (!integer(value) || value < 0 || value > 255) return false;
    out = static_cast<uint8_t>(value);
    return true;
  }

 private:
  bool head(uint8_t& major, uint64_t& value) {
    if (at_ >= bytes_.size()) return false;
    major = bytes_[at_] >> 5;
    const uint8_t info = bytes_[at_] & 0x1f;
    if (info < 24) {
      value = info;
      ++at_;
      return true;
    }
    if (info > 27) return false;
    const size_t width = size_t{1} << (info - 24);
    if (bytes_.size() - at_ - 1 < width) return false;
    value = 0;
    for (size_t i = 1; i <= width; ++i) value = (value << 8) | bytes_[at_ + i];
    at_ += 1 + width;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t at_;
};

// The row at `at` in the form the game writes: where it ends, or none for any other form.
std::optional<size_t> readUsualRow(std::span<const uint8_t> bytes, size_t at, OneRecord& row) {
  Cursor c(bytes, at);
  const uint8_t version[] = {kVersionOne};
  if (!c.literal(kRowStart) || !c.literal(version) || !c.integer(row.data.ticks) || !c.integer(row.durata.ticks) ||
      !c.byte(row.difficolta) || !c.byte(row.risultato))
    return std::nullopt;
  return c.at();
}

// The row at `at` in any other form, through the general decoder: where it ends, or none and why.
std::optional<size_t> readOtherRow(std::span<const uint8_t> bytes, size_t at, OneRecord& row, std::string& why) {
  auto length = cbor::valueLength(bytes.subspan(at, std::min(kLongestRow, bytes.size() - at)));
  if (!length) {
    why = "damaged bytes";
    return std::nullopt;
  }
  auto parsed = cbor::parse(bytes.subspan(at, *length));
  codec::Failure failure;
  if (!parsed.root) why = "damaged: " + parsed.error;
  else if (!codec::decode(*parsed.root, row, failure)) why = failure.text();
  if (!why.empty()) return std::nullopt;
  return at + *length;
}

// Where the next row as the game writes it starts after `from`, or the end.
size_t nextUsualRow(std::span<const uint8_t> bytes, size_t from) {
  auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())), bytes.end(),
                           std::begin(kRowStart), std::end(kRowStart));
  return static_cast<size_t>(found - bytes.begin());
}

void addBad(HistoryRows& result, size_t index, std::string why) {
  if (result.bad.size() < HistoryRows::kBadRowsTold) result.bad.push_back({index, std::move(why)});
  ++result.badCount;
}

// A record's type name comes first; a history's first element is a row.
bool startsWithText(std::span<const uint8_t> bytes, size_t at) { return at < bytes.size() && (bytes[at] >> 5) == 3; }

}  // namespace

HistoryRows readHistoryRows(std::span<const uint8_t> bytes) {
  HistoryRows result;
  auto head = cbor::arrayHead(bytes);
  if (!head) {
    result.error = bytes.empty() ? "empty" : "not a list of rows";
    return result;
  }
  size_t at = head->length;
  if (startsWithText(bytes, at)) {
    result.error = "a record, not a list of rows";
    return result;
  }
  result.isHistory = true;
  const bool indefinite = !head->count;
  if (!indefinite) result.rows.reserve(std::min<uint64_t>(*head->count, bytes.size() / sizeof kRowStart));
  size_t index = 0;
  auto ended = [&] { return at >= bytes.size() || (indefinite && bytes[at] == kBreak); };
  while (!ended()) {
    OneRecord row;
    std::string why;
    if (auto end = readUsualRow(bytes, at, row)) {
      result.rows.push_back(row);
      at = *end;
    } else if (auto other = readOtherRow(bytes, at, row, why)) {
      result.rows.push_back(row);
      at = *other;
    } else {
      addBad(result, index, why);
      // Reading goes on at the next row as the game writes them, which may start inside what the
      // damaged one seemed to take; each byte is looked at once however damaged the file is.
      at = nextUsualRow(bytes, at + 1);
    }
    ++index;
  }
  if (indefinite) {
    if (at >= bytes.size()) addBad(result, index, "the list of rows has no end");
    else if (at + 1 != bytes.size()) addBad(result, index, "bytes after the list of rows");
  } else if (index != *head->count) {
    addBad(result, index, "the file says " + std::to_string(*head->count) + " rows, it holds " + std::to_string(index));
  }
  return result;
}

}  // namespace storage
