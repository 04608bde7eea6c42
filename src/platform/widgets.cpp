/*
 * Holds the state behind pictures, labels, buttons, toggles and text fields, and tells the layout
 * when a change may alter it. Graphic setters raise a version, and those other than the tint also
 * mark the layout dirty. A toggle that goes on switches off the rest of its group before its own
 * handler runs. A text field edits its own string at a byte offset and copies the result to a
 * label; taking focus ends the edit in the field that had it.
 */
#include "platform/widgets.h"

#include <algorithm>

#include "platform/host_context.h"
#include "platform/layout_dirty.h"

namespace platform {

void Graphic::touched() {
  ++version_;
  // Text and sprites can change preferred sizes; a tint cannot.
  layout::markDirty();
}

void Graphic::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  ++version_;
}

void Image::setSprite(Sprite s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  touched();
}

void Image::setPreserveAspect(bool on) {
  preserveAspect_ = on;
  touched();
}

void Label::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  touched();
}

void Label::setFontSize(float size) { fontSize_ = size; touched(); }
void Label::setAlignment(TextAnchor a) { alignment_ = a; touched(); }
void Label::setBold(bool on) { bold_ = on; touched(); }
void Label::setWrap(bool on) { wrap_ = on; touched(); }
void Label::setBestFit(bool on, float minSize) {
  bestFit_ = on;
  minFontSize_ = minSize;
  touched();
}

// ---- Selectable ----

void Selectable::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Without this, a widget disabled while held would come back with its pressed tint when enabled
  // again.
  if (!on) pressed_ = false;
  if (auto* g = targetGraphic()) g->setColor(g->color());  // state tints are drawn from here
  layout::markDirty();
}

Graphic* Selectable::targetGraphic() const {
  // A target without a Graphic gives none; the fallback to this object is only for a target unset
  // or gone.
  if (auto* t = target_.get()) return t->getComponent<Graphic>();
  return gameObject().getComponent<Graphic>();
}

Color Selectable::currentTint() const {
  if (!interactable_) return disabledTint;
  return pressed_ ? pressedTint : normalTint;
}

void Button::click() {
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick_.invoke();
}

// ---- Toggle ----

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  // Stored before any handler runs, so a handler that sets the same value again returns at once
  // instead of looping.
  isOn_ = on;
  showCheckmark();
  // The others go off first, so that every handler sees one toggle on.
  if (ToggleGroup* g = group_.get(); g && on) g->turnOthersOff(*this);
  onValueChanged_.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showCheckmark();
  // The nested calls pass false and so do not reach the group again, which ends the recursion.
  if (ToggleGroup* g = group_.get(); g && on)
    for (Toggle* t : g->toggles())
      if (t != this) t->setIsOnWithoutNotify(false);
}

void Toggle::setCheckmark(GameObject* mark) {
  checkmark_ = mark ? mark->ref() : Ref<GameObject>();
  showCheckmark();
}

void Toggle::showCheckmark() {
  if (auto* m = checkmark_.get()) m->setActive(isOn_);
  layout::markDirty();
}

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get(); old && old != group) old->remove(*this);
  group_ = group ? Ref<ToggleGroup>(*group) : Ref<ToggleGroup>();
  if (group) group->add(*this);
}

void Toggle::awake() {
  if (ToggleGroup* g = group_.get()) g->add(*this);
}

void Toggle::pointerClick() {
  if (!interactable() || !isActiveAndEnabled()) return;
  if (!group_) {
    setIsOn(!isOn_);
    return;
  }
  // A click on a grouped toggle that is on does nothing, so clicking cannot leave the group with
  // none on.
  if (!isOn_) setIsOn(true);
}

void ToggleGroup::add(Toggle& toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; }))
    toggles_.emplace_back(toggle);
}

void ToggleGroup::remove(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  // A separate list, so handlers run by turnOthersOff() can change toggles_ while its loop goes
  // on.
  std::vector<Toggle*> out;
  for (auto& t : toggles_)
    if (Toggle* live = t.get()) out.push_back(live);
  return out;
}

Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::turnOthersOff(const Toggle& on) {
  for (Toggle* t : toggles())
    if (t != &on) t->setIsOn(false);
}

// ---- InputField ----

void InputField::setTextComponent(GameObject* labelObject) {
  textObject_ = labelObject ? labelObject->ref() : Ref<GameObject>();
  syncLabel();
}

Label* InputField::textComponent() const {
  auto* o = textObject_.get();
  return o ? o->getComponent<Label>() : nullptr;
}

void InputField::setText(std::string text) {
  text_ = std::move(text);
  // The caret is a byte offset and goes to the end; neither accepts() nor the character limit
  // applies here, and onValueChanged_ is not invoked.
  caret_ = text_.size();
  syncLabel();
}

void InputField::syncLabel() {
  if (auto* label = textComponent()) label->setText(text_);
}

InputField* InputField::focusedField() {
  InputField* f = host().focusedField.get();
  // endEdit() leaves the host's reference in place, so the field's own flag decides.
  return f && f->focused_ ? f : nullptr;
}

void InputField::focus() {
  if (!interactable() || focused_) return;
  if (InputField* other = focusedField()) other->endEdit();
  focused_ = true;
  host().focusedField = gameObject().getComponentRef<InputField>();
  caret_ = text_.size();
  layout::markDirty();
}

void InputField::endEdit() {
  if (!focused_) return;
  // Cleared first, so a handler that calls endEdit() again does not set off a second round.
  focused_ = false;
  layout::markDirty();
  onEndEdit_.invoke(text_);
}

bool InputField::accepts(char c) const {
  switch (contentType) {
    case ContentType::standard: return static_cast<unsigned char>(c) >= 0x20 || (c & 0x80);
    case ContentType::integerNumber: return (c >= '0' && c <= '9') || (c == '-' && caret_ == 0);
    case ContentType::decimalNumber:
      if (c >= '0' && c <= '9') return true;
      if (c == '-') return caret_ == 0 && text_.find('-') == std::string::npos;
      // Point and comma share one place: after 1.5 neither is taken again.
      if (c == '.' || c == ',') return text_.find_first_of(".,") == std::string::npos;
      return false;
  }
  return false;
}

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters, not bytes: a limit must never cut a letter in half.
size_t countCharacters(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8)
    if (!isContinuationByte(c)) ++n;
  return n;
}

}  // namespace

void InputField::type(const std::string& utf8) {
  if (!focused_) return;
  bool changed = false;
  size_t count = countCharacters(text_);
  for (size_t i = 0; i < utf8.size();) {
    size_t end = i + 1;
    while (end < utf8.size() && isContinuationByte(utf8[end])) ++end;
    const std::string character = utf8.substr(i, end - i);
    i = end;
    // A refused character is skipped and the rest still goes in: typing "1a.5." into an empty
    // decimal field leaves "1.5".
    if (!accepts(character.front())) continue;
    // A full field drops everything left; a limit of zero or less means no limit.
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    text_.insert(caret_, character);
    caret_ += character.size();
    ++count;
    changed = true;
  }
  if (!changed) return;
  syncLabel();
  onValueChanged_.invoke(text_);
}

void InputField::backspace() {
  if (!focused_ || caret_ == 0) return;
  // Remove one whole UTF-8 character.
  size_t start = caret_ - 1;
  while (start > 0 && isContinuationByte(text_[start])) --start;
  // With "aé" the caret is at 3; start steps back from 2 to 1, and both bytes of the é go.
  text_.erase(start, caret_ - start);
  caret_ = start;
  syncLabel();
  onValueChanged_.invoke(text_);
}

}  // namespace platform
