/*
 * Renders a set of thirteen sprites to pixels, lays twelve of the pictures out on one sheet of
 * squares, and picks the folder for such sheets. The array from makeAll is what pieceSheet takes.
 */
#include "view/art/sheet.h"

#include <cstdlib>

#include "view/art/board_picture.h"
#include "view/art/raster.h"

namespace view::art::testing {

platform::ImageData pieceSheet(const std::array<platform::ImageData, 13>& pictures) {
  // Picture 1 sets the cell size for the whole sheet.
  const int cw = pictures[1].width, ch = pictures[1].height;
  Canvas sheet(cw * 6, ch * 4);
  for (int row = 0; row < 4; ++row)
    for (int kind = 1; kind <= 6; ++kind) {
      bool white = row < 2, light = row % 2 == 0;
      // White codes are odd, black even: kind 1 gives 1 and 2, kind 6 gives 11 and 12. Index 0 is
      // not drawn.
      int code = 2 * kind - (white ? 1 : 0);
      Path cell;
      cell.rect(static_cast<float>((kind - 1) * cw), static_cast<float>(row * ch), static_cast<float>(cw),
                static_cast<float>(ch));
      sheet.fill(cell, light ? kLightSquare : kDarkSquare);
      sheet.draw(pictures[static_cast<size_t>(code)], (kind - 1) * cw, row * ch);
    }
  return sheet.toImage();
}

std::array<platform::ImageData, 13> makeAll(const std::array<platform::Sprite, 13>& sprites,
                                            platform::OffscreenRenderer* renderer) {
  std::array<platform::ImageData, 13> out;
  for (size_t i = 0; i < sprites.size(); ++i) out[i] = sprites[i]->make(renderer);
  return out;
}

std::filesystem::path sheetFolder() {
  const char* env = std::getenv("QUORVATH_ART_SHEETS");
  // An empty variable counts as unset.
  std::filesystem::path dir = env && *env ? std::filesystem::path(env)
                                          : std::filesystem::temp_directory_path() / "quorvath_art_sheets";
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace view::art::testing
