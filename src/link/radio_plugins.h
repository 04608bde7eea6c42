// The two radio plug-ins behind the bridge, with the method names the phone plug-ins have. Each
// desktop plug-in runs its I/O on a thread of its own; every method here is called on the main
// thread and returns at once. Events go to the callback object through the message bus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/service_record.h"

namespace devicelink {

// What a read hands back: nothing ("no object", when nothing is pending), an object whose array
// is missing, or the bytes.
struct PluginRead {
  enum class Kind { noObject, nullArray, bytes };
  Kind kind = Kind::noObject;
  std::vector<int8_t> bytes;
};

class BluetoothPlugin {
 public:
  virtual ~BluetoothPlugin() = default;
  virtual void initialize(const std::string& callbackObject) = 0;
  virtual void terminate() = 0;
  virtual void makeDiscoverable(int seconds) = 0;
  virtual void discoverDevices(bool includeNames) = 0;
  virtual void stopDiscovery() = 0;
  virtual void connectToServer(const std::string& address, const std::string& uuid) = 0;
  virtual void startServer(const std::string& name, const std::string& uuid) = 0;
  virtual bool sendMessage(const std::string& message) = 0;
  virtual bool write(const std::vector<int8_t>& bytes) = 0;
  virtual PluginRead read() = 0;
  virtual void enable() = 0;
  virtual void disable() = 0;
  virtual bool isAvailable() = 0;
  virtual bool isEnabled() = 0;
};

class WifiDirectPlugin {
 public:
  virtual ~WifiDirectPlugin() = default;
  virtual void initialize(const std::string& callbackObject) = 0;
  virtual void terminate() = 0;
  virtual void broadcastService(const std::string& service, const ServiceRecord& record) = 0;
  virtual void discoverServices() = 0;
  virtual void stopDiscovering() = 0;
  virtual void connectToService(const std::string& address) = 0;
  virtual void sendMessage(const std::string& message) = 0;
  virtual void write(const std::vector<int8_t>& bytes) = 0;
  virtual PluginRead read() = 0;
  // The plug-in's "wifiDirectHandlerBound" field: its service is up.
  virtual bool wifiDirectHandlerBound() const = 0;
};

// The Wi-Fi radio switch of the device: 1 on / 0 off as answered, -1 when it cannot be reached.
class WifiRadio {
 public:
  virtual ~WifiRadio() = default;
  virtual int setWifiEnabled(bool enabled) = 0;
  virtual int isWifiEnabled() = 0;
};

// How the bridge makes its plug-ins; the desktop ones unless a test puts others in.
struct PluginFactories {
  std::function<std::shared_ptr<BluetoothPlugin>()> bluetooth;
  std::function<std::shared_ptr<WifiDirectPlugin>()> wifiDirect;
  std::function<std::shared_ptr<WifiRadio>()> wifiRadio;
};

}  // namespace devicelink
