// The kill test: a child process saves a match over and over (each save a different match); the
// parent kills it with SIGKILL at a random moment, then reads the file. Every time the file must
// decode to a whole saved match, one of those the child wrote. Not a CTest test: it takes a while
// and writes to the disk for real.
//
// usage: storage_kill_test [KILLS=200] [FOLDER]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/folders.h"
#include "platform/log.h"
#include "sample_files.h"
#include "storage/game_data_codec.h"
#include "storage/storage_handler.h"

namespace {

constexpr int kMoves = 300;  // about 8 KB a file, so that a kill often lands inside a write
const std::string kName = "allGameData1";

[[noreturn]] void saveForever(int firstSerial) {
  for (int serial = firstSerial;; ++serial) storage::StorageHandler::saveData(storage_tools::sampleMatch(serial, kMoves), kName);
}

// The serial of the match in the file, when the file is whole and is exactly that match.
std::optional<int> serialInFile() {
  auto loaded = storage::loadDataAs<core::AllGameData>(kName);
  if (!loaded) return std::nullopt;
  int serial = loaded->fiftyCounter;
  if (storage::encodeStoredObject(*loaded) != storage::encodeStoredObject(storage_tools::sampleMatch(serial, kMoves)))
    return std::nullopt;
  return serial;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = argc > 1 ? std::atoi(argv[1]) : 200;
  std::filesystem::path folder = argc > 2 ? std::filesystem::path(argv[2])
                                          : std::filesystem::temp_directory_path() / ("quorvath-kill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  platform::folders::setData(folder);
  platform::log::setEcho(false);

  int serial = 0;
  storage::StorageHandler::saveData(storage_tools::sampleMatch(serial, kMoves), kName);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicros(0, 20'000);
  int changed = 0, unchanged = 0;
  for (int k = 0; k < kills; ++k) {
    int first = serial + 1;
    pid_t child = ::fork();
    if (child < 0) return std::perror("fork"), 2;
    if (child == 0) saveForever(first);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    auto found = serialInFile();
    if (!found || *found < serial) {
      std::printf("kill %d: the file is not a whole match of this run (expected serial %d or later)\n", k + 1, serial);
      return 1;
    }
    (*found == serial ? unchanged : changed)++;
    serial = std::max(serial, *found);
  }
  size_t leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(kName + ".bin.tmp")) ++leftovers;
  std::printf("%d kills: the file decoded to a whole match every time (%d times a newer one, %d times the one before);"
              " %d saves in all; %zu temporary files of interrupted writes left beside it\n",
              kills, changed, unchanged, serial, leftovers);
  if (argc <= 2) std::filesystem::remove_all(folder);
  return 0;
}
