#include "link/bluez_plugin.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/hci.h>
#include <bluetooth/hci_lib.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <thread>

#include "link/bluez_sdp.h"
#include "link/io_thread.h"
#include "link/link_channel.h"
#include "platform/log.h"
#include "platform/message_bus.h"

namespace devicelink {
namespace {

constexpr const char* kLogName = "Bluetooth";
constexpr int kInquiryLength = 8;  // units of 1.28 s
constexpr int kMaxDevices = 64;

// BlueZ's BDADDR_ANY and BDADDR_LOCAL are C compound literals; these are the same addresses.
const bdaddr_t kAnyAddress{{0, 0, 0, 0, 0, 0}};
const bdaddr_t kLocalAddress{{0, 0, 0, 0xff, 0xff, 0xff}};

std::string helloFor(const std::string& uuid) { return "QVBT1 " + uuid; }

void logFailure(const std::string& what) {
  platform::log::warning(std::string(kLogName) + ": " + what + ": " + std::strerror(errno));
}

// One ioctl on the adapter through a raw HCI control socket.
bool adapterControl(unsigned long request, unsigned long argument, const char* what) {
  const int ctl = ::socket(AF_BLUETOOTH, SOCK_RAW | SOCK_CLOEXEC, BTPROTO_HCI);
  if (ctl < 0) {
    logFailure(std::string(what) + " (no HCI socket)");
    return false;
  }
  const bool ok = ::ioctl(ctl, request, argument) == 0 || errno == EALREADY;
  if (!ok) logFailure(what);
  ::close(ctl);
  return ok;
}

using RfcommProtocol = asio::generic::stream_protocol;
using RfcommAcceptor = asio::basic_socket_acceptor<RfcommProtocol>;

}  // namespace

// I/O handlers refer to the core by plain pointer: the core's destructor drains them before its
// members go, and so it never runs on the I/O thread. Only worker threads share ownership.
struct BluezPlugin::Core : std::enable_shared_from_this<Core> {
  LinkChannel channel{kLogName, {"onConnectBluetooth", "onMessageBluetooth", "onDisconnectBluetooth"}};
  IoThread io{kLogName};
  RfcommAcceptor acceptor{io.context()};
  asio::steady_timer discoverableTimer{io.context()};
  sdp_session_t* sdpSession = nullptr;  // keeps the server's record registered while open
  std::string serverUuid;
  std::atomic<bool> linkUp{false};  // release by the I/O thread, acquire by the main thread
  // Flags between the main thread and a worker; each publishes nothing but itself, so the
  // release/acquire pairs are more than enough.
  std::atomic<bool> discovering{false};
  // Set by initialize on the main thread before any worker starts; read-only after that.
  std::string callback;
  // The plug-in has been replaced or dropped: a worker still running reports nothing more.
  std::atomic<bool> retired{false};
  std::atomic<bool> workerBusy{false};

  ~Core() {
    io.shutdown([this] {
      discoverableTimer.cancel();
      closeServer();
      channel.close();
    });
  }

  // Worker threads post their events here rather than through the channel, whose callback
  // belongs to the I/O thread.
  void postFromWorker(const char* operation, std::string text = {}) const {
    if (!retired.load(std::memory_order_acquire) && !callback.empty())
      platform::messages::post(callback, operation, std::move(text));
  }

  // Starts `work` on a worker thread unless one is still running. The worker shares the core, so
  // a blocking look-up never holds up the main thread, not even when the plug-in is dropped.
  // Main thread.
  bool runBlocking(const char* what, std::function<void(Core&)> work) {
    if (workerBusy.exchange(true, std::memory_order_acq_rel)) {
      platform::log::warning(std::string(kLogName) + ": " + what + " refused, a search is still running");
      return false;
    }
    std::thread([self = shared_from_this(), work = std::move(work)] {
      work(*self);
      self->workerBusy.store(false, std::memory_order_release);
    }).detach();
    return true;
  }

