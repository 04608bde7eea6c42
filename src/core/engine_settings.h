// The engine bridge's settings for the match the configuration record describes: the bridge
// takes them as arguments and never reads the record itself.
#pragma once

#include "engine/uci.h"

namespace core {

// The variant and the skill of features::level.
engine::EngineOptions engineOptions();
// features::minTime to features::maxTime.
engine::ReplyDelay replyDelay();

}  // namespace core
