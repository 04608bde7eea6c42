// Reading the frame back and writing it as PNG.
#pragma once

#include <filesystem>
#include <string>

#include "platform/sprite.h"

namespace platform::sdl {

// The bound framebuffer's pixels, rows from the top, alpha forced opaque.
ImageData readFramebuffer(int width, int height);
bool writePng(const ImageData& image, const std::filesystem::path& file, std::string& error);

}  // namespace platform::sdl
