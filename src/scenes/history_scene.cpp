// The history screen in the game's colours: an ivory table on the dark menu background, column
// titles above it, the back and delete buttons below it, and the confirmation over everything.
#include "scenes/history_scene.h"

#include "platform/canvas.h"
#include "platform/scroll_list.h"
#include "platform/widgets.h"
#include "storage/history.h"
#include "view/art/palette.h"

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

constexpr Color kBackground = Color::rgba8(38, 44, 52);
constexpr float kRowHeight = 84;
// The columns of the header and of every row: date, duration, level, result.
constexpr float kColumnEdges[] = {0, 0.36f, 0.59f, 0.79f, 1};

// The name matters for captions, which are localised by it. The new object belongs to the tree
// under `parent`; the caller gets a plain reference.
GameObject& makeChild(GameObject& parent, const std::string& name) {
  return platform::instantiate([&name] { return GameObject::create(name); }, &parent);
}

platform::Label& addLabel(GameObject& o, float size, Color colour, bool bold = false) {
  auto& label = o.addComponent<platform::Label>();
  label.setFontSize(size);
  label.setColor(colour);
  label.setBold(bold);
  label.setBestFit(true, 18);
  return label;
}

// Four labels side by side across `row`, in the column order.
std::vector<platform::Label*> addColumns(GameObject& row, const std::array<std::string, 4>& names, float size, bool bold) {
  // The pointers refer to labels owned by the cells of `row`, so they are good only while the row
  // lives.
  std::vector<platform::Label*> labels;
  for (size_t i = 0; i < 4; ++i) {
    auto& cell = makeChild(row, names[i]);
    // Five edges bound four columns, so i + 1 stays in range. For i = 1 the cell runs from 0.36 to
    // 0.59 of the row, which is 23% of its width.
    cell.rect().setAnchors({kColumnEdges[i], 0}, {kColumnEdges[i + 1], 1});
    // With the anchors stretched, this makes the cell 12 units narrower than its share and as tall
    // as the row.
    cell.rect().setSizeDelta({-12, 0});
    labels.push_back(&addLabel(cell, size, view::art::kInk, bold));
    labels.back()->setWrap(false);  // a date on one line, shrunk if it must be
  }
  return labels;
}

// Makes a row with no parent, for the controller to place. Its labels stay out of Txs, unlike
// those of the header, since they hold match data and not localised captions.
std::shared_ptr<GameObject> makeRecordRow() {
  auto row = GameObject::create("singleRecord");
  row->addComponent<platform::Image>().setColor(view::art::kTileFace);
  addColumns(*row, {"dataTx", "durataTx", "difficoltaTx", "risultatoTx"}, 34, false);
  return row;
}

// A wooden button with an ivory caption localised by the caption's name; `position` places the
// button's corner (or edge centre) that `anchor` names.
platform::Button& addButton(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                            Vec2 position, float width, storage::history& controller) {
  auto& o = makeChild(parent, name);
  o.rect().place(anchor, position, {width, 118});
  o.addComponent<platform::Image>().setColor(view::art::kFrameColour);
  auto& button = o.addComponent<platform::Button>();
  auto& text = makeChild(o, caption);
  text.rect().stretchToParent();
  addLabel(text, 44, view::art::kIvory, true);
  // Caption and button are listed with the controller in the order of creation. For the whole
  // screen, Bts ends up as back, delete, annulla, destroy.
  controller.Txs.push_back(text.getComponentRef<platform::Label>());
  controller.Bts.push_back(o.getComponentRef<platform::Button>());
  return button;
}

