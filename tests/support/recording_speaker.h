// A speaker for tests: keeps every text with its language, says nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/speaker.h"

namespace testing_support {

struct RecordingSpeaker : services::Speaker {
  State state() const override { return shownState; }
  void say(const std::string& text, const std::string& language, bool) override { said.emplace_back(text, language); }
  std::string last() const { return said.empty() ? std::string() : said.back().first; }
  State shownState = State::ready;
  std::vector<std::pair<std::string, std::string>> said;
};

}  // namespace testing_support
