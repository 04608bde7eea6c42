// Writes saved files through StorageHandler into a folder, as seeds for the decoder's fuzzer
// (tools/fuzz/seeds/storage):
// saved matches of several lengths (no moves, one, a long one), histories (empty, one row, many).
#include <cstdio>

#include "platform/folders.h"
#include "sample_files.h"
#include "storage/storage_handler.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  platform::folders::setData(argv[1]);
  bool ok = true;
  int serial = 0;
  for (int moves : {0, 1, 40, 300}) {
    ok = storage::StorageHandler::saveData(storage_tools::sampleMatch(serial++, moves), "match" + std::to_string(moves)) && ok;
  }
  for (int rows : {0, 1, 3, 200})
    ok = storage::StorageHandler::saveData(storage_tools::sampleHistory(rows), "history" + std::to_string(rows)) && ok;
  return ok ? 0 : 1;
}