  void startLink(RfcommProtocol::socket socket, const std::string& uuid, const std::string& peer) {
    channel.start(std::move(socket), helloFor(uuid), FramedLink::Timings{}, peer,
                  [this] { linkUp.store(true, std::memory_order_release); closeServer(); });
  }

  // The device address of an RFCOMM peer; empty for any other socket.
  static std::string peerOf(const RfcommProtocol::socket& socket) {
    asio::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    if (ec || remote.size() < sizeof(sockaddr_rc)) return {};
    sockaddr_rc address{};
    std::memcpy(&address, remote.data(), sizeof address);
    if (address.rc_family != AF_BLUETOOTH) return {};
    char text[19] = {};
    ba2str(&address.rc_bdaddr, text);
    return text;
  }

  void closeServer() {
    asio::error_code ec;
    acceptor.close(ec);
    if (sdpSession) sdp_close(sdpSession);
    sdpSession = nullptr;
  }

  // I/O thread: the server socket on the first free channel, its record, then accepting.
  void startServer(const std::string& name, const std::string& uuidText) {
    auto uuid = bluez::parseUuid(uuidText);
    if (!uuid) {
      platform::log::error(std::string(kLogName) + ": not a service UUID: " + uuidText);
      return;
    }
    closeServer();
    serverUuid = uuidText;
    asio::error_code ec;
    uint8_t channelNumber = 0;
    for (uint8_t ch = 1; ch <= 30 && !channelNumber; ++ch) {
      acceptor.open(RfcommProtocol(AF_BLUETOOTH, BTPROTO_RFCOMM), ec);
      if (ec) break;
      sockaddr_rc address{};
      address.rc_family = AF_BLUETOOTH;
      address.rc_bdaddr = kAnyAddress;
      address.rc_channel = ch;
      acceptor.bind(RfcommProtocol::endpoint(&address, sizeof address, BTPROTO_RFCOMM), ec);
      if (!ec) acceptor.listen(1, ec);
      if (!ec) channelNumber = ch;
      else acceptor.close(ec);
    }
    if (!channelNumber) {
      platform::log::error(std::string(kLogName) + ": cannot start the server: " + ec.message());
      return;
    }
    auto record = bluez::makeServiceRecord(*uuid, name, channelNumber);
    sdpSession = sdp_connect(&kAnyAddress, &kLocalAddress, SDP_RETRY_IF_BUSY);
    if (!sdpSession || sdp_record_register(sdpSession, record.release(), 0) != 0) {
      logFailure("cannot register the service record");
    }
    platform::log::info(std::string(kLogName) + ": server on RFCOMM channel " + std::to_string(channelNumber));
    acceptMore();
  }

  void acceptMore() {
    acceptor.async_accept([self = this](asio::error_code ec, RfcommProtocol::socket socket) {
      if (ec == asio::error::operation_aborted || !self->acceptor.is_open()) return;
      if (!ec && self->channel.busy()) {
        socket.close(ec);
      } else if (!ec) {
        const std::string peer = peerOf(socket);
        self->startLink(std::move(socket), self->serverUuid, peer);
      }
      self->acceptMore();
    });
  }

  // Worker thread: inquiry, then a name for each device found.
  void inquire() {
    const int device = hci_get_route(nullptr);
    const int dd = device < 0 ? -1 : hci_open_dev(device);
    if (dd < 0) {
      logFailure("no adapter to search with");
    } else {
      inquiry_info* found = nullptr;
      const int count = hci_inquiry(device, kInquiryLength, kMaxDevices, nullptr, &found, IREQ_CACHE_FLUSH);
      if (count < 0) logFailure("inquiry failed");
      for (int i = 0; i < count && discovering.load(std::memory_order_acquire) && !retired.load(); ++i) {
        char address[19] = {};
        char name[248] = {};
        ba2str(&found[i].bdaddr, address);
        if (hci_read_remote_name(dd, &found[i].bdaddr, sizeof name, name, 0) < 0) std::strcpy(name, "[unknown]");
        postFromWorker("onDeviceFoundBluetooth", std::string(name) + " - " + address);
      }
      bt_free(found);
      hci_close_dev(dd);
    }
    discovering.store(false, std::memory_order_release);
    postFromWorker("onDiscoveryFinishBluetooth");
  }

