#include "screens/game/real_scene.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/canvas.h"
#include "platform/layout.h"
#include "platform/runtime.h"
#include "platform/scene3d.h"
#include "platform/widgets.h"
#include "platform/screen.h"
#include "screens/game/scena_layout.h"
#include "screens/game/scena_scene.h"
#include "settings/game_options.h"
#include "screens/art/board_model.h"
#include "screens/art/materials.h"
#include "screens/art/piece_meshes.h"
#include "screens/game/camera_fit.h"
#include "screens/game/ui_game_3d.h"

namespace screens::game {
namespace {

using platform::GameObject;
using platform::MeshRenderer;
using platform::Quat;
using platform::Vec3;

constexpr float kSemiCellSize = 0.5f;     // one square is one unit of the pivot
constexpr float kGridUnits = 800;         // the highlight canvas across, in its own units
constexpr float kCellLift = 0.006f;       // the cells float just over the squares
constexpr float kCameraFieldOfView = 36;  // degrees, vertical: from afar, the near rank reads as pieces

// The camera draws into the board area of the screen's layout: the left square when the screen
// is wide, the middle when it is tall.
class CameraViewport : public platform::Component {
 public:
  platform::Ref<GameObject> area;
  void update() override { follow(); }
  void start() override { follow(); }

 private:
  void follow() {
    auto* camera = gameObject().getComponent<platform::Camera>();
    if (!camera || !area) return;
    platform::Runtime::current().ensureLayout();
    const platform::Vec2 units = platform::Canvas::sizeInUnits(platform::screen::size());
    if (units.x <= 0 || units.y <= 0) return;
    const platform::Rect local = area->rect().rect();
    const platform::Mat3& m = area->rect().localToCanvas();
    const platform::Vec2 lo = platform::Vec2(m * glm::vec3(local.min(), 1));
    const platform::Vec2 hi = platform::Vec2(m * glm::vec3(local.max(), 1));
    const platform::Rect next{lo.x / units.x, lo.y / units.y, (hi.x - lo.x) / units.x, (hi.y - lo.y) / units.y};
    if (next.width > 0 && next.height > 0) camera->viewport = next;
  }
};

// The 3D screen's total time reads "0h\n7m\n05s", three lines made for a narrow column. The
// landscape panel has room for it on one line (two where the panel is narrow), so this label
// shows the source's text with its line breaks as spaces; the source keeps the text and is not
// drawn.
class OneLineCopy : public platform::Component {
 public:
  platform::Ref<platform::Label> source;
  void update() override {
    if (!source || source->text() == copied_) return;
    copied_ = source->text();
    std::string line = copied_;
    std::replace(line.begin(), line.end(), '\n', ' ');
    if (auto* label = gameObject().getComponent<platform::Label>()) label->setText(std::move(line));
  }

 private:
  std::string copied_;
};

void showTotalTimeOnOneLine(const ScenaLayout& layout) {
  const auto& source = layout.globalTime;
  if (!source) return;
  GameObject* slot = source->gameObject().parent();
  if (!slot) return;
  auto& line = platform::addChild(*slot, "globalTimeLine");
  line.rect().stretchToParent();
  auto& label = line.addComponent<platform::Label>();
  label.setFontSize(source->fontSize());
  label.setColor(source->color());
  label.setAlignment(source->alignment());
  label.setWrap(true);
  label.setBestFit(source->bestFit(), source->minFontSize());
  line.addComponent<OneLineCopy>().source = source;
  source->setEnabled(false);
}

GameObject& meshObject(GameObject& parent, std::string name, platform::MeshHandle mesh, platform::MaterialHandle material) {
  auto& o = platform::addChild(parent, std::move(name));
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = std::move(material);
  return o;
}

// A model template: the node the controller places and turns about its third axis (the pivot's,
// which points down into the board), the mesh turned a quarter about x so that its up (+y)
// stands against that axis, and its contact shadow on the squares.
platform::Template modelTemplate(size_t kind) {
  return [kind] {
    auto model = GameObject::create("model");
    auto& mesh = meshObject(*model, "mesh", screens::art::boardModels()[kind], screens::art::whiteMaterial());
    mesh.node().setLocalRotation(glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0)));
    meshObject(mesh, "shadow", screens::art::contactShadowMesh(), screens::art::contactShadowMaterial());
    return model;
  };
}

// The board node, the pivot with the models' frame, the board set and the highlight canvas.
struct Board3D {
  GameObject* pivot = nullptr;
  GameObject* gridCells = nullptr;
};

