#include <cstdio>

#include "settings/lang.h"
#include "screens/history/history.h"

namespace storage {

std::string history::format::data(platform::DateTime data) {
  auto c = data.civil();
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", c.day, c.month, c.year, c.hour, c.minute);
  return text;
}

std::string history::format::durata(platform::TimeSpan durata) {
  char text[48];
  std::snprintf(text, sizeof text, "%dh %02dm %02ds", durata.hours(), durata.minutes(), durata.seconds());
  return text;
}

// The level text ends with its own space. The column centres its texts, so a second space
// before a one-digit level would line nothing up; it only read as a typing slip.
std::string history::format::difficolta(int n) { return settings::Lang::getString("levelStr") + std::to_string(n); }

std::string history::format::risultato(int n) {
  switch (n) {
    case 0: return settings::Lang::getString("lostStr");
    case 1: return settings::Lang::getString("wonStr");
    case 2: return settings::Lang::getString("stalemateStr");
    default: return "UnKnown";
  }
}

}  // namespace storage
