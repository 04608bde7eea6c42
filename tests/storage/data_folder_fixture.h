// A fresh private data folder per test, an empty preference store and a quiet log.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace storage_tests {

// The data folder of one test, removed with it.
class DataFolder {
 public:
  // Echo, recent log lines, preferences and the data folder are process-wide, so each is reset
  // here, before a test body can read what an earlier test left.
  DataFolder() {
    platform::log::setEcho(false);
    platform::log::clearRecent();
    platform::prefs::reset();
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel test processes apart, the test's name the tests within one
    // process.
    path = std::filesystem::temp_directory_path() /
           ("quorvath-storage-" + std::to_string(::getpid()) + "-" + (info ? info->name() : "x"));
    std::filesystem::remove_all(path);
    // The name of a parameterised test holds a slash, so the path can be two levels deep.
    std::filesystem::create_directories(path);
    platform::folders::setData(path);
  }
  ~DataFolder() { std::filesystem::remove_all(path); }
  // A copy would remove the folder while the original still uses it.
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Writes past the storage code, so a test can plant bytes that a save would not produce.
  void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path / (name + ".bin"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path path;
};

class DataFolderTest : public ::testing::Test {
 protected:
  void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const { data_.writeBytes(name, bytes); }

  DataFolder data_;
  // Bound to data_.path, so it has to stay declared after data_.
  const std::filesystem::path& folder = data_.path;
};

}  // namespace storage_tests
