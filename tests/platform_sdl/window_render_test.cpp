// Window rendering under the test display: images, labels, child order, the 3D pass, redraw
// skipping, screenshots and offscreen pictures, checked by their pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/offscreen_renderer.h"
#include "platform/scene3d.h"
#include "platform/sprites_ahead.h"
#include "platform/widgets.h"
#include "test_scene.h"

using namespace platform;
using qvtest::Rgb;

namespace {

// A solid sprite of one colour, or split into a left and a right colour.
Sprite solidSprite(const std::string& name, Rgb left, Rgb right) {
  // The colours are captured by value because the recipe runs later, when the sprite's pixels are
  // needed, and by then the arguments of this call are gone.
  return makeSprite(name, 4, 4, [left, right](OffscreenRenderer*) {
    ImageData image(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        // Columns 0 and 1 take the left colour, columns 2 and 3 the right one. Passing the same
        // colour twice gives a plain sprite.
        Rgb c = x < 2 ? left : right;
        uint8_t* p = image.pixel(x, y);
        p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b), p[3] = 255;
      }
    return image;
  });
}

// Places the image by its lower-left corner, measured from the lower-left corner of the parent.
// Without a sprite the image is a plain rectangle in `color`; with one, `color` tints it. The
// object is returned so that the caller can turn it, hide it or add children.
GameObject& addImage(GameObject& parent, const std::string& name, Vec2 lowerLeft, Vec2 size, Color color,
                     Sprite sprite = nullptr) {
  auto& o = qvtest::addChild(parent, name);
  o.rect().place({0, 0}, lowerLeft, size);
  auto& image = o.addComponent<Image>();
  image.setColor(color);
  if (sprite) image.setSprite(std::move(sprite));
  return o;
}

// The reference scene of the 2D tests; positions in canvas units on a 900-unit-wide canvas.
void buildImages(Scene& scene) {
  auto& canvas = qvtest::addCanvas(scene);
  // Tinted sprite: grey 200 times (1, 0.5, 0).
  addImage(canvas, "tinted", {50, 50}, {200, 200}, {1, 0.5f, 0, 1}, solidSprite("grey", {200, 200, 200}, {200, 200, 200}));
  // A bar turned a quarter: it stands upright about its centre (600, 1200).
  auto& bar = addImage(canvas, "bar", {0, 0}, {300, 40}, Color::rgba8(0, 200, 0));
  // With the pivot in the middle, the anchored position names the bar's centre rather than its
  // corner, and the rotation turns it about that point. The 300 x 40 bar ends up covering x 580 to
  // 620 and y 1050 to 1350.
  bar.rect().setPivot({0.5f, 0.5f});
  bar.rect().setAnchoredPosition({600, 1200});
  bar.rect().setRotationZ(90);
  // Child order: the child draws over its parent, the later sibling over the earlier.
  auto& parent = addImage(canvas, "parent", {300, 50}, {200, 200}, Color::rgba8(255, 0, 0));
  // Its position counts from the parent's corner at (300, 50), so it covers x 300 to 400 and y 50
  // to 150 and leaves the rest of the parent showing.
  auto& child = addImage(parent, "child", {0, 0}, {100, 100}, Color::rgba8(0, 0, 255));
  (void)child;
  addImage(canvas, "first", {550, 50}, {200, 200}, Color::rgba8(255, 255, 0));
  // Overlaps the earlier sibling between x 650 and 750. The test looks at x 580 for the earlier
  // one alone and at x 700 for the overlap.
  addImage(canvas, "second", {650, 50}, {200, 200}, Color::rgba8(0, 255, 255));
  // Half-turn about the vertical axis: red-left/blue-right shows blue on the left.
  auto& flipped = addImage(canvas, "flipped", {50, 400}, {200, 100}, Color::white(),
                           solidSprite("halves", {255, 0, 0}, {0, 0, 255}));
  // The half-turn goes about the pivot. Turning about the centre at (150, 450) keeps the image on
  // x 50 to 250 and swaps its halves; about an edge it would land elsewhere.
  flipped.rect().setPivot({0.5f, 0.5f});
  flipped.rect().setAnchoredPosition({150, 450});
  flipped.rect().setHalfTurnAboutVertical(true);
  // A disabled button tints its image by the disabled tint.
  auto& button = addImage(canvas, "button", {300, 400}, {200, 100}, Color::white());
  auto& b = button.addComponent<Button>();
  b.disabledTint = Color::rgba8(100, 100, 100);
  // The image itself is white, so the grey found in the picture can come from the disabled tint
  // alone.
  b.setInteractable(false);
  // An inactive object is not drawn.
  addImage(canvas, "hidden", {550, 400}, {200, 100}, Color::rgba8(255, 0, 255)).setActive(false);
  // A button held down shows its pressed tint.
  auto& pressed = addImage(canvas, "pressed", {50, 600}, {200, 100}, Color::white());
  auto& p = pressed.addComponent<Button>();
  p.pressedTint = Color::rgba8(0, 128, 255);
  // The press is given straight to the button and no release follows, so it is still held when the
  // picture is taken.
  p.pointerDown();
  // Toggles show their check mark while on.
  for (bool on : {true, false}) {
    auto& box = addImage(canvas, on ? "toggleOn" : "toggleOff", {on ? 300.0f : 550.0f, 600}, {200, 100},
                         Color::rgba8(60, 60, 60));
    // Lies in the middle of its box: for the toggle that is on, x 350 to 450 and y 625 to 675. The
    // point (400, 650) therefore hits the mark, and (320, 610) the box around it.
    auto& mark = addImage(box, "Checkmark", {50, 25}, {100, 50}, Color::rgba8(255, 255, 255));
    auto& toggle = box.addComponent<Toggle>();
    toggle.setCheckmark(&mark);
    toggle.setIsOn(on);
  }
}

