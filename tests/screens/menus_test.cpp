// The menu screens as a player meets them: the pre-game screen on an empty store, the colour
// pairs, the advanced row, the settings screen's arrows, delay fields, language and links, and
// the silence of its first frame.
#include <gtest/gtest.h>

#include "support/recording_speaker.h"
#include "support/recording_url_opener.h"
#include "platform/preferences.h"
#include "screens/scene_registry.h"
#include "services/consent.h"
#include "services/fake_sound_pool.h"
#include "services/sound.h"
#include "services/url_opener.h"
#include "settings/features.h"
#include "settings/lang.h"
#include "settings/level_ratings.h"
#include "support/headless_fixture.h"
#include "support/tap.h"

namespace {

using settings::features;

using testing_support::RecordingOpener;

// Plays the menus headless through taps, typed text and keys, then compares three views of the
// result: the dump values, the stored preferences and the shared features fields. A test stores
// its preferences first and then calls open, which initializes the features and loads the scene,
// so the screen starts from those values. Scene changes and posted work take effect in later
// frames, which is why taps that leave a screen are followed by frames. Links go to a recording
// opener, so no browser starts.
class Menus : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    features::resetToInitialValues();
    services::Consent::resetForTests();
    // Fixes the system language, so captions do not depend on the machine; 10 comes out as
    // English.
    settings::Lang::resetForTests([] { return 10; });
    opener = std::make_shared<RecordingOpener>();
    services::urlOpener().install(opener);
    scenes::registerAll();
  }
  void TearDown() override {
    services::urlOpener().install(nullptr);
    HeadlessFixture::TearDown();
  }
  void open(const std::string& scene) {
    features::initialize();
    ASSERT_TRUE(runtime->loadSceneNow(scene));
    frames(2);
  }
  void tap(const std::string& name) { testing_support::tap(*runtime, name); }
  // The named object must exist and carry a label; neither is checked here.
  std::string text(const std::string& name) { return runtime->find(name)->getComponent<platform::Label>()->text(); }
  platform::InputField& field(const std::string& name) { return *runtime->find(name)->getComponent<platform::InputField>(); }
  // Takes the steps of a user: focus, text, leaving the field. The text replaces what was there,
  // so values do not build up over several edits.
  void edit(const std::string& name, const std::string& typed) {
    field(name).focus();
    field(name).setText(typed);
    field(name).endEdit();
  }
  std::shared_ptr<RecordingOpener> opener;
};

TEST_F(Menus, FirstStartOnAnEmptyStore) {
  open("playCpu");
  // One digit for each of the four colour images: the first and last are marked, which is the
  // white pair.
  EXPECT_EQ(dumpValue("marked"), "1001");
  EXPECT_EQ(dumpValue("userColor"), "white");
  EXPECT_EQ(dumpValue("levelButton"), "1");
  EXPECT_EQ(dumpValue("advancedButton"), "0");
  // The caption before the number depends on the language, so just the end is compared.
  EXPECT_TRUE(dumpValue("inciting").ends_with(": 0")) << dumpValue("inciting");
  EXPECT_EQ(dumpValue("isCpuPlaying"), "1");
  EXPECT_FALSE(features::wirelessGame);
}

TEST_F(Menus, AStoredLevelOutsideTheRowFallsBackToTheFirstButton) {
  // The row runs from 1 to 10: 0 and 11 lie just outside it and -4 well outside.
  for (int stored : {0, 11, -4}) {
    platform::prefs::setInt("level", stored);
    open("playCpu");
    EXPECT_EQ(dumpValue("levelButton"), "1") << stored;
    EXPECT_EQ(features::level, 1) << stored;
  }
  platform::prefs::setInt("level", 7);
  open("playCpu");
  EXPECT_EQ(dumpValue("levelButton"), "7");
}

