// PNG: signature, IHDR, one IDAT of stored deflate blocks in a zlib stream, IEND.
#include "screens_art/png_writer.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace screens::art::testing {

namespace {

// Builds the whole PNG in memory and then writes it in one go. writePng puts a filter byte before
// each row of pixels, wraps the rows in a zlib stream and hands that to chunk, which adds the
// length, type and checksum using put32 and crc32. Nothing is compressed, so the output is a
// little larger than the pixels.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Inverted on the way in and out, so a returned value can be passed back as crc to continue over
  // more bytes.
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  // Highest byte first, as PNG wants: 0x01020304 goes out as 01 02 03 04.
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and data but not the
  // length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(&out[start], out.size() - start));
}

}  // namespace

bool writePng(const std::filesystem::path& file, const platform::ImageData& image) {
  if (image.empty()) return false;
  std::vector<uint8_t> raw;
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // filter: none
    const uint8_t* row = image.pixel(0, y);
    raw.insert(raw.end(), row, row + rowBytes);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    // Adler-32 over the unfiltered stream including the filter bytes; reducing at each step keeps
    // both sums within 32 bits.
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length has 16 bits, hence the step of 65535. A 100 by 200 image has 200 * 401
  // = 80200 raw bytes: one block of 65535, then a last one of 14665.
  for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
    size_t len = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + len >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(len));
    z.push_back(static_cast<uint8_t>(len >> 8));
    // The length is repeated with its bits inverted, low byte first like the length itself; a full
    // block reads FF FF 00 00.
    z.push_back(static_cast<uint8_t>(~len));
    z.push_back(static_cast<uint8_t>(~len >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + len));
    if (last) break;
  }
  // Unlike the block lengths, this sum is stored high byte first.
  put32(z, (b << 16) | a);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, static_cast<uint32_t>(image.width));
  put32(ihdr, static_cast<uint32_t>(image.height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

}  // namespace screens::art::testing
