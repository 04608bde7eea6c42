// Window input: SDL events as host input (the mouse is finger 0, touches further fingers, keys
// by name), and through a real window: taps, touch phases, and an input field's focus, caret,
// typing and end of editing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/input.h"
#include "platform/screen.h"
#include "platform/sdl/input_translation.h"
#include "platform/widgets.h"
#include "test_scene.h"
#include "support/run_until.h"

using namespace platform;
using Kind = InputEvent::Kind;

namespace {

// Builds a press or release as SDL would deliver it. The event starts zeroed, so whatever is not
// set here reads as 0. Passing SDL_TOUCH_MOUSEID as `which` marks a mouse event that SDL made up
// from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Motion carries no button state here, so whether it counts as a drag depends on the presses the
// receiver saw before it.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Unlike mouse events, touch positions are fractions of the window, 0 to 1 with y down. `id` is
// SDL's own number for the touch, not the finger number the game sees.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the key code is filled in, no scancode or modifiers. `repeat` marks the events SDL sends
// while a key is held.
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event textInput(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copying one byte less than the buffer into a zeroed event keeps the terminating null, whatever
  // the length. Longer text is cut by bytes, which could split a UTF-8 character; "è4" takes three
  // bytes.
  std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
  return e;
}

// SDL reports the turn twice, as a fraction and as whole steps. The cast drops the fraction, so
// 0.5 gives preciseY 0.5 but y 0. The pointer position travels in the event itself.
SDL_Event wheel(float y, int x, int yAt, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = y;
  e.wheel.y = static_cast<Sint32>(y);
  e.wheel.direction = direction;
  e.wheel.mouseX = x;
  e.wheel.mouseY = yAt;
  return e;
}

// `none` comes first so that {true} alone says "no input event expected"; the remaining members
// are then not compared. Members left out of a longer initialiser are empty or zero, and those are
// compared.
struct Want {
  bool none;
  Kind kind;
  int finger;
  Vec2 position;
  std::string key;
  Vec2 wheel{0, 0};
};

// One translator takes all the cases in order and keeps its state between them, so a case can
// depend on earlier ones. Touch 99 gets finger 1 only because touch 77 has lifted while touch 12
// still holds finger 2. Adding, removing or moving a case can change later results.
TEST(InputTranslation, MouseIsFingerZeroTouchesAreFurtherFingersKeysGoByName) {
  // Mouse positions go through the pixel's centre: window point (10, 20) becomes x = 10.5 * 2 = 21
  // and y = 400 - 20.5 * 2 = 359. Touch fractions scale directly: (0.25, 0.75) becomes x = 0.25 *
  // 200 = 50 and y = 0.25 * 400 = 100.
  sdl::InputTranslator in;
  // A window of 100 x 200 drawn at twice the pixels: positions in drawable pixels, y up.
  in.setSizes(100, 200, 200, 400);
  struct Case {
    const char* what;
    SDL_Event event;
    Want want;
  } cases[] = {
      {"motion with no button down", mouseMotion(5, 5), {true}},
      {"right button: a key, not a touch", mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
       {false, Kind::keyDown, 0, {11, 389}, "mouse right"}},
      {"right button up", mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT), {false, Kind::keyUp, 0, {11, 389}, "mouse right"}},
      {"middle button", mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_MIDDLE), {true}},
      {"mouse made from a touch", mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), {true}},
      {"left button down", mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), {false, Kind::fingerDown, 0, {21, 359}}},
      {"drag", mouseMotion(30, 20), {false, Kind::fingerMove, 0, {61, 359}}},
      {"a touch while the mouse is down", finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), {false, Kind::fingerDown, 1, {50, 100}}},
      {"a second touch", finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f), {false, Kind::fingerDown, 2, {100, 200}}},
      {"the first touch moves", finger(SDL_FINGERMOTION, 77, 0.5f, 0.75f), {false, Kind::fingerMove, 1, {100, 100}}},
      {"the first touch lifts", finger(SDL_FINGERUP, 77, 0.5f, 0.75f), {false, Kind::fingerUp, 1, {100, 100}}},
      {"a touch never seen moves", finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f), {true}},
      {"a new touch takes the free number", finger(SDL_FINGERDOWN, 99, 0, 1), {false, Kind::fingerDown, 1, {0, 0}}},
      {"left button up", mouseButton(SDL_MOUSEBUTTONUP, 30, 20), {false, Kind::fingerUp, 0, {61, 359}}},
      {"a second button up", mouseButton(SDL_MOUSEBUTTONUP, 30, 20), {true}},
      {"return", key(SDL_KEYDOWN, SDLK_RETURN), {false, Kind::keyDown, 0, {}, "return"}},
      {"keypad enter", key(SDL_KEYDOWN, SDLK_KP_ENTER), {false, Kind::keyDown, 0, {}, "enter"}},
      {"space", key(SDL_KEYUP, SDLK_SPACE), {false, Kind::keyUp, 0, {}, "space"}},
      {"a letter", key(SDL_KEYDOWN, SDLK_a), {false, Kind::keyDown, 0, {}, "a"}},
      {"escape", key(SDL_KEYDOWN, SDLK_ESCAPE), {false, Kind::keyDown, 0, {}, "escape"}},
      {"backspace", key(SDL_KEYDOWN, SDLK_BACKSPACE), {false, Kind::keyDown, 0, {}, "backspace"}},
      {"a held key repeating", key(SDL_KEYDOWN, SDLK_a, true), {true}},
      {"typed text", textInput("è4"), {false, Kind::text, 0, {}, "è4"}},
      {"the wheel turned away", wheel(2, 10, 20), {false, Kind::wheel, 0, {21, 359}, {}, {0, 2}}},
      {"the wheel, natural scrolling", wheel(1, 10, 20, SDL_MOUSEWHEEL_FLIPPED), {false, Kind::wheel, 0, {21, 359}, {}, {0, -1}}},
  };
  for (const Case& c : cases) {
    const auto got = in.translate(c.event);
    // Stops at the first mismatch, since a missing or surplus event would leave the translator in
    // another state for the cases after it.
    ASSERT_EQ(!got, c.want.none) << c.what;
    if (!got) continue;
    EXPECT_EQ(got->kind, c.want.kind) << c.what;
    EXPECT_EQ(got->fingerId, c.want.finger) << c.what;
    EXPECT_EQ(got->position, c.want.position) << c.what;
    EXPECT_EQ(got->key, c.want.key) << c.what;
    EXPECT_EQ(got->wheel, c.want.wheel) << c.what;
  }
  // Losing the window cancels what is still down: touches 1 and 2 (the mouse is up).
  std::vector<InputEvent> cancelled;
  // Finger 2 is touch 12 and finger 1 is touch 99, both still down at the end of the table.
  in.cancelAll(cancelled);
  ASSERT_EQ(cancelled.size(), 2u);
  for (const auto& e : cancelled) EXPECT_EQ(e.kind, Kind::fingerCancel);
  // Cancelling also forgets the touch, so its later lift yields nothing, as for a touch that was
  // never seen.
  EXPECT_FALSE(in.translate(finger(SDL_FINGERUP, 12, 0.5f, 0.5f))) << "a cancelled touch lifting";
}