void addTable(GameObject& canvas, storage::history& controller) {
  auto& header = makeChild(canvas, "header");
  header.rect().setAnchors({0, 1}, {1, 1});
  header.rect().setPivot({0.5f, 1});
  header.rect().setSizeDelta({-40, 76});
  // The pivot is on the top edge, so the header spans 196 to 272 units below the top of the
  // canvas. The records begin at 280, which leaves a gap of 8.
  header.rect().setAnchoredPosition({0, -196});
  header.addComponent<platform::Image>().setColor(view::art::kTileShade);
  for (auto* label : addColumns(header, {"historyDateTx", "historyDurationTx", "historyLevelTx", "historyResultTx"}, 36, true))
    controller.Txs.push_back(label->gameObject().getComponentRef<platform::Label>());

  auto& viewport = makeChild(canvas, "records");
  viewport.rect().setAnchors({0, 0}, {1, 1});
  // The list keeps 20 units free on each side, matching the header's 40 in total, so both have the
  // same width and their columns line up. The 200 below clears the buttons, whose tops are at 50 +
  // 118 = 168.
  viewport.rect().setOffsetMin({20, 200});
  viewport.rect().setOffsetMax({-20, -280});
  viewport.addComponent<platform::Image>().setColor(Color::clear());  // where a drag on the list lands
  auto& list = viewport.addComponent<platform::ScrollList>();
  list.rowHeight = kRowHeight;
  // The same value as the row height, so one wheel step moves the list by one row.
  list.wheelStep = kRowHeight;

  auto& content = makeChild(viewport, "content");
  content.rect().stretchToParent();
  list.setContent(&content);
  // The message lives inside the list's content and starts hidden. The controller gets it twice,
  // as the object to show or hide (testo) and as the label to write on (text).
  auto& message = makeChild(content, "messageTx");
  addLabel(message, 38, view::art::kTileFace);
  message.setActive(false);

  controller.content = content.ref();
  controller.testo = message.ref();
  controller.text = message.getComponentRef<platform::Label>();
  controller.list = viewport.getComponentRef<platform::ScrollList>();
  // The function itself is stored, not a row, so each call yields a new one.
  controller.singleRecord = makeRecordRow;
}

void addConfirmation(GameObject& canvas, storage::history& controller) {
  auto& conferma = makeChild(canvas, "conferma");
  conferma.rect().stretchToParent();
  conferma.addComponent<platform::Image>().setColor(Color{0, 0, 0, 0.6f});  // also keeps taps off the screen below
  auto& box = makeChild(conferma, "confermaBox");
  box.rect().setSizeDelta({800, 460});
  box.addComponent<platform::Image>().setColor(view::art::kTileFace);
  auto& question = makeChild(box, "historyDeleteQuestionTx");
  // The question ends 40 + 220 = 260 units below the top of the 460-unit box, 200 above its
  // bottom, clear of the buttons that reach up to 168.
  question.rect().place({0.5f, 1}, {0, -40}, {720, 220});
  controller.Txs.push_back(addLabel(question, 44, view::art::kInk).gameObject().getComponentRef<platform::Label>());
  // The listeners hold this reference and test it before use, so a tap that comes after the
  // controller is gone does nothing.
  auto self = controller.gameObject().getComponentRef<storage::history>();
  // Placed by the middle of their bottom edges, the two buttons span -350 to -20 and 20 to 350,
  // with 40 units between them and 50 to each side of the box.
  addButton(box, "annulla", "historyCancelTx", {0.5f, 0}, {-185, 50}, 330, controller).addListener([self] {
    if (self) self->annulla();
  });
  addButton(box, "destroy", "historyConfirmTx", {0.5f, 0}, {185, 50}, 330, controller).addListener([self] {
    if (self) self->destroy();
  });
  conferma.setActive(false);
  controller.conferma = conferma.ref();
}

}  // namespace

void buildHistory(platform::Scene& scene) {
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();
  // Added before the rest of the tree, because the helpers below append their labels and buttons
  // to its lists as they go.
  auto& controller = canvas.addComponent<storage::history>();
  scene.setController(&controller);
  auto self = canvas.getComponentRef<storage::history>();

  auto& background = makeChild(canvas, "background");
  background.rect().stretchToParent();
  background.addComponent<platform::Image>().setColor(kBackground);

  auto& title = makeChild(canvas, "historyTitleTx");
  title.rect().place({0.5f, 1}, {0, -90}, {820, 110});
  controller.Txs.push_back(addLabel(title, 66, view::art::kTileFace, true).gameObject().getComponentRef<platform::Label>());

  addTable(canvas, controller);
  addButton(canvas, "back", "historyBackTx", {0, 0}, {40, 50}, 380, controller).addListener([self] {
    if (self) self->back();
  });
  addButton(canvas, "delete", "historyDeleteTx", {1, 0}, {-40, 50}, 380, controller).addListener([self] {
    if (self) self->delete_();
  });
  // Comes last so that the confirmation lies above the table and the buttons.
  addConfirmation(canvas, controller);
}

}  // namespace scenes
