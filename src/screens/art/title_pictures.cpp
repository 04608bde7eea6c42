// Title plates: a soft shadow, the plate with a thin light line inside its edge, an ivory
// knight, the name in wide-set capitals and the subtitle between two short rules.
#include "screens/art/title_pictures.h"

#include <string>

#include "screens/art/flat_pieces.h"
#include "screens/art/letters.h"
#include "screens/art/palette.h"
#include "screens/art/raster.h"

namespace screens::art {

namespace {

constexpr float kW = kTitleWidth, kH = kTitleHeight;
constexpr Color kPlate = Color::rgba8(74, 53, 39);
constexpr Color kPlateLine = Color::rgba8(150, 116, 86);

void paintPlate(Canvas& canvas) {
  // With kH 400 the inset is 16 and the radius 40. The plate's height also gives up kH * 0.02 = 8
  // pixels, so it ends at 376 and the shadow, moved down by 8, still has 16 pixels below it to
  // blur into.
  const float inset = kH * 0.04f, radius = kH * 0.1f;
  Path plate;
  plate.roundRect(inset, inset, kW - 2 * inset, kH - 2 * inset - kH * 0.02f, radius);
  Mask shadow = blurred(fillMask(plate.transformed({0, kH * 0.02f}, {1, 1}), canvas.width(), canvas.height()), 6);
  canvas.paint(shadow, kShadow.withAlpha(0.4f));
  canvas.fill(plate, kPlate);
  Path line;
  const float d = kH * 0.035f;
  // The line runs d = 14 pixels inside the plate on all four sides. Taking d off the radius too
  // (40 - 14 = 26) keeps the two corner curves concentric.
  line.roundRect(inset + d, inset + d, kW - 2 * (inset + d), kH - 2 * (inset + d) - kH * 0.02f, radius - d);
  canvas.stroke(line, kH * 0.008f, kPlateLine);
}

}  // namespace

platform::ImageData drawTitle(std::string_view subtitle) {
  Canvas canvas(kTitleWidth, kTitleHeight);
  paintPlate(canvas);
  paintFlatPiece(canvas, pieceCode(PieceKind::knight, true), {kW / 2, kH * 0.37f}, kH * 0.22f);
  const Lettering name{.size = kH * 0.2f, .weight = 0.1f, .tracking = 0.42f};
  paintText(canvas, "QUORVATH", {kW / 2, kH * 0.54f}, name, kCoordinateColour);
  const Lettering sub{.size = kH * 0.075f, .weight = 0.13f, .tracking = 0.6f};
  // The rules are placed from the measured subtitle, so textWidth must get the same lettering as
  // paintText. With gap 24 and rule 88, each rule runs from half + 24 to half + 112 pixels from
  // the middle.
  const float y = kH * 0.78f, half = textWidth(subtitle, sub) / 2, gap = kH * 0.06f, rule = kH * 0.22f;
  paintText(canvas, subtitle, {kW / 2, y}, sub, kPlateLine);
  Path rules;
  rules.moveTo({kW / 2 - half - gap - rule, y}).lineTo({kW / 2 - half - gap, y}).open();
  rules.moveTo({kW / 2 + half + gap, y}).lineTo({kW / 2 + half + gap + rule, y}).open();
  canvas.stroke(rules, kH * 0.008f, kPlateLine);
  return canvas.toImage();
}

platform::Sprite imageTitle() {
  // The sprite is made on the first call and shared by later ones.
  static const platform::Sprite s = platform::makeSprite("title", kTitleWidth, kTitleHeight,
                                                         [](platform::OffscreenRenderer*) { return drawTitle("CHESS"); });
  return s;
}

platform::Sprite imageTitleItalian() {
  static const platform::Sprite s = platform::makeSprite("title_italian", kTitleWidth, kTitleHeight,
                                                         [](platform::OffscreenRenderer*) { return drawTitle("SCACCHI"); });
  return s;
}

platform::Sprite imageTitleDeutsch() {
  static const platform::Sprite s = platform::makeSprite("title_deutsch", kTitleWidth, kTitleHeight,
                                                         [](platform::OffscreenRenderer*) { return drawTitle("SCHACH"); });
  return s;
}

// The match is exact and case-sensitive; any other name, an empty one included, gets the English
// title.
platform::Sprite titleFor(std::string_view language) {
  if (language == "italiano") return imageTitleItalian();
  if (language == "deutsch") return imageTitleDeutsch();
  return imageTitle();
}

}  // namespace screens::art
