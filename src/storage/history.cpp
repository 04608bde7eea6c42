/*
 * Runs the history screen: it loads the stored matches once at start, fills one table row for
 * each, and handles leaving and deleting. Deletion takes two steps, since delete_ only opens the
 * confirmation panel and destroy then removes the file and the rows shown. The layout's parts may
 * be unset, so they are tested before use. The rows live only as children of the content object,
 * and rows() gathers them afresh for deletion and for the dump.
 */
#include "storage/history.h"

#include "platform/input.h"
#include "platform/scene.h"
#include "services/sound.h"
#include "settings/lang.h"
#include "storage/match_history.h"
#include "storage/storage_handler.h"

namespace storage {
namespace {

// Gives an empty string when the row has no such child or the child carries no label.
std::string rowText(const platform::GameObject& row, size_t i) {
  auto* child = row.child(i);
  auto* label = child ? child->getComponent<platform::Label>() : nullptr;
  return label ? label->text() : std::string();
}

}  // namespace

void history::start() {
  // Texts and buttons are set up before the history is read, because the early return below would
  // otherwise leave them undone when there is no data.
  std::vector<platform::Label*> labels;
  for (auto& t : layout_.Txs) labels.push_back(t.get());
  settings::Lang::fillLabels(labels);
  connectButtons();

  auto records = loadDataAs<History>(kHistoryFile);
  if (!records) {
    showMessage("noDataStr");
    return;
  }
  // A history that loads but holds no rows also hides the message and leaves the table empty.
  if (layout_.testo) layout_.testo->setActive(false);
  for (size_t i = 0; i < records->size(); ++i) addRow((*records)[i], i);
}

void history::connectButtons() {
  for (auto& b : layout_.Bts)
    if (b) b->addListener(*this, [] { services::Sound::playSound(services::Sound::AudioClips::button); });
  // Binds a button to a member function, skipping an unset button. The click sound above is a
  // separate listener.
  auto connect = [this](platform::Ref<platform::Button>& button, void (history::*handler)()) {
    if (button) button->addListener(*this, [this, handler] { (this->*handler)(); });
  };
  connect(layout_.back, &history::back);
  connect(layout_.deleteButton, &history::delete_);
  connect(layout_.annulla, &history::annulla);
  connect(layout_.destroy, &history::destroy);
}

// index is the row's place in the history, and its parity decides the shading: 0 stays plain, 1 is
// tinted, 2 is plain again.
void history::addRow(const OneRecord& record, size_t index) {
  if (!layout_.content || !layout_.singleRecord) return;
  auto& row = platform::instantiate(layout_.singleRecord, layout_.content.get());
  row.rect().setLocalScale(1.0f);
  // The order must match the order of the row prefab's children, since texts are assigned by
  // position; dump() reads them back by the same positions.
  const std::string texts[] = {format::data(record.data), format::durata(record.durata),
                               format::difficolta(record.difficolta), format::risultato(record.risultato)};
  for (size_t i = 0; i < 4; ++i)
    if (auto* child = row.child(i))
      if (auto* label = child->getComponent<platform::Label>()) label->setText(texts[i]);
  // Alternate rows are shaded, so that a long table reads across.
  if (auto* image = row.getComponent<platform::Image>(); image && index % 2 == 1)
    image->setColor(image->color() * platform::Color::rgba8(232, 222, 204));
}

void history::showMessage(const std::string& key) {
  if (layout_.text) layout_.text->setText(settings::Lang::getString(key));
  if (layout_.testo) layout_.testo->setActive(true);
}

void history::update() {
  if (!platform::input::getKeyDown("escape")) return;
  // With the confirmation open, Escape only closes it; a second press is needed to leave the
  // screen.
  if (layout_.conferma && layout_.conferma->activeSelf())
    annulla();
  else
    back();
}

void history::back() { platform::scenes::load("main"); }

void history::delete_() {
  if (layout_.conferma) layout_.conferma->setActive(true);
}

void history::annulla() {
  if (layout_.conferma) layout_.conferma->setActive(false);
}

// The message comes last, once the table is cleared, and takes the place of the rows.
void history::destroy() {
  StorageHandler::deleteFile(kHistoryFile);
  if (layout_.conferma) layout_.conferma->setActive(false);
  // rows() returns its own list of pointers, so destroying objects does not disturb the loop.
  for (auto* row : rows()) platform::destroy(row);
  if (layout_.list) layout_.list->scrollToTop();
  showMessage("destroyStr");
}

std::vector<platform::GameObject*> history::rows() const {
  std::vector<platform::GameObject*> out;
  if (!layout_.content) return out;
  // Objects already marked destroyed can still be among the children, so they are skipped to keep
  // the count right after a deletion. The message label shares the same parent and is no row.
  for (const auto& c : layout_.content->children())
    if (!c->destroyed() && c->name() != "messageTx") out.push_back(c.get());
  return out;
}

void history::dump(platform::DumpLines& out) const {
  auto all = rows();
  out.emplace_back("rows", std::to_string(all.size()));
  const char* fields[] = {"Data", "Durata", "Difficolta", "Risultato"};
  // Writes keys such as firstData and lastRisultato. With a single row both groups show that row;
  // with none, the values are empty but the keys remain.
  for (auto [prefix, row] : {std::pair{"first", all.empty() ? nullptr : all.front()},
                             std::pair{"last", all.empty() ? nullptr : all.back()}})
    for (size_t i = 0; i < 4; ++i) out.emplace_back(std::string(prefix) + fields[i], row ? rowText(*row, i) : "");
  const auto& l = layout_;
  // The label keeps its text while its panel is hidden, so the text is reported only when the
  // panel is active.
  out.emplace_back("message", l.testo && l.testo->activeSelf() && l.text ? l.text->text() : "");
  out.emplace_back("conferma", l.conferma && l.conferma->activeSelf() ? "1" : "0");
  if (l.list) l.list->dump(out);
}

}  // namespace storage