// Records the touches of every frame as "finger:phase".
struct TouchRecorder : Component {
  // Points at a list owned by the test, and must be set before the first update.
  std::vector<std::string>* frames = nullptr;
  void update() override {
    // Indexed by the phase's numeric value, so the names must stand in the enum's order.
    static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
    std::string line;
    for (const Touch& t : input::touches())
      line += (line.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + phases[static_cast<int>(t.phase)];
    // A frame without touches adds an empty string, so the list has one entry for each update.
    frames->push_back(line);
  }
};

// Window coordinates of a point in canvas units (y down, as SDL gives them).
SDL_Point windowPoint(Vec2 units) {
  // Undoes the canvas scaling and flips y. Canvas height 0 maps to the last row, height - 1,
  // because row `height` would already lie outside the window.
  const float scale = Canvas::scaleFactor(screen::size());
  return {static_cast<int>(units.x * scale), screen::height() - 1 - static_cast<int>(units.y * scale)};
}

// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
// number on error. A failed assertion leaves this helper only, and the calling test goes on.
void push(SDL_Event e) {
  e.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Press and release fall in separate frames, so the scene sees the finger down before it lifts.
void tap(Runtime& runtime, Vec2 units) {
  const SDL_Point p = windowPoint(units);
  push(mouseButton(SDL_MOUSEBUTTONDOWN, p.x, p.y));
  runtime.frame();
  push(mouseButton(SDL_MOUSEBUTTONUP, p.x, p.y));
  runtime.frame();
}

// Both events are handled within a single frame, unlike a tap.
void pressKey(Runtime& runtime, SDL_Keycode code) {
  push(key(SDL_KEYDOWN, code));
  push(key(SDL_KEYUP, code));
  runtime.frame();
}

TEST(WindowInput, TapsAndTouchesReachTheSceneWithTheirPhases) {
  QV_OPEN_WINDOW(backend);
  qvtest::shutOutOtherWindows();
  Runtime runtime(*backend);
  std::vector<std::string> frames;
  int clicks = 0;
  qvtest::showScene(runtime, [&](Scene& scene) {
    scene.createRoot("Main Camera").addComponent<TouchRecorder>().frames = &frames;
    auto& canvas = qvtest::addCanvas(scene);
    auto& button = qvtest::addChild(canvas, "button");
    button.rect().place({0, 0}, {100, 100}, {200, 100});
    button.addComponent<Image>();
    button.addComponent<Button>().addListener([&] { ++clicks; });
  });
  // Drops the empty entries recorded while showScene drew its frames, so the list starts with the
  // press.
  frames.clear();
  // The button spans 100 to 300 across and 100 to 200 up, so this is its centre.
  const SDL_Point p = windowPoint({200, 150});
  push(mouseButton(SDL_MOUSEBUTTONDOWN, p.x, p.y));
  runtime.frame();
  // The mouse holds finger 0, so this touch becomes finger 1 whatever its SDL id.
  push(finger(SDL_FINGERDOWN, 500, 0.5f, 0.5f));
  runtime.frame();
  push(finger(SDL_FINGERMOTION, 500, 0.6f, 0.5f));
  runtime.frame();
  push(finger(SDL_FINGERUP, 500, 0.6f, 0.5f));
  push(mouseButton(SDL_MOUSEBUTTONUP, p.x, p.y));
  runtime.frame();
  // One frame more shows that ended touches are reported once and then disappear, hence the empty
  // last entry.
  runtime.frame();
  EXPECT_EQ(frames, (std::vector<std::string>{"0:began", "0:stationary 1:began", "0:stationary 1:moved",
                                              "0:ended 1:ended", ""}));
  EXPECT_EQ(clicks, 1);
  tap(runtime, {600, 600});
  EXPECT_EQ(clicks, 1) << "a tap beside the button";
}

// Red pixels inside a box of canvas units.
int redPixels(const ImageData& frame, Vec2 min, Vec2 max) {
  // The field's dark grey fails on red and white fails on green, which leaves the red of the text
  // and caret.
  return qvtest::countPixelsInUnits(frame, min, max, [](const uint8_t* p) { return p[0] > 128 && p[1] < 100; });
}

TEST(WindowInput, AnInputFieldTakesFocusShowsACaretTypesAndEndsOnEnterOrATouchElsewhere) {
  QV_OPEN_WINDOW(backend);
  qvtest::shutOutOtherWindows();
  Runtime runtime(*backend);
  // Set by the scene builder, which runs inside showScene.
  InputField* field = nullptr;
  std::vector<std::string> ended;
  qvtest::showScene(runtime, [&](Scene& scene) {
    auto& canvas = qvtest::addCanvas(scene);
    auto& box = qvtest::addChild(canvas, "field");
    box.rect().place({0, 0}, {100, 700}, {700, 120});
    box.addComponent<Image>().setColor(Color::rgba8(40, 40, 40));
    auto& text = qvtest::addChild(box, "text");
    text.rect().stretchToParent();
    auto& label = text.addComponent<Label>();
    label.setAlignment(TextAnchor::middleLeft);
    // The field starts empty, so any red found in it before typing must come from the caret.
    label.setColor(Color::rgba8(255, 0, 0));
    label.setFontSize(60);
    field = &box.addComponent<InputField>();
    field->setTextComponent(&text);
    field->addEndEditListener([&](const std::string& t) { ended.push_back(t); });
    auto& elsewhere = qvtest::addChild(canvas, "elsewhere");
    elsewhere.rect().place({0, 0}, {100, 200}, {300, 300});
    elsewhere.addComponent<Image>();
  });
  // The middle of the field: 100 + 700 / 2 across and 700 + 120 / 2 up.
  const Vec2 fieldCentre{450, 760};
  tap(runtime, fieldCentre);
  ASSERT_TRUE(field->focused());

  // The caret blinks in an empty field: some frames show it, some do not.
  int least = 1 << 30, most = 0;
  // Watches the field's whole rectangle until both a frame with red and a frame without have been
  // seen. The two are checked again below because the wait can end without them.
  testing_support::runUntil(runtime, [&] {
    const int red = redPixels(backend->capture(), {100, 700}, {800, 820});
    least = std::min(least, red), most = std::max(most, red);
    return most > 0 && least == 0;
  });
  EXPECT_EQ(least, 0);
  EXPECT_GT(most, 0);

  push(textInput("e4"));
  runtime.frame();
  EXPECT_EQ(field->text(), "e4");
  EXPECT_EQ(field->caret(), 2u);
  EXPECT_EQ(field->textComponent()->text(), "e4");
  pressKey(runtime, SDLK_BACKSPACE);
  EXPECT_EQ(field->text(), "e");
  // Changing the text does not notify the listener; only the end of editing does.
  EXPECT_TRUE(ended.empty());
  pressKey(runtime, SDLK_RETURN);
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended, std::vector<std::string>{"e"});
  push(textInput("x"));
  runtime.frame();
  EXPECT_EQ(field->text(), "e") << "typing with no field in focus";

  // Focusing again keeps the "e" and puts the caret behind it, so typing 5 makes "e5".
  tap(runtime, fieldCentre);
  push(textInput("5"));
  runtime.frame();
  // The middle of the "elsewhere" image, well below the field. Losing focus this way reports the
  // text just as Enter does.
  tap(runtime, {250, 350});
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended, (std::vector<std::string>{"e", "e5"}));
}

}  // namespace
