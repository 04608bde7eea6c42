// The Bluetooth plug-in over BlueZ: the host starts an RFCOMM server on a free channel and
// registers an SDP record with the service UUID; the guest finds nearby devices by inquiry,
// looks up the channel from the peer's SDP record by UUID, and connects. After both hellos both
// ends get onConnectBluetooth, whose text is the peer's device address; messages and byte blocks travel in frames (FramedLink); a broken,
// malformed or silent link ends in onDisconnectBluetooth. Socket work runs on the plug-in's I/O
// thread; inquiries and SDP look-ups, which block for seconds, on a worker thread of their own.
// isAvailable is false, with a log line saying why, when there is no adapter or no Bluetooth
// service (no SDP server to register with).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "link/radio_plugins.h"

namespace devicelink {

class BluezPlugin : public BluetoothPlugin {
 public:
  BluezPlugin();
  ~BluezPlugin() override;

  void initialize(const std::string& callbackObject) override;
  void terminate() override;
  void makeDiscoverable(int seconds) override;
  void discoverDevices(bool includeNames) override;
  void stopDiscovery() override;
  void connectToServer(const std::string& address, const std::string& uuid) override;
  void startServer(const std::string& name, const std::string& uuid) override;
  bool sendMessage(const std::string& message) override;
  bool write(const std::vector<int8_t>& bytes) override;
  PluginRead read() override;
  void enable() override;
  void disable() override;
  bool isAvailable() override;
  bool isEnabled() override;

  // Runs the link on a stream socket that is already connected to a peer (the descriptor is
  // taken over), as an accepted or connected RFCOMM socket would be. Tests use a socket pair.
  void adoptConnectedSocket(int fd, int family, const std::string& uuid);

 private:
  struct Core;  // the I/O thread, the link and the server; shared with the worker threads
  std::shared_ptr<Core> core_;
};

}  // namespace devicelink
