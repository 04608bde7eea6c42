// history: the screen that lists the finished matches against the computer, oldest at the top,
// with a button that deletes the whole history after a confirmation. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/date_time.h"
#include "platform/object.h"
#include "platform/scroll_list.h"
#include "platform/widgets.h"
#include "storage/one_record.h"

namespace storage {

// The screen's objects, made by its builder (scenes/history_scene.cpp): the layout fields.
struct HistoryLayout {
  platform::Ref<platform::GameObject> mainCamera;  // "Main Camera": the controller sits on it
  platform::Template singleRecord;                // a row: four labels, date, duration, level, result
  platform::Ref<platform::GameObject> conferma;   // the delete confirmation
  platform::Ref<platform::GameObject> testo;      // the message, the child "messageTx" of content
  platform::Ref<platform::GameObject> content;    // the rows
  platform::Ref<platform::Label> text;            // the message's label
  platform::Ref<platform::Label> title;           // the screen's title, which a row's notice takes for a while
  platform::Ref<platform::ScrollList> list;       // scrolls content
  platform::Color rowTint, alternateRowTint;       // rows alternate, so that a long table reads across
  std::vector<platform::Ref<platform::Label>> Txs;
  std::vector<platform::Ref<platform::Button>> Bts;
  // The buttons, named after their handlers.
  platform::Ref<platform::Button> back, deleteButton, annulla, destroy;
};

class history : public platform::Component {
 public:
  explicit history(HistoryLayout layout) : layout_(std::move(layout)) {}

  // The texts of a row.
  struct format {
    // "07/03/2021 09:05"
    static std::string data(platform::DateTime data);
    // "1h 05m 09s": the hours component, so whole days are not shown.
    static std::string durata(platform::TimeSpan durata);
    // The level text, a space below level 10 (so that the digits line up), the level.
    static std::string difficolta(int n);
    // The localised lost, won or drawn text; "UnKnown" for any other value.
    static std::string risultato(int n);
  };

  // Localises the labels, connects the buttons, lists the history.
  void start() override;
  // Escape closes the confirmation if it is open, else goes back as the back button does.
  void update() override;

  // Button handlers, named as the buttons are.
  void back();
  void delete_();  // the "delete" button; `delete` is a C++ keyword
  void annulla();
  void destroy();
  // A row's tap: its match opens on the game screen, or the title says no record of it exists.
  void openRecord(size_t index);

  // rows, the four texts of the first and the last row, the message, whether conferma is open,
  // and the list's scroll offset.
  void dump(platform::DumpLines& out) const override;

 private:
  void connectButtons();
  void showMessage(const std::string& key);
  // Sets the four texts of a row to the record at `index`.
  void fillRow(platform::GameObject& row, size_t index) const;

  HistoryLayout layout_;
  History records_;  // the rows of the table; the list makes objects for those in view
  double noticeUntil_ = 0;  // real seconds; the title comes back then
};

}  // namespace storage
