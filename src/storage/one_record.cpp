#include "storage/one_record.h"

#include "platform/own_files.h"

namespace storage::codec {
namespace {

// The history shows any byte it holds (an unknown result reads "UnKnown"), so the bytes are only
// checked to be bytes.
constexpr auto oneRecordFields = [](auto& io, auto& r) {
  io.field("data", r.data).field("durata", r.durata).field("difficoltà", r.difficolta).field("risultato", r.risultato);
};

}  // namespace

// A row that names its game's file is of the later version, with the name after the four fields.
Node Codec<OneRecord>::encode(const OneRecord& r) {
  RecordWriter w(kType, r.pgn.empty() ? kVersion : kVersionWithFile);
  oneRecordFields(w, r);
  if (!r.pgn.empty()) w.field("pgn", r.pgn);
  return w.take();
}

// A file name is only ever a plain name inside games/.
bool Codec<OneRecord>::decode(const Node& n, OneRecord& out, Failure& f) {
  const bool withFile = n.is_array() && n.size() > 1 && n[1] == kVersionWithFile;
  RecordReader reader(n, kType, withFile ? kVersionWithFile : kVersion, f);
  oneRecordFields(reader, out);
  out.pgn.clear();
  if (withFile)
    reader.field(
        "pgn", out.pgn,
        [](const std::string& name) { return name.size() <= 255 && platform::isPlainName(name); }, "not a file name");
  return reader.ok();
}

}  // namespace storage::codec
