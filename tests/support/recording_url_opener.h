// A URL opener for tests: keeps every address it is asked to open, opens none.
#pragma once

#include <string>
#include <vector>

#include "services/url_opener.h"

namespace testing_support {

struct RecordingOpener : services::UrlOpener {
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

}  // namespace testing_support
