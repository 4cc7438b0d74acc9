// TESTRAW: a library with the bare entry signature and no frame, to see what
// crosses the loader. Item 1 (at least 32 bytes) receives "count=N" and the
// lengths; the close-all writes "C" into the first byte of that same item, so
// a test sees whether it ran before an unload hook.
#include <cstdio>
#include <cstring>

namespace {
char* kept_item = nullptr;
}

extern "C" __attribute__((visibility("default"))) int TESTRAW(int count, void* const* items,
                                                              const int* lengths) {
  if (count < 1 || lengths[0] < 32) return 99;
  char text[64];
  int used = std::snprintf(text, sizeof text, "count=%d", count);
  for (int i = 0; i < count && used < 60; ++i) {
    used += std::snprintf(text + used, sizeof text - used, "%c%d", i == 0 ? ' ' : ',', lengths[i]);
  }
  kept_item = static_cast<char*>(items[0]);
  std::memset(kept_item, ' ', 32);
  std::memcpy(kept_item, text, used < 32 ? used : 32);
  return 5;
}

extern "C" __attribute__((visibility("default"))) int TESTRAW_OTHER(int, void* const*, const int*) {
  return 6;
}

extern "C" __attribute__((visibility("default"))) int qv_cancel_cleanup(void) {
  if (kept_item != nullptr) kept_item[0] = 'C';
  kept_item = nullptr;
  return 9;
}
