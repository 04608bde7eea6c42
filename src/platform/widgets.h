// Interface components: images, labels, buttons, toggles and their groups, and input fields. They
// hold state and handlers; the draw list (draw_list.h) says how they look, the runtime's
// interface events (Runtime::processInterfaceEvents in runtime.cpp) drive them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/listeners.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace platform {

// A drawable interface element with a tint; a raycast target takes part in hit tests.
class Graphic : public Component {
 public:
  // What the canvas pass makes of it.
  enum class Kind { image, label };
  explicit Graphic(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  Color color() const { return color_; }
  void setColor(Color c);
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  // Bumped on every visible change, so a renderer can tell what to redraw.
  uint64_t version() const { return version_; }

 protected:
  void touched();

 private:
  Kind kind_;
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  uint64_t version_ = 1;
};

class Image : public Cloneable<Image, Graphic> {
 public:
  Image() : Cloneable(Kind::image) {}
  const Sprite& sprite() const { return sprite_; }
  void setSprite(Sprite s);
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on);

 private:
  Sprite sprite_;  // none: a plain colour rectangle
  bool preserveAspect_ = false;
};

enum class TextAnchor {
  upperLeft, upperCenter, upperRight,
  middleLeft, middleCenter, middleRight,
  lowerLeft, lowerCenter, lowerRight
};

class Label : public Cloneable<Label, Graphic> {
 public:
  Label() : Cloneable(Kind::label) { setRaycastTarget(false); }
  const std::string& text() const { return text_; }
  void setText(std::string text);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a);
  bool bold() const { return bold_; }
  void setBold(bool on);
  // Long text wraps inside the rectangle; else it runs over.
  bool wrap() const { return wrap_; }
  void setWrap(bool on);
  // Shrinks the font (down to minFontSize) until the text fits.
  bool bestFit() const { return bestFit_; }
  float minFontSize() const { return minFontSize_; }
  void setBestFit(bool on, float minSize = 10);

 private:
  std::string text_;
  float fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::middleCenter;
  bool bold_ = false;
  bool wrap_ = true;
  bool bestFit_ = false;
  float minFontSize_ = 10;
};

// Something the player can press. Tints its target graphic by state.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // The graphic that shows the state; the object's own graphic when not set.
  Graphic* targetGraphic() const;
  void setTargetGraphic(GameObject* g) { target_ = g ? g->ref() : Ref<GameObject>(); }
  Color normalTint = Color::white();
  Color pressedTint = Color::rgba8(200, 200, 200);
  Color disabledTint = Color::rgba8(200, 200, 200, 128);
  // The tint the renderer multiplies into the target graphic now.
  Color currentTint() const;
  bool pressed() const { return pressed_; }

  // Event system only.
  virtual void pointerDown() { pressed_ = true; }
  virtual void pointerUp() { pressed_ = false; }
  virtual void pointerClick() {}

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  Ref<GameObject> target_;
};

class Button : public Cloneable<Button, Selectable> {
 public:
  using Handler = std::function<void()>;
  // Click listeners; with an owner, the listener goes away with the owner.
  ListenerId addListener(Handler h) { return onClick_.add(std::move(h)); }
  ListenerId addListener(const Component& owner, Handler h) { return onClick_.add(owner, std::move(h)); }
  void removeListener(ListenerId id) { onClick_.remove(id); }
  void removeAllListeners() { onClick_.clear(); }
  size_t listenerCount() const { return onClick_.size(); }
  // Runs the click handlers, as a tap does (only when interactable and active).
  void click();
  void pointerClick() override { click(); }

 private:
  Listeners<> onClick_;
};

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable> {
 public:
  using Handler = std::function<void(bool)>;
  bool isOn() const { return isOn_; }
  // Sets the value; handlers run when it changes. In a group, turning on turns the others off.
  void setIsOn(bool on);
  // The same without running handlers (the group's others go off silently too).
  void setIsOnWithoutNotify(bool on);
  // Value-changed listeners; with an owner, the listener goes away with the owner.
  ListenerId addListener(Handler h) { return onValueChanged_.add(std::move(h)); }
  ListenerId addListener(const Component& owner, Handler h) { return onValueChanged_.add(owner, std::move(h)); }
  void removeListener(ListenerId id) { onValueChanged_.remove(id); }
  void removeAllListeners() { onValueChanged_.clear(); }
  // The check mark shown while on (hidden while off).
  void setCheckmark(GameObject* mark);
  GameObject* checkmark() const { return checkmark_.get(); }
  // The radio group this toggle belongs to (nullptr: none). A copy made by instantiate joins the
  // original's group when it wakes.
  void setGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_.get(); }
  void awake() override;
  void pointerClick() override;

 private:
  void showCheckmark();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Listeners<bool> onValueChanged_;
  Ref<GameObject> checkmark_;
};

// Radio buttons: the toggles of one group, held by the group. Turning one on (by a tap or by
// setIsOn) turns the others off; a tap on the one that is on keeps it on.
class ToggleGroup : public Component {
 public:
  // Adds a toggle (once); Toggle::setGroup calls it.
  void add(Toggle& toggle);
  void remove(Toggle& toggle);
  // The live toggles, in the order they joined.
  std::vector<Toggle*> toggles() const;
  // The toggle that is on, or nullptr.
  Toggle* activeToggle() const;
  // Turns every other toggle off (handlers run for those that change).
  void turnOthersOff(const Toggle& on);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

enum class ContentType { standard, integerNumber, decimalNumber };

class InputField : public Cloneable<InputField, Selectable> {
 public:
  using Handler = std::function<void(const std::string&)>;
  const std::string& text() const { return text_; }
  // Sets the text without running handlers.
  void setText(std::string text);
  // End-edit and value-changed listeners; with an owner, a listener goes away with the owner.
  ListenerId addEndEditListener(Handler h) { return onEndEdit_.add(std::move(h)); }
  ListenerId addEndEditListener(const Component& owner, Handler h) { return onEndEdit_.add(owner, std::move(h)); }
  ListenerId addValueChangedListener(Handler h) { return onValueChanged_.add(std::move(h)); }
  ListenerId addValueChangedListener(const Component& owner, Handler h) { return onValueChanged_.add(owner, std::move(h)); }
  void removeListener(ListenerId id) {
    onEndEdit_.remove(id);
    onValueChanged_.remove(id);
  }
  ContentType contentType = ContentType::standard;
  int characterLimit = 0;  // 0: none
  // The label that shows the text; the field keeps it in step.
  void setTextComponent(GameObject* labelObject);
  Label* textComponent() const;

  bool focused() const { return focused_; }
  // The field being edited anywhere, or nullptr.
  static InputField* focusedField();
  void focus();
  // Ends editing: the end-edit handlers run with the text.
  void endEdit();
  // Typed text and editing keys while focused.
  void type(const std::string& utf8);
  void backspace();
  size_t caret() const { return caret_; }
  void pointerClick() override { focus(); }

 private:
  bool accepts(char c) const;
  void syncLabel();
  std::string text_;
  size_t caret_ = 0;
  bool focused_ = false;
  Ref<GameObject> textObject_;
  Listeners<const std::string&> onEndEdit_;
  Listeners<const std::string&> onValueChanged_;
};

}  // namespace platform
