// What a storage file can hold at its root: a saved match or the history of finished matches.
// The root's own type decides which; anything else is not a stored object.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/game_records.h"
#include "storage/one_record.h"

namespace storage {

using StoredObject = std::variant<core::AllGameData, History>;

std::vector<uint8_t> encodeStoredObject(const StoredObject& object);

struct DecodedObject {
  std::optional<StoredObject> object;
  std::string error;  // why there is no object
};

// Never throws and never trusts a length it has not checked; see cbor_document.h.
DecodedObject decodeStoredObject(std::span<const uint8_t> bytes);

}  // namespace storage
