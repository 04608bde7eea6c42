/*
 * Looks each option up by name and builds a line only for a new or changed value.
 */
#include "engine/library/sent_options.h"

#include <algorithm>

namespace chess {

std::optional<std::string> SentOptions::lineFor(const OptionValue& option) {
  auto known = std::ranges::find(sent_, option.name, &OptionValue::name);
  if (known != sent_.end() && known->value == option.value) return std::nullopt;
  if (known == sent_.end()) {
    sent_.push_back(option);
  } else {
    known->value = option.value;
  }
  // Built from `option`, not `known`, which push_back leaves invalid.
  return "setoption name " + option.name + " value " + option.value;
}

}  // namespace chess
