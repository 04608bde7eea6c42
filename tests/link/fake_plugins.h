// Plug-ins that record every call and answer what the test sets, for the bridge's exact
// conversions and log lines.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/radio_plugins.h"

namespace link_test {

// Logs what a bridge does to its radio plug-ins as lines of text and plays back the reads a test
// has queued. A test and the fakes it hands out share one PluginCalls, so the test can queue
// reads, flip the switch and inspect the log through its own pointer. Calls that act add a line in
// call order, while the yes-or-no queries leave none. The lines do not say which fake they came
// through, so a test using both sees one merged sequence.
struct PluginCalls {
  std::vector<std::string> calls;
  std::vector<std::vector<int8_t>> written;
  std::deque<devicelink::PluginRead> reads;  // answered in order; nothing pending after them
  // The front element is copied out before pop_front destroys it; an empty queue gives a default
  // PluginRead instead of touching front().
  devicelink::PluginRead nextRead() {
    if (reads.empty()) return {};
    auto r = reads.front();
    reads.pop_front();
    return r;
  }
  // Keeps the log lines that start with "sendMessage " and cuts off those 12 characters, so
  // "sendMessage e2e4" comes back as "e2e4".
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.rfind("sendMessage ", 0) == 0) out.push_back(c.substr(12));
    return out;
  }
  devicelink::ServiceRecord lastRecord;
  bool bluetoothOn = false;  // the adapter's switch
};

class FakeBluetooth : public devicelink::BluetoothPlugin {
 public:
  explicit FakeBluetooth(std::shared_ptr<PluginCalls> c) : c_(std::move(c)) {}
  void initialize(const std::string& name) override { c_->calls.push_back("initialize " + name); }
  void terminate() override { c_->calls.push_back("terminate"); }
  void makeDiscoverable(int s) override { c_->calls.push_back("makeDiscoverable " + std::to_string(s)); }
  void discoverDevices(bool names) override { c_->calls.push_back(names ? "discoverDevices true" : "discoverDevices false"); }
  void stopDiscovery() override { c_->calls.push_back("stopDiscovery"); }
  void connectToServer(const std::string& a, const std::string& u) override { c_->calls.push_back("connectToServer " + a + " " + u); }
  void startServer(const std::string& n, const std::string& u) override { c_->calls.push_back("startServer " + n + " " + u); }
  bool sendMessage(const std::string& m) override { c_->calls.push_back("sendMessage " + m); return true; }
  // The bytes go to written and the log gets the bare word, so the two lists are matched by order.
  // The answer is false, unlike sendMessage's true.
  bool write(const std::vector<int8_t>& b) override { c_->calls.push_back("write"); c_->written.push_back(b); return false; }
  devicelink::PluginRead read() override { c_->calls.push_back("read"); return c_->nextRead(); }
  void enable() override {
    c_->calls.push_back("enable");
    c_->bluetoothOn = true;
  }
  void disable() override {
    c_->calls.push_back("disable");
    c_->bluetoothOn = false;
  }
  bool isAvailable() override { return true; }
  // Follows the shared switch, so a test can set bluetoothOn itself or let enable() and disable()
  // move it.
  bool isEnabled() override { return c_->bluetoothOn; }

 private:
  std::shared_ptr<PluginCalls> c_;
};

class FakeWifiDirect : public devicelink::WifiDirectPlugin {
 public:
  explicit FakeWifiDirect(std::shared_ptr<PluginCalls> c) : c_(std::move(c)) {}
  void initialize(const std::string& name) override { c_->calls.push_back("initialize " + name); }
  void terminate() override { c_->calls.push_back("terminate"); }
  void broadcastService(const std::string& s, const devicelink::ServiceRecord& r) override {
    c_->calls.push_back("broadcastService " + s);
    // Overwritten by each broadcast; the log line names the service alone, so the entries have to
    // be checked here.
    c_->lastRecord = r;
  }
  void discoverServices() override { c_->calls.push_back("discoverServices"); }
  void stopDiscovering() override { c_->calls.push_back("stopDiscovering"); }
  void connectToService(const std::string& a) override { c_->calls.push_back("connectToService " + a); }
  void sendMessage(const std::string& m) override { c_->calls.push_back("sendMessage " + m); }
  void write(const std::vector<int8_t>& b) override { c_->calls.push_back("write"); c_->written.push_back(b); }
  devicelink::PluginRead read() override { c_->calls.push_back("read"); return c_->nextRead(); }
  bool wifiDirectHandlerBound() const override { return true; }

 private:
  std::shared_ptr<PluginCalls> c_;
};

}  // namespace link_test
