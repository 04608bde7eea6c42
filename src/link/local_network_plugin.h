// The local-network plug-in, the desktop's stand-in for the phone's Wi-Fi Direct plug-in.
// Finding: broadcastService announces the service name, a TCP port and the record in a UDP
// datagram, once a second, to every port of the discovery range at the target address; each
// process listens on the first free port of that range. discoverServices reports each new
// address and port announced as onServiceFound and onUglyTxtRecord; one not announced for
// forgetAfter, or the one heard from longest ago when the list is full, goes with onServiceLost.
// Linking: connectToService opens TCP to a reported address; after both hellos both ends get
// onConnect, whose text is the peer's address. A connection that says no hello within the hello
// limit is dropped, which frees the one slot. Messages and byte blocks travel in frames
// (FramedLink); a broken, malformed, silent or flooding link ends in communicationDisconnected.
// All socket work happens on the plug-in's own I/O thread; the methods only hand work to it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "link/io_thread.h"
#include "link/link_channel.h"
#include "link/link_settings.h"
#include "link/radio_plugins.h"

namespace devicelink {

class LocalNetworkPlugin : public WifiDirectPlugin {
 public:
  explicit LocalNetworkPlugin(LinkSettings settings = linkSettingsFromEnvironment());
  ~LocalNetworkPlugin() override;

  void initialize(const std::string& callbackObject) override;
  void terminate() override;
  void broadcastService(const std::string& service, const ServiceRecord& record) override;
  void discoverServices() override;
  void stopDiscovering() override;
  void connectToService(const std::string& address) override;
  void sendMessage(const std::string& message) override;
  void write(const std::vector<int8_t>& bytes) override;
  PluginRead read() override { return channel_.read(); }
  bool wifiDirectHandlerBound() const override { return bound_.load(std::memory_order_acquire); }

  // The discovery port this process listens on, 0 until initialize has bound one (tests).
  uint16_t discoveryPort() const { return discoveryPort_.load(std::memory_order_acquire); }

 private:
  struct Worker;  // the sockets and state of the I/O thread

  // Written by the I/O thread once the discovery socket is bound; release/acquire hands the
  // finished bind to the main thread's readers.
  std::atomic<bool> bound_{false};
  std::atomic<uint16_t> discoveryPort_{0};
  LinkChannel channel_{"Local network", {"onConnect", "onMessage", "communicationDisconnected"}};
  IoThread io_{"Local network"};
  std::shared_ptr<Worker> worker_;
};

}  // namespace devicelink
