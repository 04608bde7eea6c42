/*
 * Plays a text script against a running game: reads it whole, pairs its loops, then carries out
 * one line at a time. Loop words are handled by the main loop itself; other lines have their $KEY
 * words replaced and go to a table of handlers filled in the constructor. Handlers that act on the
 * screen queue input first and then step frames, since the game moves on only when a frame is run.
 * Checks read the screen's dump, its objects, the preferences or the log. The first failure ends
 * the run, with code 1 for something the game did not do and 2 for a line that makes no sense.
 */
#include "app/script_runner.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>

#include "platform/canvas.h"
#include "platform/date_time.h"
#include "platform/frame_time.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/screen.h"
#include "platform/widgets.h"
#include "platform/world_canvas.h"
#include "settings/feature_fields.h"
#include "settings/features.h"

namespace app {
namespace {

using platform::InputEvent;

// Moves sent between the press and the lift of a drag, one frame each.
constexpr int kDragSteps = 10;
// Every white-space character separates words, and a line of nothing else is blank.
constexpr const char* kBlank = " \t\r\n\v\f";
// Waits longer than an hour are a mistake in the script, not a plan.
constexpr double kLongestWait = 3600;
constexpr size_t kLongestLine = 64 * 1024;
// Loop passes in a row without a frame: past this, the loops spin without the game moving on.
constexpr long kMostPassesWithoutFrame = 1'000'000;

std::vector<std::string> splitWords(const std::string& line) {
  // For the last word `end` is npos; substr then takes the rest of the line, and the next search
  // from npos finds nothing, which ends the loop.
  std::vector<std::string> words;
  for (size_t pos = line.find_first_not_of(kBlank); pos != std::string::npos; pos = line.find_first_not_of(kBlank, pos)) {
    size_t end = line.find_first_of(kBlank, pos);
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The text after the first `count` words.
std::string restAfter(const std::string& line, size_t count) {
  // Blanks inside the remaining text are kept and those at its end dropped: for "type  a  b " and
  // a count of 1 the result is "a  b".
  size_t pos = 0;
  for (size_t i = 0; i < count; ++i) {
    pos = line.find_first_not_of(kBlank, pos);
    if (pos == std::string::npos) return {};
    pos = line.find_first_of(kBlank, pos);
    if (pos == std::string::npos) return {};
  }
  pos = line.find_first_not_of(kBlank, pos);
  if (pos == std::string::npos) return {};
  return line.substr(pos, line.find_last_not_of(kBlank) + 1 - pos);
}

// Seconds for wait and until: a number from `lowest` to an hour.
std::optional<double> parseSeconds(const std::string& s, double lowest) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double v = 0;
  // The eof test refuses trailing characters such as the s of 5s, and the range is written as a
  // negated "inside" test so that NaN fails it too.
  if (!(in >> v) || !in.eof() || !(v >= lowest && v <= kLongestWait)) return std::nullopt;
  return v;
}

// The next line of `in`, without its line end. False at the end of the script; `tooLong` when
// the line runs past kLongestLine (an endless file, say), whose rest is not read.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  // Reads the buffer directly, so the end shows as eof from sbumpc and not in the stream's state
  // flags. A last line without a line end still counts: it returns true with its text, and the
  // next call finds nothing and returns false. A carriage return stays in the line, where it
  // counts as blank.
  std::streambuf* buffer = in.rdbuf();
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    if (c == '\n') return true;
    // A line of exactly kLongestLine bytes passes; the check trips on the byte after it.
    if (line.size() == kLongestLine) {
      tooLong = true;
      return true;
    }
    line += static_cast<char>(c);
  }
  return !line.empty();
}

// The classic locale keeps the point as decimal sign whatever the user's settings. The whole word
// must be a finite number.
std::optional<double> parseNumber(const std::string& s) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double v = 0;
  if (!(in >> v) || !in.eof() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Goes by value, not spelling: 1e3 gives 1000, while 2.5 and -1 are refused. The upper bound of
// ten million keeps the cast within int.
std::optional<int> parseCount(const std::string& s) {
  auto v = parseNumber(s);
  if (!v || *v < 0 || *v != std::floor(*v) || *v > 1e7) return std::nullopt;
  return static_cast<int>(*v);
}

std::string formatNumber(double v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << v;
  return out.str();
}

// The text an object shows: its label, its input field, or the first label beneath it.
std::optional<std::string> shownText(const platform::GameObject& o) {
  // The field is asked before the labels, so an object with both reports what the field holds.
  if (auto* field = o.getComponent<platform::InputField>()) return field->text();
  if (auto* label = o.getComponentInChildren<platform::Label>()) return label->text();
  return std::nullopt;
}

}  // namespace

ScriptRunner::ScriptRunner(platform::Runtime& runtime, std::ostream& out, std::ostream& err)
    : runtime_(runtime), out_(out), err_(err) {
  // The handlers capture `this`, so they act on this very object and must not outlive it.
  registerCommands();
}

// A quit request ends the stepping early, so `count` is an upper bound.
void ScriptRunner::frames(int count) {
  for (int i = 0; i < count && !runtime_.quitRequested(); ++i) runtime_.frame();
}

std::optional<platform::Vec2> ScriptRunner::centreOf(const std::string& word) const {
  // A name may be quoted ("44"), so that a cell reads as a name rather than a number.
  const bool quoted = word.size() >= 2 && word.front() == '"' && word.back() == '"';
  // Quotes are stripped only as a pair; a lone quote mark is looked up as part of the name.
  platform::GameObject* o = runtime_.find(quoted ? word.substr(1, word.size() - 2) : word);
  if (!o || !o->activeInHierarchy()) return std::nullopt;
  // On a world-space canvas (the 3D board's cells) the centre is projected through the camera.
  return platform::screenCentreOf(*o);
}

// The centre is worked out afresh at each call and the event is for finger 0. The frame afterwards
// lets the game handle it before the next script line.
ScriptRunner::Result ScriptRunner::touch(const std::string& name, InputEvent::Kind kind) {
  auto at = centreOf(name);
  if (!at) return Failure{1, "no active object named " + name};
  platform::input::queue({kind, 0, *at, {}});
  frames(1);
  return std::nullopt;
}

// Order matters to dumpValue, which takes the first match: a controller line named "scene" would
// be hidden by the one here, while one named "focus" would hide the last line.
platform::DumpLines ScriptRunner::dumpLines() const {
  platform::DumpLines lines{{"scene", platform::scenes::currentName()}};
  if (auto* scene = runtime_.scene(); scene && scene->controller()) scene->controller()->dump(lines);
  lines.emplace_back("focus", runtime_.keyboardFocus().targetName());
  return lines;
}

// Builds the whole dump anew at each call, so loops that poll it see the state after the latest
// frame.
std::optional<std::string> ScriptRunner::dumpValue(const std::string& key) const {
  for (auto& [k, v] : dumpLines())
    if (k == key) return v;
  return std::nullopt;
}

// Each handler gets the words, with the command itself at index 0, and the raw text after the
// command; an empty result means success. The two helper lambdas are locals, so handlers must hold
// them by copy, as [=] does.
void ScriptRunner::registerCommands() {
  auto malformed = [](const std::string& why) { return Failure{2, why}; };
  auto arity = [malformed](const Words& w, size_t min, size_t max) -> Result {
    // The subtraction cannot wrap, because runLine calls a handler with at least the command word.
    if (w.size() - 1 < min || w.size() - 1 > max) return malformed("wrong number of arguments");
    return std::nullopt;
  };

  commands_["scene"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 1, 1)) return r;
    // Checked before the request, so a misspelt name counts as a bad line and not as a failed
    // expectation.
    if (!platform::scenes::exists(w[1])) return malformed("unknown scene " + w[1]);
    runtime_.requestSceneLoad(w[1]);
    frames(1);
    return std::nullopt;
  };
  commands_["frames"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 1, 1)) return r;
    auto n = parseCount(w[1]);
    if (!n) return malformed("frames needs a whole number");
    frames(*n);
    return std::nullopt;
  };
  commands_["wait"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 1, 1)) return r;
    auto seconds = parseSeconds(w[1], 0);
    if (!seconds) return malformed("wait needs seconds from 0 to 3600");
    // The tiny allowance absorbs rounding in summed frame times: sixty frames of 1/60 s may add up
    // to just under 1, and "wait 1" would otherwise run a 61st.
    const double until = platform::frametime::unscaledTime() + *seconds - 1e-9;
    while (platform::frametime::unscaledTime() < until && !runtime_.quitRequested()) runtime_.frame();
    return std::nullopt;
  };
  commands_["until"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 2, 3)) return r;
    double limit = 30;
    if (w.size() == 4) {
      auto s = parseSeconds(w[3], 0);
      if (!s || *s == 0) return malformed("until needs a time limit above 0 and up to 3600 s");
      limit = *s;
    }
    // The limit is in real time, whereas wait counts the game's frame time, so simulated frames
    // may cover far more than the limit's seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    for (;;) {
      // The value is tested before the deadline: a condition that already holds passes without a
      // frame, and one met by the last frame still counts.
      auto value = dumpValue(w[1]);
      if (value && *value == w[2]) return std::nullopt;
      if (std::chrono::steady_clock::now() >= deadline || runtime_.quitRequested())
        return Failure{1, w[1] + " is " + value.value_or("(absent)") + ", not " + w[2] + " after " +
                              (w.size() == 4 ? w[3] : std::string("30")) + " s"};
      runtime_.frame();
      runtime_.backend().idleWhileWaiting();
    }
  };
  commands_["tap"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 1, 1)) return r;
    if (auto r = touch(w[1], InputEvent::Kind::fingerDown)) return r;
    // Looked up again because the frame after the press may have moved the object.
    auto at = centreOf(w[1]);
    // The object may have hidden itself on the press; lift the finger where it went down.
    platform::Vec2 where = at.value_or(platform::input::touchCount() ? platform::input::getTouch(0).position
                                                                      : platform::Vec2{0, 0});
    platform::input::queue({InputEvent::Kind::fingerUp, 0, where, {}});
    frames(1);
    return std::nullopt;
  };
  // Finger 0 stays down when this returns, so frames run before a release count as holding.
  commands_["press"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 1, 1)) return r;
    return touch(w[1], InputEvent::Kind::fingerDown);
  };
  commands_["release"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 1, 1)) return r;
    // The lift goes to the named object's centre, which may be another object than the one
    // pressed; no moves are sent in between.
    return touch(w[1], InputEvent::Kind::fingerUp);
  };
  commands_["drag"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 2, 2)) return r;
    // Both ends are found before the finger goes down, so a missing target leaves no press behind.
    // The target point is then fixed, even if the object moves during the drag.
    auto from = centreOf(w[1]);
    auto to = centreOf(w[2]);
    if (!from) return Failure{1, "no active object named " + w[1]};
    if (!to) return Failure{1, "no active object named " + w[2]};
    platform::input::queue({InputEvent::Kind::fingerDown, 0, *from, {}});
    frames(1);
    for (int i = 1; i <= kDragSteps; ++i) {
      // From x = 100 to x = 200, step 3 has f = 0.3 and puts the finger at 130; step 10 has f = 1
      // and reaches the target before the lift.
      float f = static_cast<float>(i) / kDragSteps;
      platform::input::queue({InputEvent::Kind::fingerMove, 0, *from + (*to - *from) * f, {}});
      frames(1);
    }
    platform::input::queue({InputEvent::Kind::fingerUp, 0, *to, {}});
    frames(1);
    return std::nullopt;
  };
  commands_["wheel"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 2, 2)) return r;
    auto at = centreOf(w[1]);
    if (!at) return Failure{1, "no active object named " + w[1]};
    auto notches = parseNumber(w[2]);
    if (!notches || std::abs(*notches) > 1e4) return malformed("wheel needs a number of notches up to 10000");
    platform::input::queue({InputEvent::Kind::wheel, 0, *at, {}, {0, static_cast<float>(*notches)}});
    frames(1);
    return std::nullopt;
  };
  commands_["key"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 1, 1)) return r;
    // A chord such as ctrl+shift+z: the modifiers held while the last key is pressed.
    std::vector<std::string> chord;
    // Splits from the left. "ctrl+shift+z" gives "left ctrl", then "left shift", and leaves z as
    // the last key. The search starts at index 1 and needs text after the plus, so a plus can
    // itself be the key: "ctrl++" leaves "+".
    std::string_view rest = w[1];
    for (size_t plus; rest.size() > 1 && (plus = rest.find('+', 1)) != std::string_view::npos && plus + 1 < rest.size();
         rest.remove_prefix(plus + 1)) {
      const std::string modifier(rest.substr(0, plus));
      chord.push_back(modifier == "ctrl" || modifier == "shift" || modifier == "alt" ? "left " + modifier : modifier);
    }
    chord.emplace_back(rest);
    // All presses share one frame, in chord order, so the modifiers are queued ahead of the last
    // key. The lifts wait for the next frame, which gives the game one frame with the chord held.
    for (const auto& k : chord) platform::input::queue({InputEvent::Kind::keyDown, 0, {}, k});
    frames(1);
    for (const auto& k : chord) platform::input::queue({InputEvent::Kind::keyUp, 0, {}, k});
    frames(1);
    return std::nullopt;
  };
  commands_["type"] = [=, this](const Words& w, const std::string& rest) -> Result {
    if (w.size() < 2) return malformed("type needs text");
    // Sends the raw text and not the words, so runs of spaces inside it survive.
    platform::input::queue({InputEvent::Kind::text, 0, {}, rest});
    frames(1);
    return std::nullopt;
  };
  commands_["pref"] = [=](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 2, 2)) return r;
    if (!platform::prefs::isValidKey(w[1])) return malformed("pref key is not UTF-8 text");
    auto v = parseNumber(w[2]);
    if (!v) return malformed("pref needs a number");
    // The spelling picks the stored type: 1 is written as an integer, 1.0 and 1e3 as floats.
    bool isFloat = w[2].find_first_of(".eE") != std::string::npos;
    if (isFloat) {
      if (std::fabs(*v) > std::numeric_limits<float>::max()) return malformed("pref value out of range");
      platform::prefs::setFloat(w[1], static_cast<float>(*v));
    } else {
      // Tested before the cast, since converting a double outside the target's range is undefined
      // behaviour.
      if (*v < INT32_MIN || *v > INT32_MAX) return malformed("pref value out of range");
      platform::prefs::setInt(w[1], static_cast<int32_t>(*v));
    }
    return std::nullopt;
  };
  commands_["feature"] = [=](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 2, 2)) return r;
    if (!settings::writeFeature(w[1], w[2])) return malformed("unknown feature or bad value: " + w[1] + " " + w[2]);
    return std::nullopt;
  };
  // The second word selects the kind of check. Any word but text, active, pref and log is taken as
  // a dump key, so a dump key with one of those names cannot be checked here.
  commands_["expect"] = [=, this](const Words& w, const std::string& rest) -> Result {
    if (w.size() < 3) return malformed("expect needs a subject and a value");
    const std::string& what = w[1];
    if (what == "text") {
      // `rest` starts after "expect", so two words are dropped: "text" and the name. With nothing
      // after the name, the check is for an empty text.
      std::string expected = restAfter(rest, 2);
      auto* o = runtime_.find(w[2]);
      auto actual = o ? shownText(*o) : std::nullopt;
      if (!actual) return Failure{1, "no text object named " + w[2]};
      if (*actual != expected) return Failure{1, "text of " + w[2] + " is \"" + *actual + "\""};
      return std::nullopt;
    }
    if (what == "active") {
      if (w.size() != 4 || (w[3] != "0" && w[3] != "1")) return malformed("expect active NAME 0|1");
      auto* o = runtime_.find(w[2]);
      // A missing object counts as inactive, so "expect active NAME 0" also passes when no such
      // object exists.
      bool active = o && o->activeInHierarchy();
      if (active != (w[3] == "1")) return Failure{1, w[2] + " is " + (o ? (active ? "active" : "inactive") : "missing")};
      return std::nullopt;
    }
    if (what == "pref") {
      // The stored value of a key, as its own type prints it; "absent" when there is none. A read
      // of another type than the stored one gives the default, so two defaults tell the type.
      if (w.size() != 4) return malformed("expect pref KEY VALUE");
      // For a stored float 0.5, the integer reads give 0 and then 1, the 64-bit reads differ
      // likewise, and the float branch prints 0.5.
      std::string actual = "absent";
      if (platform::prefs::hasKey(w[2])) {
        if (platform::prefs::getInt(w[2], 0) == platform::prefs::getInt(w[2], 1))
          actual = std::to_string(platform::prefs::getInt(w[2], 0));
        else if (platform::prefs::getInt64(w[2], 0) == platform::prefs::getInt64(w[2], 1))
          actual = std::to_string(platform::prefs::getInt64(w[2], 0));
        else
          actual = formatNumber(platform::prefs::getFloat(w[2], 0));
      }
      if (actual != w[3]) return Failure{1, "pref " + w[2] + " is " + actual};
      return std::nullopt;
    }
    if (what == "log") {
      std::string text = restAfter(rest, 1);
      if (!platform::log::contains(text)) return Failure{1, "no log line contains \"" + text + "\""};
      return std::nullopt;
    }
    // Compares the rest of the line, so a value with spaces can match; until and break compare a
    // single word.
    std::string expected = restAfter(rest, 1);
    auto actual = dumpValue(what);
    if (!actual) return Failure{1, "dump has no key " + what};
    if (*actual != expected) return Failure{1, what + " is " + *actual};
    return std::nullopt;
  };
  commands_["dump"] = [=, this](const Words& w, const std::string&) -> Result {
    // Tested ahead of the screen's own texts, so "features" means the settings on every screen.
    // The output is flushed after each dump, so a reader sees it while the script goes on.
    if (w.size() == 2 && w[1] == "features") {
      for (auto& f : settings::featureFields()) out_ << f.name << ": " << *settings::readFeature(f.name) << "\n";
      out_.flush();
      return std::nullopt;
    }
    if (w.size() == 2) {
      auto* scene = runtime_.scene();
      auto text = scene && scene->controller() ? scene->controller()->dumpText(w[1]) : std::nullopt;
      if (!text) return malformed("this screen has no " + w[1] + " to dump");
      out_ << *text;
      out_.flush();
      return std::nullopt;
    }
    if (auto r = arity(w, 0, 0)) return r;
    for (auto& [k, v] : dumpLines()) out_ << k << ": " << v << "\n";
    out_.flush();
    return std::nullopt;
  };
  commands_["screenshot"] = [=, this](const Words& w, const std::string& rest) -> Result {
    if (w.size() < 2) return malformed("screenshot needs a file");
    std::string error;
    // The file name is the rest of the line and may contain spaces.
    if (!runtime_.backend().screenshot(rest, error)) return Failure{1, "screenshot failed: " + error};
    return std::nullopt;
  };
  commands_["advance"] = [=, this](const Words& w, const std::string&) -> Result {
    // Moves the game's local clock forward, so that clocks run out without waiting.
    if (auto r = arity(w, 1, 1)) return r;
    auto seconds = parseNumber(w[1]);
    if (!seconds || *seconds < 0) return malformed("advance needs seconds");
    // Advances add up: "advance 60" twice puts the clock 120 s ahead. The source copies the total,
    // so it must be set again after each change, and it does not depend on this runner staying
    // alive.
    clockOffset_ += platform::TimeSpan::fromSeconds(*seconds);
    platform::clock::setSource([offset = clockOffset_] { return platform::clock::systemNow() + offset; });
    return std::nullopt;
  };
  commands_["rest"] = [=, this](const Words& w, const std::string&) -> Result {
    // From here on the frames come as the game's do without a script: none while nothing changes.
    if (auto r = arity(w, 0, 0)) return r;
    if (runtime_.backend().headless()) return malformed("rest needs the window");
    // No script command turns this off again, so later frame counts should not assume steady
    // frames.
    runtime_.backend().restWhenIdle();
    return std::nullopt;
  };
  commands_["quit"] = [=, this](const Words& w, const std::string&) -> Result {
    if (auto r = arity(w, 0, 0)) return r;
    // The flag ends the line loop in run; the request to the runtime also stops handlers that are
    // stepping frames.
    quit_ = true;
    runtime_.requestQuit();
    return std::nullopt;
  };
}

