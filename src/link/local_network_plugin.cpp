/*
 * Finds peers by UDP announcements and links to one of them over TCP. The plug-in's methods only
 * post work to the I/O thread, where Worker holds the state, so calls take effect later and in the
 * order made. initialize() must have bound a discovery port before broadcastService() does
 * anything; discoverServices() lets incoming announcements fill found, and connect() takes only
 * addresses from there. Accepted and outgoing connections meet in startLink(), which hands the
 * socket to the channel; once the hellos match, linkUp() ends announcing and accepting.
 */
#include "link/local_network_plugin.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <random>

#include "link/announcement.h"
#include "link/framed_link.h"
#include "link/service_record.h"
#include "platform/log.h"
#include "platform/message_bus.h"

namespace devicelink {
namespace {

using asio::ip::tcp;
using asio::ip::udp;

constexpr size_t kMaxDatagram = kMaxAnnouncementSize;
// A screen lists a handful of peers; past this many the one heard from longest ago goes.
constexpr size_t kMaxFoundServices = 32;

// "127.0.0.1:40123" into its endpoint.
std::optional<tcp::endpoint> parseAddress(const std::string& address) {
  // For the example the colon is at index 9 and the port reads as 40123. from_chars fails on an
  // empty port and on 70000, which does not fit 16 bits; end != last rejects trailing characters.
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  asio::error_code ec;
  auto ip = asio::ip::make_address_v4(address.substr(0, colon), ec);
  uint16_t port = 0;
  const char* last = address.data() + address.size();
  auto [end, error] = std::from_chars(address.data() + colon + 1, last, port);
  if (ec || error != std::errc{} || end != last || port == 0) return std::nullopt;
  return tcp::endpoint(ip, port);
}

// Both ends must build the same text: the accepting side from its own service, the connecting side
// from the service in the peer's announcement.
std::string helloFor(const std::string& service) { return std::string(kAnnouncementMagic) + " " + service; }

}  // namespace

struct LocalNetworkPlugin::Worker : std::enable_shared_from_this<Worker> {
  Worker(asio::io_context& io, LinkSettings s, LocalNetworkPlugin& plugin)
      : settings(std::move(s)), owner(plugin), channel(plugin.channel_), discovery(io), acceptor(io),
        announceTimer(io), connectTimer(io), sweepTimer(io), connecting(io) {
    // Two draws make a 64-bit number by which announcementArrived() passes over this worker's own
    // datagrams.
    std::random_device seed;
    instance = (uint64_t{seed()} << 32) | seed();
  }

  LinkSettings settings;
  LocalNetworkPlugin& owner;  // outlives the worker: its destructor waits for the I/O thread
  LinkChannel& channel;
  udp::socket discovery;
  tcp::acceptor acceptor;
  asio::steady_timer announceTimer;
  asio::steady_timer connectTimer;
  asio::steady_timer sweepTimer;
  tcp::socket connecting;
  bool connectInProgress = false;
  uint64_t instance = 0;
  asio::ip::address_v4 target;
  asio::ip::address_v4 listenAddress;
  // Empty until broadcastService(); from then on it also narrows which announcements are reported,
  // and terminate() keeps it.
  std::string service;
  std::string entries;
  int announcementsLeft = 0;
  bool discovering = false;
  struct Found {
    std::string service;
    std::chrono::steady_clock::time_point heard;
  };
  std::map<std::string, Found> found;  // reported address and port -> its service
  // Discovery reports wait for the main thread within the same bounds as the link's messages;
  // announcements that would pass them are dropped (they come again).
  UnreadEvents reports;
  std::array<char, kMaxDatagram> datagram{};
  udp::endpoint sender;

