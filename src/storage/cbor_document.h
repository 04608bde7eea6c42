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

// The bytes of a definite-length array of n elements, given as the encoding of that array, with
// one more element's encoding after its last: the old elements are copied, not encoded again.
// None when `array` does not start with a definite-length array header.
std::optional<std::vector<uint8_t>> appendToArray(std::span<const uint8_t> array, std::span<const uint8_t> element);

}  // namespace storage::cbor