ScriptRunner::Result ScriptRunner::runLine(const std::string& line) {
  auto words = splitWords(line);
  if (words.empty()) return std::nullopt;
  // "$KEY" stands for the current dump value of KEY (tap $hintFrom).
  bool substituted = false;
  // Starts at 1, so the command word itself is not replaced. A lone "$" stays as it is, and a
  // substituted value is not expanded again.
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i].size() < 2 || words[i][0] != '$') continue;
    auto value = dumpValue(words[i].substr(1));
    if (!value) return Failure{1, "dump has no key " + words[i].substr(1)};
    // The value remains one word even if it contains blanks, so argument counts do not change.
    words[i] = *value;
    substituted = true;
  }
  // The original line is kept when nothing was replaced, to preserve its spacing; after a
  // replacement the words are joined by single spaces.
  std::string text = line;
  if (substituted) {
    text.clear();
    for (auto& w : words) text += (text.empty() ? "" : " ") + w;
  }
  auto it = commands_.find(words.front());
  if (it == commands_.end()) return Failure{2, "unknown command " + words.front()};
  return it->second(words, restAfter(text, 1));
}

int ScriptRunner::run(std::istream& script) {
  // The script is read and its loops are paired before a command runs, so an unbalanced loop is
  // reported without touching the game.
  std::vector<std::string> lines;
  bool tooLong = false;
  for (std::string line; readLine(script, line, tooLong);) {
    if (tooLong) {
      err_ << "script line " << lines.size() + 1 << ": longer than " << kLongestLine << " bytes\n";
      return 2;
    }
    lines.push_back(line);
  }
  // Loops: "repeat N" ... "end", left early by "break KEY VALUE" when the dump shows it.
  std::map<size_t, size_t> matching;
  // A stack of repeat lines still open; an end closes the latest one, which makes nesting work.
  std::vector<size_t> open;
  for (size_t i = 0; i < lines.size(); ++i) {
    auto words = splitWords(lines[i]);
    if (words.empty() || words[0][0] == '#') continue;
    if (words[0] == "repeat") open.push_back(i);
    if (words[0] == "end") {
      if (open.empty()) {
        err_ << "script line " << i + 1 << ": end without repeat\n";
        return 2;
      }
      // Recorded both ways: a repeat at index 2 closed at 5 gives 2 to 5 and 5 to 2.
      matching[open.back()] = i;
      matching[i] = open.back();
      open.pop_back();
    }
  }
  if (!open.empty()) {
    err_ << "script line " << open.back() + 1 << ": repeat without end\n";
    return 2;
  }
  struct Loop {
    size_t start;
    // Passes still to finish, counting the one under way.
    long remaining;
  };
  std::vector<Loop> loops;
  long passesWithoutFrame = 0;
  int64_t frameAtLastPass = platform::frametime::frameCount();
  // `i` serves as the position in the script: jumps set it to a line already dealt with, and the
  // increment moves on to the one after it.
  for (size_t i = 0; i < lines.size() && !quit_; ++i) {
    const std::string& line = lines[i];
    auto words = splitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    // Catches a quit that came from the game rather than the script; the remaining lines are
    // skipped and the run still returns 0.
    if (runtime_.quitRequested()) break;
    // repeat, end and break are handled here and not by runLine, so a $KEY in them is not
    // replaced.
    if (words[0] == "repeat") {
      auto n = words.size() == 2 ? parseCount(words[1]) : std::nullopt;
      if (!n) {
        err_ << "script line " << i + 1 << ": repeat needs a whole number\n";
        return 2;
      }
      if (*n == 0) {
        // Lands on the matching end, and the increment steps past it. Running that end would count
        // down a loop that was not pushed.
        i = matching[i];
        continue;
      }
      loops.push_back({i, *n});
      continue;
    }
    if (words[0] == "end") {
      const int64_t frame = platform::frametime::frameCount();
      // Counts ends reached at the same frame number, across nested loops alike, and starts again
      // at 1 once a frame has run. Long loops are therefore fine as long as they let the game
      // move.
      passesWithoutFrame = frame == frameAtLastPass ? passesWithoutFrame + 1 : 1;
      frameAtLastPass = frame;
      if (passesWithoutFrame > kMostPassesWithoutFrame) {
        err_ << "script line " << i + 1 << ": loops ran " << kMostPassesWithoutFrame
             << " passes without a frame; put frames or wait inside them\n";
        return 2;
      }
      // "repeat 3" counts 3 to 2 and 2 to 1, jumping back each time, then 1 to 0 and leaves: three
      // passes. The jump goes to the repeat line and the increment past it, so the loop is not
      // pushed twice.
      if (--loops.back().remaining > 0) {
        i = loops.back().start;
      } else {
        loops.pop_back();
      }
      continue;
    }
    if (words[0] == "break") {
      if (words.size() != 3 || loops.empty()) {
        err_ << "script line " << i + 1 << ": break KEY VALUE, inside a repeat\n";
        return 2;
      }
      auto value = dumpValue(words[1]);
      // An absent key counts as not matching, and the loop goes on.
      if (value && *value == words[2]) {
        // Leaves the innermost loop by jumping to its end line, which the increment skips; the
        // entry must therefore be popped here.
        i = matching[loops.back().start];
        loops.pop_back();
      }
      continue;
    }
    if (auto failure = runLine(line)) {
      err_ << "script line " << i + 1 << ": " << failure->message << "\n";
      return failure->code;
    }
  }
  return 0;
}

}  // namespace app
