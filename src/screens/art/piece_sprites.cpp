// Piece sprite tables.
#include "screens/art/piece_sprites.h"

namespace screens::art {

// Builds one sprite per piece code, code 0 taking the empty-square name without asking for a kind
// or colour. Each recipe captures the code and its own copy of `draw`, so it doesn't depend on
// this call's arguments.
PieceSprites makePieceSprites(const std::string& prefix, int width, int height,
                              std::function<platform::ImageData(int code, platform::OffscreenRenderer*)> draw) {
  PieceSprites sprites;
  for (int code = 0; code < kPieceCodes; ++code) {
    std::string name = code == 0 ? prefix + "_empty"
                                 : prefix + (isWhiteCode(code) ? "_white_" : "_black_") + kindName(kindOfCode(code));
    sprites[static_cast<size_t>(code)] = platform::makeSprite(
        std::move(name), width, height, [code, draw](platform::OffscreenRenderer* r) { return draw(code, r); });
  }
  return sprites;
}

}  // namespace screens::art
