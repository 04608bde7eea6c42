// The small device services: the reminder's alarm time, permissions on the desktop and through
// the scripted plug-in, the screenshot key and its numbering, and xdg-open started without a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "platform/folders.h"
#include "platform/preferences.h"
#include "services/notifications.h"
#include "services/permissions.h"
#include "services/screen_shots.h"
#include "services/url_opener.h"
#include "support/fake_permissions.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;
using services::Notifications;

// Checks four device services through their visible effects: stored preferences, log lines, bus
// messages and files on disk. The reminder tests feed in a clock reading with its own hour, so no
// result depends on the machine's time zone. The permission and screenshot tests run on a headless
// runtime and move it on with frames(), because answers and key presses take effect in a frame.
// The xdg-open tests replace PATH with a private folder and see what a started program receives.
// Clock, plug-in, data folder and PATH outlive a single test, so whoever changes one puts it back.
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;

// The process id in the name keeps test runs side by side apart, and removing first clears what an
// earlier run with the same id left behind. The caller deletes the folder at the end.
fs::path freshFolder(const std::string& name) {
  auto folder = fs::temp_directory_path() / ("quorvath_services_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// The temporary stream closes at the end of the statement, so the file is complete on return. The
// parent folder must already exist, because a failed open goes unreported.
void touchFile(const fs::path& file) { std::ofstream(file) << "x"; }

// A file that cannot be opened reads as an empty string, so a missing record shows up as a failed
// comparison and not as an exception.
std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Reminder, FourteenDaysAheadInTheSeven_pmHourKeepingTheMinutes) {
  // Midnight UTC of some day, so the UTC clock face reads as the local one.
  const int64_t day = 20'000 * kDay;
  struct Case {
    int hour, minute;
    int64_t expected;
  };
  // The shift depends on the hour alone: 21:30 moves back two hours to 19:30 and 8:05 moves
  // forward eleven to 19:05, each then fourteen days on. At 19:00 only the days are added.
  const Case cases[] = {
      {21, 30, day + 14 * kDay + 19 * kHour + 30 * 60'000},
      {8, 5, day + 14 * kDay + 19 * kHour + 5 * 60'000},
      {19, 0, day + 14 * kDay + 19 * kHour},
  };
  for (const auto& c : cases) {
    const int64_t now = day + c.hour * kHour + c.minute * 60'000;
    EXPECT_EQ(Notifications::alarmTime({now, c.hour}), c.expected) << c.hour << ":" << c.minute;
  }
}

TEST(Reminder, TheAlarmTimeIsStoredInMillisecondsAndSurvivesTheFile) {
  platform::log::setEcho(false);
  const auto folder = freshFolder("reminder");
  platform::prefs::open(folder / "preferences.json");
  const int64_t now = 1'798'000'000'000;  // beyond 32 bits
  // The hour is given as 21 whatever the milliseconds would say, and the expected value is built
  // from that hour.
  Notifications::clock = [now] { return Notifications::ClockReading{now, 21}; };
  Notifications::setAlarmNotification();
  // From 21 to 19 is two hours back, so 1798000000000 - 7200000 + 1209600000 = 1799202400000.
  const int64_t expected = now - 2 * kHour + 14 * kDay;
  EXPECT_EQ(platform::prefs::getInt64("reminderAt"), expected);
  EXPECT_TRUE(platform::log::contains("Reminder set for " + std::to_string(expected)));
  // Each call replaces the previous alarm.
  Notifications::clock = [now] { return Notifications::ClockReading{now + kDay, 8}; };
  Notifications::setAlarmNotification();
  // Flushing and opening the same file again makes the next read come from disk, which shows that
  // the 64-bit value survives being written and parsed.
  ASSERT_TRUE(platform::prefs::flush());
  platform::prefs::open(folder / "preferences.json");
  EXPECT_EQ(platform::prefs::getInt64("reminderAt"), now + kDay + 11 * kHour + 14 * kDay);
  // The 64-bit entry does not read as a 32-bit one.
  EXPECT_EQ(platform::prefs::getInt("reminderAt", -1), -1);
  // The hook is static, so without this later tests in the process would keep the fixed clock.
  Notifications::clock = {};
  fs::remove_all(folder);
}

class DeviceServices : public testing_support::HeadlessFixture {
 protected:
  // Turns each message that reaches its object into a line such as
  // "onRequestPermissionsResult(11)". The pointer must be set before the first message, since
  // onMessage does not check it.
  struct Answers : platform::Component {
    std::vector<std::string>* out = nullptr;
    void onMessage(const std::string& operation, const std::string& text) override {
      out->push_back(operation + "(" + text + ")");
    }
  };
  // The object's name is the address of the answer: it has to match the first argument of
  // RequestUserPermission, or the component hears nothing.
  void openConnectionScreen() {
    openScene([this](platform::Scene&, platform::GameObject& canvas) {
      child(canvas, "Main Camera").addComponent<Answers>().out = &events;
    });
  }
  void TearDown() override {
    // The plug-in holder is shared by the whole process, so the fake is taken out before the next
    // test asks for a permission.
    services::permissionsPlugin().install(nullptr);
    HeadlessFixture::TearDown();
  }
};

TEST_F(DeviceServices, TheDesktopGrantsEveryPermission) {
  openConnectionScreen();
  services::Permissions::RequestUserPermission("Main Camera", "android.permission.ACCESS_COARSE_LOCATION");
  EXPECT_TRUE(events.empty());  // the answer comes through the bus
  frames(1);
  // The first digit tells whether the permission was granted, the second whether it may be asked
  // for again. The scripted refusals in the next test give 01 and 00.
  EXPECT_EQ(events, std::vector<std::string>{"onRequestPermissionsResult(11)"});
  services::Permissions::openSettings();  // nothing to open, and no crash
}

TEST_F(DeviceServices, TheScriptedPluginRefusesLetsAskAgainAndForbids) {
  using Answer = testing_support::FakePermissions::Answer;
  auto fake = std::make_shared<testing_support::FakePermissions>(
      std::deque<Answer>{Answer::refuse, Answer::forbid});
  services::permissionsPlugin().install(fake);
  openConnectionScreen();
  // Three requests meet a script of two answers. The third finds the script used up and still gets
  // 00, the same as the forbid before it.
  for (int i = 0; i < 3; ++i) services::Permissions::RequestUserPermission("Main Camera", "p");
  services::Permissions::openSettings();
  // One frame delivers all three waiting answers, in the order of the requests.
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"onRequestPermissionsResult(01)", "onRequestPermissionsResult(00)",
                                              "onRequestPermissionsResult(00)"}));
  EXPECT_EQ(fake->requests.size(), 3u);
  EXPECT_EQ(fake->settingsOpened, 1);
}

