// A block file read whole into memory and taken apart without trusting any
// of it: the header, every block header, the directory, every chain and the
// free list, with every fault found on the way. The integrity check and the
// bfdump tool are built on it.
#ifndef PX_STORAGE_BFILE_IMAGE_H
#define PX_STORAGE_BFILE_IMAGE_H

#include "bfile_format.h"

#include <string>
#include <vector>

namespace px::bfile {

struct BlockInfo {
  bool header_ok = false; // marker, number, used count and next all readable and in range
  int used = 0;
  int next = kEnd;
  bool data_ok = false; // the used bytes lie inside the file
  std::string fault;    // what is wrong with the header when it is not ok
};

struct Chain {
  std::string label; // "directory", "free list" or the quoted name
  std::string name;  // the name of a directory entry
  int tag = 0;
  int first = kEnd;
  std::vector<int> blocks;
  long bytes = 0;        // used bytes of the blocks walked
  bool complete = false; // the walk reached the end of the chain
};

struct Problem {
  bool leak = false; // a block no chain reaches: wasted space, no data at risk
  std::string text;
};

// What the check found: 0 sound, 1 damaged, 3 sound but with lost blocks
// (the BFILE_SOUND, BFILE_DAMAGED and BFILE_LOST of px_bfile.h).
int verdict(const std::vector<Problem> &problems);

struct Image {
  std::string bytes;
  bool header_ok = false; // title, block size and free head readable
  std::string title;
  int blocksize = 0;
  int freehead = kEnd;
  std::vector<BlockInfo> blocks;
  Chain directory;
  std::vector<Chain> entries; // in the order of the directory's lines
  Chain freelist;
  std::vector<Problem> problems;
};

// Reads the file through the file operations in force; false with a message
// when it cannot be read at all, or is longer than any block file can be
// (then nothing of it is read).
bool load_image(const std::string &path, Image &img, std::string &error);

// Takes img.bytes apart and records every problem.
void analyse(Image &img);

// The bytes of the blocks a chain walk reached, in order.
std::string chain_bytes(const Image &img, const Chain &c);

// Text with every byte outside printable ASCII shown as \xNN.
std::string escape(const std::string &s);

} // namespace px::bfile

#endif