// Each case reads one pixel of a single captured frame. The points lie well inside their shapes,
// away from edges where blending could change the colour. Black stands for the bare background,
// where nothing may have been drawn.
TEST(WindowRender, ImagesByTheirPixels) {
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  qvtest::showScene(runtime, buildImages);
  const ImageData frame = backend->capture();
  ASSERT_FALSE(frame.empty());
  struct Case {
    const char* what;
    Vec2 at;
    Rgb want;
  } cases[] = {
      {"tinted sprite", {150, 150}, {200, 100, 0}},
      {"rotated bar, upright part", {600, 1320}, {0, 200, 0}},
      {"rotated bar, where it lay before turning", {720, 1200}, {0, 0, 0}},
      {"parent around its child", {450, 200}, {255, 0, 0}},
      {"child over parent", {340, 90}, {0, 0, 255}},
      {"earlier sibling alone", {580, 150}, {255, 255, 0}},
      {"later sibling on top", {700, 150}, {0, 255, 255}},
      {"flipped sprite, left half", {80, 450}, {0, 0, 255}},
      {"flipped sprite, right half", {220, 450}, {255, 0, 0}},
      {"disabled button tint", {400, 450}, {100, 100, 100}},
      {"inactive object", {650, 450}, {0, 0, 0}},
      {"pressed button tint", {150, 650}, {0, 128, 255}},
      {"toggle on: its check mark", {400, 650}, {255, 255, 255}},
      {"toggle on: around the mark", {320, 610}, {60, 60, 60}},
      {"toggle off: no check mark", {650, 650}, {60, 60, 60}},
  };
  // The tinted sprite shows the sum at work: 200 * (1, 0.5, 0) = (200, 100, 0). A failed case does
  // not stop the others, so one run names all that are wrong.
  for (const Case& c : cases) EXPECT_TRUE(qvtest::near(qvtest::pixelAtUnits(frame, c.at.x, c.at.y), c.want)) << c.what;
}

// Bright pixels of one colour channel inside a box of canvas units.
int countBright(const ImageData& frame, Vec2 min, Vec2 max, int channel) {
  // Looks at one channel and ignores the others, so a white pixel would count for red, green and
  // blue alike.
  return qvtest::countPixelsInUnits(frame, min, max, [channel](const uint8_t* p) { return p[channel] > 128; });
}

