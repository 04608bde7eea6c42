/*
 * Builds the engine's options and reply delay from the features fields, reading them at the time
 * of each call.
 */
#include "core/engine_settings.h"

#include "settings/features.h"

namespace core {

using settings::features;

engine::EngineOptions engineOptions() {
  return {.chess960 = features::chess960, .skillLevel = features::skillLevelForLevel(features::level)};
}

engine::ReplyDelay replyDelay() { return {.minSeconds = features::minTime, .maxSeconds = features::maxTime}; }

}  // namespace core
