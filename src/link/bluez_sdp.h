// The Bluetooth service record the BlueZ plug-in registers for its server: the game's service
// UUID, the RFCOMM channel it listens on, and the service name. Pure encoding and decoding; the
// plug-in hands the record to the local SDP server and reads peers' records from theirs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <bluetooth/bluetooth.h>
#include <bluetooth/sdp.h>

namespace devicelink::bluez {

using Uuid128 = std::array<uint8_t, 16>;

// "218c5ea8-4ad6-461f-9510-5b77463add8f" into its 16 bytes, most significant first.
std::optional<Uuid128> parseUuid(std::string_view text);

struct RecordDeleter {
  void operator()(sdp_record_t* record) const;
};
using SdpRecord = std::unique_ptr<sdp_record_t, RecordDeleter>;

SdpRecord makeServiceRecord(const Uuid128& uuid, const std::string& name, uint8_t channel);

// What a record offers: its RFCOMM channel when it names the service UUID, else nothing.
std::optional<uint8_t> rfcommChannelOf(const sdp_record_t& record, const Uuid128& uuid);

// "AA:BB:CC:DD:EE:FF" (the 17-character form discovery reports).
bool isDeviceAddress(std::string_view text);

}  // namespace devicelink::bluez
