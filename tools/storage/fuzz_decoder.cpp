// libFuzzer target for the storage decoder: any bytes must decode without a crash, a hang or an
// unbounded allocation, and whatever decodes must encode and decode again to the same bytes.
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