TEST_F(Menus, EachColourImageMarksItsPair) {
  open("playCpu");
  const struct {
    int image;
    const char* marked;
    int stored;
  } cases[] = {{2, "0110", 0}, {1, "0110", 0}, {3, "1001", 1}, {0, "1001", 1}};
  // The screen starts on white, so image 2 changes the pair, image 1 picks black again, image 3
  // changes back and image 0 repeats white. Both images of a pair are thus tried.
  for (const auto& c : cases) {
    tap("colour" + std::to_string(c.image));
    EXPECT_EQ(dumpValue("marked"), c.marked) << c.image;
    // The default of -1 is neither colour, so a value that was never stored fails.
    EXPECT_EQ(platform::prefs::getInt("userColor", -1), c.stored) << c.image;
    EXPECT_EQ(features::cpuColor, !features::userColor);
    // Marks are shown and hidden by their alpha, so the picture is checked as well as the dump
    // line.
    for (int i = 0; i < 4; ++i) {
      const float alpha = runtime->find("mark" + std::to_string(i))->getComponent<platform::Image>()->color().a;
      EXPECT_EQ(alpha, c.marked[i] == '1' ? 1.0f : 0.0f) << c.image << " mark " << i;
    }
  }
}

TEST_F(Menus, TheAdvancedRowPlaysLevelThirteenWhileLevelStoresThree) {
  // A highest level of 10 opens the advanced row, whose first button reads 11.
  platform::prefs::setInt("maxLevelAchieved", 10);
  // A board already chosen keeps the question away, and perspective 0 leads to the 2D screen,
  // scena.
  platform::prefs::setInt("graphicChosen", 1);
  platform::prefs::setInt("perspective", 0);
  open("playCpu");
  EXPECT_EQ(dumpValue("advancedButton"), "1");
  EXPECT_EQ(dumpValue("advancedRow"), "1");
  EXPECT_EQ(dumpValue("advancedText"), settings::Lang::getString("basicStr"));
  EXPECT_EQ(dumpValue("firstLevelText"), "11");
  EXPECT_EQ(dumpValue("firstLevelRating"), settings::levelRatingText(11));
  tap("level3");
  EXPECT_EQ(platform::prefs::getInt("level", 0), 3);
  tap("avvia");
  frames(1);
  // Button 3 of the advanced row plays 3 + 10 = 13, while the store keeps the button's own number,
  // which stays within the row's 1 to 10.
  EXPECT_EQ(features::level, 13);
  EXPECT_EQ(platform::prefs::getInt("level", 0), 3);
  EXPECT_FALSE(features::load);
  frames(2);
  EXPECT_EQ(platform::scenes::currentName(), "scena");
}

TEST_F(Menus, TheAdvancedSwitchNamesTheRowItSwitchesTo) {
  // With 12 reached, the screen starts in the advanced row, so the first tap leads to the basic
  // one and stores 0.
  platform::prefs::setInt("maxLevelAchieved", 12);
  open("playCpu");
  tap("buttonAdvanced");
  EXPECT_EQ(dumpValue("advancedRow"), "0");
  EXPECT_EQ(dumpValue("advancedText"), settings::Lang::getString("advancedStr"));
  EXPECT_EQ(dumpValue("firstLevelText"), "1");
  EXPECT_EQ(dumpValue("firstLevelRating"), settings::levelRatingText(1));
  // Two empty texts would also have passed the comparison above.
  EXPECT_FALSE(dumpValue("firstLevelRating").empty());
  EXPECT_EQ(platform::prefs::getInt("advancedMode", -1), 0);
  tap("buttonAdvanced");
  EXPECT_EQ(dumpValue("firstLevelText"), "11");
  EXPECT_EQ(platform::prefs::getInt("advancedMode", -1), 1);
}

TEST_F(Menus, LoadWithoutASavedMatchSaysSoAndTheFirstStartAsksForTheBoardOnce) {
  open("playFriend");
  EXPECT_EQ(runtime->find("levelsTransform"), nullptr);
  EXPECT_EQ(features::level, 5);
  tap("load");
  EXPECT_EQ(dumpValue("feedback"), settings::Lang::getString("noDataSavedStr"));
  EXPECT_EQ(dumpValue("caricaV"), "0");
  // With no board chosen yet, this opens the question instead of the game, and the start button
  // stays blocked meanwhile.
  tap("avvia");
  frames(1);
  EXPECT_EQ(dumpValue("chooseGraphic"), "1");
  EXPECT_FALSE(runtime->find("avvia")->getComponent<platform::Button>()->interactable());
  // The choice is stored and the interrupted start goes on by itself, without a second tap on
  // avvia.
  tap("graphic1");
  EXPECT_EQ(platform::prefs::getInt("graphicChosen", 0), 1);
  EXPECT_EQ(platform::prefs::getInt("perspective", 0), 1);
  EXPECT_TRUE(features::perspective);
  // The 3D board opens the 3D screen.
  frames(2);
  EXPECT_EQ(platform::scenes::currentName(), "real");
}

