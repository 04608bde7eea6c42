// The fields of `features` by name, for the script runner's `feature` and `dump features`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/preference_keys.h"

namespace settings {

struct FeatureField {
  std::string_view name;
  const prefkey::Key* key;  // the preference that mirrors the field, or nullptr
};

const std::vector<FeatureField>& featureFields();
// The field's value as text ("1"/"0" for booleans).
std::optional<std::string> readFeature(std::string_view name);
// Sets the field from text, and its preference key when it has one. False for an unknown field
// or a value of the wrong form.
bool writeFeature(std::string_view name, std::string_view value);

}  // namespace settings
