/*
 * Keeps three things in step: the widgets, the global `features` fields and the stored
 * preferences. start() attaches the handlers first and then loads the fields into the widgets, so
 * a toggle that changes on the way in runs the same handler as a player's tap and writes back the
 * value it was just given. After that update() polls for what has no listener: touches on the
 * links, a missing speech service and Escape. Language changes pass through setLang(), which also
 * refreshes the two addresses that checkLinks() opens.
 */
#include "screens/settings/settings_screen.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "services/analytics.h"
#include "services/consent.h"
#include "services/consent_sdk.h"
#include "services/rate_us.h"
#include "services/speaker.h"
#include "services/url_opener.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "settings/preference_keys.h"

namespace screens::settings {
namespace {

namespace key = ::settings::prefkey;
using ::settings::features;
using ::settings::Lang;

// Signed, because the arrow handlers step an index down to -1 before they test it; taken from the
// table, so a new entry extends the range by itself.
constexpr int kTimingCount = static_cast<int>(features::timingSetStr.size());
constexpr int kLangCount = static_cast<int>(Lang::langs.size());

void setToggle(platform::Ref<platform::Toggle>& toggle, bool on) {
  if (toggle) toggle->setIsOn(on);
}

// A toggle the layout lacks reads as off.
bool isOn(const platform::Ref<platform::Toggle>& toggle) { return toggle && toggle->isOn(); }

}  // namespace

void settings::start() {
  bindHandlers();
  setToggle(layout_.firstWh, features::whiteFirst);
  // The black and orthographic toggles are set but have no handler: the handlers of the white and
  // perspective toggles read and store the choice for each pair.
  setToggle(layout_.firstBl, !features::whiteFirst);
  setToggle(layout_.chess960Toggle, features::chess960);
  setToggle(layout_.audioToggle, features::audio);
  setToggle(layout_.speechToggle, features::readAloud);
  setToggle(layout_.timedGame, features::timedGame);
  // A toggle that is already in the wanted state fires nothing; the row must still match.
  if (layout_.timingSet) layout_.timingSet->setActive(features::timedGame);
  setToggle(layout_.perspectiveToogle, features::perspective);
  setToggle(layout_.orthographicToogle, !features::perspective);
  // The clamp serves the table lookup only; an out-of-range stored index stays in
  // `features::timing` until an arrow is pressed.
  if (layout_.selectedTimingSet)
    layout_.selectedTimingSet->setText(features::timingSetStr[static_cast<size_t>(std::clamp(features::timing, 0, kTimingCount - 1))]);
  if (layout_.minTime) layout_.minTime->setText(formatDelay(features::minTime));
  if (layout_.maxTime) layout_.maxTime->setText(formatDelay(features::maxTime));
  // Fills the captions and the link addresses, which are empty until this has run.
  setLang();
  common::addClickSounds(*this, layout_.Bts);
  if (layout_.privacyButton)
    layout_.privacyButton->gameObject().setActive(services::consentSdk().get().isRequestLocationInEeaOrUnknown());
}

void settings::bindHandlers() {
  // The handler is copied into the listener, since the lambda passed in is gone once
  // bindHandlers() returns. Apart from timingChange(), the handlers ignore the state they are
  // given and read the toggle itself.
  auto onToggle = [this](platform::Ref<platform::Toggle>& toggle, auto handler) {
    if (toggle) toggle->addListener(*this, [this, handler](bool on) { handler(*this, on); });
  };
  onToggle(layout_.firstWh, [](settings& s, bool) { s.first(); });
  onToggle(layout_.chess960Toggle, [](settings& s, bool) { s.chess960(); });
  onToggle(layout_.audioToggle, [](settings& s, bool) { s.audioChange(); });
  onToggle(layout_.speechToggle, [](settings& s, bool) { s.speechChange(); });
  onToggle(layout_.timedGame, [](settings& s, bool on) { s.timingChange(on); });
  onToggle(layout_.perspectiveToogle, [](settings& s, bool) { s.graphicChange(); });
  // One member function serves both arrows of a pair: false steps back, true steps forward.
  auto onClick = [this](platform::Ref<platform::Button>& button, void (settings::*handler)(bool), bool value) {
    if (button) button->addListener(*this, [this, handler, value] { (this->*handler)(value); });
  };
  onClick(layout_.timingLeft, &settings::timingSetChange, false);
  onClick(layout_.timingRight, &settings::timingSetChange, true);
  onClick(layout_.leftButton, &settings::langButton, false);
  onClick(layout_.rightButton, &settings::langButton, true);
  if (layout_.backButton) layout_.backButton->addListener(*this, [this] { main(); });
  if (layout_.privacyButton) layout_.privacyButton->addListener(*this, [this] { openPersonalDataForm(); });
  if (layout_.rateUs) layout_.rateUs->addListener(*this, [this] { rateUs(); });
  if (layout_.minTime) layout_.minTime->addEndEditListener(*this, [this](const std::string& v) { minTimeEdited(v); });
  if (layout_.maxTime) layout_.maxTime->addEndEditListener(*this, [this](const std::string& v) { maxTimeEdited(v); });
}

void settings::update() {
  // Taken before the count goes up, so it is false through start() and the first update() and
  // turns true in the second.
  toggSndEn = frameCount != 0;
  ++frameCount;
  checkLinks();
  followSpeechState();
  // While a text field has the focus Escape is left to it, so that leaving a field does not also
  // leave the screen.
  if (platform::input::getKeyDown("escape") && !platform::InputField::focusedField()) main();
}

void settings::clickIfEnabled() const {
  if (toggSndEn) common::playClick();
}

void settings::first() {
  clickIfEnabled();
  features::whiteFirst = isOn(layout_.firstWh);
  key::write(key::firstWhite, features::whiteFirst);
}

void settings::chess960() {
  clickIfEnabled();
  features::chess960 = isOn(layout_.chess960Toggle);
  key::write(key::chess960, features::chess960);
}

void settings::timingChange(bool active) {
  clickIfEnabled();
  if (layout_.timingSet) layout_.timingSet->setActive(active);
  features::timedGame = active;
  key::write(key::timedGame, active);
}

void settings::audioChange() {
  // The field is written before the click, the reverse of the other toggle handlers, so
  // playClick() runs under the new audio setting.
  features::audio = isOn(layout_.audioToggle);
  key::write(key::audio, features::audio);
  clickIfEnabled();
}

void settings::speechChange() {
  clickIfEnabled();
  features::readAloud = isOn(layout_.speechToggle);
  key::write(key::readAloud, features::readAloud);
}

// The service is reached only once read aloud is on, so a player who never uses it never starts it.
void settings::followSpeechState() {
  // A latch: once the caption has changed the service is asked no more, and the caption stays even
  // if read aloud is turned off again.
  if (speechMissingShown || !features::readAloud) return;
  if (services::speaker().get().state() != services::Speaker::State::missing) return;
  speechMissingShown = true;
  if (layout_.speechTx) layout_.speechTx->setText(Lang::getString("speechUnavailableStr"));
}

void settings::graphicChange() {
  clickIfEnabled();
  features::perspective = isOn(layout_.perspectiveToogle);
  key::write(key::perspective, features::perspective);
  // The player's own choice here is the one-time choice too (the screen setting its toggles as
  // it starts is not): the pre-game screen does not ask again.
  if (toggSndEn) key::write(key::graphicChosen, true);
}

void settings::timingSetChange(bool direction) {
  // Wraps round at both ends: with five entries, right from 4 gives 5 and so 0, left from 0 gives
  // -1 and so 4.
  int timing = features::timing + (direction ? 1 : -1);
  if (timing < 0) timing = kTimingCount - 1;
  if (timing >= kTimingCount) timing = 0;
  features::timing = timing;
  key::write(key::timing, timing);
  if (layout_.selectedTimingSet) layout_.selectedTimingSet->setText(features::timingSetStr[static_cast<size_t>(timing)]);
}

// Commas become points because std::from_chars takes only a point, whatever the locale. It skips
// no leading space and takes no plus sign, so " 2" and "+2" are refused. A minus is read: "-2"
// gives -2, which delayEdited() raises to 0.
std::optional<float> settings::parseDelay(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == ',') c = '.';
  float value = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value, std::chars_format::fixed);
  // The whole text must be used up: "1.5s" stops at the s and "1e3" at the e, since the fixed
  // format reads no exponent, so both give nothing. The finite test is for "inf" and "nan", which
  // std::from_chars does read.
  if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string settings::formatDelay(float value) {
  char buffer[32];
  // Without a precision std::to_chars picks the fewest digits, so 1.5f gives "1.5" and 2.0f gives
  // "2". It writes no terminating zero, hence the string is built from two pointers.
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

void settings::delayEdited(const std::string& value, bool isMinimum) {
  auto& field = isMinimum ? layout_.minTime : layout_.maxTime;
  std::optional<float> number = parseDelay(value);
  // Unusable text blanks the field only; the bound in `features` and its key keep their last
  // value.
  if (!number) {
    if (field) field->setText("");
    return;
  }
  // Keeps 0 <= minTime <= maxTime by moving the edited bound and leaving the other alone. With 1
  // and 3 stored, a minimum of 5 becomes 3 and a maximum of 0.5 becomes 1.
  float result = std::max(0.0f, *number);
  if (isMinimum && result >= features::maxTime) result = features::maxTime;
  if (!isMinimum && result <= features::minTime) result = features::minTime;
  (isMinimum ? features::minTime : features::maxTime) = result;
  key::write(isMinimum ? key::minTime : key::maxTime, result);
  // Shows what was stored, not what was typed: "1,50" comes back as "1.5".
  if (field) field->setText(formatDelay(result));
}

void settings::minTimeEdited(const std::string& value) { delayEdited(value, true); }
void settings::maxTimeEdited(const std::string& value) { delayEdited(value, false); }

void settings::langButton(bool direction) {
  const int index = Lang::myLangIndex() + (direction ? 1 : -1);
  // Unlike the time-control arrows, these stop at the ends.
  if (index < 0 || index >= kLangCount) return;
  Lang::myLangIndex() = index;
  Lang::language() = Lang::langs[static_cast<size_t>(index)];
  // The new language has to be in force before setLang() looks the texts up again.
  Lang::setLanguage(Lang::language());
  // `langs` and `acceptedLang` are parallel: an index must mean the same language in both, as the
  // name comes from one and the stored value from the other.
  key::write(key::langChosen, Lang::acceptedLang[static_cast<size_t>(index)]);
  setLang();
}

void settings::setLang() {
  const int index = Lang::myLangIndex();
  std::string name = Lang::langs[static_cast<size_t>(std::clamp(index, 0, kLangCount - 1))];
  // The cast is needed because std::toupper is undefined for negative values, which a non-ASCII
  // byte can have as a plain char.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (layout_.langText) layout_.langText->setText(name);
  // An arrow is hidden where langButton() would do nothing.
  if (layout_.leftButton) layout_.leftButton->gameObject().setActive(index != 0);
  if (layout_.rightButton) layout_.rightButton->gameObject().setActive(index != kLangCount - 1);
  common::localise(layout_.Txs);
  // Has to follow localise(), so that the missing-speech caption is the last one written, now in
  // the new language.
  if (speechMissingShown && layout_.speechTx) layout_.speechTx->setText(Lang::getString("speechUnavailableStr"));
  urlPrivacy = Lang::getString("urlPrivacy");
  urlTerms = Lang::getString("urlTerms");
}

void settings::checkLinks() {
  if (!layout_.canvas) return;
  for (const platform::Touch& touch : platform::input::touches()) {
    // Only the frame in which a finger lands counts; a finger held on a link would otherwise open
    // it again frame after frame.
    if (touch.phase != platform::TouchPhase::began) continue;
    for (const platform::HitResult& hit : platform::hitTest(*layout_.canvas, touch.position)) {
      // The match is by object name, so renaming either label in the scene cuts its link.
      const std::string& name = hit.object->name();
      if (name == "privacyTx") {
        services::Analytics::logPrivacyOpening();
        services::urlOpener().get().open(urlPrivacy);
      } else if (name == "termsTx") {
        services::Analytics::logTermsOpening();
        services::urlOpener().get().open(urlTerms);
      }
    }
  }
}

void settings::main() { platform::scenes::load("main"); }

void settings::openPersonalDataForm() { services::Consent::openPersonalDataFormFor(gameObject().name()); }

void settings::onMessage(const std::string& operation, const std::string& text) {
  services::Consent::handleFormEvent(operation, text, false);
}

void settings::rateUs() { services::RateUs::rateFromSettings(); }

// Toggles and texts are read from the widgets, not from `features`, so a widget out of step shows
// up here. A missing widget gives "0" or an empty text.
void settings::dump(platform::DumpLines& out) const {
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  out.emplace_back("whiteFirst", flag(isOn(layout_.firstWh)));
  out.emplace_back("chess960", flag(isOn(layout_.chess960Toggle)));
  out.emplace_back("audio", flag(isOn(layout_.audioToggle)));
  out.emplace_back("readAloud", flag(isOn(layout_.speechToggle)));
  out.emplace_back("speech", speechMissingShown ? "missing" : "");
  out.emplace_back("timedGame", flag(isOn(layout_.timedGame)));
  out.emplace_back("timing", layout_.selectedTimingSet ? layout_.selectedTimingSet->text() : "");
  out.emplace_back("perspective", flag(isOn(layout_.perspectiveToogle)));
  out.emplace_back("minTime", layout_.minTime ? layout_.minTime->text() : "");
  out.emplace_back("maxTime", layout_.maxTime ? layout_.maxTime->text() : "");
  out.emplace_back("language", layout_.langText ? layout_.langText->text() : "");
  out.emplace_back("privacyButton", flag(layout_.privacyButton && layout_.privacyButton->gameObject().activeSelf()));
  out.emplace_back("urlPrivacy", urlPrivacy);
  out.emplace_back("urlTerms", urlTerms);
}

}  // namespace screens::settings
