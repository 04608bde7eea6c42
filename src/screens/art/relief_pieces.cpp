// Relief pieces. The camera is far away with a narrow lens, so every piece is drawn at the same
// scale (a king is taller than a pawn, as on the board) and the picture is nearly free of
// perspective; the shadow is a blurred disc projected from the ground under the piece.
#include "screens/art/relief_pieces.h"

#include <cmath>
#include <string>

#include "platform/offscreen_renderer.h"
#include "screens/art/flat_pieces.h"
#include "screens/art/materials.h"
#include "screens/art/piece_meshes.h"
#include "screens/art/piece_profiles.h"
#include "screens/art/raster.h"

namespace screens::art {

namespace {

using platform::Vec3;

constexpr float kDistance = 20;        // squares from the camera to the middle of the frame
constexpr float kElevation = 26;       // degrees above the board
constexpr float kAzimuth = -28;        // degrees; the knight shows a little of its face
constexpr float kShadowAlpha = 0.42f;

float radians(float d) { return d * 3.14159265f / 180.0f; }

Vec3 cameraTarget() { return {0, (1 - kReliefBaseHeight) / std::cos(radians(kElevation)), 0}; }

Vec3 cameraEye() {
  float el = radians(kElevation), az = radians(kAzimuth);
  return cameraTarget() + kDistance * Vec3{std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el)};
}

float baseRadius(PieceKind kind) {
  auto profile = kind == PieceKind::knight ? knightPedestal() : pieceProfile(kind);
  return profile[1].x * boardScale(kind);
}

// Projects a board point (in squares) to picture pixels, rows from the top.
Vec2 project(const platform::Camera& camera, Vec3 p, int w, int h) {
  glm::vec4 c = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(p, 1);
  Vec2 ndc{c.x / c.w, c.y / c.w};
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(w), (0.5f - ndc.y * 0.5f) * static_cast<float>(h)};
}

Mask shadowMask(const platform::Camera& camera, PieceKind kind, int w, int h) {
  // The light comes from the front left, so the shadow leans back and to the right.
  float r = baseRadius(kind) * 1.18f;
  Vec3 centre{0.06f, 0, -0.05f};
  Path disc;
  disc.contours.push_back({{}, true});
  for (int i = 0; i < 48; ++i) {
    float a = 6.28318531f * static_cast<float>(i) / 48;
    disc.lineTo(project(camera, centre + Vec3{std::cos(a) * r, 0, std::sin(a) * r}, w, h));
  }
  return blurred(fillMask(disc, w, h), std::max(1, w / 40));
}
}  // namespace

ReliefStage makeReliefStage(int code) {
  ReliefStage stage;
  stage.root = platform::GameObject::create("reliefStage");
  if (code < 1 || code >= kPieceCodes) code = 1;
  PieceKind kind = kindOfCode(code);

  auto piece = platform::GameObject::create(std::string("relief_") + kindName(kind));
  auto& renderer = piece->addComponent<platform::MeshRenderer>();
  renderer.mesh = pieceMesh(kind);
  renderer.material = isWhiteCode(code) ? whiteMaterial() : blackMaterial();
  piece->node().setLocalScale(Vec3(boardScale(kind)));
  piece->setParent(stage.root.get());

  // One light: the window's 3D pass lights with the first light it finds.
  auto key = platform::GameObject::create("keyLight");
  auto& keyLight = key->addComponent<platform::Light>();
  keyLight.direction = glm::normalize(Vec3{0.55f, -0.75f, -0.45f});
  keyLight.intensity = 0.95f;
  keyLight.ambient = 0.32f;
  key->setParent(stage.root.get());

  auto cam = platform::GameObject::create("reliefCamera");
  auto& camera = cam->addComponent<platform::Camera>();
  camera.aspect = 0.5f;
  camera.fieldOfViewDegrees = 2 * std::atan(1 / kDistance) * 180 / 3.14159265f;
  camera.nearPlane = kDistance - 4;
  camera.farPlane = kDistance + 4;
  camera.clearColor = platform::Color::clear();
  Vec3 eye = cameraEye();
  cam->node().setLocalPosition(eye);
  cam->node().setLocalRotation(glm::quatLookAtRH(glm::normalize(cameraTarget() - eye), Vec3{0, 1, 0}));
  cam->setParent(stage.root.get());
  stage.camera = &camera;
  return stage;
}

platform::ImageData renderReliefPiece(int code, platform::OffscreenRenderer* renderer, int width) {
  const int w = width, h = 2 * width;
  Canvas canvas(w, h);
  if (code < 1 || code >= kPieceCodes) return canvas.toImage();
  ReliefStage stage = makeReliefStage(code);
  canvas.paint(shadowMask(*stage.camera, kindOfCode(code), w, h), Color{0.05f, 0.04f, 0.03f, kShadowAlpha});
  if (renderer) {
    canvas.draw(renderer->render(*stage.root, *stage.camera, w, h), 0, 0);
  } else {
    Vec2 base = project(*stage.camera, {0, 0, 0}, w, h);
    paintFlatPiece(canvas, code, base, static_cast<float>(w) * 0.9f);
  }
  return canvas.toImage();
}

const PieceSprites& images3D() {
  static const PieceSprites sprites =
      makePieceSprites("relief", kReliefCellPixels, 2 * kReliefCellPixels,
                       [](int code, platform::OffscreenRenderer* renderer) { return renderReliefPiece(code, renderer); });
  return sprites;
}

}  // namespace screens::art
