// A scripted permissions plug-in for tests of screens that ask for a permission: each request is
// answered through the message bus with the next scripted answer (the last one repeats), as the
// phone's plug-in answers; openSettings is counted.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_bus.h"
#include "services/permissions.h"

namespace testing_support {

class FakePermissions : public services::PermissionsPlugin {
 public:
  enum class Answer {
    grant,   // "11": granted
    refuse,  // "01": refused; the system lets the game ask again
    forbid,  // "00": refused, and the system will not ask again
  };
  struct Request {
    std::string gameObject;
    std::string permission;
  };

  explicit FakePermissions(std::deque<Answer> script = {Answer::grant}) : script_(std::move(script)) {}

  void requestPermission(const std::string& gameObject, const std::string& permission) override {
    requests.push_back({gameObject, permission});
    Answer answer = script_.empty() ? Answer::grant : script_.front();
    if (script_.size() > 1) script_.pop_front();
    platform::messages::post(gameObject, services::Permissions::kResultOperation, code(answer));
  }
  void openSettings() override { ++settingsOpened; }

  static const char* code(Answer a) {
    switch (a) {
      case Answer::grant: return "11";
      case Answer::refuse: return "01";
      case Answer::forbid: return "00";
    }
    return "00";
  }

  std::vector<Request> requests;
  int settingsOpened = 0;

 private:
  std::deque<Answer> script_;
};

}  // namespace testing_support
