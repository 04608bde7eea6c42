// settings: the controller of the settings screen. Every handler writes its `features` field and
// preference key at once; there is no apply step. The toggles' handlers stay silent in the
// screen's first frame, when the start-up's own settings fire them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/object.h"
#include "platform/widgets.h"
#include "screens/common/menu_habits.h"

namespace screens::settings {

struct SettingsLayout {
  platform::Ref<platform::GameObject> mainCamera;  // "Main Camera": the controller sits on it
  platform::Ref<platform::Toggle> firstWh, firstBl, chess960Toggle, audioToggle, timedGame, perspectiveToogle,
      orthographicToogle;
  platform::Ref<platform::Toggle> speechToggle;  // "read aloud"
  platform::Ref<platform::Label> speechTx;        // its caption, which also tells when speech is missing
  platform::Ref<platform::GameObject> timingSet;  // the time-control row
  platform::Ref<platform::Label> selectedTimingSet;
  platform::Ref<platform::Button> timingLeft, timingRight;
  platform::Ref<platform::GameObject> canvas;
  common::Labels Txs;
  platform::Ref<platform::Button> leftButton, rightButton;  // the language arrows
  platform::Ref<platform::Label> langText;
  common::Buttons Bts;
  platform::Ref<platform::Button> privacyButton, rateUs, backButton;
  platform::Ref<platform::InputField> minTime, maxTime;
};

class settings : public platform::Component {
 public:
  static constexpr int nero = 0;
  static constexpr int bianco = 1;

  explicit settings(SettingsLayout layout) : layout_(std::move(layout)) {}
  void start() override;
  void update() override;
  void onMessage(const std::string& operation, const std::string& text) override;
  void dump(platform::DumpLines& out) const override;

  void first();
  void chess960();
  void timingChange(bool active);
  void audioChange();
  void speechChange();
  void graphicChange();
  void timingSetChange(bool direction);
  void minTimeEdited(const std::string& value);
  void maxTimeEdited(const std::string& value);
  void langButton(bool direction);
  void setLang();
  void checkLinks();
  void main();
  void openPersonalDataForm();
  void rateUs();

  // A reply delay as typed: a decimal number (point or comma), or nothing.
  static std::optional<float> parseDelay(const std::string& text);
  // The shortest text that reads back as `value`.
  static std::string formatDelay(float value);

 private:
  void bindHandlers();
  void clickIfEnabled() const;
  // The caption says so once the speech service is known to be missing.
  void followSpeechState();
  // Validates a delay field's text against the other bound; writes the field, its key and the text.
  void delayEdited(const std::string& value, bool isMinimum);

  SettingsLayout layout_;
  bool toggSndEn = false;
  uint32_t frameCount = 0;
  bool speechMissingShown = false;
  std::string urlPrivacy, urlTerms;
};

}  // namespace screens::settings
