#include "storage/cbor_document.h"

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
    // Each element takes at least one byte, so a count beyond the input is a lie.
    if (length != kIndefinite && length > inputSize_)
      return refuse("a length of " + std::to_string(length) + " in " + std::to_string(inputSize_) + " bytes");
    if (static_cast<int>(open_.size()) >= kMaxDepth) return refuse("nested deeper than " + std::to_string(kMaxDepth));
    open_.push_back(add(std::move(container)));
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  size_t inputSize_;
  std::optional<Node> root_;
  std::vector<Node*> open_;  // the containers not yet closed; only the last one grows
  std::string key_;
  std::string error_;
};

}  // namespace

std::vector<uint8_t> encode(const Node& root) { return Node::to_cbor(root); }

ParseResult parse(std::span<const uint8_t> bytes) {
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

}  // namespace storage::cbor
