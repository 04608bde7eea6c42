// Picture sheets for looking at a piece set: white and black pieces, each on a light and on a
// dark square, one column per kind.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "platform/offscreen_renderer.h"
#include "platform/sprite.h"

namespace screens::art::testing {

// Rows: white on light, white on dark, black on light, black on dark. Each cell is as large as
// the sprites' pictures.
platform::ImageData pieceSheet(const std::array<platform::ImageData, 13>& pictures);
// Pictures side by side, a strip per row, each strip on its own background colour.
struct SheetRow {
  std::vector<platform::ImageData> pictures;
  platform::Color background;
};
platform::ImageData rowSheet(const std::vector<SheetRow>& rows, int gap);

// Every interface picture: the board under each coordinate overlay; the buttons, eyes, promotion
// pictures and turn indicators on a light and on a dark panel; the three titles.
std::vector<SheetRow> interfaceRows(platform::OffscreenRenderer* renderer);
// The interface sprites themselves, for checks.
std::vector<platform::Sprite> interfaceSprites();

// Makes every picture of a sprite table.
std::array<platform::ImageData, 13> makeAll(const std::array<platform::Sprite, 13>& sprites,
                                            platform::OffscreenRenderer* renderer);
// Where the tests leave their sheets: $QUORVATH_ART_SHEETS, else a folder in the temp dir.
std::filesystem::path sheetFolder();

}  // namespace screens::art::testing
