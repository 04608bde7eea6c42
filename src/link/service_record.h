// The text form in which the local-network plug-in hands a found service's record to the bridge:
//   address-part "_" { key-part "?" value-part "_" }
// every part being Base64 of the UTF-16LE text. Base64 never makes "_" or "?", so the
// separators cannot occur inside a part.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace devicelink {

using ServiceRecord = std::map<std::string, std::string>;

struct FoundRecord {
  std::string address;
  ServiceRecord record;
};

std::string encodeServiceRecord(std::string_view address, const ServiceRecord& record);
// Only the entries part ({ key "?" value "_" }), as the announcement carries it.
std::string encodeRecordEntries(const ServiceRecord& record);
// Nothing for a malformed text: a missing separator, text left after the last entry, a part that
// is not Base64 of UTF-16LE, a key that occurs twice.
std::optional<FoundRecord> decodeServiceRecord(std::string_view encoded);

}  // namespace devicelink
