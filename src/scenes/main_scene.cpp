/*
 * Builds the opening screen in two stages. buildMainLayout creates the objects, with the warning
 * and the rating prompt hidden, and returns references to them; buildMain then puts the consent,
 * rating and screen controllers on the camera object and hands those references over. Nothing that
 * depends on the language is set while building: MainScreen::start chooses the title picture and
 * fills the labels later.
 */
#include "scenes/main_scene.h"

#include "platform/canvas.h"
#include "services/dialog_style.h"
#include "settings/lang.h"
#include "view/art/title_pictures.h"

namespace scenes {
namespace {

using platform::addChild;
namespace style = services::dialog_style;

// The rating thresholds: 10 launches, or 7 days, or 3 days with 4 launches.
constexpr int kRateLaunches = 10, kRateDays = 7, kRateLaunchesIf = 4, kRateDaysIf = 3;
constexpr float kTitleWidth = 820;
constexpr float kTitleTop = 280;  // from the top of the screen to the title, without the warning

// The match is exact, and any language other than these two gets the default title.
platform::Sprite titleForLanguage(const std::string& language) {
  if (language == "italiano") return view::art::imageTitleItalian();
  if (language == "deutsch") return view::art::imageTitleDeutsch();
  return view::art::imageTitle();
}

// The screen content in a column, below a space that the warning can claim.
void addContent(platform::GameObject& canvas, MainLayout& layout) {
  auto [content, column] = addChild<platform::VerticalLayoutGroup>(canvas, "content");
  content.rect().stretchToParent();
  // The title starts 280 units down plus whatever height topSpace has. At 0 it stays there;
  // raising the space's preferred height pushes the title down by as much.
  column.padding.top = kTitleTop;
  column.childAlignment = platform::TextAnchor::upperCenter;
  // The column sets its children's heights but not their widths, so each child needs a
  // preferredHeight, while its width comes from its own size delta.
  column.childControlHeight = true;
  column.childForceExpandWidth = column.childForceExpandHeight = false;

  auto [spaceObject, space] = addChild<platform::LayoutElement>(content, "topSpace");
  spaceObject.rect().setSizeDelta({900, 0});
  space.preferredHeight = 0;

  auto [titleObject, title, titleSize] = addChild<platform::Image, platform::LayoutElement>(content, "imageTitle");
  titleObject.rect().setSizeDelta({kTitleWidth, kTitleWidth * view::art::kTitleHeight / view::art::kTitleWidth});
  // The height follows from the width and the picture's proportions. It is repeated here because
  // the column goes by the preferred height, not by the size delta.
  titleSize.preferredHeight = kTitleWidth * view::art::kTitleHeight / view::art::kTitleWidth;
  title.setPreserveAspect(true);
  layout.topSpace = space;
  layout.imageTitle = title;
}

void addWarning(platform::GameObject& canvas, MainLayout& layout) {
  auto [warning, strip] = addChild<platform::Image>(canvas, "warning");
  warning.rect().setAnchors({0, 1}, {1, 1});
  warning.rect().setPivot({0.5f, 1});
  // Full canvas width and kWarningSpace high, hanging from the top edge. The text below uses the
  // same constant, so strip and text change height together.
  warning.rect().setSizeDelta({0, services::Consent::kWarningSpace});
  strip.setColor(style::kQuietButtonFace);
  auto& text = style::addText(warning, "warningTx", {0, 0}, {860, services::Consent::kWarningSpace}, 24, style::kTitle);
  text.setBestFit(true, 14);
  warning.setActive(false);
  layout.warning = warning;
  layout.Txs.push_back(text);
}

void addRatingPrompt(platform::GameObject& canvas, MainLayout& layout) {
  // A full-screen parent for the shade and the card, so that switching this one object shows or
  // hides the whole prompt. The shade is made first, to lie beneath the card.
  auto& prompt = addChild(canvas, "rateUs");
  prompt.rect().stretchToParent();
  style::addShade(prompt, "rateUsShade");
  auto& card = style::addCard(prompt, "rateUsPanel", {0, 0}, {760, 780});
  layout.Txs.push_back(style::addText(card, "rateTitleTx", {0, 300}, {680, 80}, 46, style::kTitle, true));
  layout.Txs.push_back(style::addText(card, "rateTextTx", {0, 160}, {680, 180}, 32));
  auto rateNow = style::addButton(card, "rateNow", "rateNowTx", {0, -20}, {640, 100});
  auto maybeLater = style::addButton(card, "maybeLater", "maybeLaterTx", {0, -150}, {640, 90}, style::ButtonKind::quiet);
  auto noThanks = style::addButton(card, "noThanks", "noThanksTx", {0, -265}, {640, 90}, style::ButtonKind::quiet);
  // The captions join the labels that MainScreen::start fills; one left out here would not be
  // localised.
  for (auto* label : {&rateNow.label, &maybeLater.label, &noThanks.label}) layout.Txs.push_back(*label);
  prompt.setActive(false);
  layout.rateUs = prompt;
  layout.rateNow = rateNow.button;
  layout.maybeLater = maybeLater.button;
  layout.noThanks = noThanks.button;
}

}  // namespace

MainLayout buildMainLayout(platform::Scene& scene) {
  MainLayout layout;
  auto& camera = scene.createRoot("Main Camera");
  auto& canvasObject = scene.createRoot("Canvas");
  canvasObject.addComponent<platform::Canvas>();

  auto [backgroundObject, background] = addChild<platform::Image>(canvasObject, "background");
  backgroundObject.rect().stretchToParent();
  background.setColor(platform::Color::rgba8(38, 44, 52));

  layout.mainCamera = camera;
  layout.canvas = canvasObject;
  layout.background = background;
  // Order matters for overlap: the background was added first, then come the content, the warning
  // and finally the prompt, which has to cover them all.
  addContent(canvasObject, layout);
  addWarning(canvasObject, layout);
  addRatingPrompt(canvasObject, layout);
  return layout;
}

void MainScreen::start() {
  // Kept in a member so that dump names the language the picture was chosen for, even if the
  // setting changes afterwards.
  titleLanguage_ = settings::Lang::language();
  if (layout_.imageTitle) layout_.imageTitle->setSprite(titleForLanguage(titleLanguage_));
  std::vector<platform::Label*> labels;
  for (auto& label : layout_.Txs) labels.push_back(label.get());
  settings::Lang::fillLabels(labels);
}

// The title line always comes first; a controller that no longer exists adds no lines.
void MainScreen::dump(platform::DumpLines& out) const {
  out.emplace_back("title", titleLanguage_);
  if (consent_) consent_->dump(out);
  if (rateUs_) rateUs_->dump(out);
}

void buildMain(platform::Scene& scene) {
  MainLayout layout = buildMainLayout(scene);
  // Dereferenced without a test, since buildMainLayout always sets it, as it does the three
  // buttons used below.
  platform::GameObject& camera = *layout.mainCamera;
  // The consent controller comes first: it loads `features` when it wakes.
  auto& consent = camera.addComponent<services::Consent>();
  consent.warning = layout.warning;
  consent.topSpace = layout.topSpace;

  auto& rate = camera.addComponent<services::RateUs>();
  rate.rateUs = layout.rateUs;
  rate.nLaunches = kRateLaunches;
  rate.nDays = kRateDays;
  rate.nLaunchesIf = kRateLaunchesIf;
  rate.nDaysIf = kRateDaysIf;
  // The lambdas keep a plain pointer to the component given as the first argument, so they must
  // not run once it is gone.
  layout.rateNow->addListener(rate, [r = &rate] { r->rateNow(); });
  layout.noThanks->addListener(rate, [r = &rate] { r->noThanks(); });
  layout.maybeLater->addListener(rate, [r = &rate] { r->maybeLater(); });

  // Created after the other two because its constructor takes both, for use in dump.
  auto& controller = camera.addComponent<MainScreen>(layout, consent, rate);
  scene.setController(controller);
}

}  // namespace scenes
