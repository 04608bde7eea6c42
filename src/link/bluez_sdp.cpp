/*
 * Converts between text, BlueZ structures and plain values for the Bluetooth service record. A
 * parsed UUID goes into a new record together with an RFCOMM channel and a name, and the reverse
 * path checks a peer's record for that UUID before taking the channel out. Bad text or an
 * unsuitable record gives an empty result or false, not an exception. No state is kept between
 * calls.
 */
#include "link/bluez_sdp.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>

#include <cctype>

namespace devicelink::bluez {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Frees a BlueZ list, and its elements with `freeElement` when given.
void freeList(sdp_list_t* list, void (*freeElement)(void*) = nullptr) { sdp_list_free(list, freeElement); }

}  // namespace

// The hyphens sit at fixed positions and the digit groups between them have even lengths, so
// reading text[i + 1] never crosses a hyphen or the end. The 32 digits fill the 16 bytes exactly.
std::optional<Uuid128> parseUuid(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Uuid128 out{};
  size_t byte = 0;
  for (size_t i = 0; i < text.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    const int hi = hexValue(text[i]), lo = hexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The first digit is the high half: "21" gives 2 * 16 + 1 = 33.
    out[byte++] = static_cast<uint8_t>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

void RecordDeleter::operator()(sdp_record_t* record) const { sdp_record_free(record); }

SdpRecord makeServiceRecord(const Uuid128& uuid, const std::string& name, uint8_t channel) {
  SdpRecord record(sdp_record_alloc());
  uuid_t serviceUuid, rootUuid, l2capUuid, rfcommUuid;

  sdp_uuid128_create(&serviceUuid, uuid.data());
  sdp_list_t* classes = sdp_list_append(nullptr, &serviceUuid);
  sdp_set_service_classes(record.get(), classes);
  sdp_set_service_id(record.get(), serviceUuid);

  sdp_uuid16_create(&rootUuid, PUBLIC_BROWSE_GROUP);
  sdp_list_t* browse = sdp_list_append(nullptr, &rootUuid);
  sdp_set_browse_groups(record.get(), browse);

  // The access protocols are nested lists: the outer one holds the protocol stack, which holds one
  // list for L2CAP and one for RFCOMM with its channel number.
  sdp_uuid16_create(&l2capUuid, L2CAP_UUID);
  sdp_list_t* l2cap = sdp_list_append(nullptr, &l2capUuid);
  sdp_list_t* protocols = sdp_list_append(nullptr, l2cap);
  sdp_uuid16_create(&rfcommUuid, RFCOMM_UUID);
  sdp_data_t* channelData = sdp_data_alloc(SDP_UINT8, &channel);
  sdp_list_t* rfcomm = sdp_list_append(nullptr, &rfcommUuid);
  sdp_list_append(rfcomm, channelData);
  sdp_list_append(protocols, rfcomm);
  sdp_list_t* access = sdp_list_append(nullptr, protocols);
  sdp_set_access_protos(record.get(), access);

  sdp_set_info_attr(record.get(), name.c_str(), nullptr, nullptr);

  // The record keeps copies of everything set above.
  sdp_data_free(channelData);
  // Only list nodes are freed here, since the UUID elements are local variables.
  freeList(l2cap);
  freeList(rfcomm);
  freeList(protocols);
  freeList(access);
  freeList(browse);
  freeList(classes);
  return record;
}

std::optional<uint8_t> rfcommChannelOf(const sdp_record_t& constRecord, const Uuid128& uuid) {
  auto* record = const_cast<sdp_record_t*>(&constRecord);
  uuid_t wanted;
  sdp_uuid128_create(&wanted, uuid.data());
  sdp_list_t* classes = nullptr;
  bool named = false;
  if (sdp_get_service_classes(record, &classes) == 0) {
    for (sdp_list_t* c = classes; c; c = c->next)
      if (sdp_uuid_cmp(c->data, &wanted) == 0) named = true;
    // The library allocated these UUIDs, so the elements are freed along with the nodes.
    freeList(classes, free);
  }
  if (!named) return std::nullopt;
  sdp_list_t* protocols = nullptr;
  if (sdp_get_access_protos(record, &protocols) != 0) return std::nullopt;
  const int channel = sdp_get_proto_port(protocols, RFCOMM_UUID);
  // The elements are lists themselves and must go before the outer list, which holds the pointers
  // to them.
  for (sdp_list_t* p = protocols; p; p = p->next) freeList(static_cast<sdp_list_t*>(p->data));
  freeList(protocols);
  // Valid RFCOMM channels run from 1 to 30; a record without RFCOMM yields 0 and is refused here.
  if (channel < 1 || channel > 30) return std::nullopt;
  return static_cast<uint8_t>(channel);
}

bool isDeviceAddress(std::string_view text) {
  if (text.size() != 17) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Indexes 2, 5, 8, 11 and 14 must be colons, the rest hex digits of either case. The cast is
    // needed because isxdigit is undefined for negative char values.
    if (i % 3 == 2 ? text[i] != ':' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace devicelink::bluez
