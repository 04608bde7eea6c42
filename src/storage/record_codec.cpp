/*
 * Builds failure paths, range-checks integers, and writes and reads the type and version that head
 * a record. The reader checks that head on construction, next then hands out one node per field,
 * and ok refuses leftovers. The reader and the field decoders it calls share one Failure, so an
 * error deep inside also stops the outer reads.
 */
#include "storage/record_codec.h"

namespace storage::codec {

void Failure::within(std::string_view part) {
  // Called from the innermost part outwards: "move", then "[3]", then "moves" gives
  // "moves[3].move", as no dot goes before a bracket.
  if (where.empty() || where.front() == '[') where = std::string(part) + where;
  else where = std::string(part) + "." + where;
}

std::string Failure::text() const { return where.empty() ? why : where + ": " + why; }

bool fail(Failure& failure, std::string why) {
  if (failure.why.empty()) failure.why = std::move(why);
  return false;
}

bool decodeInteger(const Node& node, int64_t min, int64_t max, int64_t& out, Failure& failure) {
  if (node.is_number_unsigned()) {
    auto v = node.get<uint64_t>();
    // Compared as unsigned, so a value above the int64 maximum is refused instead of wrapping
    // negative; 300 read into a uint8_t fails against 255.
    if (v > static_cast<uint64_t>(max)) return fail(failure, std::to_string(v) + " out of range");
    out = static_cast<int64_t>(v);
    return true;
  }
  if (!node.is_number_integer()) return fail(failure, "not an integer");
  auto v = node.get<int64_t>();
  if (v < min || v > max) return fail(failure, std::to_string(v) + " out of range");
  out = v;
  return true;
}

RecordWriter::RecordWriter(const char* type, int version) : node_(Node::array({type, version})) {}

RecordReader::RecordReader(const Node& node, const char* type, int version, Failure& failure)
    : node_(node), failure_(failure) {
  std::string found = recordType(node);
  if (found != type) {
    ok_ = fail(failure_, found.empty() ? std::string("not a record, expected ") + type
                                       : "a " + found + " record, expected " + type);
    return;
  }
  const Node& v = node[1];
  if (!v.is_number_integer()) {
    ok_ = fail(failure_, std::string(type) + " without a format version");
  } else if (v != version) {
    ok_ = fail(failure_, std::string(type) + " format version " + v.dump() + ", this build reads " +
                             std::to_string(version));
  }
}

const Node* RecordReader::next(const char* name) {
  // A failed field decode sets only the reason, not ok_, so both are tested.
  if (!ok_ || !failure_.why.empty()) return nullptr;
  if (index_ >= node_.size()) {
    ok_ = fail(failure_, "missing");
    failure_.within(name);
    return nullptr;
  }
  return &node_[index_++];
}

bool RecordReader::ok() {
  // A OneRecord with a fifth field has seven elements while index_ stops at 6, which reads "5
  // fields, this version has 4".
  if (ok_ && failure_.why.empty() && index_ != node_.size())
    ok_ = fail(failure_, std::to_string(node_.size() - 2) + " fields, this version has " + std::to_string(index_ - 2));
  return ok_ && failure_.why.empty();
}

// A record is an array of at least its type name and its version.
std::string recordType(const Node& node) {
  if (!node.is_array() || node.size() < 2 || !node[0].is_string()) return {};
  return node[0].get<std::string>();
}

}  // namespace storage::codec