  void initialize(const std::string& callbackObject) {
    channel.setCallback(callbackObject);
    asio::error_code ec;
    target = asio::ip::make_address_v4(settings.target, ec);
    if (ec) {
      platform::log::error("Local network: the link target \"" + settings.target + "\" is not an IPv4 address");
      return;
    }
    // A loopback target keeps both the discovery socket and the acceptor on this computer.
    listenAddress = target.is_loopback() ? asio::ip::address_v4::loopback() : asio::ip::address_v4::any();
    if (!bindDiscovery()) return;
    owner.bound_.store(true, std::memory_order_release);
    receiveAnnouncements();
    sweep();
  }

  // The first free port of the range, so that several processes on one computer each get one.
  bool bindDiscovery() {
    // With the defaults this tries 47810 to 47817. A socket that failed at any step is closed
    // before the next port, as open() needs a closed one.
    for (int i = 0; i < settings.discoveryPortCount; ++i) {
      const auto port = static_cast<uint16_t>(settings.discoveryPort + i);
      asio::error_code ec;
      discovery.open(udp::v4(), ec);
      if (!ec) discovery.set_option(asio::socket_base::broadcast(!target.is_loopback()), ec);
      if (!ec) discovery.bind(udp::endpoint(listenAddress, port), ec);
      if (!ec) {
        owner.discoveryPort_.store(port, std::memory_order_release);
        return true;
      }
      discovery.close(ec);
    }
    platform::log::error("Local network: no free discovery port from " + std::to_string(settings.discoveryPort));
    return false;
  }

  void receiveAnnouncements() {
    discovery.async_receive_from(asio::buffer(datagram), sender, [self = shared_from_this()](asio::error_code ec, size_t n) {
      // Other errors do not end the loop, so one failed receive does not stop discovery.
      if (ec == asio::error::operation_aborted || !self->discovery.is_open()) return;
      if (!ec) self->announcementArrived(std::string_view(self->datagram.data(), n));
      self->receiveAnnouncements();
    });
  }

  // One entry per address and port, kept fresh by its announcements.
  void announcementArrived(std::string_view text) {
    auto a = parseAnnouncement(text);
    if (!a || a->instance == instance || !discovering) return;
    if (!service.empty() && a->service != service) return;
    const std::string address = sender.address().to_string() + ":" + std::to_string(a->port);
    const auto now = std::chrono::steady_clock::now();
    if (auto it = found.find(address); it != found.end()) {
      it->second = {a->service, now};
      return;
    }
    // Room for three, because one new service can cause three events: onServiceLost for the oldest
    // entry, onServiceFound and onUglyTxtRecord. Without room nothing is recorded, and a later
    // announcement tries again.
    if (channel.callback().empty() || !reports.hasRoomFor(3)) return;
    if (found.size() >= kMaxFoundServices) {
      auto oldest = std::min_element(found.begin(), found.end(),
                                     [](const auto& x, const auto& y) { return x.second.heard < y.second.heard; });
      forget(oldest);
    }
    found.emplace(address, Found{a->service, now});
    reports.post(channel.callback(), "onServiceFound", address);
    reports.post(channel.callback(), "onUglyTxtRecord", encodeServiceRecord(address, {}) + a->entries);
  }

  // The screen drops the entry with it.
  void forget(std::map<std::string, Found>::iterator it) {
    reports.post(channel.callback(), "onServiceLost", it->first);
    found.erase(it);
  }

  // Services that have stopped announcing are forgotten.
  void sweep() {
    const auto now = std::chrono::steady_clock::now();
    for (auto it = found.begin(); it != found.end();) {
      // Taken first, as forget() erases the entry and so invalidates its iterator. An entry whose
      // loss there is no room to report stays for the next sweep.
      auto next = std::next(it);
      if (now - it->second.heard > settings.forgetAfter && reports.hasRoomFor(1)) forget(it);
      it = next;
    }
    // With 3000 ms that is a sweep every 750 ms, so a silent service goes after 3 to about 3.75
    // seconds.
    sweepTimer.expires_after(settings.forgetAfter / 4);
    sweepTimer.async_wait([self = shared_from_this()](asio::error_code ec) {
      if (!ec && self->discovery.is_open()) self->sweep();
    });
  }