TEST_F(DeviceServices, ScreenshotNumbersFollowTheLargestNumberedFile) {
  const auto folder = freshFolder("shots");
  // A folder that does not exist counts as an empty one, so numbering starts at 1 without an
  // error.
  EXPECT_EQ(services::ScreenShots::nextNumber(folder / "missing"), 1);
  EXPECT_EQ(services::ScreenShots::nextNumber(folder), 1);
  for (const char* name : {"1.png", "2.png", "notes.png"}) touchFile(folder / name);
  EXPECT_EQ(services::ScreenShots::nextNumber(folder), 3);
  // Names that form no number once the last four characters go count as 0.
  for (const char* name : {"9.jpeg", "abc", ".png", "99999999999.png"}) touchFile(folder / name);
  fs::create_directory(folder / "40.png");  // a folder, not a file
  // Without their last four characters the names leave "9.", nothing, nothing and 99999999999,
  // which is too large for a 32-bit int. The largest number therefore stays 2 and the next is 3.
  EXPECT_EQ(services::ScreenShots::nextNumber(folder), 3);
  touchFile(folder / "10.png");
  // Numbers are compared as numbers: sorted as text, "10" would come before "2" and the answer
  // would still be 3.
  EXPECT_EQ(services::ScreenShots::nextNumber(folder), 11);
  fs::remove_all(folder);
}

// A backend that writes a small file for every screenshot, as the window backend writes a PNG.
class WritingBackend : public platform::headless::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool screenshot(const fs::path& file, std::string&) override {
    touchFile(file);
    return true;
  }
};

TEST_F(DeviceServices, KeyKWritesTheNextPngUnderTheScreenshotFolder) {
  // The runtime was built on a reference to the old backend, so it has to go before that backend
  // is replaced.
  runtime.reset();
  backend = std::make_unique<WritingBackend>(900, 1600);
  runtime = std::make_unique<platform::Runtime>(*backend);
  const auto base = freshFolder("key_k");
  openScene([](platform::Scene&, platform::GameObject&) {});
  services::ScreenShots::install(*runtime);
  services::ScreenShots::install(*runtime);  // once only
  auto* shots = runtime->find("screenShots")->getComponent<services::ScreenShots>();
  // Only the base is set here; the component adds the "screenShotsPlivex" folder itself.
  shots->path = base.string();
  const auto folder = base / "screenShotsPlivex";
  fs::create_directories(folder);
  for (const char* name : {"1.png", "2.png", "notes.png"}) touchFile(folder / name);

  // Input is queued and read by the next frame, so the press counts in the first frame and the
  // release in the one after.
  platform::input::queue({platform::InputEvent::Kind::keyDown, 0, {}, "k"});
  frames(1);
  platform::input::queue({platform::InputEvent::Kind::keyUp, 0, {}, "k"});
  frames(2);  // held or released: no further capture
  EXPECT_TRUE(fs::exists(folder / "3.png"));
  // A second capture, whether from a held key or from a doubled component, would have found 3.png
  // and written 4.png.
  EXPECT_FALSE(fs::exists(folder / "4.png"));
  EXPECT_TRUE(platform::log::contains("Capture screenshot n.3"));
  // The aid stays across screens.
  openScene([](platform::Scene&, platform::GameObject&) {}, "other");
  EXPECT_NE(runtime->find("screenShots"), nullptr);
  fs::remove_all(base);
}

