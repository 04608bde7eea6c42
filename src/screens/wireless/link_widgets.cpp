/*
 * Builds small widget trees under a parent the caller supplies, giving most new objects a centre
 * and size through one placement helper. The label, button and toggle builders return the
 * component the caller goes on to use, while the notice builder returns its outer object. The
 * toggle gets its caption from the label builder and then overrides the alignment; the button
 * makes its own, which fills the face instead of taking a fixed size.
 */
#include "screens/wireless/link_widgets.h"

namespace screens::wireless {
namespace {

using platform::addChild;
using platform::Color;

const Color kButtonFace = Color::rgba8(222, 206, 170);
const Color kButtonText = Color::rgba8(40, 30, 20);
const Color kText = Color::rgba8(236, 230, 214);

void place(platform::GameObject& o, platform::Vec2 centre, platform::Vec2 size) {
  o.rect().setAnchoredPosition(centre);
  o.rect().setSizeDelta(size);
}

}  // namespace

platform::Label& addLabel(platform::GameObject& parent, const std::string& name, platform::Vec2 centre,
                          platform::Vec2 size, float fontSize) {
  auto [o, label] = addChild<platform::Label>(parent, name);
  place(o, centre, size);
  label.setFontSize(fontSize);
  label.setAlignment(platform::TextAnchor::middleCenter);
  label.setWrap(true);
  label.setColor(kText);
  return label;
}

platform::Button& addButton(platform::GameObject& parent, const std::string& name, const std::string& captionName,
                            platform::Vec2 centre, platform::Vec2 size) {
  auto [o, face, button] = addChild<platform::Image, platform::Button>(parent, name);
  place(o, centre, size);
  face.setColor(kButtonFace);
  auto [captionObject, caption] = addChild<platform::Label>(o, captionName);
  captionObject.rect().stretchToParent();
  caption.setFontSize(44);
  caption.setAlignment(platform::TextAnchor::middleCenter);
  caption.setColor(kButtonText);
  // The caption covers the whole face, so it must let pointer hits through to the button.
  caption.setRaycastTarget(false);
  return button;
}

platform::Toggle& addToggle(platform::GameObject& parent, const std::string& name, const std::string& captionName,
                            platform::Vec2 centre) {
  auto [o, box, toggle] = addChild<platform::Image, platform::Toggle>(parent, name);
  place(o, centre, {80, 80});
  box.setColor(kButtonFace);
  auto [mark, markImage] = addChild<platform::Image>(o, "checkmark");
  place(mark, {0, 0}, {50, 50});
  markImage.setColor(Color::rgba8(60, 120, 60));
  markImage.setRaycastTarget(false);
  toggle.setCheckmark(&mark);
  // Centred 300 to the right and 480 wide, the caption starts at 300 - 240 = 60, which leaves 20
  // units after the box edge at 40.
  auto& caption = addLabel(o, captionName, {300, 0}, {480, 80}, 40);
  caption.setAlignment(platform::TextAnchor::middleLeft);
  return toggle;
}

platform::GameObject& addNotice(platform::GameObject& parent, const std::string& name) {
  auto [panel, dim] = addChild<platform::Image>(parent, name);
  panel.rect().stretchToParent();
  dim.setColor(Color::rgba8(0, 0, 0, 170));
  auto [box, boxImage] = addChild<platform::Image>(panel, "box");
  place(box, {0, 0}, {800, 640});
  boxImage.setColor(Color::rgba8(58, 66, 78));
  // Hiding the outer panel hides the box with it; a caller shows both by activating the returned
  // object.
  panel.setActive(false);
  return panel;
}

}  // namespace screens::wireless