  // Worker thread: the peer's channel from its SDP record, then the RFCOMM connection.
  void connect(const std::string& addressText, const std::string& uuidText) {
    auto uuid = bluez::parseUuid(uuidText);
    bdaddr_t peer{};
    if (!uuid || str2ba(addressText.c_str(), &peer) != 0) return;
    auto channelNumber = lookUpChannel(peer, *uuid);
    if (!channelNumber) {
      platform::log::warning(std::string(kLogName) + ": " + addressText + " offers no game service");
      return;
    }
    const int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    sockaddr_rc address{};
    address.rc_family = AF_BLUETOOTH;
    address.rc_bdaddr = peer;
    address.rc_channel = *channelNumber;
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      logFailure("connecting to " + addressText + " failed");
      if (fd >= 0) ::close(fd);
      return;
    }
    adopt(fd, AF_BLUETOOTH, BTPROTO_RFCOMM, uuidText, addressText);
  }

  std::optional<uint8_t> lookUpChannel(const bdaddr_t& peer, const bluez::Uuid128& uuid) {
    sdp_session_t* session = sdp_connect(&kAnyAddress, &peer, SDP_RETRY_IF_BUSY);
    if (!session) {
      logFailure("cannot read the peer's service records");
      return std::nullopt;
    }
    uuid_t wanted;
    sdp_uuid128_create(&wanted, uuid.data());
    sdp_list_t* search = sdp_list_append(nullptr, &wanted);
    uint32_t range = 0x0000ffff;
    sdp_list_t* attributes = sdp_list_append(nullptr, &range);
    sdp_list_t* records = nullptr;
    std::optional<uint8_t> channelNumber;
    if (sdp_service_search_attr_req(session, search, SDP_ATTR_REQ_RANGE, attributes, &records) == 0) {
      for (sdp_list_t* r = records; r; r = r->next) {
        auto* record = static_cast<sdp_record_t*>(r->data);
        if (!channelNumber) channelNumber = bluez::rfcommChannelOf(*record, uuid);
        sdp_record_free(record);
      }
    }
    sdp_list_free(records, nullptr);
    sdp_list_free(search, nullptr);
    sdp_list_free(attributes, nullptr);
    sdp_close(session);
    return channelNumber;
  }

  // Any thread: hands a connected descriptor to the I/O thread.
  void adopt(int fd, int family, int protocol, const std::string& uuid, const std::string& peer) {
    io.post([self = this, fd, family, protocol, uuid, peer] {
      asio::error_code ec;
      RfcommProtocol::socket socket(self->io.context());
      socket.assign(RfcommProtocol(family, protocol), fd, ec);
      if (ec) {
        ::close(fd);
        return;
      }
      if (self->channel.busy()) return;  // the socket closes as it goes
      self->startLink(std::move(socket), uuid, peer);
    });
  }
};

BluezPlugin::BluezPlugin() : core_(std::make_shared<Core>()) {}

// The core ends here, or with the worker still using it.
BluezPlugin::~BluezPlugin() {
  core_->retired.store(true, std::memory_order_release);
  terminate();
}

void BluezPlugin::initialize(const std::string& callbackObject) {
  core_->callback = callbackObject;
  core_->io.post([core = core_.get(), callbackObject] { core->channel.setCallback(callbackObject); });
}

void BluezPlugin::terminate() {
  core_->discovering.store(false, std::memory_order_release);
  core_->io.post([core = core_.get()] {
    core->linkUp.store(false, std::memory_order_release);
    core->channel.close();
    core->closeServer();
  });
}

namespace {

// Inquiry scan on (others can find the adapter) or off; page scan (others can connect) stays on.
bool setScan(int device, bool discoverable) {
  hci_dev_req request{};
  request.dev_id = static_cast<uint16_t>(device);
  request.dev_opt = discoverable ? SCAN_PAGE | SCAN_INQUIRY : SCAN_PAGE;
  return adapterControl(HCISETSCAN, reinterpret_cast<unsigned long>(&request),
                        discoverable ? "cannot make the adapter discoverable" : "cannot end discoverability");
}

}  // namespace

