// Fuzz target: the CP437/UTF-8 conversions never write past the buffer they
// are given, cut results only between characters, and go there and back:
// any bytes read as CP437 come back whole, and the CP437 form of any UTF-8
// text is the same after a way through UTF-8.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "px_charset.h"

namespace {

// A conversion into a buffer of exactly size bytes (so that ASan sees any
// overrun), checked against the uncut result.
std::string convert(size_t (*f)(char *, size_t, const char *), const std::string &src,
                    size_t size) {
  const size_t need = f(nullptr, 0, src.c_str());
  std::unique_ptr<char[]> whole(new char[need + 1]);
  if (f(whole.get(), need + 1, src.c_str()) != need || std::strlen(whole.get()) != need)
    std::abort();
  if (size > 0) {
    std::unique_ptr<char[]> cut(new char[size]);
    if (f(cut.get(), size, src.c_str()) != need) std::abort();
    const size_t n = std::strlen(cut.get());
    if (n >= size || std::memcmp(cut.get(), whole.get(), n) != 0) std::abort();
    // A UTF-8 result is cut between characters: the next byte starts one.
    if (f == px_Cp437ToUtf8 && n < need && (static_cast<unsigned char>(whole[n]) & 0xC0) == 0x80)
      std::abort();
  }
  return std::string(whole.get(), need);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the buffer size for the cut checks.
  const size_t cut = data[0];
  std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  text = text.substr(0, text.find('\0'));

  const std::string utf8 = convert(px_Cp437ToUtf8, text, cut);
  if (convert(px_Utf8ToCp437, utf8, cut) != text) std::abort();

  const std::string cp = convert(px_Utf8ToCp437, text, cut);
  if (cp.size() > text.size()) std::abort();
  if (convert(px_Utf8ToCp437, convert(px_Cp437ToUtf8, cp, cut), cut) != cp) std::abort();
  return 0;
}
