// The bridge: byte conversions and their log entries, empty and absent arrays, service records,
// and plug-in events reaching the overriding component by object name through the message bus.
#include <gtest/gtest.h>

#include "fake_plugins.h"
#include "link/base64.h"
#include "link/bluetooth_and_wifi.h"
#include "link/service_record.h"
#include "link/utf16le.h"
#include "support/headless_fixture.h"

namespace {

using namespace devicelink;
using link_test::PluginCalls;

// Records which events arrive, and with what.
class RecordingBridge : public BluetoothAndWifi {
 public:
  using BluetoothAndWifi::onMessage;
  // Points to the fixture's list. It has to be set before the first event arrives, as the handlers
  // use it unchecked.
  std::vector<std::string>* events = nullptr;
  void onConnect() override { events->push_back("onConnect"); }
  void onServiceFound(const std::string& addr) override { events->push_back("onServiceFound " + addr); }
  void onMessage(const std::string& message) override { events->push_back("onMessage " + message); }
  void onDisconnectBluetooth() override {
    // The base handler runs as well, since its log line is part of what is tested.
    BluetoothAndWifi::onDisconnectBluetooth();
    events->push_back("onDisconnectBluetooth");
  }
  void onTxtRecord(const std::string& addr, const ServiceRecord& record) override {
    BluetoothAndWifi::onTxtRecord(addr, record);
    events->push_back("onTxtRecord " + addr + " " + std::to_string(record.size()));
  }
};

// Puts a RecordingBridge on the object "Main Camera" and lets it create fake plug-ins. Both fakes
// write into the same PluginCalls, so one list shows the order of calls across Bluetooth and
// Wi-Fi.
class Bridge : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    calls = std::make_shared<PluginCalls>();
    // The factories capture this local copy of the shared pointer; capturing the member would
    // capture the fixture instead. A plug-in therefore keeps the record alive by itself.
    auto c = calls;
    BluetoothAndWifi::setPluginFactories({
        [c] { return std::shared_ptr<BluetoothPlugin>(std::make_shared<link_test::FakeBluetooth>(c)); },
        [c] { return std::shared_ptr<WifiDirectPlugin>(std::make_shared<link_test::FakeWifiDirect>(c)); },
        nullptr,
    });
    openScene([this](platform::Scene&, platform::GameObject& canvas) {
      bridge = &child(canvas, "Main Camera").addComponent<RecordingBridge>();
      bridge->events = &events;
    });
  }
  void TearDown() override {
    // Plug-ins and factories are static and would carry over into later tests, so the fakes are
    // released and the desktop factories put back.
    BluetoothAndWifi::releasePlugins();
    BluetoothAndWifi::useDesktopPlugins();
    HeadlessFixture::TearDown();
  }
  std::shared_ptr<PluginCalls> calls;
  RecordingBridge* bridge = nullptr;
};

TEST_F(Bridge, WritesPassSignedBytesAndLogThemInOrder) {
  bridge->initializeBluetooth("Main Camera");
  bridge->initialize("Main Camera");
  // The edges of the signed range: 0 and 127 stay as they are, 128 becomes 128 - 256 = -128, and
  // 255 becomes -1.
  const std::vector<uint8_t> bytes{0, 127, 128, 255};
  platform::log::clearRecent();
  EXPECT_FALSE(bridge->writeBluetooth(&bytes));  // the plug-in's own answer
  bridge->writeWifi(&bytes);
  // One entry from the Bluetooth write and one from the Wi-Fi write.
  ASSERT_EQ(calls->written.size(), 2u);
  for (auto& w : calls->written) EXPECT_EQ(w, (std::vector<int8_t>{0, 127, -128, -1}));
  EXPECT_TRUE(platform::log::contains("0\n127\n-128\n-1\n"));

  const std::vector<uint8_t> empty;
  // An empty array still reaches the plug-in, as an empty write, unlike the absent one below.
  bridge->writeWifi(&empty);
  ASSERT_EQ(calls->written.size(), 3u);
  EXPECT_TRUE(calls->written.back().empty());

  const auto before = calls->calls.size();
  // With no array the bridge answers true by itself, whereas the write above returned the
  // plug-in's false.
  EXPECT_TRUE(bridge->writeBluetooth(nullptr));
  bridge->writeWifi(nullptr);
  EXPECT_EQ(calls->calls.size(), before);  // an absent array reaches no plug-in
}

TEST_F(Bridge, ReadsGiveUnsignedBytesAndNeverNull) {
  bridge->initializeBluetooth("Main Camera");
  bridge->initialize("Main Camera");
  // The way back adds 256 to negative bytes: -128 becomes 128 and -1 becomes 255. The log keeps
  // the signed values.
  calls->reads.push_back({PluginRead::Kind::bytes, {-128, -1, 5}});
  EXPECT_EQ(bridge->readBluetooth(), (std::vector<uint8_t>{128, 255, 5}));
  EXPECT_TRUE(platform::log::contains("-128\n-1\n5\n"));
  // The scripted read is used up by now, so this one has nothing to return. The bridge gives an
  // empty vector and a log line; a nullArray answer below does the same with a line of its own.
  EXPECT_TRUE(bridge->readWifi().empty());
  EXPECT_TRUE(platform::log::contains("PluginRead restituito è nullo!"));
  calls->reads.push_back({PluginRead::Kind::nullArray, {}});
  EXPECT_TRUE(bridge->readBluetooth().empty());
  EXPECT_TRUE(platform::log::contains("PluginRead restituito è forse nullo!"));
}