// The screenshot folder is the game's own: a link in its place is left alone, and no capture is
// written where it leads. (Anything else standing there was never taken for a folder.)
TEST_F(DeviceServices, ALinkInPlaceOfTheScreenshotFolderIsLeftAlone) {
  runtime.reset();
  backend = std::make_unique<WritingBackend>(900, 1600);
  runtime = std::make_unique<platform::Runtime>(*backend);
  openScene([](platform::Scene&, platform::GameObject&) {});
  services::ScreenShots::install(*runtime);
  auto* shots = runtime->find("screenShots")->getComponent<services::ScreenShots>();
  const auto base = freshFolder("shots_base"), elsewhere = freshFolder("shots_elsewhere");
  shots->path = base.string();
  fs::create_directory(elsewhere / "photos");
  fs::create_directory_symlink(elsewhere / "photos", shots->folder());
  EXPECT_FALSE(shots->capture());
  EXPECT_TRUE(platform::log::contains("Cannot make the screenshot folder " + shots->folder().string() + ": a symbolic link"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(shots->folder())));
  EXPECT_TRUE(fs::is_empty(elsewhere / "photos"));
  fs::remove_all(base);
  fs::remove_all(elsewhere);
}

TEST_F(DeviceServices, AScreenshotTheBackendCannotTakeIsLoggedAndTheFolderIsTheDataFolder) {
  const auto data = freshFolder("data");
  const auto savedData = platform::folders::data();
  platform::folders::setData(data);
  openScene([](platform::Scene&, platform::GameObject&) {});
  services::ScreenShots::install(*runtime);
  auto* shots = runtime->find("screenShots")->getComponent<services::ScreenShots>();
  // With no path set, the folder is built on the platform's data folder, which is why that was
  // redirected first.
  EXPECT_EQ(shots->folder(), data / "screenShotsPlivex");
  EXPECT_FALSE(shots->capture());
  EXPECT_TRUE(platform::log::contains("Screenshot not written"));
  // The checks above are EXPECTs, which do not leave the test, so the data folder is restored even
  // when one of them fails.
  platform::folders::setData(savedData);
  fs::remove_all(data);
}

// xdg-open is looked up on PATH; these tests put a recording stand-in there, or nothing.
class XdgOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    platform::log::clearRecent();
    folder = freshFolder("xdg");
    // An unset PATH gives a null pointer, which must not reach std::string. The value is copied
    // because setenv may invalidate what getenv returned.
    savedPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", folder.string().c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(folder);
  }
  // Waits (bounded) for the stand-in to write its record.
  std::string record() {
    const auto file = folder / "record";
    // Waits at most 500 times 10 ms, about five seconds. The script creates "done" after "record",
    // so a record is not read half-written; if time runs out, whatever is there is returned and
    // the comparison fails.
    for (int i = 0; i < 500 && !fs::exists(folder / "done"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return readFile(file);
  }
  fs::path folder;
  std::string savedPath;
};

TEST_F(XdgOpen, TheAddressIsTheOneArgumentAndNoShellReadsIt) {
  const auto script = folder / "xdg-open";
  // printf repeats its format for each argument, so the record is the argument count followed by
  // each argument, all ended by a bar. The stream is closed at the end of the statement, before
  // the script is started.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << (folder / "record").string()
                        << "\"\n: > \"" << (folder / "done").string() << "\"\n";
  fs::permissions(script, fs::perms::owner_all);
  // A shell would split this text at the space and the semicolon and carry out the redirection,
  // creating the file "injected".
  const std::string url = "https://quorvath.example/a b;echo x > \"" + (folder / "injected").string() + "\"";
  services::makeDesktopUrlOpener()->open(url);
  EXPECT_EQ(record(), "1|" + url + "|");
  EXPECT_FALSE(fs::exists(folder / "injected"));
}

TEST_F(XdgOpen, AMissingXdgOpenAndAnOptionLikeAddressAreLogged) {
  services::makeDesktopUrlOpener()->open("https://quorvath.example/");
  // The folder on PATH is empty here, and the log is checked without waiting, so a failed start
  // must be reported before open returns.
  EXPECT_TRUE(platform::log::contains("xdg-open could not be started"));
  // xdg-open would take a leading dash as an option, so the text is turned down with its own
  // message, before any attempt to start a program.
  services::makeDesktopUrlOpener()->open("--help");
  EXPECT_TRUE(platform::log::contains("Not an address to open"));
}

}  // namespace
