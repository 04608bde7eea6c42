// How values of the game become CBOR nodes and back. A record is an array that starts with its
// type name and its format version, followed by its fields in declaration order:
//   ["OneRecord", 1, 637512345678901234, 6000000000, 4, 1]
// Ints are CBOR integers, bools CBOR booleans, strings CBOR text, none is null; date-times and
// time spans are their signed 64-bit tick counts (100 ns); lists and fixed-size arrays are CBOR
// arrays (an int[8,8] is an array of eight arrays of eight). The type and version say which field
// stands where and what it holds; positions instead of field names, and ticks without a wrapper,
// keep a 300-move match and a history of thousands of rows quick to write and read. Decoding is
// strict: a wrong kind of node, a missing or extra field, a wrong array size or a value out of
// range is a Failure naming where and why.
//
// A type takes part by a specialisation of Codec<T> with encode and decode; the containers below
// compose them. A record lists its fields once, for both ways (encodeRecord, decodeRecord).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/date_time.h"
#include "storage/cbor_document.h"

namespace storage::codec {

using Node = cbor::Node;

// Where a decode failed ("moves[3].move") and why.
struct Failure {
  std::string where;
  std::string why;

  // Puts the enclosing field or index in front of the place.
  void within(std::string_view part);
  std::string text() const;
};

template <class T>
struct Codec;  // specialised per type: static Node encode(const T&); static bool decode(const Node&, T&, Failure&)

template <class T>
Node encode(const T& value) {
  return Codec<T>::encode(value);
}
template <class T>
bool decode(const Node& node, T& out, Failure& failure) {
  return Codec<T>::decode(node, out, failure);
}

bool fail(Failure& failure, std::string why);

// Integers are kept as int64 in CBOR and must fit the C++ type they are read into.
bool decodeInteger(const Node& node, int64_t min, int64_t max, int64_t& out, Failure& failure);

template <>
struct Codec<bool> {
  static Node encode(bool v) { return v; }
  static bool decode(const Node& n, bool& out, Failure& f) {
    if (!n.is_boolean()) return fail(f, "not a bool");
    out = n.get<bool>();
    return true;
  }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
  static Node encode(T v) { return static_cast<int64_t>(v); }
  static bool decode(const Node& n, T& out, Failure& f) {
    int64_t v = 0;
    if (!decodeInteger(n, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v, f)) return false;
    out = static_cast<T>(v);
    return true;
  }
};

template <>
struct Codec<std::string> {
  static Node encode(const std::string& v) { return v; }
  static bool decode(const Node& n, std::string& out, Failure& f) {
    if (!n.is_string()) return fail(f, "not a string");
    out = n.get_ref<const std::string&>();
    return true;
  }
};

// A date-time or a time span is its tick count; the record around it says which it is.
template <class T>
  requires(std::is_same_v<T, platform::DateTime> || std::is_same_v<T, platform::TimeSpan>)
struct Codec<T> {
  static Node encode(T v) { return v.ticks; }
  static bool decode(const Node& n, T& out, Failure& f) {
    return decodeInteger(n, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), out.ticks, f);
  }
};

bool decodeElement(const Node& array, size_t index, Failure& failure, auto&& decodeOne) {
  if (decodeOne(array[index])) return true;
  failure.within("[" + std::to_string(index) + "]");
  return false;
}

