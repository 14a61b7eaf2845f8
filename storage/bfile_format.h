// Byte layout of a block file: offsets, and the readers and writers of its
// fixed-width decimal fields. Shared by the block file itself and by the
// image reader that checks and dumps files.
#ifndef PX_STORAGE_BFILE_FORMAT_H
#define PX_STORAGE_BFILE_FORMAT_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace px::bfile {

constexpr int kTitleLen = 50;
constexpr long kFileHeader = 61; // title, block size, free head, newline
constexpr int kHeaderLen = 18;   // "\n!" number used next "\n"
constexpr int kOpenCheck = 68;   // bytes read when an existing file is opened
constexpr int kEnd = -3;         // end of a chain
constexpr int kMaxNumber = 9999; // "% 5d" keeps a sign position: four digits
constexpr int kMaxLine = 99;     // a directory line, newline included
constexpr int kMaxName = kMaxLine - 12;
constexpr int kMinTag = -9999; // a tag must fit its five columns and 16 bits
constexpr int kMaxTag = 9999;

constexpr long header_offset(int b, int k) { return kFileHeader + long(k) * (b + kHeaderLen); }
constexpr long data_offset(int b, int k) { return header_offset(b, k) + kHeaderLen; }

// Blocks whose whole header lies inside a file of this length.
constexpr long complete_blocks(int b, long length) {
  return length < kFileHeader + kHeaderLen
             ? 0
             : (length - kFileHeader - kHeaderLen) / (b + kHeaderLen) + 1;
}

// The longest file any block file can be: 10000 blocks of the largest size.
constexpr long kMaxFileLength = kFileHeader + long(kMaxNumber + 1) * (kMaxNumber + kHeaderLen);

// The number a block allocated at the end of the file receives.
constexpr long end_block(int b, long length) {
  return length < 62 ? 1 : (length - 62) / (b + kHeaderLen) + 1;
}

// Reads two whitespace-separated decimal numbers from n bytes; anything else
// there but blanks fails. Numbers of more than six digits fail too.
bool parse_two(const char *p, size_t n, int &a, int &b);

// Reads a right-aligned number from a field of `width` columns: leading
// blanks, an optional minus, then digits to the end of the field.
bool parse_field(const char *p, int width, int &value);

// Parses one directory line without its newline. The name is the rest of the
// line from column 12; it must be non-empty and hold no NUL.
bool parse_dir_line(const char *p, size_t n, int &first, int &tag, std::string &name);

// "\n!% 5d% 5d% 5d\n": the 18-byte header of block k.
void format_header(char out[kHeaderLen + 1], int k, int used, int next);

// "% 5d% 5d %s\n": one directory line.
std::string format_dir_line(int first, int tag, const char *name);

// For tests: when set, every directory rewrite starts at block 0 instead of
// skipping the leading blocks that would not change. Both give the same bytes.
extern bool full_directory_rewrites;

} // namespace px::bfile

#endif
