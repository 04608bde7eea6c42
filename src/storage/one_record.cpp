#include "storage/one_record.h"

namespace storage::codec {
namespace {

// The history shows any byte it holds (an unknown result reads "UnKnown"), so the bytes are only
// checked to be bytes.
constexpr auto oneRecordFields = [](auto& io, auto& r) {
  io.field("data", r.data).field("durata", r.durata).field("difficoltà", r.difficolta).field("risultato", r.risultato);
};

}  // namespace

Node Codec<OneRecord>::encode(const OneRecord& r) { return encodeRecord<Codec>(r, oneRecordFields); }
bool Codec<OneRecord>::decode(const Node& n, OneRecord& out, Failure& f) {
  return decodeRecord<Codec>(n, out, f, oneRecordFields);
}

}  // namespace storage::codec