void BluezPlugin::makeDiscoverable(int seconds) {
  const int device = hci_get_route(nullptr);
  if (device < 0) return logFailure("no adapter to make discoverable");
  if (!setScan(device, true)) return;
  platform::log::info(std::string(kLogName) + ": discoverable for " + std::to_string(seconds) + " s");
  core_->io.post([core = core_.get(), device, seconds] {
    core->discoverableTimer.expires_after(std::chrono::seconds(seconds));
    core->discoverableTimer.async_wait([device](asio::error_code ec) {
      if (!ec) setScan(device, false);
    });
  });
}

void BluezPlugin::discoverDevices(bool) {
  core_->discovering.store(true, std::memory_order_release);
  if (!core_->runBlocking("discoverDevices", [](Core& core) { core.inquire(); }))
    core_->discovering.store(false, std::memory_order_release);
}

// An inquiry cannot be cut short; what it finds after this is not reported.
void BluezPlugin::stopDiscovery() { core_->discovering.store(false, std::memory_order_release); }

void BluezPlugin::connectToServer(const std::string& address, const std::string& uuid) {
  if (!bluez::isDeviceAddress(address) || !bluez::parseUuid(uuid)) {
    platform::log::warning(std::string(kLogName) + ": cannot connect to \"" + address + "\"");
    return;
  }
  core_->runBlocking("connectToServer", [address, uuid](Core& core) { core.connect(address, uuid); });
}

void BluezPlugin::startServer(const std::string& name, const std::string& uuid) {
  core_->io.post([core = core_.get(), name, uuid] { core->startServer(name, uuid); });
}

bool BluezPlugin::sendMessage(const std::string& message) {
  core_->io.post([core = core_.get(), frame = Frame::text(FrameKind::message, message)]() mutable {
    core->channel.send(std::move(frame));
  });
  return core_->linkUp.load(std::memory_order_acquire);
}

bool BluezPlugin::write(const std::vector<int8_t>& bytes) {
  Frame frame{FrameKind::bytes, std::vector<uint8_t>(bytes.begin(), bytes.end())};
  core_->io.post([core = core_.get(), frame = std::move(frame)]() mutable { core->channel.send(std::move(frame)); });
  return core_->linkUp.load(std::memory_order_acquire);
}

PluginRead BluezPlugin::read() { return core_->channel.read(); }

void BluezPlugin::enable() {
  const int device = hci_get_route(nullptr);
  if (device < 0) return logFailure("no adapter to switch on");
  adapterControl(HCIDEVUP, static_cast<unsigned long>(device), "cannot switch the adapter on");
}

void BluezPlugin::disable() {
  const int device = hci_get_route(nullptr);
  if (device < 0) return;
  adapterControl(HCIDEVDOWN, static_cast<unsigned long>(device), "cannot switch the adapter off");
}

bool BluezPlugin::isAvailable() {
  if (hci_get_route(nullptr) < 0) {
    logFailure("unavailable, no adapter");
    return false;
  }
  sdp_session_t* session = sdp_connect(&kAnyAddress, &kLocalAddress, SDP_RETRY_IF_BUSY);
  if (!session) {
    logFailure("unavailable, no Bluetooth service (its SDP server does not answer)");
    return false;
  }
  sdp_close(session);
  return true;
}

bool BluezPlugin::isEnabled() {
  const int device = hci_get_route(nullptr);
  if (device < 0) return false;
  hci_dev_info info{};
  if (hci_devinfo(device, &info) < 0) return false;
  return hci_test_bit(HCI_UP, &info.flags) != 0;
}

void BluezPlugin::adoptConnectedSocket(int fd, int family, const std::string& uuid) {
  core_->adopt(fd, family, 0, uuid, "");
}

}  // namespace devicelink
