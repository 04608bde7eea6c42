#include "storage/stored_object.h"

#include "storage/game_data_codec.h"

namespace storage {

std::vector<uint8_t> encodeStoredObject(const StoredObject& object) {
  return cbor::encode(std::visit([](const auto& o) { return codec::encode(o); }, object));
}

namespace {

template <class T>
DecodedObject decodeAs(const cbor::Node& root) {
  T value{};
  codec::Failure failure;
  if (!codec::decode(root, value, failure)) return {std::nullopt, failure.text()};
  return {StoredObject(std::move(value)), {}};
}

}  // namespace

DecodedObject decodeStoredObject(std::span<const uint8_t> bytes) {
  auto parsed = cbor::parse(bytes);
  if (!parsed.root) return {std::nullopt, "damaged: " + parsed.error};
  const cbor::Node& root = *parsed.root;
  if (root.is_array()) return decodeAs<History>(root);
  if (codec::recordType(root) == codec::Codec<core::AllGameData>::kType) return decodeAs<core::AllGameData>(root);
  std::string type = codec::recordType(root);
  return {std::nullopt, type.empty() ? "neither a saved match nor a history" : "a " + type + " record at the root"};
}

}  // namespace storage
