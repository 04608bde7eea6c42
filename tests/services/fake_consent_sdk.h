// A scripted consent SDK: answers the info update as told (or not at all), reports the location
// as told, records the forms it builds, and holds the work posted to the interface thread until
// the test runs it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/consent_sdk.h"

namespace testing_support {

class FakeConsentSdk : public services::ConsentSdk {
 public:
  struct FormRecord {
    services::ConsentFormOptions options;
    int loads = 0;
  };

  // Script: the info update's answer; none: it fails with this description.
  std::optional<settings::ConsentStatus> infoAnswer = settings::ConsentStatus::UNKNOWN;
  std::string failure = "network unreachable";
  bool inEeaOrUnknown = true;

  std::vector<std::vector<std::string>> infoRequests;
  std::vector<std::shared_ptr<FormRecord>> forms;
  std::vector<std::function<void()>> uiThreadWork;

  void requestConsentInfoUpdate(const std::vector<std::string>& publisherIds,
                                std::shared_ptr<services::ConsentInfoUpdateListener> listener) override {
    infoRequests.push_back(publisherIds);
    if (infoAnswer)
      listener->onConsentInfoUpdated(*infoAnswer);
    else
      listener->onFailedToUpdateConsentInfo(failure);
  }
  bool isRequestLocationInEeaOrUnknown() override { return inEeaOrUnknown; }
  std::shared_ptr<services::ConsentForm> buildForm(const services::ConsentFormOptions& options) override {
    auto record = std::make_shared<FormRecord>();
    record->options = options;
    forms.push_back(record);
    return std::make_shared<Form>(record);
  }
  void runOnUiThread(std::function<void()> work) override { uiThreadWork.push_back(std::move(work)); }

  void runUiThreadWork() {
    auto work = std::move(uiThreadWork);
    uiThreadWork.clear();
    for (auto& w : work) w();
  }

 private:
  class Form : public services::ConsentForm {
   public:
    explicit Form(std::shared_ptr<FormRecord> r) : r_(std::move(r)) {}
    void load() override { ++r_->loads; }

   private:
    std::shared_ptr<FormRecord> r_;
  };
};

}  // namespace testing_support
