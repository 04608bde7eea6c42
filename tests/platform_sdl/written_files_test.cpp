// The files the window writes: a screenshot is a file of the game's, so nothing but a regular
// file in its place is written over or through; the remembered window sizes may be a link the
// user made, but what it leads to must be a regular file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/log.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window_sizes.h"
#include "support/obstacles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::describe;
using testing_support::obstacles;

class WrittenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::setEcho(false);
    platform::log::clearRecent();
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // A clean folder for the file and one elsewhere for links to lead into.
  void fresh() {
    for (const auto& f : {folder, elsewhere}) {
      fs::remove_all(f);
      fs::create_directories(f);
    }
    platform::log::clearRecent();
  }

  const fs::path root = fs::temp_directory_path() / ("quorvath-written-" + std::to_string(::getpid()));
  const fs::path folder = root / "folder", elsewhere = root / "elsewhere";
};

TEST_F(WrittenFiles, AScreenshotNeverGoesOverOrThroughWhatStandsInItsPlace) {
  platform::ImageData picture(4, 3);
  for (const auto& obstacle : obstacles()) {
    SCOPED_TRACE(obstacle.name);
    fresh();
    const fs::path file = folder / "3.png";
    ASSERT_TRUE(obstacle.make(file, elsewhere));
    const std::string before = describe(file, elsewhere);
    std::string error;
    EXPECT_FALSE(platform::sdl::writePng(picture, file, error));
    EXPECT_NE(error.find(obstacle.kind), std::string::npos) << error;
    EXPECT_EQ(describe(file, elsewhere), before);
  }
  fresh();
  std::string error;
  EXPECT_TRUE(platform::sdl::writePng(picture, folder / "3.png", error)) << error;
  EXPECT_GT(fs::file_size(folder / "3.png"), 8u);
  EXPECT_FALSE(platform::sdl::writePng(picture, folder / "3 .png", error)) << "not a plain name";
}

TEST_F(WrittenFiles, WindowSizesAreNeverWrittenOntoADeviceAFifoOrAFolder) {
  const platform::sdl::WindowSizes sizes{{platform::Orientation::portrait, {500, 900}}};
  for (const auto& obstacle : obstacles()) {
    SCOPED_TRACE(obstacle.name);
    fresh();
    const fs::path file = folder / "window.json";
    ASSERT_TRUE(obstacle.make(file, elsewhere));
    const std::string name = obstacle.name;
    if (name == "link to a file elsewhere" || name == "link to nothing yet") {
      // The user's own link: the file it leads to is written, and the link stays.
      EXPECT_TRUE(platform::sdl::saveWindowSizes(file, sizes));
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
      EXPECT_EQ(platform::sdl::loadWindowSizes(file), sizes);
      continue;
    }
    const std::string before = describe(file, elsewhere);
    EXPECT_FALSE(platform::sdl::saveWindowSizes(file, sizes));
    EXPECT_TRUE(platform::log::contains("Not written:")) << ::testing::PrintToString(platform::log::recentLines());
    EXPECT_EQ(describe(file, elsewhere), before);
  }
}

}  // namespace
