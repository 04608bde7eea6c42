// A minimal PNG writer for the tests' picture sheets: stored (uncompressed) deflate blocks.
#pragma once

#include <filesystem>

#include "platform/sprite.h"

namespace screens::art::testing {

bool writePng(const std::filesystem::path& file, const platform::ImageData& image);

}  // namespace screens::art::testing
