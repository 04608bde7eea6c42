/*
 * Converts text between UTF-8 and UTF-16 little-endian by way of single code points. The two
 * directions treat bad input differently: broken UTF-8 is replaced and conversion goes on, whereas
 * broken UTF-16 makes the whole result empty.
 */
#include "link/utf16le.h"

namespace devicelink {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at `i`, moving `i` past it.
char32_t nextCodePoint(std::string_view s, size_t& i) {
  // At least one byte is consumed whatever follows, which guarantees that the caller's loop ends.
  const auto lead = static_cast<uint8_t>(s[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  char32_t least = 0;
  // `least` is the smallest code point that needs this many bytes; it exposes overlong forms
  // afterwards.
  if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07, least = 0x10000;
  else return kReplacement;
  for (int k = 0; k < extra; ++k) {
    // A byte that does not continue the sequence is not consumed, so it is read afresh next time:
    // C3 41 gives the replacement and then "A".
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  // Overlong forms such as C0 80, values past the Unicode range and encoded surrogates are
  // refused, so the UTF-16 writer only gets code points it can represent.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

// Low byte first; the unit must fit in 16 bits.
void appendUnit(std::vector<uint8_t>& out, char32_t unit) {
  out.push_back(static_cast<uint8_t>(unit & 0xFF));
  out.push_back(static_cast<uint8_t>(unit >> 8));
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    // Continuation bytes carry six bits each: U+00E9 becomes C3 A9.
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::vector<uint8_t> utf8ToUtf16le(std::string_view text) {
  std::vector<uint8_t> out;
  // An upper bound: no input byte yields more than two output bytes.
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = nextCodePoint(text, i);
    if (cp < 0x10000) {
      appendUnit(out, cp);
    } else {
      // Code points above 16 bits become a surrogate pair. U+1F600 less 0x10000 is 0xF600, giving
      // D83D and DE00, stored as 3D D8 00 DE.
      appendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
      appendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::optional<std::string> utf16leToUtf8(std::span<const uint8_t> bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const char32_t unit = bytes[i] | (char32_t{bytes[i + 1]} << 8);
    // A low surrogate is valid only after a high one, and the pair branch consumes those, so one
    // met here is unpaired.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit < 0xD800 || unit > 0xDBFF) {
      appendUtf8(out, unit);
      continue;
    }
    // The second half of the pair needs the bytes at i + 2 and i + 3.
    if (i + 3 >= bytes.size()) return std::nullopt;
    const char32_t low = bytes[i + 2] | (char32_t{bytes[i + 3]} << 8);
    if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
    appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    // Skips the low half; the loop's own step skips the high one.
    i += 2;
  }
  return out;
}

}  // namespace devicelink
