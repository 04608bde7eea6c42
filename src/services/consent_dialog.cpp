// Not built yet: until the dialog lands the desktop form reports that it cannot be shown.
#include "services/consent_dialog.h"

namespace services {

bool showConsentDialog(const ConsentFormOptions&, std::function<void(settings::ConsentStatus)>) { return false; }

}  // namespace services