TEST_F(Menus, ABoardChosenInSettingsIsNotAskedForAgain) {
  open("settings");
  EXPECT_EQ(platform::prefs::getInt("graphicChosen", 0), 0) << "opening the settings chooses nothing";
  tap("orthographicToogle");
  EXPECT_EQ(platform::prefs::getInt("graphicChosen", 0), 1);
  // The default is the opposite of the expected value, so a missing entry cannot pass for a stored
  // 0.
  EXPECT_EQ(platform::prefs::getInt("perspective", 1), 0);
  open("playFriend");
  tap("avvia");
  frames(2);
  EXPECT_EQ(platform::scenes::currentName(), "scena") << "the 2D board, without the question";
}

TEST_F(Menus, EscapeGoesBackToMain) {
  platform::prefs::setInt("consentAsked", 2);
  for (const char* scene : {"settings", "playCpu", "playFriend", "history"}) {
    open(scene);
    platform::input::queue({platform::InputEvent::Kind::keyDown, 0, {}, "escape"});
    frames(1);
    // The key is released before the next screen opens, so its Escape counts as a new press.
    platform::input::queue({platform::InputEvent::Kind::keyUp, 0, {}, "escape"});
    frames(2);
    EXPECT_EQ(platform::scenes::currentName(), "main") << scene;
  }
}

TEST_F(Menus, TimeControlArrowsWrapBothWays) {
  open("settings");
  tap("timedGame");
  ASSERT_EQ(dumpValue("timedGame"), "1");
  // The order is 5/30, 15/60, 60/5, starting at the first. Three steps right go through 1 and 2
  // back to 0; three steps left go through 2 and 1 back to 0, which is the stored index checked
  // below.
  for (const char* label : {"15/60", "60/5", "5/30"}) {
    tap("timingRight");
    EXPECT_EQ(dumpValue("timing"), label);
  }
  for (const char* label : {"60/5", "15/60", "5/30"}) {
    tap("timingLeft");
    EXPECT_EQ(dumpValue("timing"), label);
  }
  EXPECT_EQ(platform::prefs::getInt("timing", -1), 0);
  tap("timedGame");
  EXPECT_FALSE(runtime->find("timingSet")->activeSelf());
  EXPECT_EQ(platform::prefs::getInt("timedGame", -1), 0);
}

TEST_F(Menus, DelayFieldsKeepMinimumAtMostMaximum) {
  open("settings");
  // A negative delay becomes 0, and the field shows the corrected number.
  edit("minTime", "-3");
  EXPECT_EQ(features::minTime, 0.0f);
  EXPECT_EQ(platform::prefs::getFloat("minTime", -1), 0.0f);
  EXPECT_EQ(field("minTime").text(), "0");
  // 5 is brought down to 1.6 in the value and in the field alike.
  edit("minTime", "5");
  EXPECT_EQ(features::minTime, 1.6f);
  EXPECT_EQ(field("minTime").text(), "1.6");
  // Text that is no number empties the field but leaves both the value and the stored delay at
  // 1.6.
  edit("minTime", "abc");
  EXPECT_EQ(field("minTime").text(), "");
  EXPECT_EQ(features::minTime, 1.6f);
  EXPECT_EQ(platform::prefs::getFloat("minTime", -1), 1.6f);
  edit("maxTime", "0.5");
  EXPECT_EQ(features::maxTime, 1.6f);  // not below the minimum
  // A decimal comma is read like a point. Lowering the minimum to 0.4 also shows that the earlier
  // 1.6 is not kept as a floor.
  edit("minTime", "0,4");
  edit("maxTime", "2.25");
  EXPECT_EQ(features::minTime, 0.4f);
  EXPECT_EQ(features::maxTime, 2.25f);
  EXPECT_EQ(field("maxTime").text(), "2.25");
}