// Both labels have boxes 800 units wide, from x 50 to 850, with far shorter text. Which end of the
// box holds the bright pixels therefore shows the alignment. The limit of 200 pixels asks for real
// glyphs rather than a few stray dots.
TEST(WindowRender, LabelsDrawTheirTextWhereAligned) {
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  qvtest::showScene(runtime, [](Scene& scene) {
    auto& canvas = qvtest::addCanvas(scene);
    auto& left = qvtest::addChild(canvas, "left");
    left.rect().place({0, 0}, {50, 1000}, {800, 100});
    auto& l = left.addComponent<Label>();
    l.setText("Quorvath");
    l.setFontSize(60);
    l.setAlignment(TextAnchor::middleLeft);
    l.setColor(Color::rgba8(255, 0, 0));
    auto& right = qvtest::addChild(canvas, "right");
    right.rect().place({0, 0}, {50, 800}, {800, 100});
    auto& r = right.addComponent<Label>();
    r.setText("Scacco");
    r.setFontSize(60);
    r.setAlignment(TextAnchor::middleRight);
    r.setColor(Color::rgba8(0, 255, 0));
  });
  const ImageData frame = backend->capture();
  // Red text in the left part of its row only; green text in the right part of its row only.
  EXPECT_GT(countBright(frame, {50, 1000}, {450, 1100}, 0), 200);
  // Checks the far end of the same row: a label drawn centred or on the wrong side would leave red
  // here.
  EXPECT_EQ(countBright(frame, {550, 1000}, {850, 1100}, 0), 0);
  EXPECT_GT(countBright(frame, {450, 800}, {850, 900}, 1), 200);
  EXPECT_EQ(countBright(frame, {50, 800}, {350, 900}, 1), 0);
  // The label's colour tints the glyphs: no green in the red text.
  EXPECT_EQ(countBright(frame, {50, 1000}, {450, 1100}, 1), 0);
}

// The camera stands 4 units in front of the cube at the origin, and the light shines along -z, the
// way the camera looks, so the face in view is fully lit. The other 3D tests start from this scene
// and change it.
void buildCube(Scene& scene) {
  auto& cameraObject = scene.createRoot("Main Camera");
  auto& camera = cameraObject.addComponent<Camera>();
  camera.clearColor = Color::rgba8(10, 20, 30);
  cameraObject.node().setLocalPosition({0, 0, 4});
  auto& lightObject = scene.createRoot("Light");
  auto& light = lightObject.addComponent<Light>();
  light.direction = {0, 0, -1};
  light.ambient = 0.2f;
  auto& cube = scene.createRoot("cube");
  auto& renderer = cube.addComponent<MeshRenderer>();
  renderer.mesh = qvtest::cubeMesh();
  // Each call makes its own material, so a test may change it without touching another scene.
  renderer.material = std::make_shared<Material>();
  renderer.material->baseColor = {0.8f, 0.2f, 0.2f, 1};
  // Without a highlight the colour of the face is just base colour times light, which can be
  // worked out exactly.
  renderer.material->specular = 0;
}

TEST(WindowRender, ThePerspectivePassDrawsALitCube) {
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  qvtest::showScene(runtime, buildCube);
  const ImageData frame = backend->capture();
  const uint8_t* centre = frame.pixel(frame.width / 2, frame.height / 2);
  // Facing the light head-on: base colour times (ambient + 1).
  EXPECT_TRUE(qvtest::near({centre[0], centre[1], centre[2]}, {245, 61, 61}));
  // The cube does not reach the corner of the frame, so the camera's clear colour shows there.
  const uint8_t* corner = frame.pixel(5, 5);
  EXPECT_TRUE(qvtest::near({corner[0], corner[1], corner[2]}, {10, 20, 30}, 2));
}

// Vertex alphas scale the material's, and make an opaque material blend: white at half over the
// background, twice, since see-through items show their far faces too.
TEST(WindowRender, VertexAlphasBlendOverTheBackground) {
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  qvtest::showScene(runtime, [](Scene& scene) {
    buildCube(scene);
    auto* renderer = scene.find("cube")->getComponent<MeshRenderer>();
    // Works on a copy of the mesh, so the one handed out by `cubeMesh` keeps its own vertex
    // alphas.
    auto mesh = std::make_shared<Mesh>(*renderer->mesh);
    // One alpha for each vertex position; all are equal, so the whole cube is evenly see-through.
    mesh->alphas.assign(mesh->positions.size(), 0.5f);
    renderer->mesh = mesh;
    renderer->material->baseColor = Color::white();
    // Light would change the white, so it is left out and blending alone decides the colour.
    renderer->material->unlit = true;
  });
  const ImageData frame = backend->capture();
  const uint8_t* centre = frame.pixel(frame.width / 2, frame.height / 2);
  // Two layers at half leave a quarter of the background: for red, 0.75 * 255 + 0.25 * 10 =
  // 193.75, so 194. A single layer would give about 132.
  EXPECT_TRUE(qvtest::near({centre[0], centre[1], centre[2]}, {194, 197, 199}));
}

