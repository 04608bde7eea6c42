// The history screen "history": the table of finished matches and the delete confirmation.
#pragma once

#include "platform/scene.h"
#include "screens/history/history.h"

namespace scenes {

// Lays the screen out under `scene`; the rows come later, from the controller.
storage::HistoryLayout buildHistoryLayout(platform::Scene& scene);

// The registered builder: the layout and its controller history.
void buildHistory(platform::Scene& scene);

}  // namespace scenes
