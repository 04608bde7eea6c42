#include "settings/feature_fields.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "settings/features.h"

namespace settings {
namespace {

std::optional<bool> parseBool(std::string_view v) {
  if (v == "1" || v == "true") return true;
  if (v == "0" || v == "false") return false;
  return std::nullopt;
}

std::optional<int> parseInt(std::string_view v) {
  int out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return out;
}

std::optional<float> parseFloat(std::string_view v) {
  std::string text(v);
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  float out = 0;
  if (!(in >> out) || !in.eof() || !std::isfinite(out)) return std::nullopt;
  return out;
}

std::string formatFloat(float f) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << f;
  return out.str();
}

struct Access {
  std::function<std::string()> get;
  std::function<bool(std::string_view)> set;
};

Access boolField(bool& field, const prefkey::Key* key) {
  return {[&field] { return std::string(field ? "1" : "0"); },
          [&field, key](std::string_view v) {
            auto b = parseBool(v);
            if (!b) return false;
            field = *b;
            if (key) prefkey::write(*key, *b);
            return true;
          }};
}

Access intField(int& field, const prefkey::Key* key) {
  return {[&field] { return std::to_string(field); },
          [&field, key](std::string_view v) {
            auto i = parseInt(v);
            if (!i) return false;
            field = *i;
            if (key) prefkey::write(*key, *i);
            return true;
          }};
}

Access floatField(float& field, const prefkey::Key* key) {
  return {[&field] { return formatFloat(field); },
          [&field, key](std::string_view v) {
            auto f = parseFloat(v);
            if (!f) return false;
            field = *f;
            if (key) prefkey::write(*key, *f);
            return true;
          }};
}

Access stringField(std::string& field) {
  return {[&field] { return field; },
          [&field](std::string_view v) {
            field = std::string(v);
            return true;
          }};
}

struct Entry {
  FeatureField field;
  Access access;
};

const std::vector<Entry>& entries() {
  using F = features;
  namespace k = prefkey;
  static const std::vector<Entry> all = {
      {{"isCpuPlaying", nullptr}, boolField(F::isCpuPlaying, nullptr)},
      {{"userColor", &k::userColor}, boolField(F::userColor, &k::userColor)},
      {{"cpuColor", nullptr}, boolField(F::cpuColor, nullptr)},
      {{"load", nullptr}, boolField(F::load, nullptr)},
      {{"gameDataKey1", nullptr}, stringField(F::gameDataKey1)},
      {{"gameDataKey2", nullptr}, stringField(F::gameDataKey2)},
      {{"whiteFirst", &k::firstWhite}, boolField(F::whiteFirst, &k::firstWhite)},
      {{"chess960", &k::chess960}, boolField(F::chess960, &k::chess960)},
      {{"audio", &k::audio}, boolField(F::audio, &k::audio)},
      {{"timedGame", &k::timedGame}, boolField(F::timedGame, &k::timedGame)},
      {{"timing", &k::timing}, intField(F::timing, &k::timing)},
      {{"perspective", &k::perspective}, boolField(F::perspective, &k::perspective)},
      {{"minTime", &k::minTime}, floatField(F::minTime, &k::minTime)},
      {{"maxTime", &k::maxTime}, floatField(F::maxTime, &k::maxTime)},
      {{"level", &k::level}, intField(F::level, &k::level)},
      {{"wirelessGame", nullptr}, boolField(F::wirelessGame, nullptr)},
      {{"wifiGame", nullptr}, boolField(F::wifiGame, nullptr)},
      {{"blueGame", nullptr}, boolField(F::blueGame, nullptr)},
      {{"host", nullptr}, boolField(F::host, nullptr)},
      {{"initialized", nullptr}, boolField(F::initialized, nullptr)},
      {{"consentStatus", nullptr},
       {[] { return std::to_string(static_cast<int>(F::consentStatus())); },
        [](std::string_view v) {
          auto i = parseInt(v);
          if (!i) return false;
          F::setConsentStatus(static_cast<ConsentStatus>(*i));
          return true;
        }}},
  };
  return all;
}

const Entry* findEntry(std::string_view name) {
  for (auto& e : entries())
    if (e.field.name == name) return &e;
  return nullptr;
}

}  // namespace

const std::vector<FeatureField>& featureFields() {
  static const std::vector<FeatureField> fields = [] {
    std::vector<FeatureField> out;
    for (auto& e : entries()) out.push_back(e.field);
    return out;
  }();
  return fields;
}

std::optional<std::string> readFeature(std::string_view name) {
  auto* e = findEntry(name);
  if (!e) return std::nullopt;
  return e->access.get();
}

bool writeFeature(std::string_view name, std::string_view value) {
  auto* e = findEntry(name);
  return e && e->access.set(value);
}

}  // namespace settings
