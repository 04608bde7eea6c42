// Things that can stand where the game writes a file of its own: links (to a file, to nothing yet,
// to a device, to a folder), a device, a FIFO, a folder. A test puts one in place, runs the writer
// and checks with `describe` that it is as it was and that nothing reached what it leads to.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

struct Obstacle {
  const char* name;
  const char* kind;  // how the game's log names what it found
  // Puts it at `at`; `elsewhere` is an existing folder outside the game's, for links to lead into.
  // False when this machine cannot make it (a device without the right to make one).
  std::function<bool(const fs::path& at, const fs::path& elsewhere)> make;
};

// A device node that reads as empty and swallows writes, as /dev/null does, where the test can
// see whether it is still one.
inline bool makeNullDevice(const fs::path& at) { return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }

inline const std::vector<Obstacle>& obstacles() {
  static const std::vector<Obstacle> all = {
      {"link to a file elsewhere", "a symbolic link",
       [](const fs::path& at, const fs::path& elsewhere) {
         std::ofstream(elsewhere / "victim.txt") << "not the game's";
         fs::create_symlink(elsewhere / "victim.txt", at);
         return true;
       }},
      {"link to nothing yet", "a symbolic link",
       [](const fs::path& at, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "new.bin", at);
         return true;
       }},
      {"link to a device", "a symbolic link",
       [](const fs::path& at, const fs::path& elsewhere) {
         if (!makeNullDevice(elsewhere / "null")) return false;
         fs::create_symlink(elsewhere / "null", at);
         return true;
       }},
      {"link to a folder", "a symbolic link",
       [](const fs::path& at, const fs::path& elsewhere) {
         fs::create_directory(elsewhere / "folder");
         fs::create_symlink(elsewhere / "folder", at);
         return true;
       }},
      {"device", "a device", [](const fs::path& at, const fs::path&) { return makeNullDevice(at); }},
      {"FIFO", "a FIFO", [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0644) == 0; }},
      {"folder", "a folder", [](const fs::path& at, const fs::path&) { return fs::create_directory(at); }},
  };
  return all;
}

// What stands at `at` and everything in `elsewhere`: kinds, link targets, the contents of regular
// files. Equal before and after when nothing was written over or through.
inline std::string describe(const fs::path& at, const fs::path& elsewhere) {
  std::ostringstream out;
  auto one = [&out](const fs::path& p) {
    std::error_code ec;
    auto status = fs::symlink_status(p, ec);
    out << p.filename().string() << ":" << static_cast<int>(status.type());
    if (fs::is_symlink(status)) out << "->" << fs::read_symlink(p, ec).string();
    if (fs::is_regular_file(status)) {
      std::ifstream in(p, std::ios::binary);
      out << "=" << std::string(std::istreambuf_iterator<char>(in), {});
    }
    if (fs::is_directory(status))
      for (const auto& e : fs::directory_iterator(p, ec)) out << "[" << e.path().filename().string() << "]";
    out << "; ";
  };
  one(at);
  std::error_code ec;
  std::vector<fs::path> inside;
  for (const auto& e : fs::directory_iterator(elsewhere, ec)) inside.push_back(e.path());
  std::sort(inside.begin(), inside.end());
  for (const auto& p : inside) one(p);
  return out.str();
}

}  // namespace testing_support
