/*
 * Shows the stored matches as a scrolling table and opens one on the game screen when its row is
 * tapped. Start loads the records once into records_, and from then on a row is tied to its match
 * only by index: filling a row writes the index into the row's name, and a tap reads it back. The
 * openRecord method turns that index into the text of a record file, hands it to core and loads
 * the game scene. Update runs each frame to end a timed notice in the title and to handle Escape.
 */
#include "screens/history/history.h"

#include <array>

#include "core/ui_game.h"
#include "platform/folders.h"
#include "platform/frame_time.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/own_files.h"
#include "platform/scene.h"
#include "screens/common/menu_habits.h"
#include "services/sound.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "storage/match_history.h"
#include "storage/storage_handler.h"

namespace storage {
namespace {

constexpr double kNoticeSeconds = 4;

// The four texts of a row: date, duration, level, result.
std::array<std::string, 4> rowTexts(const OneRecord& r) {
  using format = history::format;
  return {format::data(r.data), format::durata(r.durata), format::difficolta(r.difficolta), format::risultato(r.risultato)};
}

}  // namespace

void history::start() {
  screens::common::startHabits(*this, layout_.Txs, layout_.Bts);
  connectButtons();

  // The rows that can be read, when some cannot; none read is no history.
  auto records = loadHistory();
  if (!records || records->empty()) {
    showMessage("noDataStr");
    return;
  }
  if (layout_.testo) layout_.testo->setActive(false);
  // Filled before the list gets its item count, because fillRow indexes records_ directly.
  records_ = std::move(*records);
  // Each row's tap opens the record of the match it shows at the time (rows are reused).
  auto makeRow = [this, make = layout_.singleRecord]() {
    auto row = make();
    if (auto* b = row->getComponent<platform::Button>()) {
      platform::GameObject* self = row.get();
      b->addListener(*this, [this, self] {
        const std::string& name = self->name();
        // The index is parsed at tap time: "record12" gives 12. A row not yet filled still has its
        // template's name, which fails the prefix test, so its tap does nothing.
        if (name.rfind("record", 0) == 0) openRecord(static_cast<size_t>(std::stoul(name.substr(6))));
      });
    }
    return row;
  };
  if (layout_.list && layout_.content)
    layout_.list->setItems(*layout_.content, records_.size(), makeRow,
                           [this](platform::GameObject& row, size_t i) { fillRow(row, i); });
}

void history::openRecord(size_t index) {
  if (index >= records_.size()) return;
  const OneRecord& r = records_[index];
  std::string why;
  std::optional<std::string> text;
  // A match without a file name goes straight to the notice. A folder or read failure also leaves
  // its reason in `why` for the log.
  if (!r.pgn.empty()) {
    if (auto folder = platform::ownFolder(platform::folders::data(), "games", why)) {
      auto read = platform::readOwnFile(*folder, r.pgn, core::kLargestRecordFile);
      if (read.outcome == platform::RegularFileRead::Outcome::read) text = std::move(read.text);
      else why = read.why;
    }
    if (!text) platform::log::warning("History record not opened: " + r.pgn + ": " + why);
  }
  if (!text) {
    if (layout_.title) layout_.title->setText(settings::Lang::getString("noRecordStr"));
    // Another failed tap restarts the wait: at 100 s the title returns at 104 s, and a tap at 102
    // s moves that to 106 s.
    noticeUntil_ = platform::frametime::unscaledTime() + kNoticeSeconds;
    return;
  }
  // The text and both flags are set before the scene load, so they are in place when the game
  // screen starts.
  core::openRecordNext(std::move(*text));
  settings::features::load = false;
  settings::features::wirelessGame = false;
  platform::scenes::load(settings::features::perspective ? "real" : "scena");
}

void history::connectButtons() {
  auto connect = [this](platform::Ref<platform::Button>& button, void (history::*handler)()) {
    if (button) button->addListener(*this, [this, handler] { (this->*handler)(); });
  };
  connect(layout_.back, &history::back);
  connect(layout_.deleteButton, &history::delete_);
  connect(layout_.annulla, &history::annulla);
  connect(layout_.destroy, &history::destroy);
}

// `index` must be below records_.size(), as it is not checked here. Children are matched to texts
// by position, so a row's labels must keep the order of rowTexts.
void history::fillRow(platform::GameObject& row, size_t index) const {
  row.setName("record" + std::to_string(index));
  auto texts = rowTexts(records_[index]);
  for (size_t i = 0; i < 4; ++i)
    if (auto* child = row.child(i))
      if (auto* label = child->getComponent<platform::Label>()) label->setText(texts[i]);
  if (auto* image = row.getComponent<platform::Image>())
    image->setColor(index % 2 == 0 ? layout_.rowTint : layout_.alternateRowTint);
}

void history::showMessage(const std::string& key) {
  if (layout_.text) layout_.text->setText(settings::Lang::getString(key));
  if (layout_.testo) layout_.testo->setActive(true);
}

void history::update() {
  // Zero means no notice is pending, so the title is rewritten once per notice and not on every
  // frame.
  if (noticeUntil_ > 0 && platform::frametime::unscaledTime() >= noticeUntil_) {
    noticeUntil_ = 0;
    if (layout_.title) layout_.title->setText(settings::Lang::getString("historyTitleTx"));
  }
  if (!platform::input::getKeyDown("escape")) return;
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

// Records and rows are cleared together; a late tap with an old index would stop at the range
// check in openRecord.
void history::destroy() {
  StorageHandler::deleteFile(kHistoryFile);
  if (layout_.conferma) layout_.conferma->setActive(false);
  records_.clear();
  if (layout_.list) layout_.list->clearItems();  // every row; messageTx stays
  showMessage("destroyStr");
}

void history::dump(platform::DumpLines& out) const {
  out.emplace_back("rows", std::to_string(records_.size()));
  const char* fields[] = {"Data", "Durata", "Difficolta", "Risultato"};
  // With no records both pointers are null and the fields come out empty, so the dump keeps the
  // same keys. With one record, first and last are the same.
  for (auto [prefix, record] : {std::pair{"first", records_.empty() ? nullptr : &records_.front()},
                                std::pair{"last", records_.empty() ? nullptr : &records_.back()}}) {
    auto texts = record ? rowTexts(*record) : std::array<std::string, 4>{};
    for (size_t i = 0; i < 4; ++i) out.emplace_back(std::string(prefix) + fields[i], texts[i]);
  }
  const auto& l = layout_;
  out.emplace_back("message", l.testo && l.testo->activeSelf() && l.text ? l.text->text() : "");
  out.emplace_back("conferma", l.conferma && l.conferma->activeSelf() ? "1" : "0");
  if (l.list) l.list->dump(out);
}

}  // namespace storage
