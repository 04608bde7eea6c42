/*
 * Builds both pre-game pages from the same parts and fills one PlayingSettingsLayout for their
 * controller. The page is a column filled from top to bottom: title, colour choices, levels for
 * the computer game only, then the start buttons. The card asking for the board is added last, on
 * the canvas and not in the column. MenuBuilder works on the layout's Txs and Bts lists; parts
 * made directly with addChild join them by hand where they belong there.
 */
#include "screens/pregame/playing_settings_scene.h"

#include <string>

#include "screens/common/menu_style.h"
#include "services/dialog_style.h"
#include "screens/art/flat_pieces.h"
#include "screens/art/panel_pictures.h"

namespace screens::pregame {
namespace {

using platform::addChild;
using platform::Color;
using platform::GameObject;
using platform::TextAnchor;
using common::MenuBuilder;
using Layout = screens::pregame::PlayingSettingsLayout;

constexpr float kColourTileHeight = 190;
constexpr float kLevelHeight = 132;
constexpr float kLevelRim = 9;  // the ivory ring a chosen level shows around its wooden tile

// One colour choice: a touch area whose mark (the ivory face, transparent while unmarked) sits
// behind a king of that colour.
void addColourChoice(GameObject& row, int index, bool whiteKing, Layout& l) {
  auto [tile, area, button, size] =
      addChild<platform::Image, platform::Button, platform::LayoutElement>(row, "colour" + std::to_string(index));
  // The image is invisible but is the part that takes the touch. The mark, king and caption over
  // it are not touch targets, so the whole tile acts as one button.
  area.setColor(Color::white().withAlpha(0));
  size.flexibleWidth = 1;
  auto& inside = tile.addComponent<platform::HorizontalLayoutGroup>();
  inside.padding = {24, 16, 12, 12};
  inside.spacing = 16;
  inside.childAlignment = TextAnchor::middleLeft;
  inside.childControlWidth = inside.childControlHeight = true;
  // Spare width is not shared out evenly: the king keeps its fixed size and the caption, the one
  // child with a flexible width, takes the rest.
  inside.childForceExpandWidth = false;
  inside.childForceExpandHeight = true;
  auto [markObject, mark, markLayout] = addChild<platform::Image, platform::LayoutElement>(tile, "mark" + std::to_string(index));
  // The tile arranges its children side by side. Left out of that, the mark can stretch over the
  // whole tile; otherwise it would take a place next to the king. It is added first so that it
  // lies behind the others.
  markLayout.ignoreLayout = true;
  markObject.rect().stretchToParent();
  mark.setSprite(screens::art::buttonFace());
  mark.setRaycastTarget(false);
  auto [kingObject, king] = addChild<platform::Image>(tile, whiteKing ? "whiteKing" : "blackKing");
  common::fixedSize(kingObject, 120, 150);
  // The piece code of a king of this colour is its index in the list of flat pictures.
  king.setSprite(screens::art::images2D()[static_cast<size_t>(screens::art::pieceCode(screens::art::PieceKind::king, whiteKing))]);
  king.setPreserveAspect(true);
  king.setRaycastTarget(false);
  auto [captionObject, caption, captionLayout] =
      addChild<platform::Label, platform::LayoutElement>(tile, whiteKing ? "whiteTx" : "blackTx");
  captionLayout.flexibleWidth = 1;
  caption.setFontSize(40);
  caption.setBold(true);
  caption.setBestFit(true, 22);
  caption.setColor(screens::art::kAccent);  // reads on the ivory mark and on the dark screen alike
  caption.setAlignment(TextAnchor::middleLeft);
  caption.setRaycastTarget(false);
  l.Txs.emplace_back(caption);
  // The controller gets the mark, not the touch area or the king: toggleChange() shows a choice by
  // changing this image's alpha.
  l.images[static_cast<size_t>(index)] = mark;
  l.colour[static_cast<size_t>(index)] = button;
  l.Bts.emplace_back(button);
}

// Rows of two colour choices under a caption each. Images 0 and 3 make the player (or the first
// player) white, 1 and 2 black.
void addColours(MenuBuilder& make, GameObject& page, bool isCpuPlaying, Layout& l) {
  // The rows stand for the two sides, so only their captions differ between the screens.
  const char* captions[2] = {isCpuPlaying ? "youTx" : "player1Tx", isCpuPlaying ? "cpuTx" : "player2Tx"};
  for (int r = 0; r < 2; ++r) {
    make.text(page, captions[r], 36, 50, true, common::kDimText).setAlignment(TextAnchor::middleLeft);
    auto& row = make.row(page, std::string("colourRow") + std::to_string(r + 1), kColourTileHeight, 24);
    // Gives the first row tiles 0 and 1 and the second row 2 and 3, white before black.
    // toggleChange() depends on this numbering, in which opposite colours of the two rows add up
    // to 3.
    addColourChoice(row, 2 * r, true, l);
    addColourChoice(row, 2 * r + 1, false, l);
  }
}

// Makes the level buttons, the button that switches rows and the progress text. The controller
// finds a level by its child index in levelsTransform, so no other child may come before the
// buttons.
void addLevels(MenuBuilder& make, GameObject& page, Layout& l) {
  make.text(page, "levelsTx", 36, 50, true, common::kDimText).setAlignment(TextAnchor::middleLeft);
  auto [levels, grid, size] = addChild<platform::GridLayoutGroup, platform::LayoutElement>(page, "levelsTransform");
  // Five columns of 158 with four gaps of 10 make the grid 830 wide.
  grid.cellSize = {158, kLevelHeight};
  grid.spacing = {10, 14};
  grid.constraint = platform::GridLayoutGroup::Constraint::fixedColumnCount;
  grid.constraintCount = 5;
  grid.childAlignment = TextAnchor::upperCenter;
  // Ten buttons in five columns give two rows: 2 * 132 + 14 = 278. The 2 depends on the button and
  // column counts, and the 14 repeats the grid's vertical spacing, so they have to change
  // together.
  size.minHeight = size.preferredHeight = 2 * kLevelHeight + 14;
  for (int i = 0; i < screens::pregame::playingSettings::kLevelButtons; ++i) {
    const std::string name = "level" + std::to_string(i + 1);
    // The highlight has to be on the button object itself, where levelImage() looks for it.
    auto [button, highlight, b] = addChild<platform::Image, platform::Button>(levels, name);
    highlight.setSprite(screens::art::buttonFace());
    b.pressedTint = Color::rgba8(190, 176, 150);
    auto [tile, face] = addChild<platform::Image>(button, name + "Tile");
    // The tile covers all of the highlight but a rim: in a cell of 158 by 132 it measures 140 by
    // 114. An opaque highlight therefore shows as a ring, and a transparent one leaves the bare
    // tile.
    tile.rect().stretchToParent();
    tile.rect().setOffsetMin({kLevelRim, kLevelRim});
    tile.rect().setOffsetMax({-kLevelRim, -kLevelRim});
    face.setSprite(screens::art::panelFace());
    face.setRaycastTarget(false);
    auto [numberObject, number] = addChild<platform::Label>(button, name + "Text");
    // The number takes the upper 58 percent of the button and the rating the lower 46, so their
    // boxes overlap by about 5 units of the height of 132.
    numberObject.rect().setAnchors({0, 0.42f}, {1, 1});
    numberObject.rect().setOffsetMin({0, 0});
    numberObject.rect().setOffsetMax({0, -4});
    number.setText(std::to_string(i + 1));
    number.setFontSize(44);
    number.setBold(true);
    number.setColor(screens::art::kTileFace);
    number.setRaycastTarget(false);
    // Numbers and ratings have lists of their own and stay out of Txs, because labelLevels()
    // rewrites them whenever the row changes. The ratings have no text until then.
    l.levelTexts.emplace_back(number);
    auto [ratingObject, rating] = addChild<platform::Label>(button, name + "Rating");
    ratingObject.rect().setAnchors({0, 0}, {1, 0.46f});
    ratingObject.rect().setOffsetMin({kLevelRim + 4, kLevelRim + 4});
    ratingObject.rect().setOffsetMax({-kLevelRim - 4, 0});
    rating.setFontSize(20);
    rating.setWrap(true);
    rating.setBestFit(true, 13);
    rating.setColor(screens::art::kTileShade);
    rating.setRaycastTarget(false);
    l.levelRatings.emplace_back(rating);
    l.Bts.emplace_back(b);
  }
  l.levelsTransform = levels;

  auto& advanced = make.button(page, "buttonAdvanced", "", 100);
  // The caption changes while the screen runs, so this label is made separately and kept in
  // advancedText, where advancedMode() sets its text.
  auto [textObject, text] = addChild<platform::Label>(advanced.gameObject(), "buttonAdvancedTx");
  textObject.rect().stretchToParent();
  text.setFontSize(38);
  text.setBold(true);
  text.setColor(screens::art::kInk);
  text.setRaycastTarget(false);
  l.buttonAdvanced = advanced;
  l.advancedText = text;
  l.incitingText = make.text(page, "incitingText", 30, 90, false, common::kDimText);
}

void addStartButtons(MenuBuilder& make, GameObject& page, Layout& l) {
  l.avvia = make.button(page, "avvia", "avviaTx");
  l.load = make.button(page, "load", "loadTx");
  // The outer object holds the line's height and is the one switched on by showFeedback(); the
  // label just fills it.
  auto [feedback, element] = addChild<platform::LayoutElement>(page, "feedback");
  element.minHeight = element.preferredHeight = 60;
  auto [textObject, text] = addChild<platform::Label>(feedback, "feedbackText");
  textObject.rect().stretchToParent();
  text.setFontSize(36);
  text.setColor(services::dialog_style::kLink);
  text.setBestFit(true, 20);
  feedback.setActive(false);
  l.feedback = feedback;
  l.feedbackText = text;
  l.backButton = make.button(page, "backButton", "backTx", 110);
}

// The one-time choice of the board, over everything; its buttons are not among Bts, which it
// disables while it shows.
void addGraphicChoice(MenuBuilder& make, GameObject& canvas, Layout& l) {
  // The builder returns the object that shows or hides the whole choice and passes back the card,
  // where the contents go, through this pointer.
  GameObject* card = nullptr;
  l.chooseGraphic = make.card(canvas, "chooseGraphic", card);
  make.title(*card, "chooseGraphicTx", 200).setFontSize(44);
  l.graphic1 = make.button(*card, "graphic1", "graphic1Tx");
  l.graphic2 = make.button(*card, "graphic2", "graphic2Tx");
  // The builder has just appended graphic1 and graphic2 to Bts, and these two calls take them off
  // again. No other button may be made between them and this point, or the wrong ones would be
  // removed.
  l.Bts.pop_back();
  l.Bts.pop_back();
}

}  // namespace

Layout buildPlayingSettingsLayout(platform::Scene& scene, bool isCpuPlaying) {
  Layout l;
  l.isCpuPlaying = isCpuPlaying;
  l.mainCamera = scene.createRoot("Main Camera");
  MenuBuilder make(l.Txs, l.Bts);
  GameObject* canvas = nullptr;
  auto& page = make.page(scene, canvas, 0.5f);
  page.getComponent<platform::VerticalLayoutGroup>()->spacing = 14;
  make.text(page, isCpuPlaying ? "playCpuTitleTx" : "playFriendTitleTx", 56, 90).setBold(true);
  addColours(make, page, isCpuPlaying, l);
  // Without this call levelsTransform, buttonAdvanced, advancedText, incitingText and the two
  // label lists stay empty, and the controller tests for that before using them.
  if (isCpuPlaying) addLevels(make, page, l);
  addStartButtons(make, page, l);
  addGraphicChoice(make, *canvas, l);
  return l;
}

void buildPlayCpu(platform::Scene& scene) {
  auto layout = buildPlayingSettingsLayout(scene, true);
  // The controller takes the layout by value and keeps its own copy, so the local one may end with
  // this function.
  scene.setController(layout.mainCamera->addComponent<screens::pregame::playingSettings>(layout));
}

void buildPlayFriend(platform::Scene& scene) {
  auto layout = buildPlayingSettingsLayout(scene, false);
  scene.setController(layout.mainCamera->addComponent<screens::pregame::playingSettings>(layout));
}

}  // namespace screens::pregame
