/*
 * Walks the text one sequence at a time, taking the length from the lead byte, and fails at the
 * first malformed one; empty text is valid.
 */
#include "platform/utf8.h"

namespace platform {

bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The length of the sequence and the smallest code point it may carry.
    int length = 0;
    char32_t point = 0, smallest = 0;
    if ((lead & 0xE0) == 0xC0) length = 2, point = lead & 0x1F, smallest = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, point = lead & 0x0F, smallest = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, point = lead & 0x07, smallest = 0x10000;
    else return false;
    // Must come before the loop, which would otherwise read past the end.
    if (text.size() - i < size_t(length)) return false;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // The bytes C0 AF, for one, decode to 0x2F, below their smallest 0x80, and are refused.
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += size_t(length);
  }
  return true;
}

}  // namespace platform
