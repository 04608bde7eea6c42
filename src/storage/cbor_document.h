// One root value as CBOR bytes (nlohmann::json's encoding), read back by a guarded parser that
// checks every declared length against the size of the input and limits the nesting depth, so a
// damaged or hostile file cannot make it allocate or recurse without bound.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace storage::cbor {

using Node = nlohmann::json;

// Deeper than any record of the game (a saved match nests four levels).
inline constexpr int kMaxDepth = 32;

std::vector<uint8_t> encode(const Node& root);

struct ParseResult {
  std::optional<Node> root;  // none when the bytes are not one whole CBOR value
  std::string error;         // why, when there is no root
};

// Never throws; a trailing byte after the root value is an error too.
ParseResult parse(std::span<const uint8_t> bytes);

// The length in bytes of the one CBOR value that `bytes` starts with (nested no deeper than
// kMaxDepth); none when the bytes end before it does or it is not well formed.
std::optional<size_t> valueLength(std::span<const uint8_t> bytes);

// The head of the array that `bytes` starts with: its count (none when it has an indefinite
// length, ended by a break byte) and the head's own length. None when no array starts there.
struct ArrayHead {
  std::optional<uint64_t> count;
  size_t length;
};
std::optional<ArrayHead> arrayHead(std::span<const uint8_t> bytes);

// The bytes of a definite-length array of n elements, given as the encoding of that array, with
// one more element's encoding after its last: the old elements are copied, not encoded again.
// None when `array` does not start with a definite-length array header.
std::optional<std::vector<uint8_t>> appendToArray(std::span<const uint8_t> array, std::span<const uint8_t> element);

}  // namespace storage::cbor
