#include "storage/one_record.h"

namespace storage::codec {

Node Codec<OneRecord>::encode(const OneRecord& r) {
  return RecordWriter(kType, kVersion)
      .field("data", r.data)
      .field("durata", r.durata)
      .field("difficoltà", r.difficolta)
      .field("risultato", r.risultato)
      .take();
}

// The history shows any byte it holds (an unknown result reads "UnKnown"), so the bytes are only
// checked to be bytes.
bool Codec<OneRecord>::decode(const Node& n, OneRecord& out, Failure& f) {
  return RecordReader(n, kType, kVersion, f)
      .field("data", out.data)
      .field("durata", out.durata)
      .field("difficoltà", out.difficolta)
      .field("risultato", out.risultato)
      .ok();
}

}  // namespace storage::codec
