/*
 * Turns a service's address and key-value record into one line of text and back. Each part passes
 * through UTF-16LE and then Base64 on the way out, and through the reverse on the way in, while
 * the separators are added and split outside the parts. Decoding is all or nothing: a single bad
 * part or entry discards the whole record.
 */
#include "link/service_record.h"

#include "link/base64.h"
#include "link/utf16le.h"

namespace devicelink {
namespace {

std::string encodePart(std::string_view text) { return base64Encode(utf8ToUtf16le(text)); }

std::optional<std::string> decodePart(std::string_view part) {
  auto bytes = base64Decode(part);
  if (!bytes) return std::nullopt;
  return utf16leToUtf8(*bytes);
}

}  // namespace

std::string encodeRecordEntries(const ServiceRecord& record) {
  std::string out;
  // The map iterates in key order, so equal records give equal text.
  for (const auto& [key, value] : record) out += encodePart(key) + "?" + encodePart(value) + "_";
  return out;
}

std::string encodeServiceRecord(std::string_view address, const ServiceRecord& record) {
  return encodePart(address) + "_" + encodeRecordEntries(record);
}

std::optional<FoundRecord> decodeServiceRecord(std::string_view encoded) {
  const size_t p = encoded.find('_');
  if (p == std::string_view::npos) return std::nullopt;
  FoundRecord found;
  auto address = decodePart(encoded.substr(0, p));
  if (!address) return std::nullopt;
  found.address = std::move(*address);
  std::string_view rest = encoded.substr(p + 1);
  while (!rest.empty()) {
    const size_t u = rest.find('_');
    const size_t q = rest.find('?');
    // Each entry must have its "?" before its "_". With q beyond u, the "?" belongs to a later
    // entry and this one has no value. For "K?V_" q is 1 and u is 3, so the value is the one
    // character at 2.
    if (u == std::string_view::npos || q == std::string_view::npos || q > u) return std::nullopt;
    auto key = decodePart(rest.substr(0, q));
    auto value = decodePart(rest.substr(q + 1, u - q - 1));
    if (!key || !value) return std::nullopt;
    // emplace leaves an existing key alone and reports false, which turns a repeated key into a
    // refusal.
    if (!found.record.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
    rest = rest.substr(u + 1);
  }
  return found;
}

}  // namespace devicelink
