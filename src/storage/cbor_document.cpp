#include "storage/cbor_document.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace storage::cbor {
namespace {

// Builds the tree from nlohmann's SAX events. Refusing an event (returning false) ends the parse
// at once, before the parser reads or recurses any further.
class GuardedBuilder {
 public:
  using number_integer_t = Node::number_integer_t;
  using number_unsigned_t = Node::number_unsigned_t;
  using number_float_t = Node::number_float_t;
  using string_t = Node::string_t;
  using binary_t = Node::binary_t;

  explicit GuardedBuilder(size_t inputSize) : inputSize_(inputSize) {}

  bool null() { return add(Node(nullptr)); }
  bool boolean(bool v) { return add(Node(v)); }
  bool number_integer(number_integer_t v) { return add(Node(v)); }
  bool number_unsigned(number_unsigned_t v) { return add(Node(v)); }
  bool number_float(number_float_t v, const string_t&) { return add(Node(v)); }
  bool string(string_t& v) { return add(Node(std::move(v))); }
  bool binary(binary_t& v) { return add(Node::binary(std::move(v))); }
  bool key(string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool start_object(size_t length) { return open(Node::object(), length); }
  bool start_array(size_t length) { return open(Node::array(), length); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    if (error_.empty()) error_ = "byte " + std::to_string(position) + ": " + e.what();
    return false;
  }

  std::optional<Node> take() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  static constexpr size_t kIndefinite = std::numeric_limits<size_t>::max();

  bool refuse(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  Node* add(Node value) {
    ++itemsRead_;
    if (open_.empty()) {
      root_ = std::move(value);
      return &*root_;
    }
    Node& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Node& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }

  bool open(Node container, size_t length) {
    // Each item read so far took at least one byte and each element to come takes one, so a count
    // beyond what can be left of the input is a lie.
    size_t left = inputSize_ - std::min(inputSize_, itemsRead_ + 1);
    if (length != kIndefinite && length > left)
      return refuse("a length of " + std::to_string(length) + " with at most " + std::to_string(left) + " bytes left");
    if (static_cast<int>(open_.size()) >= kMaxDepth) return refuse("nested deeper than " + std::to_string(kMaxDepth));
    open_.push_back(add(std::move(container)));
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  size_t inputSize_;
  size_t itemsRead_ = 0;  // values and containers begun, each at least one byte of the input
  std::optional<Node> root_;
  std::vector<Node*> open_;  // the containers not yet closed; only the last one grows
  std::string key_;
  std::string error_;
};

// A value's initial byte and the count or length that follows it.
struct Head {
  uint8_t major;
  uint8_t info;
  uint64_t value;  // the count, length or number; meaningless when indefinite
  size_t length;   // of the head itself
  bool indefinite() const { return info == 31; }
};

std::optional<Head> readHead(std::span<const uint8_t> bytes, size_t at) {
  if (at >= bytes.size()) return std::nullopt;
  Head head{static_cast<uint8_t>(bytes[at] >> 5), static_cast<uint8_t>(bytes[at] & 0x1f), 0, 1};
  if (head.info < 24) {
    head.value = head.info;
  } else if (head.info <= 27) {
    size_t width = size_t{1} << (head.info - 24);
    if (bytes.size() - at - 1 < width) return std::nullopt;
    for (size_t i = 0; i < width; ++i) head.value = (head.value << 8) | bytes[at + 1 + i];
    head.length += width;
  } else if (head.info != 31 || head.major == 0 || head.major == 1 || head.major == 6) {
    return std::nullopt;  // 28..30 are reserved; integers and tags have no indefinite form
  }
  return head;
}

constexpr uint8_t kBreak = 0xff;

// Where the value starting at `at` ends. An indefinite-length string is made of definite-length
// strings of its own kind: when one of its pieces is anything else, `badPiece` says where.
std::optional<size_t> endOfValue(std::span<const uint8_t> bytes, size_t at, int depth, std::optional<size_t>* badPiece) {
  auto head = readHead(bytes, at);
  if (!head || depth > kMaxDepth) return std::nullopt;
  size_t end = at + head->length;
  // Each element takes at least one byte, so these loops end within the input.
  auto elements = [&](uint64_t count) -> std::optional<size_t> {
    for (uint64_t i = 0; i < count; ++i)
      if (auto next = endOfValue(bytes, end, depth + 1, badPiece)) end = *next;
      else return std::nullopt;
    return end;
  };
  auto untilBreak = [&](uint64_t perItem) -> std::optional<size_t> {
    while (end < bytes.size() && bytes[end] != kBreak)
      if (!elements(perItem)) return std::nullopt;
    if (end >= bytes.size()) return std::nullopt;
    return end + 1;
  };
  auto pieces = [&]() -> std::optional<size_t> {
    while (end < bytes.size() && bytes[end] != kBreak) {
      auto piece = readHead(bytes, end);
      if (piece && (piece->major != head->major || piece->indefinite())) {
        if (badPiece) *badPiece = end;
        return std::nullopt;
      }
      if (!piece || piece->value > bytes.size() - end - piece->length) return std::nullopt;
      end += piece->length + piece->value;
    }
    if (end >= bytes.size()) return std::nullopt;
    return end + 1;
  };
  switch (head->major) {
    case 0:
    case 1: return end;
    case 2:
    case 3:
      if (head->indefinite()) return pieces();
      if (head->value > bytes.size() - end) return std::nullopt;
      return end + head->value;
    case 4: return head->indefinite() ? untilBreak(1) : elements(head->value);
    case 5: return head->indefinite() ? untilBreak(2) : head->value > bytes.size() ? std::nullopt : elements(2 * head->value);
    case 6: return elements(1);
    default: return head->indefinite() ? std::nullopt : std::optional<size_t>(end);  // a stray break
  }
}

}  // namespace

std::vector<uint8_t> encode(const Node& root) { return Node::to_cbor(root); }

ParseResult parse(std::span<const uint8_t> bytes) {
  // The library reads a string of open length piece by piece, recursing into a piece of open
  // length without a bound; no such piece is well formed, so it is refused before the library
  // sees it.
  std::optional<size_t> badPiece;
  endOfValue(bytes, 0, 0, &badPiece);
  if (badPiece)
    return {std::nullopt, "damaged: byte " + std::to_string(*badPiece) + ": a piece of a string of open length that is not a string of its kind"};
  GuardedBuilder builder(bytes.size());
  bool ok = false;
  try {
    ok = Node::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::json::input_format_t::cbor, true);
  } catch (const std::exception& e) {  // the library still throws for a few sizes it cannot hold
    return {std::nullopt, e.what()};
  }
  if (!ok) return {std::nullopt, builder.error().empty() ? "not a CBOR value" : builder.error()};
  auto root = builder.take();
  if (!root) return {std::nullopt, "empty"};
  return {std::move(root), {}};
}

namespace {

constexpr uint8_t kArrayMajorType = 4 << 5;

// An array header: the count in the initial byte up to 23, else in the 1, 2, 4 or 8 bytes after it.
std::vector<uint8_t> arrayHeader(uint64_t count) {
  if (count < 24) return {static_cast<uint8_t>(kArrayMajorType | count)};
  int width = count <= 0xff ? 1 : count <= 0xffff ? 2 : count <= 0xffffffff ? 4 : 8;
  std::vector<uint8_t> header{static_cast<uint8_t>(kArrayMajorType | (width == 1 ? 24 : width == 2 ? 25 : width == 4 ? 26 : 27))};
  for (int i = width - 1; i >= 0; --i) header.push_back(static_cast<uint8_t>(count >> (8 * i)));
  return header;
}

}  // namespace

std::optional<size_t> valueLength(std::span<const uint8_t> bytes) { return endOfValue(bytes, 0, 0, nullptr); }

std::optional<ArrayHead> arrayHead(std::span<const uint8_t> bytes) {
  auto head = readHead(bytes, 0);
  if (!head || head->major != 4) return std::nullopt;
  if (head->indefinite()) return ArrayHead{std::nullopt, head->length};
  return ArrayHead{head->value, head->length};
}

std::optional<std::vector<uint8_t>> appendToArray(std::span<const uint8_t> array, std::span<const uint8_t> element) {
  auto header = arrayHead(array);
  if (!header || !header->count || *header->count == std::numeric_limits<uint64_t>::max()) return std::nullopt;
  std::vector<uint8_t> out = arrayHeader(*header->count + 1);
  out.reserve(out.size() + array.size() - header->length + element.size());
  out.insert(out.end(), array.begin() + static_cast<std::ptrdiff_t>(header->length), array.end());
  out.insert(out.end(), element.begin(), element.end());
  return out;
}

}  // namespace storage::cbor
