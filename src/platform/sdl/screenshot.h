// Reading the frame back and writing it as PNG.
#pragma once

#include <filesystem>
#include <string>

#include "platform/sprite.h"

namespace platform::sdl {

// The bound framebuffer's pixels, rows from the top, alpha forced opaque.
ImageData readFramebuffer(int width, int height);
// Writes the picture as the PNG file `file`, a file of the game's: its name keeps to letters,
// digits, '_', '-' and '.', and nothing but a regular file standing there is written over.
bool writePng(const ImageData& image, const std::filesystem::path& file, std::string& error);

}  // namespace platform::sdl