TEST(WindowRender, TheCanvasDrawsOverThePerspectivePass) {
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  qvtest::showScene(runtime, [](Scene& scene) {
    buildCube(scene);
    auto& canvas = qvtest::addCanvas(scene);
    // Covers x 400 to 500 and y 750 to 850. On a canvas of 900 x 1600 units its centre is the
    // middle of the frame, where the cube stands.
    addImage(canvas, "over", {400, 750}, {100, 100}, Color::rgba8(0, 255, 0));
  });
  const ImageData frame = backend->capture();
  EXPECT_TRUE(qvtest::near(qvtest::pixelAtUnits(frame, 450, 800), {0, 255, 0}));
}

// Compares the backend's counters before and after a change. Drawn frames and text renders are
// counted apart, so the test can tell a plain redraw from one that also had to render text anew.
TEST(WindowRender, RedrawsOnlyWhenSomethingOnScreenChanged) {
  QV_OPEN_WINDOW(backend);
  qvtest::shutOutOtherWindows();
  Runtime runtime(*backend);
  Image* image = nullptr;
  Label* label = nullptr;
  qvtest::showScene(runtime, [&](Scene& scene) {
    auto& canvas = qvtest::addCanvas(scene);
    // `getComponent` gives a pointer, so taking the address of its element 0 yields that same
    // pointer.
    image = &addImage(canvas, "image", {0, 0}, {100, 100}, Color::white()).getComponent<Image>()[0];
    auto& text = qvtest::addChild(canvas, "text");
    text.rect().place({0, 0}, {0, 200}, {600, 100});
    label = &text.addComponent<Label>();
    label->setText("Mossa");
  });
  // A copy of the counters, not a reference, so it keeps the values from before the frames below.
  const auto settled = backend->stats();
  // Nothing changes in these five frames, so neither counter may move.
  for (int i = 0; i < 5; ++i) runtime.frame();
  EXPECT_EQ(backend->stats().framesDrawn, settled.framesDrawn);
  EXPECT_EQ(backend->stats().textRenders, settled.textRenders);

  image->setColor(Color::rgba8(255, 0, 0));
  runtime.frame();
  // A new colour needs one redraw, but the label's text is still the same and is not rendered
  // again.
  EXPECT_EQ(backend->stats().framesDrawn, settled.framesDrawn + 1);
  EXPECT_EQ(backend->stats().textRenders, settled.textRenders);

  label->setText("Scacco");
  runtime.frame();
  // Counted from the settled state, hence 2: one frame for the colour and one for the text.
  EXPECT_EQ(backend->stats().framesDrawn, settled.framesDrawn + 2);
  EXPECT_EQ(backend->stats().textRenders, settled.textRenders + 1);
}

