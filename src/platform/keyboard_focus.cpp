/*
 * Moves a focus target through the controls a tap could reach and activates it from the keyboard.
 * No order is stored: a Tab walks the scene tree again and looks up the old target in the fresh
 * list. A target that is no longer reachable is dropped before any key is read, so Enter cannot
 * press a covered control.
 */
#include "platform/keyboard_focus.h"

#include <algorithm>
#include <vector>

#include "platform/canvas.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/widgets.h"

namespace platform {
namespace {

Selectable* selectableOf(GameObject* object) {
  // Climbs because a hit may land on a child, such as a button's label, rather than on the
  // control.
  for (GameObject* o = object; o; o = o->parent())
    if (auto* s = o->getComponent<Selectable>(); s && s->enabled()) return s;
  return nullptr;
}

// A tap at the control's centre would reach it: nothing drawn over it takes the tap first.
bool reachable(GameObject& object) {
  auto* selectable = object.getComponent<Selectable>();
  if (!selectable || !selectable->enabled() || !selectable->interactable() || !object.activeInHierarchy()) return false;
  if (object.rect().width() <= 0 || object.rect().height() <= 0) return false;
  // hitTest takes pixels, so the centre is converted from canvas units.
  const Vec2 at = object.rect().canvasCenter() * Canvas::scaleFactor(screen::size());
  const auto hits = hitTest(at);
  return !hits.empty() && selectableOf(hits.front().object) == selectable;
}

void collect(GameObject& under, std::vector<GameObject*>& out) {
  for (auto& child : under.children()) {
    // An inactive child hides its whole subtree; otherwise a parent precedes its children in Tab
    // order.
    if (!child->activeSelf()) continue;
    if (reachable(*child)) out.push_back(child.get());
    collect(*child, out);
  }
}

bool held(const char* left, const char* right) { return input::getKey(left) || input::getKey(right); }

}  // namespace

void KeyboardFocus::step(GameObject& sceneRoot, bool fieldWasEditing) {
  for (const Touch& t : input::touches())
    if (t.phase == TouchPhase::began) clear();
  if (target_ && !reachable(*target_)) clear();
  if (input::getKeyDown("tab")) move(sceneRoot, held("left shift", "right shift") ? -1 : 1);
  // An Enter that a field has taken must not also activate the focused control.
  if (!target_ || fieldWasEditing) return;
  if (!input::getKeyDown("return") && !input::getKeyDown("space") && !input::getKeyDown("enter")) return;
  auto* selectable = target_->getComponent<Selectable>();
  if (auto* field = dynamic_cast<InputField*>(selectable))
    field->focus();
  else if (selectable)
    selectable->pointerClick();
}

void KeyboardFocus::move(GameObject& sceneRoot, int step) {
  std::vector<GameObject*> order;
  collect(sceneRoot, order);
  if (order.empty()) {
    clear();
    return;
  }
  auto at = std::find(order.begin(), order.end(), target_.get());
  // Without a listed target, Tab starts at the first control and Shift+Tab at the last.
  int index = at == order.end() ? (step > 0 ? 0 : static_cast<int>(order.size()) - 1)
                                : static_cast<int>(at - order.begin()) + step;
  const int count = static_cast<int>(order.size());
  // The second modulo wraps negatives: with 3 controls, index -1 gives -1, then 2.
  index = (index % count + count) % count;
  target_ = order[static_cast<size_t>(index)]->ref();
  ring_.showOn(*target_);
}

bool KeyboardFocus::onControl() const { return static_cast<bool>(target_); }

void KeyboardFocus::clear() {
  target_ = {};
  ring_.hide();
}

std::string KeyboardFocus::targetName() const { return target_ ? target_->name() : "none"; }

}  // namespace platform