Board3D buildBoard3D(platform::Scene& scene) {
  auto& board = scene.createRoot("board3D");
  const auto& set = screens::art::boardModel();
  meshObject(board, "lightSquares", set.lightSquares, set.lightWood);
  meshObject(board, "darkSquares", set.darkSquares, set.darkWood);
  meshObject(board, "boardFrame", set.frame, set.frameWood);
  meshObject(board, "boardCoordinates", set.coordinates, set.inlay);

  // The pivot's axes: first towards file a (+x), second towards rank 8 (+z), third down (-y).
  auto& pivot = platform::addChild(board, "pivotChessboard");
  pivot.node().setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));

  // Canvas x runs towards rank 8 (the pivot's second axis), canvas y towards file a (its first),
  // the canvas faces up (against the third): so the cells' placement rule puts each cell on the
  // square of its name, and the cells turn with the board.
  auto& canvas = platform::addChild(pivot, "gridCanvas");
  auto& c = canvas.addComponent<platform::Canvas>();
  c.mode = platform::Canvas::Mode::worldSpace;
  canvas.rect().setSizeDelta({kGridUnits, kGridUnits});
  canvas.rect().setPivot({0.5f, 0.5f});
  const glm::mat3 axes(Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1));
  canvas.node().setLocalRotation(glm::quat_cast(axes));
  canvas.node().setLocalPosition({0, 0, -kCellLift});
  const float scale = 8 * 2 * kSemiCellSize / kGridUnits;
  canvas.node().setLocalScale({scale, scale, scale});
  auto& cells = platform::addChild(canvas, "gridCells");
  cells.rect().stretchToParent();

  meshObject(scene.createRoot("table"), "tableTop", set.table, set.tableWood);
  auto& light = scene.createRoot("Directional Light").addComponent<platform::Light>();
  light.direction = glm::normalize(Vec3(0.45f, -1.0f, 0.35f));
  light.intensity = 0.78f;
  light.ambient = 0.3f;
  return {&pivot, &cells};
}

void placeCamera(GameObject& cameraObject) {
  auto& camera = cameraObject.addComponent<platform::Camera>();
  camera.fieldOfViewDegrees = kCameraFieldOfView;
  camera.clearColor = platform::Color::rgba8(24, 20, 18);
  cameraObject.node().setLocalPosition(screens::game::uiGame3D::kCameraPosition);
  // Looks at the board's centre from where the camera's place puts it, with the world's up.
  const Vec3 forward = glm::normalize(-screens::game::uiGame3D::kCameraPosition);
  cameraObject.node().setLocalRotation(glm::quatLookAt(forward, Vec3(0, 1, 0)));
}

// The tallest model standing on the board, in board units.
float tallestPiece(float modelSize) {
  float top = 0;
  for (const auto& mesh : screens::art::boardModels())
    for (const Vec3& p : mesh->positions) top = std::max(top, p.y);
  return top * modelSize;
}

// Keeps the camera's direction and brings the whole board into its picture: the frame's corners
// at its top and at the table, and the tops of the tallest pieces on the outer squares, from
// either side.
void fitCamera(GameObject& cameraObject, float modelSize) {
  auto& fit = cameraObject.addComponent<screens::game::CameraFit>();
  fit.forward = glm::normalize(-screens::game::uiGame3D::kCameraPosition);
  const float rim = 8 * kSemiCellSize + screens::art::kBoardFrameWidth;  // half the board, frame included
  const float outer = 7 * kSemiCellSize, top = tallestPiece(modelSize);
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      fit.points.push_back({x * rim, screens::art::kBoardFrameRise, z * rim});
      fit.points.push_back({x * rim, -screens::art::kBoardDepth, z * rim});
      fit.points.push_back({x * outer, top, z * outer});
    }
}

// The 2D board's pictures stay in the layout (they hold the board area's place) but do not show;
// the controls the 3D screen has no use for are hidden.
void hideFlatBoard(platform::Scene& scene, const ScenaLayout& l) {
  for (const char* name : {"background", "boardPicture"})
    if (auto* o = scene.find(name))
      if (auto* img = o->getComponent<platform::Image>()) img->setEnabled(false);
  for (const auto& o : {l.board, l.wordsWhite, l.wordsBlack, l.pieces, l.whiteTurn2D, l.blackTurn2D})
    if (o) o->setActive(false);
  for (const auto& o : {l.whiteTurn3D, l.blackTurn3D})
    if (o) o->setActive(true);
  for (const auto& b : {l.changeDimButton, l.editButton})
    if (b) b->gameObject().setActive(false);
}

}  // namespace

void buildReal(platform::Scene& scene) {
  scene.orientation = platform::Orientation::landscape;
  ScenaLayout layout = buildScenaLayout(scene);
  hideFlatBoard(scene, layout);
  showTotalTimeOnOneLine(layout);
  Board3D board = buildBoard3D(scene);
  placeCamera(*layout.mainCamera);
  if (auto* area = scene.find("boardArea")) layout.mainCamera->addComponent<CameraViewport>().area = area->ref();

  auto& g = layout.mainCamera->addComponent<screens::game::uiGame3D>();
  fitCamera(*layout.mainCamera, g.modelSize);
  handScenaObjects(g, layout);
  // What the 3D screen draws differently: cells on the world canvas, models instead of images,
  // no captured-piece counters, no flat board pictures.
  g.canvas = scene.root().ref();
  g.gridCells = board.gridCells->ref();
  g.gridPawns = {};
  g.wordsWhite = {};
  g.wordsBlack = {};
  g.pieces = {};
  g.pawnsRects = {};
  g.deadPawnsWhite = {};
  g.deadPawnsBlack = {};
  g.whiteTurn2D = {};
  g.blackTurn2D = {};
  g.whiteTurn3D = {};
  g.blackTurn3D = {};
  g.compactLayout = {};
  for (size_t k = 0; k < g.pawnModels.size(); ++k) g.pawnModels[k] = modelTemplate(k);
  g.whiteMaterial = screens::art::whiteMaterial();
  g.blackMaterial = screens::art::blackMaterial();
  g.pivotChessboard = board.pivot->ref();
  g.semiCellSize = kSemiCellSize;
  if (auto* screenPart = scene.find("screen")) g.canvasRect = screenPart->ref();
  g.mainCameraTran = layout.mainCamera;
  bindScenaHandlers(g, layout);
  scene.setController(g);
}

}  // namespace screens::game
