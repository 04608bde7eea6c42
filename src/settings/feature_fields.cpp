/*
 * Gives text access by name to the static fields of `features`. One table, built on first use,
 * pairs each name and optional preference key with a getter and a setter closure; the `parse` and
 * `format` overloads that those closures use are picked by the field's type. Reading and writing
 * both look the name up in that table and run its closure, while the public field list is a copy
 * of the table's descriptive half.
 */
#include "settings/feature_fields.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>
#include <type_traits>

#include "settings/features.h"

namespace settings {
namespace {

// Text forms of the field types, as scripts and `dump features` write them.
std::optional<bool> parse(std::string_view v, bool*) {
  // Only these four spellings are accepted, case included: "True" or "yes" is refused.
  if (v == "1" || v == "true") return true;
  if (v == "0" || v == "false") return false;
  return std::nullopt;
}

std::optional<int> parse(std::string_view v, int*) {
  int out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // Overflow is reported in `ec`. The `end` test refuses trailing text: "12x" parses as 12 but
  // stops at the x.
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return out;
}

std::optional<float> parse(std::string_view v, float*) {
  std::string text(v);
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  float out = 0;
  // Reaching the end of the stream proves that the whole text was used, so "1.5x" and "1.5 " are
  // refused. The classic locale keeps the point as decimal separator.
  if (!(in >> out) || !in.eof() || !std::isfinite(out)) return std::nullopt;
  return out;
}

std::optional<std::string> parse(std::string_view v, std::string*) { return std::string(v); }

std::string format(bool b) { return b ? "1" : "0"; }
std::string format(int i) { return std::to_string(i); }
std::string format(const std::string& s) { return s; }
std::string format(float f) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  // The stream's default precision is six significant digits, so 1.1f is written as "1.1".
  out << f;
  return out.str();
}

struct Access {
  std::function<std::string()> get;
  std::function<bool(std::string_view)> set;
};

struct Entry {
  FeatureField field;
  Access access;
};

// A field of `features`; setting it also writes its preference key, when it has one.
template <class T>
Entry entry(const char* name, T& field, const prefkey::Key* key = nullptr) {
  return {{name, key},
          {[&field] { return format(field); },
           [&field, key](std::string_view v) {
             // The null pointer is never dereferenced; its type alone selects the `parse`
             // overload.
             auto value = parse(v, static_cast<T*>(nullptr));
             if (!value) return false;
             // Reached only after a successful parse, so refused text leaves both the field and
             // its preference unchanged.
             field = *value;
             // `prefkey::write` takes int, bool or float, so this branch must be discarded at
             // compile time for strings.
             if constexpr (!std::is_same_v<T, std::string>) {
               if (key) prefkey::write(*key, *value);
             } else {
               (void)key;  // text fields have no key of their own
             }
             return true;
           }}};
}

const std::vector<Entry>& entries() {
  using F = features;
  namespace k = prefkey;
  // The closures hold references to static members, which outlive any call made through them.
  static const std::vector<Entry> all = {
      entry("isCpuPlaying", F::isCpuPlaying),
      entry("userColor", F::userColor, &k::userColor),
      entry("cpuColor", F::cpuColor),
      entry("load", F::load),
      entry("gameDataKey1", F::gameDataKey1),
      entry("gameDataKey2", F::gameDataKey2),
      entry("whiteFirst", F::whiteFirst, &k::firstWhite),
      entry("chess960", F::chess960, &k::chess960),
      entry("audio", F::audio, &k::audio),
      entry("readAloud", F::readAloud, &k::readAloud),
      entry("timedGame", F::timedGame, &k::timedGame),
      entry("timing", F::timing, &k::timing),
      entry("perspective", F::perspective, &k::perspective),
      entry("minTime", F::minTime, &k::minTime),
      entry("maxTime", F::maxTime, &k::maxTime),
      entry("level", F::level, &k::level),
      entry("wirelessGame", F::wirelessGame),
      entry("wifiGame", F::wifiGame),
      entry("blueGame", F::blueGame),
      entry("host", F::host),
      entry("initialized", F::initialized),
      {{"consentStatus", nullptr},
       {[] { return format(static_cast<int>(F::consentStatus())); },
        [](std::string_view v) {
          auto i = parse(v, static_cast<int*>(nullptr));
          if (!i) return false;
          // Goes through the setter, not the field, so that `consentStatusChanged` hears of the
          // change.
          F::setConsentStatus(static_cast<ConsentStatus>(*i));
          return true;
        }}},
  };
  return all;
}

const Entry* findEntry(std::string_view name) {
  // The table never changes once built, so the returned pointer stays valid.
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
