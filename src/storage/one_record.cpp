#include "storage/one_record.h"

#include "platform/own_files.h"

namespace storage::codec {

Node Codec<OneRecord>::encode(const OneRecord& r) {
  RecordWriter w(kType, r.pgn.empty() ? kVersion : kVersionWithFile);
  w.field("data", r.data).field("durata", r.durata).field("difficoltà", r.difficolta).field("risultato", r.risultato);
  if (!r.pgn.empty()) w.field("pgn", r.pgn);
  return w.take();
}

// The history shows any byte it holds (an unknown result reads "UnKnown"), so the bytes are only
// checked to be bytes. A file name is only ever a plain name inside games/.
bool Codec<OneRecord>::decode(const Node& n, OneRecord& out, Failure& f) {
  const bool withFile = n.is_array() && n.size() > 1 && n[1] == kVersionWithFile;
  RecordReader reader(n, kType, withFile ? kVersionWithFile : kVersion, f);
  reader.field("data", out.data)
      .field("durata", out.durata)
      .field("difficoltà", out.difficolta)
      .field("risultato", out.risultato);
  out.pgn.clear();
  if (withFile)
    reader.field(
        "pgn", out.pgn,
        [](const std::string& name) { return name.size() <= 255 && platform::isPlainName(name); }, "not a file name");
  return reader.ok();
}

}  // namespace storage::codec
