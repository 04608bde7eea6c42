// The analytics facade. Only the data-collection switch has an effect; nothing is ever sent.
#pragma once

namespace services::analytics {

void setCollectionEnabled(bool enabled);
bool isCollectionEnabled();

}  // namespace services::analytics
