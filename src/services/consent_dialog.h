// The desktop consent form: the game's own dialog, laid over the open screen.
#pragma once

#include <functional>

#include "services/consent_sdk.h"

namespace services {

// Shows the dialog with the options asked for; `closed` runs with the chosen status when the
// player answers, after the dialog is gone. An open dialog is replaced. False when no screen is open.
bool showConsentDialog(const ConsentFormOptions& options, std::function<void(settings::ConsentStatus)> closed);

}  // namespace services