TEST_F(Bridge, OperationsReachTheirPluginMethodsAndTerminateBeforeInitializeDoesNothing) {
  // Nothing has been initialized yet, so there is no plug-in to end and the fakes must see no
  // call.
  bridge->terminateBluetooth();
  bridge->terminate();
  EXPECT_TRUE(calls->calls.empty());
  EXPECT_FALSE(bridge->isReady());
  bridge->discoverDevicesBluetooth();  // before initialize: a log line, no crash
  EXPECT_TRUE(calls->calls.empty());

  bridge->initializeBluetooth("Main Camera");
  bridge->makeDiscoverableBluetooth(180);
  bridge->startServerBluetooth("bluetooth", "218c5ea8-4ad6-461f-9510-5b77463add8f");
  bridge->discoverDevicesBluetooth();
  bridge->initialize("Main Camera");
  bridge->broadcastService("Plivex.Quorvath", {{"name", "wifi_chess"}});
  bridge->connectToService("127.0.0.1:4000");
  // "initialize Main Camera" appears twice because each plug-in has its own initialize. The bridge
  // itself adds the true of "discoverDevices true".
  EXPECT_EQ(calls->calls, (std::vector<std::string>{
                              "initialize Main Camera", "makeDiscoverable 180",
                              "startServer bluetooth 218c5ea8-4ad6-461f-9510-5b77463add8f", "discoverDevices true",
                              "initialize Main Camera", "broadcastService Plivex.Quorvath",
                              "connectToService 127.0.0.1:4000"}));
  EXPECT_EQ(calls->lastRecord.at("name"), "wifi_chess");
  EXPECT_TRUE(bridge->isReady());
}

TEST_F(Bridge, PluginEventsArriveByObjectNameBetweenFrames) {
  platform::messages::post("Main Camera", "onConnect");
  platform::messages::post("Main Camera", "onMessage", "e2e4");
  platform::messages::post("Main Camera", "onServiceFound", "127.0.0.1:4000");
  // The handler takes no argument, so the text sent along is dropped and the event still arrives.
  platform::messages::post("Main Camera", "onDisconnectBluetooth", "ignored");
  // Neither an event for another object name nor an unknown operation reaches the component, and
  // neither stops the events around it.
  platform::messages::post("Other Object", "onMessage", "lost");
  platform::messages::post("Main Camera", "noSuchEvent", "x");
  EXPECT_TRUE(events.empty());  // nothing before the frame
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"onConnect", "onMessage e2e4", "onServiceFound 127.0.0.1:4000",
                                              "onDisconnectBluetooth"}));
  EXPECT_TRUE(platform::log::contains("bluetooth disconnected"));
}

TEST_F(Bridge, EncodedRecordsAreDecodedAndMalformedOnesDropped) {
  // Encodes one text as the bridge expects it: "AA" is 41 00 41 00 in UTF-16LE and "QQBBAA==" in
  // base64. Standard base64 uses neither "_" nor "?", so these can separate the parts.
  auto part = [](const std::string& t) { return base64Encode(utf8ToUtf16le(t)); };
  platform::messages::post("Main Camera", "onUglyTxtRecord", part("AA") + "_");
  platform::messages::post("Main Camera", "onUglyTxtRecord",
                           part("AA") + "_" + part("name") + "?" + part("wifi_chess") + "_" + part("x") + "?" + part("y") + "_");
  // The address ends with "_", and each entry is key "?" value "_". This entry has no "?", so the
  // whole record is dropped and no third onTxtRecord follows. The two before it arrive with 0 and
  // 2 entries.
  platform::messages::post("Main Camera", "onUglyTxtRecord", part("AA") + "_" + part("name") + "_");
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"onTxtRecord AA 0", "onTxtRecord AA 2"}));
  EXPECT_TRUE(platform::log::contains("wifi_chess"));
  EXPECT_TRUE(platform::log::contains("ugly record found"));
  EXPECT_TRUE(platform::log::contains("Malformed service record dropped"));
}

TEST_F(Bridge, TheDesktopWifiSwitchCannotBeReached) {
  // Replaces the fixture's factories. Both calls then answer -1, which is distinct from 0 for off
  // and 1 for on.
  BluetoothAndWifi::useDesktopPlugins();
  EXPECT_EQ(bridge->isWifiEnabled(), -1);
  EXPECT_EQ(bridge->setWifiEnabled(true), -1);
}

}  // namespace
