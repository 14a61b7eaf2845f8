/* Conversions between the display's character set and UTF-8.
 *
 * Screen cells, field records and the variables of the text field kinds hold
 * the display's 256-character set, code page 437: ASCII in 0x20-0x7E, accented
 * letters, box drawing and symbols in 0x80-0xFF. Text from or for the outside
 * world (files, standard output, other libraries) is usually UTF-8; these two
 * functions convert whole NUL-terminated strings between the two.
 *
 * Both work like snprintf: they return the length the whole result needs (not
 * counting the NUL), write as much of it as fits in dstsize bytes, and always
 * end dst with a NUL when dstsize > 0 (dst may be NULL when dstsize is 0, to
 * ask for the length). A NULL src counts as "". A result that did not fit is
 * cut between characters, never inside a UTF-8 sequence.
 *
 * Codes 1-31 and 127: the display shows them as glyphs, not as control
 * characters, and so does the conversion: px_Cp437ToUtf8 gives
 * 1 ☺ U+263A, 2 ☻ U+263B, 3 ♥ U+2665, ... 9 ○ U+25CB, 10 ◙ U+25D9, ...
 * 31 ▼ U+25BC and 127 ⌂ U+2302, so its output never holds a control
 * character. px_Utf8ToCp437 turns those glyphs back into codes 1-31 and 127,
 * so every code 1-255 survives the way there and back. It keeps ASCII control
 * characters (tab, line feed, ...) as the same codes, which then come back
 * from px_Cp437ToUtf8 as glyphs (a tab as ○).
 *
 * px_Utf8ToCp437 writes '?' for a character that code page 437 has no code
 * for (such as € or Ø), and one '?' for each malformed piece of UTF-8 (a stray
 * continuation byte, a sequence cut short, an overlong form, a surrogate, a
 * value past U+10FFFF). The Greek letters that keyboards give for the page's
 * look-alikes become those codes, as typed keys do: β the sharp s 0xE1, μ the
 * micro sign 0xE6, ∑ the capital sigma 0xE4. Code 0xFF is the no-break space
 * U+00A0. */
#ifndef PX_CHARSET_H
#define PX_CHARSET_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* CP437 text to UTF-8: one to three bytes per character. */
size_t px_Cp437ToUtf8(char *dst, size_t dstsize, const char *src);
/* UTF-8 text to CP437: one byte per character. */
size_t px_Utf8ToCp437(char *dst, size_t dstsize, const char *src);

#ifdef __cplusplus
}
#endif

#endif