TEST_F(Menus, LanguageArrowsStopAtBothEndsAndRelabelAtOnce) {
  open("settings");
  ASSERT_EQ(dumpValue("language"), "English");
  const std::string englishCaption = text("firstWhTx");
  // The order is Italiano, English, Deutsch. From the middle one step left reaches the end, where
  // the left arrow disappears.
  tap("leftButton");
  EXPECT_EQ(dumpValue("language"), "Italiano");
  EXPECT_NE(text("firstWhTx"), englishCaption);
  EXPECT_EQ(text("firstWhTx"), settings::Lang::getString("firstWhTx"));
  EXPECT_EQ(platform::prefs::getInt("langChosen", 0), 21);
  EXPECT_FALSE(runtime->find("leftButton")->activeSelf());
  EXPECT_EQ(dumpValue("urlPrivacy"), "https://quorvath.example/it/privacy");
  // Two steps, because the way from Italian to German leads through English.
  tap("rightButton");
  tap("rightButton");
  EXPECT_EQ(dumpValue("language"), "Deutsch");
  EXPECT_FALSE(runtime->find("rightButton")->activeSelf());
  EXPECT_TRUE(runtime->find("leftButton")->activeSelf());
  // The store keeps the language's code, 15, and not its place in the list, which is 2.
  EXPECT_EQ(platform::prefs::getInt("langChosen", 0), 15);
  EXPECT_EQ(settings::Lang::myLangIndex(), 2);
}

TEST_F(Menus, TheLinksOpenTheAddressesOfTheCurrentLanguage) {
  open("settings");
  tap("privacyTx");
  tap("termsTx");
  // Moves from English to German, so the same link must now lead to another address.
  tap("rightButton");
  tap("privacyTx");
  EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://quorvath.example/en/privacy",
                                                      "https://quorvath.example/en/terms",
                                                      "https://quorvath.example/de/datenschutz"}));
}

TEST_F(Menus, TheFirstFrameIsSilentAndLaterTogglesClick) {
  auto pool = std::make_shared<testing_support::FakeSoundPool>();
  backend->setSoundPool(pool);
  platform::prefs::setInt("consentAsked", 2);
  open("main");
  services::Sound::playSound(services::Sound::AudioClips::button);  // makes the kept sound object
  frames(2);
  // Drops what the main screen and the first sound recorded, so the count starts with the opening
  // of the settings.
  pool->calls.clear();
  open("settings");
  // Counts just the recorded calls that begin with play; the pool's other calls do not matter
  // here.
  auto plays = [&] { return std::count_if(pool->calls.begin(), pool->calls.end(), [](auto& c) { return c.starts_with("play"); }); };
  // Filling the toggles from the stored values must not sound like a player's click.
  EXPECT_EQ(plays(), 0);
  tap("chess960Toggle");
  EXPECT_EQ(plays(), 1);
  EXPECT_EQ(platform::prefs::getInt("chess960", -1), 1);
  tap("audioToggle");  // switching sound off does not click
  EXPECT_EQ(plays(), 1);
  tap("audioToggle");  // switching it on does
  EXPECT_EQ(plays(), 2);
}

TEST_F(Menus, ReadAloudIsOffByDefaultStoredAndSaysWhenSpeechIsMissing) {
  auto speaker = std::make_shared<testing_support::RecordingSpeaker>();
  // Fixes the answer, so the notice appears whether or not the machine has speech.
  speaker->shownState = services::Speaker::State::missing;
  services::speaker().install(speaker);
  open("settings");
  EXPECT_EQ(dumpValue("readAloud"), "0");
  EXPECT_EQ(text("speechTx"), "Read aloud");
  tap("speechToggle");
  frames(1);
  EXPECT_TRUE(features::readAloud);
  EXPECT_EQ(platform::prefs::getInt("readAloud", 0), 1);
  EXPECT_EQ(dumpValue("speech"), "missing");
  EXPECT_EQ(text("speechTx"), "Read aloud unavailable: speech-dispatcher is missing");
  tap("leftButton");  // relabelling keeps the notice, in the new language
  EXPECT_EQ(text("speechTx"), "Lettura ad alta voce non disponibile: manca speech-dispatcher");
  tap("speechToggle");
  EXPECT_EQ(platform::prefs::getInt("readAloud", 1), 0);
  // The speaker is shared by the whole process, so it is taken out before other tests run.
  services::speaker().install(nullptr);
}