// Fixed-size arrays, nested for two dimensions: the size must match exactly.
template <class T, size_t N>
struct Codec<std::array<T, N>> {
  static Node encode(const std::array<T, N>& v) {
    Node n = Node::array();
    for (const auto& e : v) n.push_back(codec::encode(e));
    return n;
  }
  static bool decode(const Node& n, std::array<T, N>& out, Failure& f) {
    if (!n.is_array()) return fail(f, "not an array");
    if (n.size() != N) return fail(f, std::to_string(n.size()) + " elements, not " + std::to_string(N));
    for (size_t i = 0; i < N; ++i)
      if (!decodeElement(n, i, f, [&](const Node& e) { return codec::decode(e, out[i], f); })) return false;
    return true;
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static Node encode(const std::vector<T>& v) {
    Node n = Node::array();
    n.get_ref<Node::array_t&>().reserve(v.size());
    for (const auto& e : v) n.push_back(codec::encode(e));
    return n;
  }
  static bool decode(const Node& n, std::vector<T>& out, Failure& f) {
    if (!n.is_array()) return fail(f, "not an array");
    out.clear();
    out.resize(n.size());  // the parser has already built every element, so the size is real
    for (size_t i = 0; i < n.size(); ++i)
      if (!decodeElement(n, i, f, [&](const Node& e) { return codec::decode(e, out[i], f); })) return false;
    return true;
  }
};

// A pair is an array of two.
template <class A, class B>
struct Codec<std::pair<A, B>> {
  static Node encode(const std::pair<A, B>& v) { return Node::array({codec::encode(v.first), codec::encode(v.second)}); }
  static bool decode(const Node& n, std::pair<A, B>& out, Failure& f) {
    if (!n.is_array() || n.size() != 2) return fail(f, "not a pair");
    return decodeElement(n, 0, f, [&](const Node& e) { return codec::decode(e, out.first, f); }) &&
           decodeElement(n, 1, f, [&](const Node& e) { return codec::decode(e, out.second, f); });
  }
};

// None is null.
template <class T>
struct Codec<std::optional<T>> {
  static Node encode(const std::optional<T>& v) { return v ? codec::encode(*v) : Node(nullptr); }
  static bool decode(const Node& n, std::optional<T>& out, Failure& f) {
    if (n.is_null()) {
      out.reset();
      return true;
    }
    T value{};
    if (!codec::decode(n, value, f)) return false;
    out = std::move(value);
    return true;
  }
};

// Builds one record: its type and version first, then its fields. The names are the reader's,
// for its messages; the writer names them too so that the two read alike.
class RecordWriter {
 public:
  RecordWriter(const char* type, int version);
  template <class T>
  RecordWriter& field(const char* /*name*/, const T& value) {
    node_.push_back(codec::encode(value));
    return *this;
  }
  // A field with the reader's check: what the game holds is written as it is.
  template <class T, class Check>
  RecordWriter& field(const char* name, const T& value, Check&& /*check*/, const char* /*why*/) {
    return field(name, value);
  }
  Node take() { return std::move(node_); }

 private:
  Node node_;
};

// Reads one record field by field, in the writer's order. The first failure sticks: later reads
// do nothing, and ok() tells whether the whole record, and nothing more, was read.
class RecordReader {
 public:
  // Fails unless `node` is a record of `type` whose version this build reads (exactly `version`).
  RecordReader(const Node& node, const char* type, int version, Failure& failure);

  template <class T>
  RecordReader& field(const char* name, T& out) {
    if (const Node* n = next(name); n && !codec::decode(*n, out, failure_)) failure_.within(name);
    return *this;
  }
  // Reads a field and then checks it; `why` is the reason given when the check fails.
  template <class T, class Check>
  RecordReader& field(const char* name, T& out, Check&& check, const char* why) {
    field(name, out);
    if (ok_ && failure_.why.empty() && !check(out)) {
      fail(failure_, why);
      failure_.within(name);
      ok_ = false;
    }
    return *this;
  }
  bool ok();

 private:
  const Node* next(const char* name);

  const Node& node_;
  Failure& failure_;
  size_t index_ = 2;  // after the type and the version
  bool ok_ = true;
};

// A record's two ways from one list of its fields: `fields(io, record)` calls io.field(name,
// record.x) (or io.field(name, record.x, check, why)) for each field in order, with `io` a
// RecordWriter over a const record or a RecordReader over the record being read. `C` is the
// record's Codec, which gives kType and kVersion.
template <class C, class T, class Fields>
Node encodeRecord(const T& record, Fields&& fields) {
  RecordWriter writer(C::kType, C::kVersion);
  fields(writer, record);
  return writer.take();
}
template <class C, class T, class Fields>
bool decodeRecord(const Node& node, T& record, Failure& failure, Fields&& fields) {
  RecordReader reader(node, C::kType, C::kVersion, failure);
  fields(reader, record);
  return reader.ok();
}

// The type name of a record node; empty when the node is not a record.
std::string recordType(const Node& node);

}  // namespace storage::codec
