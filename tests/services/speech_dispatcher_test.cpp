// The desktop speaker against a real speech-dispatcher with the espeak-ng module, run in a folder
// of its own (configuration, socket, runtime folder and log), so that no session service is
// reached or started.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/speaker.h"

// Each test starts its own daemon in SetUp, waits for its socket, and then gives that address, or
// one where nothing listens, to services::makeSpeechDispatcher. A new speaker may still be
// opening, so the tests poll its state before they judge it or call say. Spoken text is checked
// through the daemon's log, found under the folder the fixture keeps in dir. TearDown ends the
// process before it deletes that folder.
extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Tests the condition before the deadline, so one that already holds returns without sleeping, and
// it gets a last try after the final 20 ms sleep. The steady clock keeps changes of the system
// time from altering the wait.
bool waitFor(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class PrivateSpeechDispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    if (system("command -v speech-dispatcher >/dev/null 2>&1") != 0) GTEST_SKIP() << "speech-dispatcher is not installed";
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/quorvath-speech-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    fs::create_directories(dir / "conf" / "modules");
    fs::create_directories(dir / "run");
    fs::create_directories(dir / "log");
    fs::copy_file("/etc/speech-dispatcher/modules/espeak-ng.conf", dir / "conf" / "modules" / "espeak-ng.conf");
    std::ofstream(dir / "conf" / "speechd.conf") << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                                                    "DefaultModule espeak-ng\n";
    socket = dir / "run" / "speechd.sock";
    std::vector<std::string> args{"speech-dispatcher", "-s", "-t", "30", "-l", "5",
                                  "-L", (dir / "log").string(), "-C", (dir / "conf").string(),
                                  "-c", "unix_socket", "-S", socket.string(), "-P", (dir / "run" / "pid").string()};
    // These pointers borrow the buffers of args, which must stay unchanged until posix_spawnp
    // returns; envp borrows from env in the same way. Both lists must end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"XDG_RUNTIME_DIR=" + (dir / "run").string(), "HOME=" + dir.string(),
                                 "XDG_CONFIG_HOME=" + (dir / "conf").string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the open, so that stderr joins stdout in the "out" file, which is printed if the
    // socket never appears.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ASSERT_EQ(posix_spawnp(&daemon, "speech-dispatcher", &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_TRUE(waitFor([this] { return fs::exists(socket); }, 15)) << readAll(dir / "out");
  }
  void TearDown() override {
    // Still 0 if SetUp skipped or failed before the spawn; kill with pid 0 would signal the test's
    // own process group.
    if (daemon > 0) {
      // The service may linger on its output module after a polite stop.
      kill(daemon, SIGTERM);
      int status = 0;
      // With WNOHANG, waitpid gives 0 while the child runs and its pid once reaped, so SIGKILL is
      // sent only if three seconds pass without that.
      if (!waitFor([&] { return waitpid(daemon, &status, WNOHANG) == daemon; }, 3)) {
        kill(daemon, SIGKILL);
        waitpid(daemon, &status, 0);
      }
    }
    if (!dir.empty()) fs::remove_all(dir);
  }

  fs::path dir, socket;
  pid_t daemon = 0;
};

TEST_F(PrivateSpeechDispatcher, AMovesWordsReachTheOutputModuleInTheGamesLanguage) {
  auto speaker = services::makeSpeechDispatcher("unix_socket:" + socket.string());
  ASSERT_TRUE(waitFor([&] { return speaker->state() != services::Speaker::State::opening; }, 10));
  ASSERT_EQ(speaker->state(), services::Speaker::State::ready);
  speaker->say("cavallo in f3, scacco", "it", false);
  const fs::path log = dir / "log" / "speech-dispatcher.log";
  const std::string sent = "Command sent to output module: |<speak>cavallo in f3, scacco</speak>|";
  // Another process writes the log, so the line has to be polled for.
  EXPECT_TRUE(waitFor([&] { return readAll(log).find(sent) != std::string::npos; }, 15)) << readAll(log);
  EXPECT_NE(readAll(log).find("it"), std::string::npos);
}

TEST_F(PrivateSpeechDispatcher, AMissingServiceIsReportedAndNothingIsStarted) {
  const fs::path nowhere = dir / "run" / "none.sock";
  auto speaker = services::makeSpeechDispatcher("unix_socket:" + nowhere.string());
  ASSERT_TRUE(waitFor([&] { return speaker->state() != services::Speaker::State::opening; }, 10));
  EXPECT_EQ(speaker->state(), services::Speaker::State::missing);
  speaker->say("pedone in e4", "it", true);  // dropped, and the caller goes on
  // A service started on this address would have created its socket here.
  EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
