#include "storage/record_codec.h"

namespace storage::codec {

void Failure::within(std::string_view part) {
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

Node encodeTicks(const char* type, int64_t ticks) { return Node{{kTypeKey, type}, {"ticks", ticks}}; }

bool decodeTicks(const Node& node, const char* type, int64_t& ticks, Failure& failure) {
  if (recordType(node) != type) return fail(failure, std::string("not a ") + type);
  auto it = node.find("ticks");
  if (it == node.end()) return fail(failure, "no ticks");
  if (!decodeInteger(*it, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), ticks, failure)) {
    failure.within("ticks");
    return false;
  }
  return true;
}

RecordWriter::RecordWriter(const char* type, int version) : node_{{kTypeKey, type}, {kVersionKey, version}} {}

RecordReader::RecordReader(const Node& node, const char* type, int version, Failure& failure)
    : node_(node), failure_(failure) {
  std::string found = recordType(node);
  if (found != type) {
    ok_ = fail(failure_, found.empty() ? std::string("not a record, expected ") + type
                                       : "a " + found + " record, expected " + type);
    return;
  }
  auto v = node.find(kVersionKey);
  if (v == node.end() || !v->is_number_integer()) {
    ok_ = fail(failure_, std::string(type) + " without a format version");
  } else if (*v != version) {
    ok_ = fail(failure_, std::string(type) + " format version " + v->dump() + ", this build reads " +
                             std::to_string(version));
  }
}

const Node* RecordReader::member(const char* name) {
  if (!ok_ || !failure_.why.empty()) return nullptr;
  auto it = node_.find(name);
  if (it == node_.end()) {
    ok_ = fail(failure_, "missing");
    failure_.within(name);
    return nullptr;
  }
  return &*it;
}

std::string recordType(const Node& node) {
  if (!node.is_object()) return {};
  auto it = node.find(kTypeKey);
  if (it == node.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

}  // namespace storage::codec
