// A fresh private data folder per test, an empty preference store and a quiet log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace storage_tests {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    platform::log::clearRecent();
    platform::prefs::reset();
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("quorvath-storage-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::folders::setData(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::vector<uint8_t> fileBytes(const std::string& name) const {
    std::ifstream in(folder / (name + ".bin"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(folder / (name + ".bin"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path folder;
};

}  // namespace storage_tests
