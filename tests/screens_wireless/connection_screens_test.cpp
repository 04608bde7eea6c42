// The wireless menu and the connection screen: what the menu records, the permission flow,
// the radios' order, the device list, the spinner, and an unavailable Bluetooth adapter.
#include <gtest/gtest.h>

#include <deque>

#include "link/fake_plugins.h"
#include "screens/wireless/connection.h"
#include "link/location_permission.h"
#include "screens/wireless/wireless_menu.h"
#include "screens/wireless/wireless_scenes.h"
#include "settings/features.h"
#include "support/headless_fixture.h"

namespace {

using namespace devicelink;
using screens::wireless::connection;
using link_test::PluginCalls;
using settings::features;

// Refuses, asks again, forbids, or grants, in the order scripted; granted from then on.
class ScriptedPermission : public LocationPermission {
 public:
  // The reply text tells these apart: "11" for grant, "01" for refuse, "00" for forbid. A refusal
  // may be followed by another request; forbid stands for a refusal for good.
  enum class Answer { grant, refuse, forbid };
  // An empty script grants the first request.
  explicit ScriptedPermission(std::deque<Answer> script) : script_(std::move(script)) {}
  bool isGranted() override { return granted_; }
  // The answer is stored before the message is posted, so a receiver that checks isGranted() sees
  // the state the message reports. With the script {refuse, grant}, the first call posts "01", and
  // the second and later ones post "11".
  void request(const std::string& gameObject) override {
    ++requests;
    Answer a = script_.empty() ? Answer::grant : script_.front();
    if (!script_.empty()) script_.pop_front();
    granted_ = a == Answer::grant;
    platform::messages::post(gameObject, "onRequestPermissionsResult",
                             a == Answer::grant ? "11" : a == Answer::refuse ? "01" : "00");
  }
  void openSettings() override { ++settingsOpened; }
  int requests = 0, settingsOpened = 0;

 private:
  // The answers still to be given, the next one at the front.
  std::deque<Answer> script_;
  bool granted_ = false;
};

// A Wi-Fi switch that starts off and comes on a few queries after it is switched on.
class RecordingRadio : public WifiRadio {
 public:
  explicit RecordingRadio(std::shared_ptr<PluginCalls> c) : c_(std::move(c)) {}
  // The call goes into the record shared with the fake plug-ins, which lets a test compare the
  // order of Wi-Fi and Bluetooth steps. It reports success with 1 whichever way it switches.
  int setWifiEnabled(bool on) override {
    c_->calls.push_back(on ? "setWifiEnabled true" : "setWifiEnabled false");
    on_ = on;
    return 1;
  }
  // Gives the last state set, as 1 or 0, from the very next query.
  int isWifiEnabled() override { return on_ ? 1 : 0; }

 private:
  std::shared_ptr<PluginCalls> c_;
  bool on_ = false;
};

// Tests set the features flags, load a scene and play the plug-in's part by posting messages to
// "Main Camera". What the screen does in return is read from the dumped values and from the shared
// record of plug-in calls.
class Screens : public testing_support::HeadlessFixture {
 protected:
  // The flags are static and outlive a test, so they are reset here as well as in TearDown. The
  // factories must be set before a connection scene opens, or the screen would not get the fakes.
  void SetUp() override {
    HeadlessFixture::SetUp();
    features::resetToInitialValues();
    calls = std::make_shared<PluginCalls>();
    // The factories capture this local copy and not the fixture, so the record stays alive for as
    // long as a factory or a fake holds it.
    auto c = calls;
    BluetoothAndWifi::setPluginFactories({
        [c] { return std::shared_ptr<BluetoothPlugin>(std::make_shared<link_test::FakeBluetooth>(c)); },
        [c] { return std::shared_ptr<WifiDirectPlugin>(std::make_shared<link_test::FakeWifiDirect>(c)); },
        [c] { return std::shared_ptr<WifiRadio>(std::make_shared<RecordingRadio>(c)); },
    });
    platform::scenes::registerBuilder("wireless", screens::wireless::buildWireless);
    platform::scenes::registerBuilder("connection", screens::wireless::buildConnection);
  }
  // The runtime goes first, so the screens are gone before the plug-ins they use are released. The
  // desktop factories and initial flags are then put back for whatever test runs next.
  void TearDown() override {
    runtime.reset();
    installLocationPermission(nullptr);
    BluetoothAndWifi::releasePlugins();
    BluetoothAndWifi::useDesktopPlugins();
    features::resetToInitialValues();
    HeadlessFixture::TearDown();
  }
  // Presses the button directly, with no touch and no hit test, so its handler has run when this
  // returns. The named object must exist, since nothing checks for null.
  void click(const std::string& name) { runtime->scene()->find(name)->getComponent<platform::Button>()->click(); }
  bool shown(const std::string& name) { return runtime->scene()->find(name)->activeInHierarchy(); }
  // Looked up again on each call because openConnection replaces the scene, and a kept reference
  // would point into the old one.
  connection& screen() { return *runtime->scene()->find("Main Camera")->getComponent<connection>(); }
  // The flags stand in for what the menu records and must be set before the scene loads. Wi-Fi and
  // Bluetooth exclude each other: wifi true gives blueGame false.
  void openConnection(bool host, bool wifi) {
    features::wirelessGame = true;
    features::host = host;
    features::wifiGame = wifi;
    features::blueGame = !wifi;
    ASSERT_TRUE(runtime->loadSceneNow("connection"));
  }

