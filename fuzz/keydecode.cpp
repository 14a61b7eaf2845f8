// Fuzz target for the terminal input decoder: whatever bytes arrive, in
// whatever pieces, decoding never crashes, never stalls (a prefix that waits
// for more is short, and once no more may come every call consumes input) and
// never consumes more than it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "device/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks how the bytes are split into reads.
  const size_t piece = size_t(data[0] % 16) + 1;
  ++data;
  --size;
  px::term::KeyDecoder dec;
  std::vector<uint8_t> buf;
  size_t fed = 0;
  size_t steps = 0;
  while (fed < size || !buf.empty()) {
    if (++steps > 4 * size + 16) std::abort(); // no progress
    bool more = fed < size;
    if (more) {
      size_t k = size - fed < piece ? size - fed : piece;
      buf.insert(buf.end(), data + fed, data + fed + k);
      fed += k;
      more = fed < size;
    }
    while (!buf.empty()) {
      px::term::InputEvent e = dec.decode(buf.data(), buf.size(), more);
      if (e.consumed > buf.size()) std::abort();
      if (e.kind == px::term::InputEvent::NeedMore) {
        if (!more || e.consumed != 0) std::abort();
        if (buf.size() > px::term::KeyDecoder::kMaxSequence + 8) std::abort();
        break;
      }
      if (e.consumed == 0) std::abort();
      if (e.kind == px::term::InputEvent::Mouse && (e.mouse.col < 0 || e.mouse.row < 0))
        std::abort();
      buf.erase(buf.begin(), buf.begin() + long(e.consumed));
    }
  }
  return 0;
}