TEST(WindowRender, ScreenshotWritesAPng) {
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  qvtest::showScene(runtime, buildImages);
  // The process id in the name keeps test runs going on at the same time from writing to the same
  // file.
  const auto file = std::filesystem::temp_directory_path() / ("quorvath-shot-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(backend->screenshot(file, error)) << error;
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  // A PNG file begins with a byte that is not a letter, followed by "PNG", so the comparison
  // starts at the second byte. If nothing could be read, the array still holds zeros and the check
  // fails.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(file);
  // No folder can be created under /proc, so writing must fail and leave a message in `error`.
  EXPECT_FALSE(backend->screenshot("/proc/quorvath/none.png", error));
  EXPECT_FALSE(error.empty());
}

// The object and the camera belong to no scene; they are handed straight to the offscreen
// renderer, which returns the picture in the size asked for.
TEST(WindowRender, OffscreenPicturesHaveATransparentBackground) {
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  auto root = GameObject::create("piece");
  auto& renderer = root->addComponent<MeshRenderer>();
  renderer.mesh = qvtest::cubeMesh();
  renderer.material = std::make_shared<Material>();
  renderer.material->baseColor = {0.2f, 0.4f, 0.8f, 1};
  // There is no light here. Unlit, the base colour comes through unchanged: 0.2, 0.4 and 0.8 times
  // 255 are 51, 102 and 204.
  renderer.material->unlit = true;
  auto cameraObject = GameObject::create("camera");
  cameraObject->node().setLocalPosition({0, 0, 4});
  auto& camera = cameraObject->addComponent<Camera>();
  const ImageData picture = backend->offscreenRenderer().render(*root, camera, 64, 48);
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 48);
  const uint8_t* centre = picture.pixel(32, 24);
  EXPECT_TRUE(qvtest::near({centre[0], centre[1], centre[2]}, {51, 102, 204}, 2));
  EXPECT_EQ(centre[3], 255);
  // Alpha 0 in the corner and 255 in the middle: the cube is solid and the background around it
  // stays clear.
  EXPECT_EQ(picture.pixel(0, 0)[3], 0);
}

}  // namespace

TEST(WindowRender, APreparedSpriteIsMadeAfterTheFirstFrameAndOnlyOnce) {
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  int made = 0;
  const Sprite grey = solidSprite("grey", {200, 200, 200}, {200, 200, 200});
  // Wraps the grey sprite's recipe to count how often it runs; the pixels are those of the plain
  // sprite.
  const Sprite counted = makeSprite("counted", grey->width, grey->height, [&](OffscreenRenderer* r) {
    ++made;
    return grey->make(r);
  });
  backend->prepareSprite(counted);
  // A null sprite is accepted and must not disturb the one already waiting.
  backend->prepareSprite(nullptr);
  EXPECT_EQ(made, 0) << "nothing holds up the first frame";
  qvtest::showScene(runtime, [&](Scene& scene) { qvtest::addCanvas(scene); });
  EXPECT_EQ(made, 1) << "made in the time the first frames leave";
  qvtest::showScene(runtime, [&](Scene& scene) {
    addImage(qvtest::addCanvas(scene), "prepared", {50, 50}, {200, 200}, Color::white(), counted);
  });
  // The second scene draws the sprite from the pixels made earlier, so the count stays at 1.
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(qvtest::near(qvtest::pixelAtUnits(backend->capture(), 150, 150), {200, 200, 200}));
}

TEST(WindowRender, ASpriteMadeAheadIsDrawnWithoutRunningItsRecipeAgain) {
  // Atomic because the recipe is expected to run on another thread while this one carries on.
  std::atomic<int> made = 0;
  std::atomic<bool> withRenderer = false, onTheMainThread = false;
  const Sprite grey = solidSprite("grey", {90, 160, 30}, {90, 160, 30});
  const std::thread::id mainThread = std::this_thread::get_id();
  const Sprite counted = makeSprite("counted", grey->width, grey->height, [&](OffscreenRenderer* r) {
    ++made;
    // Once true these flags stay true, so a single run with a renderer or on the main thread is
    // enough to fail the checks at the end.
    withRenderer = withRenderer || r != nullptr;
    onTheMainThread = onTheMainThread || std::this_thread::get_id() == mainThread;
    return grey->make(r);
  });
  // Asked for before the window opens, and twice: made once.
  makeAhead(counted);
  makeAhead(counted);
  QV_OPEN_WINDOW(backend);
  Runtime runtime(*backend);
  qvtest::showScene(runtime, [&](Scene& scene) {
    addImage(qvtest::addCanvas(scene), "ahead", {50, 50}, {200, 200}, Color::white(), counted);
  });
  EXPECT_TRUE(qvtest::near(qvtest::pixelAtUnits(backend->capture(), 150, 150), {90, 160, 30}));
  EXPECT_EQ(made, 1);
  // Made ahead, the recipe gets a null renderer, so a sprite prepared this way has to manage
  // without one.
  EXPECT_FALSE(withRenderer);
  EXPECT_FALSE(onTheMainThread);
  // Drawing the sprite took it out of the store of sprites made ahead, so asking again gives
  // nothing.
  EXPECT_FALSE(takeMadeAhead(counted)) << "the cache took it";
}
