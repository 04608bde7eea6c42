// Sheets of pictures for the eye: piece tables on squares, and strips of interface pictures.
#include "screens_art/sheet.h"

#include <algorithm>
#include <cstdlib>

#include "screens/art/board_picture.h"
#include "screens/art/button_pictures.h"
#include "screens/art/piece_codes.h"
#include "screens/art/piece_icons.h"
#include "screens/art/raster.h"
#include "screens/art/title_pictures.h"
#include "screens/art/turn_indicators.h"

namespace screens::art::testing {

// Composes sprite pictures into larger images for viewing. Sprites become pixels through make,
// with the renderer the caller passes on; pieceSheet then arranges a table indexed by piece code,
// while rowSheet stacks strips such as those from interfaceRows. Both paint the background before
// the pictures, so transparent parts show the colour beneath. sheetFolder supplies the place to
// save the results.
platform::ImageData pieceSheet(const std::array<platform::ImageData, 13>& pictures) {
  // Picture 1 sets the cell size for the whole sheet, so the pictures must share one size. Picture
  // 0, the empty square, is never drawn because kinds start at 1.
  const int cw = pictures[1].width, ch = pictures[1].height;
  Canvas sheet(cw * kPieceKinds, ch * 4);
  for (int row = 0; row < 4; ++row)
    for (int kind = 1; kind <= kPieceKinds; ++kind) {
      bool white = row < 2, light = row % 2 == 0;
      // Row 2, for example, is black on light: white is false from row 2 on, and even rows are
      // light.
      int code = pieceCode(static_cast<PieceKind>(kind), white);
      Path cell;
      cell.rect(static_cast<float>((kind - 1) * cw), static_cast<float>(row * ch), static_cast<float>(cw),
                static_cast<float>(ch));
      sheet.fill(cell, light ? kLightSquare : kDarkSquare);
      sheet.draw(pictures[static_cast<size_t>(code)], (kind - 1) * cw, row * ch);
    }
  return sheet.toImage();
}

platform::ImageData rowSheet(const std::vector<SheetRow>& rows, int gap) {
  int width = 0, height = 0;
  for (const SheetRow& row : rows) {
    // One gap leads the row and one follows each picture: two pictures 100 wide with a gap of 16
    // need 16 + 116 + 116 = 248.
    int w = gap, h = 0;
    for (const auto& p : row.pictures) w += p.width + gap, h = std::max(h, p.height);
    width = std::max(width, w);
    height += h + 2 * gap;
  }
  Canvas sheet(width, height);
  int y = 0;
  for (const SheetRow& row : rows) {
    // Must be worked out as in the first pass, or the strips would not add up to the canvas
    // height.
    int h = 0;
    for (const auto& p : row.pictures) h = std::max(h, p.height);
    Path strip;
    // Spans the full canvas width, so a row narrower than the widest one still has its background
    // to the edge.
    strip.rect(0, static_cast<float>(y), static_cast<float>(width), static_cast<float>(h + 2 * gap));
    sheet.fill(strip, row.background);
    int x = gap;
    for (const auto& p : row.pictures) {
      sheet.draw(p, x, y + gap);
      x += p.width + gap;
    }
    y += h + 2 * gap;
  }
  return sheet.toImage();
}

namespace {

// Shared by interfaceSprites and interfaceRows, so the sprites that are checked and the icons on
// the sheet stay the same list.
std::vector<platform::Sprite> iconSprites() {
  std::vector<platform::Sprite> icons = {buttImg2D(), buttImg3D(), eyeOn(), eyeOff()};
  for (const auto& p : promotionPictures2D()) icons.push_back(p);
  for (bool relief : {false, true})
    for (bool white : {true, false}) icons.push_back(turnIndicator(white, relief));
  return icons;
}

std::vector<platform::ImageData> made(const std::vector<platform::Sprite>& sprites, platform::OffscreenRenderer* r) {
  std::vector<platform::ImageData> out;
  for (const auto& s : sprites) out.push_back(s->make(r));
  return out;
}

}  // namespace

std::vector<platform::Sprite> interfaceSprites() {
  std::vector<platform::Sprite> all = {boardPicture(), coordinateLabels(true), coordinateLabels(false)};
  for (const auto& s : iconSprites()) all.push_back(s);
  for (const auto& s : {imageTitle(), imageTitleItalian(), imageTitleDeutsch()}) all.push_back(s);
  return all;
}

std::vector<SheetRow> interfaceRows(platform::OffscreenRenderer* renderer) {
  std::vector<platform::ImageData> boards;
  for (bool white : {true, false}) {
    Canvas board(kBoardPicturePixels, kBoardPicturePixels);
    board.draw(boardPicture()->make(renderer), 0, 0);
    // Drawn after the board at the same origin; in the other order the board would cover the
    // labels.
    board.draw(coordinateLabels(white)->make(renderer), 0, 0);
    boards.push_back(board.toImage());
  }
  // Made once and used in two rows, on the light and the dark panel.
  const auto icons = made(iconSprites(), renderer);
  const auto titles = made({imageTitle(), imageTitleItalian(), imageTitleDeutsch()}, renderer);
  const platform::Color light = platform::Color::rgba8(232, 232, 228), dark = platform::Color::rgba8(52, 56, 62);
  return {{boards, light}, {icons, light}, {icons, dark}, {titles, light}};
}

std::array<platform::ImageData, 13> makeAll(const std::array<platform::Sprite, 13>& sprites,
                                            platform::OffscreenRenderer* renderer) {
  std::array<platform::ImageData, 13> out;
  // Keeps each picture at its sprite's index, which pieceSheet relies on to look it up by piece
  // code.
  for (size_t i = 0; i < sprites.size(); ++i) out[i] = sprites[i]->make(renderer);
  return out;
}

std::filesystem::path sheetFolder() {
  const char* env = std::getenv("QUORVATH_ART_SHEETS");
  // A variable that is unset or set to nothing falls back to the temp folder; the null test must
  // come before the dereference.
  std::filesystem::path dir = env && *env ? std::filesystem::path(env)
                                          : std::filesystem::temp_directory_path() / "quorvath_art_sheets";
  // Creates missing parents too, accepts a folder that already exists, and throws if it cannot
  // create one.
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace screens::art::testing
