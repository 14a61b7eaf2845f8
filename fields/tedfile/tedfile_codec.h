// The file codec of the text editor: how the bytes of a text file become the
// display characters of a text buffer and back. The mapping is a bijection,
// so that decoding a file and encoding its text gives the same bytes:
// bytes 0x00-0x7F stand for themselves (controls included), and a UTF-8
// sequence stands for a code 0x80-0xFF only when it is exactly the UTF-8
// form of the character the display shows at that code. A file with any
// other sequence is not decodable and is edited as raw bytes.
#pragma once

#include <cstddef>

namespace px::tedfile {

// Bit of the text buffer's file mode besides TED_UTF8/TED_RAW: the file did
// not end in a newline, so the text buffer's final newline is left off when
// the text is written.
constexpr unsigned char kNoFinalNewline = 0x80;
constexpr unsigned char kModeMask = 0x01;

// Bytes at the end of p[0..n) that begin a character cut short by the end
// (0-2): a reader moves them to the front of the next block so that no
// block boundary splits a sequence.
size_t cut_tail(const unsigned char *p, size_t n);
// Decodes src[0..n) into dst (room for n bytes: decoding never makes the
// text longer); false as soon as a character has no display code. *out gets
// the number of display characters.
bool decode(const unsigned char *src, size_t n, unsigned char *dst, size_t *out);
// Most bytes one display character encodes to.
constexpr size_t kMaxEncoded = 3;
// Encodes n display characters into dst (room for n * kMaxEncoded bytes, or
// for encoded_size); the number of bytes written.
size_t encode(const unsigned char *src, size_t n, unsigned char *dst);
size_t encoded_size(const unsigned char *src, size_t n);

} // namespace px::tedfile