  void broadcastService(const std::string& name, const ServiceRecord& record) {
    if (!owner.bound_.load(std::memory_order_relaxed)) {
      platform::log::warning("Local network: broadcastService before the plug-in could bind its port");
      return;
    }
    service = name;
    entries = encodeRecordEntries(record);
    if (!openAcceptor()) return;
    // A repeated call starts the count again; setting the timer in announce() cancels the earlier
    // wait, so only one chain of announcements runs.
    announcementsLeft = settings.maxAnnouncements;
    announce();
  }

  bool openAcceptor() {
    if (acceptor.is_open()) return true;
    asio::error_code ec;
    acceptor.open(tcp::v4(), ec);
    // Port 0 lets the system choose a free port; announce() reads it back for the datagram.
    if (!ec) acceptor.bind(tcp::endpoint(listenAddress, 0), ec);
    if (!ec) acceptor.listen(1, ec);
    if (ec) {
      platform::log::error("Local network: cannot listen for the peer: " + ec.message());
      acceptor.close(ec);
      return false;
    }
    acceptMore();
    return true;
  }

  void acceptMore() {
    acceptor.async_accept([self = shared_from_this()](asio::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !self->acceptor.is_open()) return;
      // Accepting goes on during the hellos, so a further connection is closed at once rather than
      // left waiting in the backlog.
      if (!ec && (self->channel.busy() || self->connectInProgress)) {
        socket.close(ec);  // one peer at a time
      } else if (!ec) {
        const std::string peer = peerOf(socket);
        self->startLink(std::move(socket), self->service, peer);
      }
      self->acceptMore();
    });
  }

  // One datagram to each port of the range but our own; the announcements stop by themselves.
  void announce() {
    if (channel.up()) return;
    if (announcementsLeft-- <= 0) return;
    Announcement a{instance, acceptor.local_endpoint().port(), service, entries};
    const std::string text = announcementText(a);
    if (text.size() <= kMaxDatagram) {
      for (int i = 0; i < settings.discoveryPortCount; ++i) {
        const auto port = static_cast<uint16_t>(settings.discoveryPort + i);
        if (port == owner.discoveryPort_.load(std::memory_order_relaxed)) continue;
        asio::error_code ec;
        discovery.send_to(asio::buffer(text), udp::endpoint(target, port), 0, ec);
      }
    } else {
      platform::log::error("Local network: the service record is too long to announce");
      return;
    }
    announceTimer.expires_after(settings.announceEvery);
    announceTimer.async_wait([self = shared_from_this()](asio::error_code ec) {
      if (!ec) self->announce();
    });
  }

  void connect(const std::string& address) {
    if (channel.busy() || connectInProgress) {
      platform::log::warning("Local network: already linked or connecting; " + address + " ignored");
      return;
    }
    auto it = found.find(address);
    auto endpoint = parseAddress(address);
    if (it == found.end() || !endpoint) {
      platform::log::warning("Local network: " + address + " is not a service discovery reported");
      return;
    }
    connectInProgress = true;
    // Copied, because the entry may be swept away while the connection is being made.
    const std::string peerService = it->second.service;
    // The last attempt moved this socket away or left it closed; each attempt begins with a fresh
    // one.
    connecting = tcp::socket(connecting.get_executor());
    connectTimer.expires_after(settings.connectTimeout);
    connectTimer.async_wait([self = shared_from_this()](asio::error_code ec) {
      // Closing makes the pending async_connect complete with an error; that handler clears
      // connectInProgress and logs.
      if (!ec && self->connectInProgress) self->connecting.close(ec);
    });
    connecting.async_connect(*endpoint, [self = shared_from_this(), address, peerService](asio::error_code ec) {
      self->connectInProgress = false;
      self->connectTimer.cancel();
      // The connection may succeed just as the timer closes the socket: then ec is clear but the
      // socket is no longer open, which counts as timed out.
      if (ec || !self->connecting.is_open()) {
        platform::log::warning("Local network: connecting to " + address + " failed: " +
                               (ec ? ec.message() : std::string("timed out")));
        return;
      }
      self->startLink(std::move(self->connecting), peerService, address);
    });
  }

