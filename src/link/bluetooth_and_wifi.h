// BluetoothAndWifi: the game's one way to the two radio plug-ins. It wraps each plug-in call,
// turns the game's unsigned bytes into the plug-ins' signed ones and back, decodes the service
// records the local-network plug-in reports, and turns the events the plug-ins post by object
// name into calls of its overridable operations. The connection screen and WirelessGame derive
// from it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/radio_plugins.h"
#include "link/service_record.h"
#include "platform/object.h"

namespace devicelink {

class BluetoothAndWifi : public platform::Component {
 public:
  // Process-wide plug-in handles: the link the connection screen opens is the one the game
  // screen's WirelessGame uses. Empty until initialized; terminating keeps them.
  static inline std::shared_ptr<BluetoothPlugin> bluetooth;
  static inline std::shared_ptr<WifiDirectPlugin> wifiDirect;

  // The plug-ins initialize makes (the desktop ones by default).
  static void setPluginFactories(PluginFactories factories);
  static void useDesktopPlugins();
  // Drops both handles, ending the plug-ins' threads (tests, and the end of the process).
  static void releasePlugins();

  // Bluetooth plug-in.
  void initializeBluetooth(const std::string& gameObjectName);
  void terminateBluetooth();
  void makeDiscoverableBluetooth(int time);
  void discoverDevicesBluetooth();
  void stopDiscoveringBluetooth();
  void connectToServerBluetooth(const std::string& address, const std::string& UUID_String);
  void startServerBluetooth(const std::string& name, const std::string& UUID_String);
  bool sendMessageBluetooth(const std::string& message);
  // A null array sends nothing and answers true.
  bool writeBluetooth(const std::vector<uint8_t>* bytes);
  // Never null; empty when nothing was pending.
  std::vector<uint8_t> readBluetooth();
  void enableBluetooth();
  void disableBluetooth();
  bool isAvailableBluetooth();
  bool isEnabledBluetooth();

  // Local-network plug-in (the phone's Wi-Fi Direct).
  void initialize(const std::string& gameObjectName);
  void terminate();
  void broadcastService(const std::string& service, const ServiceRecord& record);
  void discoverServices();
  void stopDiscovering();
  void connectToService(const std::string& addr);
  void sendMessage(const std::string& msg);
  void writeWifi(const std::vector<uint8_t>* bytes);
  std::vector<uint8_t> readWifi();
  bool isReady();

  // The device's Wi-Fi switch: 1 / 0 as answered, -1 when it cannot be reached.
  int setWifiEnabled(bool enabled);
  int isWifiEnabled();

  // Events, in slot order. The base versions write their log line.
  virtual void onDisconnectBluetooth();
  virtual void onDeviceFoundBluetooth(const std::string& nameAndAddress);
  virtual void onDiscoveryFinishBluetooth(const std::string& message);
  virtual void onConnectBluetooth();
  virtual void onMessageBluetooth(const std::string& message);
  virtual void onServiceConnected();
  virtual void onServiceDisconnected();
  virtual void communicationDisconnected();
  virtual void onServiceFound(const std::string& addr);
  virtual void onTxtRecord(const std::string& addr, const ServiceRecord& record);
  virtual void onConnect();
  virtual void onMessage(const std::string& message);

  // Decodes an encoded record and passes it to onTxtRecord; a malformed one is dropped.
  void onUglyTxtRecord(const std::string& uglyRecord);

  // The bus delivers each plug-in event here by its operation name.
  void onMessage(const std::string& operation, const std::string& text) override;

 private:
  static std::vector<uint8_t> takeRead(PluginRead read);
};

}  // namespace devicelink
