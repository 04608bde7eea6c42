// The desktop consent form: a card over a shade on a canvas of its own above the screen, with
// the question, a link to the privacy page and one button per option.
#include "services/consent_dialog.h"

#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/runtime.h"
#include "services/dialog_style.h"
#include "services/url_opener.h"
#include "settings/lang.h"

namespace services {
namespace {

namespace style = dialog_style;
using settings::ConsentStatus;

constexpr const char* kDialogName = "consentForm";
constexpr int kAboveEveryScreen = 1000;

// Sits on the dialog's root; its buttons' listeners go away with it.
class ConsentDialog : public platform::Component {
 public:
  explicit ConsentDialog(std::function<void(ConsentStatus)> closed) : closed_(std::move(closed)) {}

  // The dialog goes first, so that a handler may open another form.
  void choose(ConsentStatus status) {
    auto closed = std::move(closed_);
    platform::destroy(&gameObject());
    if (closed) closed(status);
  }

 private:
  std::function<void(ConsentStatus)> closed_;
};

void addOption(platform::GameObject& card, ConsentDialog& dialog, const char* name, const char* labelName,
               float y, ConsentStatus status, std::vector<platform::Label*>& texts) {
  auto option = style::addButton(card, name, labelName, {0, y}, {700, 110});
  option.button.addListener(dialog, [d = &dialog, status] { d->choose(status); });
  texts.push_back(&option.label);
}

}  // namespace

bool showConsentDialog(const ConsentFormOptions& options, std::function<void(ConsentStatus)> closed) {
  auto* runtime = platform::Runtime::currentOrNull();
  platform::Scene* scene = runtime ? runtime->scene() : nullptr;
  if (!scene) return false;
  // One form at a time: a form opened again replaces the one showing.
  if (auto* open = scene->find(kDialogName)) platform::destroy(open);

  auto& root = scene->createRoot(kDialogName);
  root.addComponent<platform::Canvas>().sortingOrder = kAboveEveryScreen;
  auto& dialog = root.addComponent<ConsentDialog>(std::move(closed));
  style::addShade(root, "consentShade");
  // 860 units: whole in a landscape window, which is always 900 units tall.
  auto& card = style::addCard(root, "consentPanel", {0, 0}, {800, 860});

  std::vector<platform::Label*> texts;
  texts.push_back(&style::addText(card, "consentTitleTx", {0, 350}, {720, 80}, 46, style::kTitle, true));
  texts.push_back(&style::addText(card, "consentTextTx", {0, 165}, {720, 280}, 32));
  if (options.privacyUrl) {
    auto& link = style::addText(card, "consentPrivacyTx", {0, 0}, {720, 60}, 30, style::kLink);
    link.setRaycastTarget(true);
    link.gameObject().addComponent<platform::Button>().addListener(
        dialog, [url = *options.privacyUrl] { urlOpener().get().open(url); });
    texts.push_back(&link);
  }
  if (options.personalizedOption)
    addOption(card, dialog, "consentPersonalized", "consentPersonalizedTx", -150, ConsentStatus::PERSONALIZED, texts);
  if (options.nonPersonalizedOption)
    addOption(card, dialog, "consentNonPersonalized", "consentNonPersonalizedTx", -290,
              ConsentStatus::NON_PERSONALIZED, texts);
  settings::Lang::fillLabels(texts);
  return true;
}

}  // namespace services
