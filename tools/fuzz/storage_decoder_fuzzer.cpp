// Saved-game and history files through the storage decoder: any bytes decode without a crash, a
// hang or an unbounded allocation, and whatever decodes encodes and decodes again to the same
// bytes. Seeds in seeds/storage are files StorageHandler wrote (tools/storage/make_seed_files.cpp).
#include <cstdint>
#include <cstdlib>

#include "storage/stored_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto decoded = storage::decodeStoredObject({data, size});
  if (!decoded.object) return 0;
  auto once = storage::encodeStoredObject(*decoded.object);
  auto again = storage::decodeStoredObject(once);
  if (!again.object || storage::encodeStoredObject(*again.object) != once) std::abort();
  return 0;
}