  // One record for all the fakes of a test, so its order holds across the radios.
  std::shared_ptr<PluginCalls> calls;
};

// The flags start out opposite to what the menu should leave, so the checks prove that opening it
// sets them.
TEST_F(Screens, TheMenuOpensOnBluetoothAndHostOrJoin) {
  features::wifiGame = true;
  features::load = true;
  ASSERT_TRUE(runtime->loadSceneNow("wireless"));
  frames(1);
  EXPECT_TRUE(features::wirelessGame);
  EXPECT_FALSE(features::wifiGame);
  EXPECT_TRUE(features::blueGame);
  EXPECT_FALSE(features::load);
  EXPECT_FALSE(shown("technology"));
  EXPECT_TRUE(shown("hostOrJoin"));

  // Choosing a technology leads back to the host or join panel, which is why joinButton can be
  // pressed next.
  click("technologyButton");
  click("wifiButton");
  EXPECT_TRUE(features::wifiGame);
  EXPECT_EQ(dumpValue("panel"), "hostOrJoin");
  // The choice is recorded at once; the scene change is checked a frame later.
  click("joinButton");
  EXPECT_FALSE(features::host);
  frames(1);
  EXPECT_EQ(platform::scenes::currentName(), "connection");
}

TEST_F(Screens, PermissionRefusalsLeadToTheirThreePanels) {
  using A = ScriptedPermission::Answer;
  struct Case {
    std::deque<A> script;
    bool agreeAfterFirst;
    const char* panel;
  } cases[] = {
      {{A::refuse}, false, "friendlyRequest"},       // refused once, may ask again: the explanation
      {{A::refuse, A::refuse}, true, "noService"},   // asked again and refused again
      {{A::forbid}, false, "dontAskAgain"},          // refused for good: at once
  };
  // Each case gets a fresh permission and scene. A request beyond the script would be granted and
  // start the search, so the initStarted check also catches one request too many.
  for (const auto& c : cases) {
    auto permission = std::make_shared<ScriptedPermission>(c.script);
    installLocationPermission(permission);
    openConnection(false, true);
    frames(2);
    if (c.agreeAfterFirst) {
      ASSERT_TRUE(shown("friendlyRequest"));
      click("friendlyYesButton");
      frames(2);
    }
    // Exactly the expected panel may be showing; the other two must be hidden.
    for (const char* panel : {"friendlyRequest", "noService", "dontAskAgain"})
      EXPECT_EQ(shown(panel), std::string(panel) == c.panel) << c.panel << " / " << panel;
    EXPECT_FALSE(screen().initStarted);
    EXPECT_EQ(dumpValue("statusKey"), "initializingStr");
  }
}

TEST_F(Screens, APermissionGrantedOnTheSecondAskStartsTheSearch) {
  using A = ScriptedPermission::Answer;
  auto permission = std::make_shared<ScriptedPermission>(std::deque<A>{A::refuse, A::grant});
  installLocationPermission(permission);
  openConnection(false, true);
  frames(2);
  click("friendlyYesButton");
  frames(6);
  // The fake's own count is compared with the screen's, so a request that is made but not counted
  // would show.
  EXPECT_EQ(permission->requests, 2);
  EXPECT_EQ(screen().requestPermCount, 2);
  EXPECT_TRUE(screen().initStarted);
  EXPECT_EQ(dumpValue("statusKey"), "searchingStr");
}

TEST_F(Screens, ALocalNetworkMatchSwitchesBluetoothOffBeforeTheNetworkOn) {
  // Bluetooth starts on, so that there is something to switch off.
  calls->bluetoothOn = true;
  openConnection(true, true);
  frames(6);
  std::vector<std::string> order;
  // Keeps just the calls whose order matters. rfind(text, 0) == 0 means "starts with", which lets
  // calls with arguments match.
  for (auto& call : calls->calls)
    if (call == "disable" || call.rfind("setWifiEnabled", 0) == 0 || call.rfind("broadcastService", 0) == 0 ||
        call == "discoverServices")
      order.push_back(call);
  EXPECT_EQ(order, (std::vector<std::string>{"disable", "setWifiEnabled true", "broadcastService Plivex.Quorvath",
                                             "discoverServices"}));
  // The advertised name is the one a guest's list shows for a service found on the network.
  EXPECT_EQ(calls->lastRecord.at("name"), "wifi_chess");
  EXPECT_EQ(dumpValue("statusKey"), "waitingStr");
}

TEST_F(Screens, TheGuestListsEachDeviceOnceAndTheHostNone) {
  openConnection(false, false);
  frames(2);
  // Four messages make two entries: the repeated device counts once, and the text that does not
  // split into name and address is dropped. A found service brings an address alone and is listed
  // under a fixed name.
  platform::messages::post("Main Camera", "onDeviceFoundBluetooth", "Phone - 00:1A:7D:DA:71:13");
  platform::messages::post("Main Camera", "onDeviceFoundBluetooth", "Phone - 00:1A:7D:DA:71:13");
  platform::messages::post("Main Camera", "onDeviceFoundBluetooth", "too short");
  platform::messages::post("Main Camera", "onServiceFound", "127.0.0.1:40000");
  frames(1);
  EXPECT_EQ(dumpValue("devices"), "2");
  EXPECT_EQ(screen().devicesNames.at("00:1A:7D:DA:71:13"), "Phone");
  EXPECT_EQ(screen().devicesNames.at("127.0.0.1:40000"), "wifi_chess");
  click("device0");
  EXPECT_EQ(calls->calls.back(), "connectToServer 00:1A:7D:DA:71:13 218c5ea8-4ad6-461f-9510-5b77463add8f");
  // A device the plug-in no longer hears leaves the list; the others take its place.
  platform::messages::post("Main Camera", "onServiceLost", "00:1A:7D:DA:71:13");
  frames(2);
  EXPECT_EQ(dumpValue("devices"), "1");
  EXPECT_FALSE(screen().devicesNames.count("00:1A:7D:DA:71:13"));
  // The same button now stands for the remaining device, so entries must be tied to their current
  // place in the list.
  click("device0");
  EXPECT_EQ(calls->calls.back(), "connectToServer 127.0.0.1:40000 218c5ea8-4ad6-461f-9510-5b77463add8f");

  // The same kinds of message reach a host, which must not list them.
  openConnection(true, false);
  frames(2);
  platform::messages::post("Main Camera", "onDeviceFoundBluetooth", "Phone - 00:1A:7D:DA:71:13");
  platform::messages::post("Main Camera", "onServiceFound", "127.0.0.1:40000");
  frames(1);
  EXPECT_EQ(dumpValue("devices"), "0");
}

TEST_F(Screens, TheSpinnerTurnsByWholeSlices) {
  openConnection(true, false);
  frames(6);
  auto* spinner = runtime->scene()->find("loadingImage");
  const float before = spinner->rect().rotationZ();
  // 0.2 s holds two full steps of 0.08 s, and perhaps a third if part of a step had already
  // passed. The checks therefore ask for some whole number of 30 degree slices and not for an
  // exact angle.
  frames(12);  // 0.2 s of game time at 0.08 s a step
  // The angle falls as the spinner turns, so the earlier value comes first.
  const float turned = before - spinner->rect().rotationZ();
  EXPECT_GT(turned, 29.0f);
  EXPECT_EQ(static_cast<int>(turned) % 30, 0);
}

// The host's player answers the card that names the guest; a guest takes only the link it asked
// for. A link closed here sends the screen back to advertising or searching.
TEST_F(Screens, TheHostAnswersEachGuestAndAGuestTakesOnlyTheLinkItAskedFor) {
  // A null `asked` means the guest picked nothing. `answer` may be null for guests only, because
  // the host branch builds a string from it.
  struct Case {
    const char* what;
    bool host;
    const char* asked;     // the guest's pick, or none
    const char* peer;      // the connect event's text
    const char* answer;    // the host's button, or a lost link, or none
    bool linked;
  } cases[] = {
      {"guest, its pick", false, "127.0.0.1:40000", "127.0.0.1:40000", nullptr, true},
      {"guest, its pick on a plug-in that names no peer", false, "127.0.0.1:40000", "", nullptr, true},
      {"guest, nothing asked", false, nullptr, "127.0.0.1:51000", nullptr, false},
      {"guest, another peer than its pick", false, "127.0.0.1:40000", "127.0.0.1:51000", nullptr, false},
      {"host, accepted", true, nullptr, "127.0.0.1:51000", "acceptGuest", true},
      {"host, refused", true, nullptr, "127.0.0.1:51000", "refuseGuest", false},
      {"host, the guest went first", true, nullptr, "127.0.0.1:51000", "communicationDisconnected", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openConnection(c.host, true);
    // Lets the start-up finish, so that its calls are recorded before the clear below.
    frames(6);
    if (c.asked) {
      platform::messages::post("Main Camera", "onServiceFound", c.asked);
      frames(1);
      click("device0");
    }
    // Starting up has already recorded a broadcastService call. Without this clear, `again` would
    // be true even for a link that stayed up.
    calls->calls.clear();
    platform::messages::post("Main Camera", "onConnect", c.peer);
    frames(1);
    // Searching stops first in either role, before it is settled whether the link is kept.
    EXPECT_EQ(calls->calls.front(), "stopDiscovering");
    if (c.host) {
      EXPECT_EQ(dumpValue("guestCard"), "1");
      EXPECT_EQ(dumpValue("guestDevice"), c.peer);
      EXPECT_NE(runtime->scene()->find("guestDevice")->getComponent<platform::Label>()->text().find(c.peer),
                std::string::npos);
      // The connect event alone does not bring the host's link up; it waits for the player's
      // answer.
      EXPECT_EQ(dumpValue("linkUp"), "0");
      // A guest that leaves is a plug-in message and not a button, but it must take the card away
      // just as an answer does.
      if (std::string(c.answer) == "communicationDisconnected") platform::messages::post("Main Camera", c.answer);
      else click(c.answer);
      frames(1);
      EXPECT_EQ(dumpValue("guestCard"), "0");
    }
    EXPECT_EQ(dumpValue("linkUp"), c.linked ? "1" : "0");
    const bool closed = std::find(calls->calls.begin(), calls->calls.end(), "terminate") != calls->calls.end();
    const bool again = std::find(calls->calls.begin(), calls->calls.end(), "broadcastService Plivex.Quorvath") !=
                       calls->calls.end();
    // A link that is not kept is both terminated and followed by a new broadcast, on guest and
    // host alike; a kept one shows neither call.
    EXPECT_EQ(closed, !c.linked);
    EXPECT_EQ(again, !c.linked);
    if (!c.linked) {
      EXPECT_EQ(dumpValue("statusKey"), c.host ? "waitingStr" : "searchingStr");
      // The guest's earlier pick must be gone too, since the search starts over with an empty
      // list.
      EXPECT_EQ(dumpValue("devices"), "0");
    }
  }
}

TEST_F(Screens, WithoutABluetoothAdapterTheScreenStaysOnInitializing) {
  // Must come before the scene opens, to replace the fakes that SetUp installed.
  BluetoothAndWifi::useDesktopPlugins();  // the real BlueZ plug-in; this computer has no adapter
  openConnection(false, false);
  frames(10);
  // Asked only after the screen has run, when the plug-in has been created. The checks below hold
  // just for a computer without an adapter, so the test skips on others.
  if (BluetoothAndWifi::bluetooth && BluetoothAndWifi::bluetooth->isAvailable()) GTEST_SKIP() << "an adapter is here";
  EXPECT_EQ(dumpValue("statusKey"), "initializingStr");
  EXPECT_TRUE(platform::log::contains("Bluetooth: unavailable"));
}

}  // namespace
