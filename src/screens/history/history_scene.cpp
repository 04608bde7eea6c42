// The history screen in the game's colours: an ivory table on the dark menu background, column
// titles above it, the back and delete buttons below it, and the confirmation over everything.
#include "screens/history/history_scene.h"

#include "platform/canvas.h"
#include "platform/scroll_list.h"
#include "platform/widgets.h"
#include "screens/common/menu_style.h"
#include "screens/art/palette.h"
#include "screens/art/panel_pictures.h"

namespace scenes {
namespace {

using platform::addChild;
using platform::Color;
using platform::GameObject;
using platform::Vec2;

constexpr float kRowHeight = 84;
// The columns of the header and of every row: date, duration, level, result.
constexpr float kColumnEdges[] = {0, 0.36f, 0.59f, 0.79f, 1};

platform::Label& styleLabel(platform::Label& label, float size, Color colour, bool bold = false) {
  label.setFontSize(size);
  label.setColor(colour);
  label.setBold(bold);
  label.setBestFit(true, 18);
  return label;
}

// Four one-line labels side by side across `row`, in the column order.
std::vector<platform::Ref<platform::Label>> addColumns(GameObject& row, const std::array<const char*, 4>& names,
                                                       float size, bool bold) {
  std::vector<platform::Ref<platform::Label>> labels;
  for (size_t i = 0; i < 4; ++i) {
    auto [cell, label] = addChild<platform::Label>(row, names[i]);
    cell.rect().setAnchors({kColumnEdges[i], 0}, {kColumnEdges[i + 1], 1});
    cell.rect().setSizeDelta({-12, 0});
    styleLabel(label, size, screens::art::kInk, bold).setWrap(false);  // a date on one line, shrunk if it must be
    labels.emplace_back(label);
  }
  return labels;
}

std::shared_ptr<GameObject> makeRecordRow() {
  auto row = GameObject::create("singleRecord");
  row->addComponent<platform::Image>();
  row->addComponent<platform::Button>();  // opens the match's record
  addColumns(*row, {"dataTx", "durataTx", "difficoltaTx", "risultatoTx"}, 34, false);
  return row;
}

// An ivory menu button with a wood-ink caption localised by the caption's name; `position` places the
// button's corner (or edge centre) that `anchor` names.
platform::Ref<platform::Button> addButton(GameObject& parent, const char* name, const char* caption, Vec2 anchor,
                                          Vec2 position, float width, storage::HistoryLayout& layout) {
  auto [o, image, button] = addChild<platform::Image, platform::Button>(parent, name);
  o.rect().place(anchor, position, {width, 118});
  screens::common::styleButton(o, button);
  auto [text, label] = addChild<platform::Label>(o, caption);
  text.rect().stretchToParent();
  label.setRaycastTarget(false);
  layout.Txs.emplace_back(styleLabel(label, 44, screens::art::kInk, true));
  layout.Bts.emplace_back(button);
  return button;
}

void addTable(GameObject& canvas, storage::HistoryLayout& layout) {
  auto [header, shade] = addChild<platform::Image>(canvas, "header");
  header.rect().setAnchors({0, 1}, {1, 1});
  header.rect().setPivot({0.5f, 1});
  header.rect().setSizeDelta({-40, 76});
  header.rect().setAnchoredPosition({0, -196});
  shade.setColor(screens::art::kTileShade);
  for (auto& label : addColumns(header, {"historyDateTx", "historyDurationTx", "historyLevelTx", "historyResultTx"}, 36, true))
    layout.Txs.push_back(label);

  auto [viewport, area, list] = addChild<platform::Image, platform::ScrollList>(canvas, "records");
  viewport.rect().setAnchors({0, 0}, {1, 1});
  viewport.rect().setOffsetMin({20, 200});
  viewport.rect().setOffsetMax({-20, -280});
  area.setColor(Color::clear());  // where a drag on the list lands
  list.rowHeight = kRowHeight;
  list.wheelStep = kRowHeight;

  auto& content = addChild(viewport, "content");
  content.rect().stretchToParent();
  auto [message, text] = addChild<platform::Label>(content, "messageTx");
  message.rect().place({0.5f, 1}, {0, 0}, {820, kRowHeight});
  styleLabel(text, 38, screens::art::kTileFace);
  message.setActive(false);

  layout.content = content;
  layout.testo = message;
  layout.text = text;
  layout.list = list;
  layout.singleRecord = makeRecordRow;
  layout.rowTint = screens::art::kTileFace;
  layout.alternateRowTint = screens::art::kTileShade;
}

void addConfirmation(GameObject& canvas, storage::HistoryLayout& layout) {
  auto [conferma, dim] = addChild<platform::Image>(canvas, "conferma");
  conferma.rect().stretchToParent();
  dim.setColor(Color{0, 0, 0, 0.6f});  // also keeps taps off the screen below
  auto [box, face] = addChild<platform::Image>(conferma, "confermaBox");
  box.rect().setSizeDelta({800, 460});
  face.setSprite(screens::art::panelFace());  // a dark-wood card, so the ivory buttons stand out
  auto [question, questionText] = addChild<platform::Label>(box, "historyDeleteQuestionTx");
  question.rect().place({0.5f, 1}, {0, -40}, {720, 220});
  layout.Txs.emplace_back(styleLabel(questionText, 44, screens::art::kTileFace));
  layout.annulla = addButton(box, "annulla", "historyCancelTx", {0.5f, 0}, {-185, 50}, 330, layout);
  layout.destroy = addButton(box, "destroy", "historyConfirmTx", {0.5f, 0}, {185, 50}, 330, layout);
  conferma.setActive(false);
  layout.conferma = conferma;
}

}  // namespace

storage::HistoryLayout buildHistoryLayout(platform::Scene& scene) {
  storage::HistoryLayout layout;
  layout.mainCamera = scene.createRoot("Main Camera");
  auto& canvas = scene.createRoot("Canvas");
  canvas.addComponent<platform::Canvas>();

  auto [background, backgroundImage] = addChild<platform::Image>(canvas, "background");
  background.rect().stretchToParent();
  backgroundImage.setColor(screens::common::kBackground);

  auto [title, titleText] = addChild<platform::Label>(canvas, "historyTitleTx");
  title.rect().place({0.5f, 1}, {0, -90}, {820, 110});
  layout.Txs.emplace_back(styleLabel(titleText, 66, screens::art::kTileFace, true));
  layout.title = titleText;

  addTable(canvas, layout);
  layout.back = addButton(canvas, "back", "historyBackTx", {0, 0}, {40, 50}, 380, layout);
  layout.deleteButton = addButton(canvas, "delete", "historyDeleteTx", {1, 0}, {-40, 50}, 380, layout);
  addConfirmation(canvas, layout);
  return layout;
}

void buildHistory(platform::Scene& scene) {
  auto layout = buildHistoryLayout(scene);
  auto& camera = *layout.mainCamera;
  scene.setController(camera.addComponent<storage::history>(std::move(layout)));
}

}  // namespace scenes
