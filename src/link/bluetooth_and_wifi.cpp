/*
 * Forwards the game's calls to the current Bluetooth, local-network and Wi-Fi switch plug-ins, and
 * routes their named events back to virtual methods. An initialize call has to come first for the
 * two link plug-ins; before it, most operations only log a warning and return a default. The Wi-Fi
 * switch needs no such call, as its object is made on first use. Outgoing bytes are converted to
 * signed and logged before the write, while incoming ones pass through takeRead, which reduces
 * every outcome to a plain vector.
 */
#include "link/bluetooth_and_wifi.h"

#include <functional>
#include <unordered_map>

#include "link/desktop_plugins.h"
#include "link/signed_bytes.h"
#include "platform/log.h"

namespace devicelink {
namespace {

// Built on first use, so it does not depend on the order in which statics of different source
// files are initialized. Returned by reference because setPluginFactories assigns to it.
PluginFactories& factories() {
  static PluginFactories f = desktopPluginFactories();
  return f;
}

// Kept apart from wifiRadio() so that setPluginFactories can drop the radio without creating one
// first.
std::shared_ptr<WifiRadio>& radioHandle() {
  static std::shared_ptr<WifiRadio> radio;
  return radio;
}

// Makes the radio when there is none, so the first call after a change of factories gets its
// object from the new one.
WifiRadio& wifiRadio() {
  auto& radio = radioHandle();
  if (!radio) radio = factories().wifiRadio();
  return *radio;
}

// The handle name the read log lines start with.
constexpr const char* kReadHandleName = "PluginRead";

// Calls `call` on the plug-in, or logs that it was used before being initialized.
template <class Plugin, class Call>
void withPlugin(const std::shared_ptr<Plugin>& plugin, const char* what, Call&& call) {
  // The call runs before withPlugin returns, which is why callers may capture locals by reference.
  // Without a plug-in it does not run, and a result variable keeps the value the caller gave it.
  if (plugin) call(*plugin);
  else platform::log::warning(std::string(what) + " called before the plug-in was initialized");
}

}  // namespace

// A factory left empty keeps the desktop plug-in of its kind.
void BluetoothAndWifi::setPluginFactories(PluginFactories f) {
  auto desktop = desktopPluginFactories();
  // Replaces the factories only: bluetooth and wifiDirect keep their present plug-ins until the
  // next initialize call.
  factories() = PluginFactories{f.bluetooth ? f.bluetooth : desktop.bluetooth,
                                f.wifiDirect ? f.wifiDirect : desktop.wifiDirect,
                                f.wifiRadio ? f.wifiRadio : desktop.wifiRadio};
  // Without this reset, wifiRadio() would go on using the object made by the previous factory.
  radioHandle().reset();
}

void BluetoothAndWifi::useDesktopPlugins() { setPluginFactories(desktopPluginFactories()); }

// The Wi-Fi radio handle is not touched here; setPluginFactories is what drops it.
void BluetoothAndWifi::releasePlugins() {
  bluetooth.reset();
  wifiDirect.reset();
}

// --- Bluetooth -------------------------------------------------------------------------------

void BluetoothAndWifi::initializeBluetooth(const std::string& gameObjectName) {
  // The new plug-in is built before the assignment lets go of the old one, so for a moment both
  // can exist. The shared handle changes for every user of this class, not just this component.
  bluetooth = factories().bluetooth();
  bluetooth->initialize(gameObjectName);
}

// Does nothing, and logs nothing, when there is no plug-in. The handle stays set, so later calls
// still reach the terminated plug-in instead of logging the warning.
void BluetoothAndWifi::terminateBluetooth() {
  if (bluetooth) bluetooth->terminate();
}

void BluetoothAndWifi::makeDiscoverableBluetooth(int time) {
  withPlugin(bluetooth, "makeDiscoverable", [&](auto& p) { p.makeDiscoverable(time); });
}

void BluetoothAndWifi::discoverDevicesBluetooth() {
  withPlugin(bluetooth, "discoverDevices", [](auto& p) { p.discoverDevices(true); });
}

void BluetoothAndWifi::stopDiscoveringBluetooth() {
  withPlugin(bluetooth, "stopDiscovery", [](auto& p) { p.stopDiscovery(); });
}

void BluetoothAndWifi::connectToServerBluetooth(const std::string& address, const std::string& UUID_String) {
  withPlugin(bluetooth, "connectToServer", [&](auto& p) { p.connectToServer(address, UUID_String); });
}

void BluetoothAndWifi::startServerBluetooth(const std::string& name, const std::string& UUID_String) {
  withPlugin(bluetooth, "startServer", [&](auto& p) { p.startServer(name, UUID_String); });
}

bool BluetoothAndWifi::sendMessageBluetooth(const std::string& message) {
  // Stays false when there is no plug-in, so the caller sees a failed send.
  bool sent = false;
  withPlugin(bluetooth, "sendMessage", [&](auto& p) { sent = p.sendMessage(message); });
  return sent;
}

bool BluetoothAndWifi::writeBluetooth(const std::vector<uint8_t>* bytes) {
  // Tested before the plug-in is looked at, so null answers true even when uninitialized. An empty
  // but non-null array is still logged and passed on.
  if (!bytes) return true;
  auto signedBytes = toSigned(*bytes);
  platform::log::info(bytesLogEntry(signedBytes));
  bool written = false;
  withPlugin(bluetooth, "write", [&](auto& p) { written = p.write(signedBytes); });
  return written;
}

// An empty result can mean no plug-in, no object, a null array or zero bytes; only the log tells
// the first three apart.
std::vector<uint8_t> BluetoothAndWifi::readBluetooth() {
  if (!bluetooth) {
    platform::log::warning("read called before the plug-in was initialized");
    return {};
  }
  return takeRead(bluetooth->read());
}

void BluetoothAndWifi::enableBluetooth() {
  withPlugin(bluetooth, "enable", [](auto& p) { p.enable(); });
}

void BluetoothAndWifi::disableBluetooth() {
  withPlugin(bluetooth, "disable", [](auto& p) { p.disable(); });
}

bool BluetoothAndWifi::isAvailableBluetooth() {
  bool available = false;
  withPlugin(bluetooth, "isAvailable", [&](auto& p) { available = p.isAvailable(); });
  return available;
}

bool BluetoothAndWifi::isEnabledBluetooth() {
  bool enabled = false;
  withPlugin(bluetooth, "isEnabled", [&](auto& p) { enabled = p.isEnabled(); });
  return enabled;
}

// --- Local network ---------------------------------------------------------------------------

void BluetoothAndWifi::initialize(const std::string& gameObjectName) {
  wifiDirect = factories().wifiDirect();
  wifiDirect->initialize(gameObjectName);
}

void BluetoothAndWifi::terminate() {
  if (wifiDirect) wifiDirect->terminate();
}

void BluetoothAndWifi::broadcastService(const std::string& service, const ServiceRecord& record) {
  withPlugin(wifiDirect, "broadcastService", [&](auto& p) { p.broadcastService(service, record); });
}

void BluetoothAndWifi::discoverServices() {
  withPlugin(wifiDirect, "discoverServices", [](auto& p) { p.discoverServices(); });
}

void BluetoothAndWifi::stopDiscovering() {
  withPlugin(wifiDirect, "stopDiscovering", [](auto& p) { p.stopDiscovering(); });
}

void BluetoothAndWifi::connectToService(const std::string& addr) {
  withPlugin(wifiDirect, "connectToService", [&](auto& p) { p.connectToService(addr); });
}

void BluetoothAndWifi::sendMessage(const std::string& msg) {
  withPlugin(wifiDirect, "sendMessage", [&](auto& p) { p.sendMessage(msg); });
}

// Unlike writeBluetooth this reports no result, so a write without a plug-in shows only as a
// warning in the log.
void BluetoothAndWifi::writeWifi(const std::vector<uint8_t>* bytes) {
  if (!bytes) return;
  auto signedBytes = toSigned(*bytes);
  platform::log::info(bytesLogEntry(signedBytes));
  withPlugin(wifiDirect, "write", [&](auto& p) { p.write(signedBytes); });
}

std::vector<uint8_t> BluetoothAndWifi::readWifi() {
  if (!wifiDirect) {
    platform::log::warning("read called before the plug-in was initialized");
    return {};
  }
  return takeRead(wifiDirect->read());
}

// Answers false without a warning when there is no plug-in, so it can be asked before initialize.
bool BluetoothAndWifi::isReady() { return wifiDirect && wifiDirect->wifiDirectHandlerBound(); }

int BluetoothAndWifi::setWifiEnabled(bool enabled) { return wifiRadio().setWifiEnabled(enabled); }

int BluetoothAndWifi::isWifiEnabled() { return wifiRadio().isWifiEnabled(); }

// Turns the three outcomes of a plug-in read into one vector, logging each; only the bytes case
// can return data.
std::vector<uint8_t> BluetoothAndWifi::takeRead(PluginRead read) {
  switch (read.kind) {
    case PluginRead::Kind::noObject:
      platform::log::info(std::string(kReadHandleName) + " restituito è nullo!");
      return {};
    case PluginRead::Kind::nullArray:
      platform::log::info(std::string(kReadHandleName) + " restituito è forse nullo!");
      return {};
    case PluginRead::Kind::bytes:
      platform::log::info(bytesLogEntry(read.bytes));
      return toUnsigned(read.bytes);
  }
  // Reached only if kind holds a value outside the three cases, since each of them returns.
  return {};
}

// --- Events ----------------------------------------------------------------------------------

void BluetoothAndWifi::onDisconnectBluetooth() { platform::log::info("bluetooth disconnected"); }

void BluetoothAndWifi::onDeviceFoundBluetooth(const std::string& nameAndAddress) {
  platform::log::info("New device found: " + nameAndAddress);
}

void BluetoothAndWifi::onDiscoveryFinishBluetooth(const std::string&) { platform::log::info("Discovery Finished"); }

void BluetoothAndWifi::onConnectBluetooth() { platform::log::info("connected"); }

void BluetoothAndWifi::onMessageBluetooth(const std::string& message) {
  platform::log::info("onMessageBluetooth: " + message);
}

void BluetoothAndWifi::onServiceConnected() { platform::log::info("service is legit"); }

void BluetoothAndWifi::onServiceDisconnected() { platform::log::info("service failed"); }

void BluetoothAndWifi::communicationDisconnected() { platform::log::info("COMMUNICATION_DISCONNECTED"); }

// Empty here, without even a log line; a derived class overrides it to react to the service found.
void BluetoothAndWifi::onServiceFound(const std::string&) {}

// A record without a "name" entry has nothing to log.
void BluetoothAndWifi::onTxtRecord(const std::string&, const ServiceRecord& record) {
  if (auto it = record.find("name"); it != record.end()) platform::log::info(it->second);
}

void BluetoothAndWifi::onConnect() {}

void BluetoothAndWifi::onMessage(const std::string&) {}

void BluetoothAndWifi::onUglyTxtRecord(const std::string& uglyRecord) {
  auto found = decodeServiceRecord(uglyRecord);
  if (!found) {
    // The record is cut to its first 200 characters to keep the log line short.
    platform::log::warning("Malformed service record dropped: " + uglyRecord.substr(0, 200));
    return;
  }
  platform::log::info("ugly record found");
  // A virtual call: an override of onTxtRecord gets the decoded address and entries and never sees
  // the encoded text.
  onTxtRecord(found->address, found->record);
}

// Looks the operation up by its exact name and calls the matching method on this object, so
// overrides in derived classes run. A name not in the table is ignored without a log line, so a
// new event needs an entry here as well as a method.
void BluetoothAndWifi::onMessage(const std::string& operation, const std::string& text) {
  using Handler = std::function<void(BluetoothAndWifi&, const std::string&)>;
  // Built once, on the first event, and shared by all instances; that is why each handler takes
  // the object as a parameter. The "onMessage" entry passes one argument and so picks the
  // one-string overload, not this function again. Decoded records have no entry of their own: they
  // arrive through "onUglyTxtRecord".
  static const std::unordered_map<std::string, Handler> handlers{
      {"onDisconnectBluetooth", [](auto& b, auto&) { b.onDisconnectBluetooth(); }},
      {"onDeviceFoundBluetooth", [](auto& b, auto& t) { b.onDeviceFoundBluetooth(t); }},
      {"onDiscoveryFinishBluetooth", [](auto& b, auto& t) { b.onDiscoveryFinishBluetooth(t); }},
      {"onConnectBluetooth", [](auto& b, auto&) { b.onConnectBluetooth(); }},
      {"onMessageBluetooth", [](auto& b, auto& t) { b.onMessageBluetooth(t); }},
      {"onServiceConnected", [](auto& b, auto&) { b.onServiceConnected(); }},
      {"onServiceDisconnected", [](auto& b, auto&) { b.onServiceDisconnected(); }},
      {"communicationDisconnected", [](auto& b, auto&) { b.communicationDisconnected(); }},
      {"onServiceFound", [](auto& b, auto& t) { b.onServiceFound(t); }},
      {"onUglyTxtRecord", [](auto& b, auto& t) { b.onUglyTxtRecord(t); }},
      {"onConnect", [](auto& b, auto&) { b.onConnect(); }},
      {"onMessage", [](auto& b, auto& t) { b.onMessage(t); }},
  };
  if (auto it = handlers.find(operation); it != handlers.end()) it->second(*this, text);
}

}  // namespace devicelink
