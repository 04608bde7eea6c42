#include "storage/stored_object.h"

#include "storage/game_data_codec.h"
#include "storage/history_rows.h"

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
  // A history read whole without the tree; anything else, a damaged history included, through
  // the tree, whose answer and reasons stay the same.
  if (HistoryRows history = readHistoryRows(bytes); history.whole()) return {StoredObject(std::move(history.rows)), {}};
  auto parsed = cbor::parse(bytes);
  if (!parsed.root) return {std::nullopt, "damaged: " + parsed.error};
  const cbor::Node& root = *parsed.root;
  // A record starts with its type name; a list of records starts with a record (or is empty).
  std::string type = codec::recordType(root);
  if (type == codec::Codec<core::AllGameData>::kType) return decodeAs<core::AllGameData>(root);
  if (!type.empty()) return {std::nullopt, "a " + type + " record at the root"};
  if (root.is_array()) return decodeAs<History>(root);
  return {std::nullopt, "neither a saved match nor a history"};
}

}  // namespace storage