TEST_F(Menus, TheBoardTogglesAndMoveOrderAreRadioPairs) {
  open("settings");
  // Each pair is kept as one flag: choosing the orthographic board stores perspective as 0, and
  // letting black begin stores firstWhite as 0.
  tap("orthographicToogle");
  EXPECT_FALSE(features::perspective);
  EXPECT_EQ(platform::prefs::getInt("perspective", -1), 0);
  tap("firstBl");
  EXPECT_FALSE(features::whiteFirst);
  EXPECT_EQ(platform::prefs::getInt("firstWhite", -1), 0);
  EXPECT_EQ(dumpValue("whiteFirst"), "0");
}

TEST_F(Menus, RatingAndPrivacyButtons) {
  open("settings");
  ASSERT_EQ(dumpValue("privacyButton"), "1");  // the desktop's location is unknown
  tap("rateUs");
  // Going to rate also stores noRate, the value the rating prompt's own button sets.
  EXPECT_EQ(platform::prefs::getInt("noRate", 0), 1);
  ASSERT_EQ(opener->opened.size(), 1u);
  tap("privacyButton");
  frames(3);
  // The name left in the consent service shows that the tap reached it.
  EXPECT_EQ(services::Consent::gameObjectName, "Main Camera");
}

TEST_F(Menus, MainButtonsOpenTheirScreens) {
  platform::prefs::setInt("consentAsked", 2);
  const std::pair<const char*, const char*> cases[] = {
      {"toSettings", "settings"}, {"toPlayCpu", "playCpu"}, {"toPlayFriend", "playFriend"}, {"toHistory", "history"},
      {"toWireless", "wireless"}};
  for (auto [button, scene] : cases) {
    // Each case starts from main again, since the tap before it left that screen.
    open("main");
    tap(button);
    frames(1);
    EXPECT_EQ(platform::scenes::currentName(), scene) << button;
  }
}

// Every shown button of every menu screen plays the button sound once per click.
TEST_F(Menus, EveryButtonClicks) {
  auto pool = std::make_shared<testing_support::FakeSoundPool>();
  backend->setSoundPool(pool);
  platform::prefs::setInt("consentAsked", 2);
  open("main");
  services::Sound::playSound(services::Sound::AudioClips::button);  // makes the kept sound object
  frames(2);
  auto plays = [&] { return std::count_if(pool->calls.begin(), pool->calls.end(), [](auto& c) { return c.starts_with("play"); }); };
  for (const char* scene : {"main", "settings", "playCpu", "playFriend"}) {
    open(scene);
    // Gathered before the first click, so a button that a click hides is still tried and one that
    // a click brings up is not.
    std::vector<platform::Button*> buttons;
    std::function<void(platform::GameObject&)> collect = [&](platform::GameObject& o) {
      // A hidden object ends the walk for its whole branch: its children may be active themselves
      // and still not be shown.
      if (!o.activeSelf()) return;
      if (auto* b = o.getComponent<platform::Button>(); b && b->interactable()) buttons.push_back(b);
      for (auto& child : o.children()) collect(*child);
    };
    collect(*runtime->find("Canvas"));
    // Without a minimum, a walk that found nothing would pass with no button checked.
    EXPECT_GE(buttons.size(), 5u) << scene;
    for (platform::Button* button : buttons) {
      // Counted afresh for each button, so both a missing sound and a doubled one fail under that
      // button's name.
      const auto before = plays();
      button->click();
      EXPECT_EQ(plays(), before + 1) << scene << " " << button->gameObject().name();
    }
  }
}

}  // namespace
