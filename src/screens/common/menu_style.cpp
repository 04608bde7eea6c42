/*
 * Builds menu screens out of nested layout objects and shrinks them to the window. MenuBuilder's
 * methods add children to the parent they are given, and append the labels to be localised and the
 * buttons to the caller's two lists, in the form startHabits takes. Rows and columns size their
 * children through layout groups and layout elements, while MenuFit sits above a page or a card
 * and scales it as a whole. Sizes are therefore in page units, on a width of 900, and not in
 * window pixels.
 */
#include "screens/common/menu_style.h"

#include <algorithm>

#include "platform/canvas.h"
#include "screens/art/panel_pictures.h"

namespace screens::common {

using platform::addChild;
using platform::Color;
using platform::GameObject;
using platform::TextAnchor;

namespace {

constexpr Color kPressed = Color::rgba8(190, 176, 150);
constexpr Color kDisabled = Color::rgba8(150, 150, 150, 110);

// The height comes from the layout group's wish when the page has one, otherwise from the size it
// was given.
float pageHeight(const GameObject& page) {
  const auto* group = page.getComponent<platform::LayoutGroup>();
  return group ? group->preferredSize(page).y : page.rect().sizeDelta().y;
}

platform::VerticalLayoutGroup& columnGroup(GameObject& o, float spacing) {
  auto& g = o.addComponent<platform::VerticalLayoutGroup>();
  g.spacing = spacing;
  g.childAlignment = TextAnchor::upperCenter;
  g.childControlWidth = g.childControlHeight = true;
  g.childForceExpandWidth = true;
  // Children keep their preferred heights instead of spreading over spare room, so the column's
  // wish is a true natural height for MenuFit to scale by.
  g.childForceExpandHeight = false;
  return g;
}

platform::HorizontalLayoutGroup& rowGroup(GameObject& o, float spacing) {
  auto& g = o.addComponent<platform::HorizontalLayoutGroup>();
  g.spacing = spacing;
  g.childAlignment = TextAnchor::middleCenter;
  g.childControlWidth = g.childControlHeight = true;
  g.childForceExpandWidth = false;
  g.childForceExpandHeight = true;
  return g;
}

}  // namespace

void styleButton(GameObject& o, platform::Button& b) {
  o.getComponent<platform::Image>()->setSprite(screens::art::buttonFace());
  b.pressedTint = kPressed;
  b.disabledTint = kDisabled;
}

// Fits the first child only; further children are left alone. For example, an area of 450 by 1000
// inside its padding and a page 1500 high give min(1, 0.5, 0.67) = 0.5. The page is then 750 high,
// and with verticalAlign 0.5 it starts 125 below the top padding.
void MenuFit::arrange(GameObject& self) {
  if (self.childCount() == 0) return;
  GameObject& page = *self.child(0);
  const float width = std::max(0.0f, self.rect().width() - padding.left - padding.right);
  const float height = std::max(0.0f, self.rect().height() - padding.top - padding.bottom);
  // At least 1, because the height is a divisor below and an empty page may want none.
  const float natural = std::max(1.0f, pageHeight(page));
  scale_ = std::min({1.0f, width / kPageWidth, height / natural});
  auto& r = page.rect();
  r.setAnchors({0.5f, 1}, {0.5f, 1});
  r.setPivot({0.5f, 1});
  // The page keeps its full unscaled size, so its contents are laid out the same in any window;
  // the scale alone makes it fit.
  r.setSizeDelta({kPageWidth, natural});
  r.setLocalScale(scale_);
  // The anchor and pivot are at the top centre, so x moves by half the difference of the side
  // paddings, and y goes down by the top padding plus a share of the height left over.
  r.setAnchoredPosition({(padding.left - padding.right) / 2, -padding.top - (height - natural * scale_) * verticalAlign});
}

// Reports the size it already has, so a page larger than the window does not push the area itself
// to grow.
platform::Vec2 MenuFit::preferredSize(const GameObject& self) const { return self.rect().rect().size(); }
platform::Vec2 MenuFit::minSize(const GameObject& self) const { return self.rect().rect().size(); }

platform::LayoutElement& fixedSize(GameObject& o, float width, float height) {
  // An element already on the object is reused, so calling this again changes the size instead of
  // adding a second element.
  auto& e = o.getComponent<platform::LayoutElement>() ? *o.getComponent<platform::LayoutElement>()
                                                       : o.addComponent<platform::LayoutElement>();
  e.minWidth = e.preferredWidth = width;
  e.minHeight = e.preferredHeight = height;
  return e;
}

GameObject& MenuBuilder::page(platform::Scene& scene, GameObject*& canvasOut, float verticalAlign,
                              platform::VerticalLayoutGroup** columnOut) {
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();
  canvasOut = &canvas;
  auto [background, face] = addChild<platform::Image>(canvas, "background");
  background.rect().stretchToParent();
  face.setColor(kBackground);
  // The background is decoration and must not catch touches.
  face.setRaycastTarget(false);

  auto [area, fit] = addChild<MenuFit>(canvas, "menuArea");
  area.rect().stretchToParent();
  fit.verticalAlign = verticalAlign;
  fit.padding = {0, 0, 24, 24};  // the page has its own side margins
  auto& page = addChild(area, "page");
  auto& column = columnGroup(page, 22);
  column.padding = {30, 30, 30, 30};
  if (columnOut) *columnOut = &column;
  return page;
}

platform::Label& MenuBuilder::title(GameObject& parent, std::string name, float height) {
  auto& label = text(parent, std::move(name), kTitleSize, height);
  label.setBold(true);
  return label;
}

GameObject& MenuBuilder::column(GameObject& parent, std::string name, float spacing) {
  auto& o = addChild(parent, std::move(name));
  columnGroup(o, spacing);
  return o;
}

GameObject& MenuBuilder::card(GameObject& parent, std::string name, GameObject*& cardOut) {
  // The name has been moved from after this call, so the names below are built from
  // overlay.name().
  auto [overlay, shade] = addChild<platform::Image>(parent, std::move(name));
  overlay.rect().stretchToParent();
  shade.setColor(kShade);
  // verticalAlign keeps its default of 0.5, which centres the card. MenuFit gives it the page's
  // 900 units, less 48 of padding on either side: 804 for its contents.
  auto [area, fit] = addChild<MenuFit>(overlay, overlay.name() + "Area");
  area.rect().stretchToParent();
  fit.padding = {24, 24, 24, 24};
  auto [cardObject, face] = addChild<platform::Image>(area, overlay.name() + "Card");
  face.setSprite(screens::art::panelFace());
  columnGroup(cardObject, 26).padding = {48, 48, 44, 44};
  overlay.setActive(false);
  cardOut = &cardObject;
  return overlay;
}

platform::Label& MenuBuilder::text(GameObject& parent, std::string name, float size, float height, bool localised,
                                   Color colour) {
  auto [o, label, element] = addChild<platform::Label, platform::LayoutElement>(parent, std::move(name));
  label.setFontSize(size);
  label.setColor(colour);
  label.setWrap(true);
  // Long translations may shrink to 55 percent of the size: text of 40 goes down to 22 at the
  // least.
  label.setBestFit(true, size * 0.55f);
  label.setRaycastTarget(false);
  element.minHeight = element.preferredHeight = height;
  element.flexibleWidth = 1;
  // Labels whose text the code sets itself pass localised = false; otherwise localise would fill
  // them by their name.
  if (localised) txs_.emplace_back(label);
  return label;
}

platform::Button& MenuBuilder::button(GameObject& parent, std::string name, const std::string& captionKey, float height) {
  auto [o, face, b, element] = addChild<platform::Image, platform::Button, platform::LayoutElement>(parent, std::move(name));
  styleButton(o, b);
  element.minHeight = element.preferredHeight = height;
  element.flexibleWidth = 1;
  if (!captionKey.empty()) {
    // The caption object is named after the key because labels are localised by their own names.
    // With an empty key there is no caption, and the face is left free for other content.
    auto [captionObject, caption] = addChild<platform::Label>(o, captionKey);
    captionObject.rect().stretchToParent();
    captionObject.rect().setOffsetMin({16, 6});
    captionObject.rect().setOffsetMax({-16, -6});
    caption.setFontSize(kTextSize);
    caption.setBold(true);
    caption.setColor(screens::art::kInk);
    caption.setBestFit(true, 20);
    caption.setRaycastTarget(false);
    txs_.emplace_back(caption);
  }
  bts_.emplace_back(b);
  return b;
}

platform::Button& MenuBuilder::arrow(GameObject& parent, std::string name, bool right) {
  auto [o, face, b] = addChild<platform::Image, platform::Button>(parent, std::move(name));
  styleButton(o, b);
  fixedSize(o, kRowHeight, kRowHeight);
  // The glyph is not added to the label list, so localising leaves the arrow in place.
  auto [glyphObject, glyph] = addChild<platform::Label>(o, o.name() + "Glyph");
  glyphObject.rect().stretchToParent();
  glyph.setText(right ? "\u25B6" : "\u25C0");
  glyph.setFontSize(44);
  glyph.setColor(screens::art::kInk);
  glyph.setRaycastTarget(false);
  bts_.emplace_back(b);
  return b;
}

GameObject& MenuBuilder::row(GameObject& parent, std::string name, float height, float spacing) {
  auto [o, element] = addChild<platform::LayoutElement>(parent, std::move(name));
  element.minHeight = element.preferredHeight = height;
  rowGroup(o, spacing);
  return o;
}

platform::Toggle& MenuBuilder::toggle(GameObject& parent, std::string name, const std::string& captionKey,
                                      platform::ToggleGroup* group) {
  auto& o = row(parent, std::move(name), kRowHeight, 24);
  o.getComponent<platform::HorizontalLayoutGroup>()->childAlignment = TextAnchor::middleLeft;
  o.addComponent<platform::Image>().setColor(Color::white().withAlpha(0));  // the whole row takes the tap
  auto& t = o.addComponent<platform::Toggle>();
  auto [box, boxFace] = addChild<platform::Image>(o, o.name() + "Box");
  fixedSize(box, 76, 76);
  boxFace.setSprite(screens::art::toggleBox());
  // The box, the tick and the caption let touches through, so they land on the row's transparent
  // image, beside the Toggle.
  boxFace.setRaycastTarget(false);
  auto [tick, tickFace] = addChild<platform::Image>(box, o.name() + "Tick");
  tick.rect().stretchToParent();
  tickFace.setSprite(screens::art::toggleTick());
  tickFace.setPreserveAspect(true);
  tickFace.setRaycastTarget(false);
  t.setTargetGraphic(&box);
  t.setCheckmark(&tick);
  // Height 0 asks for nothing of its own: the row's group expands its children to the row's
  // height.
  auto& caption = text(o, captionKey, kTextSize, 0);
  caption.setAlignment(TextAnchor::middleLeft);
  if (group) t.setGroup(group);
  return t;
}

platform::InputField& MenuBuilder::numberField(GameObject& parent, std::string name, float width) {
  auto [o, face, field] = addChild<platform::Image, platform::InputField>(parent, std::move(name));
  face.setSprite(screens::art::buttonFace());
  fixedSize(o, width, kRowHeight);
  field.contentType = platform::ContentType::decimalNumber;
  field.characterLimit = 8;
  // This label holds what the player types, so it stays out of the list of labels to localise.
  auto [textObject, label] = addChild<platform::Label>(o, o.name() + "Text");
  textObject.rect().stretchToParent();
  label.setFontSize(kTextSize);
  label.setColor(screens::art::kInk);
  label.setRaycastTarget(false);
  field.setTextComponent(&textObject);
  return field;
}

void MenuBuilder::space(GameObject& parent, std::string name, float height, float width) {
  auto [o, element] = addChild<platform::LayoutElement>(parent, std::move(name));
  element.minHeight = element.preferredHeight = height;
  // A negative width means the space stretches to take spare room; 0 is a real fixed width.
  if (width >= 0) element.minWidth = element.preferredWidth = width;
  else element.flexibleWidth = 1;
}

}  // namespace screens::common