  static std::string peerOf(const tcp::socket& socket) {
    asio::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    return ec ? std::string() : remote.address().to_string() + ":" + std::to_string(remote.port());
  }

  // `peer` goes with the connect event: the address connected to, or the one a link came from.
  void startLink(tcp::socket socket, const std::string& linkService, const std::string& peer) {
    asio::error_code ec;
    // Small frames go out without waiting to be gathered with later ones; a failure here costs
    // only delay, so ec is ignored.
    socket.set_option(tcp::no_delay(true), ec);
    channel.start(FramedLink::Socket(std::move(socket)), helloFor(linkService),
                  FramedLink::Timings{settings.pingEvery, settings.silenceLimit, settings.helloLimit}, peer,
                  [this] { linkUp(); });
  }

  // The worker outlives the channel's handlers: both end with the I/O thread.
  void linkUp() {
    // Neither announcing nor accepting starts again when the link ends: another peer can come in
    // only after a new broadcastService().
    announceTimer.cancel();
    asio::error_code ec;
    acceptor.close(ec);
  }

  // Closes the link and stops announcing and accepting; the discovery port stays bound.
  void terminate() {
    channel.close();
    announceTimer.cancel();
    connectTimer.cancel();
    asio::error_code ec;
    acceptor.close(ec);
    // After a success the socket belongs to the link, which channel.close() has dealt with; only
    // an unfinished attempt is left here. Its handler then runs with an error and clears the flag.
    if (connectInProgress) connecting.close(ec);
    discovering = false;
    found.clear();
  }

  void closeAll() {
    terminate();
    // The sweep and the receive would otherwise keep renewing themselves, and the I/O thread's
    // loop could not end.
    sweepTimer.cancel();
    asio::error_code ec;
    discovery.close(ec);
  }
};

LocalNetworkPlugin::LocalNetworkPlugin(LinkSettings settings)
    : worker_(std::make_shared<Worker>(io_.context(), std::move(settings), *this)) {}

LocalNetworkPlugin::~LocalNetworkPlugin() {
  // Waits for the loop to end, so no handler can use the worker's references to this object and
  // its channel once they are gone.
  io_.shutdown([w = worker_] { w->closeAll(); });
}

void LocalNetworkPlugin::initialize(const std::string& callbackObject) {
  io_.post([w = worker_, callbackObject] { w->initialize(callbackObject); });
}

void LocalNetworkPlugin::terminate() {
  io_.post([w = worker_] { w->terminate(); });
}

void LocalNetworkPlugin::broadcastService(const std::string& service, const ServiceRecord& record) {
  io_.post([w = worker_, service, record] { w->broadcastService(service, record); });
}

void LocalNetworkPlugin::discoverServices() {
  io_.post([w = worker_] { w->discovering = true; });
}

void LocalNetworkPlugin::stopDiscovering() {
  io_.post([w = worker_] { w->discovering = false; });
}

void LocalNetworkPlugin::connectToService(const std::string& address) {
  io_.post([w = worker_, address] { w->connect(address); });
}

void LocalNetworkPlugin::sendMessage(const std::string& message) {
  // The frame is built on the calling thread; channel.send() drops it with a log line when no link
  // is up.
  io_.post([w = worker_, frame = Frame::text(FrameKind::message, message)]() mutable { w->channel.send(std::move(frame)); });
}

void LocalNetworkPlugin::write(const std::vector<int8_t>& bytes) {
  // A byte of -1 travels as 255, and LinkChannel::arrived() turns it back.
  Frame frame{FrameKind::bytes, std::vector<uint8_t>(bytes.begin(), bytes.end())};
  io_.post([w = worker_, frame = std::move(frame)]() mutable { w->channel.send(std::move(frame)); });
}

}  // namespace devicelink
