// Reads a block file whole and checks it: every block in exactly one chain or
// on the free list, no loops, numbers and counts in range, directory lines
// that parse, in ascending name order and without repeats.
#include "bfile_image.h"
#include "bfile_io.h"
#include "px_bfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace px::bfile {

namespace {

// Loads a block file into memory and records the faults it finds as text, leaving the file as it
// is. bfile_Check runs load_image, analyse and verdict in that order. Within analyse the block
// headers come first, then the directory chain is walked and its bytes parsed into entries, then
// each entry's chain is walked and the free list last. The walks share an owner table naming the
// chain that reached a block first, so a second claim is a fault and an unowned block is lost
// space.
constexpr int kUnowned = -1;

std::string quoted(const std::string &name) { return "\"" + escape(name) + "\""; }

void problem(Image &img, std::string text, bool leak = false) {
  img.problems.push_back(Problem{leak, std::move(text)});
}

// Reads every block header. What is wrong with one is reported later, when
// it is known whether a chain reaches the block: a damaged header in a block
// that no chain reaches (a write cut off at the end of the file, say) puts
// no data at risk and is only lost space.
void read_blocks(Image &img) {
  const int b = img.blocksize;
  const long size = long(img.bytes.size());
  long n = complete_blocks(b, size);
  if (n > kMaxNumber + 1) {
    problem(img, "file holds more than " + std::to_string(kMaxNumber + 1) +
                     " blocks; no block number reaches those behind block " +
                     std::to_string(kMaxNumber));
    n = kMaxNumber + 1;
  }
  img.blocks.assign(size_t(n), BlockInfo{});
  for (int k = 0; k < n; ++k) {
    const char *h = img.bytes.data() + header_offset(b, k);
    BlockInfo &bi = img.blocks[size_t(k)];
    int number = -1;
    std::string where = "block " + std::to_string(k) + ": ";
    // Only the first fault of a header is kept. used and next may hold out-of-range values after
    // one, so they are to be relied on only when header_ok is set.
    if (h[0] != '\n' || h[1] != '!') {
      bi.fault = where + "header has no \"\\n!\" marker";
    } else if (!parse_field(h + 2, 5, number) || number != k) {
      bi.fault = where + "header names block " + escape(std::string(h + 2, 5));
    } else if (!parse_two(h + 7, 11, bi.used, bi.next)) {
      bi.fault = where + "used count and next block unreadable: " + escape(std::string(h + 7, 11));
    } else if (bi.used < 0 || bi.used > b) {
      bi.fault =
          where + "used count " + std::to_string(bi.used) + " outside 0.." + std::to_string(b);
    } else if (bi.next != kEnd && (bi.next < 1 || bi.next > kMaxNumber)) {
      bi.fault = where + "next block " + std::to_string(bi.next) + " is not a block number";
    } else {
      bi.header_ok = true;
      // A whole header can precede data that is cut off. With blocks of 100, the data of block 1
      // starts at 61 + 118 + 18 = 197, so 26 used bytes need a file of at least 223.
      bi.data_ok = data_offset(b, k) + bi.used <= size;
    }
  }
  // Zero or negative when the file ends at or inside the last block's data. With blocks of 100, a
  // file of 184 bytes has one complete block and 184 - 179 = 5 stray bytes.
  long tail = n <= kMaxNumber ? size - header_offset(b, int(n)) : 0;
  if (tail > 0)
    problem(img,
            "file ends inside the header of block " + std::to_string(n) + " (" +
                std::to_string(tail) + " stray bytes)",
            true);
}

// Follows a chain, marking its blocks with `id` in owner. Stops at the first
// fault and reports it.
void walk(Image &img, Chain &c, int id, std::vector<int> &owner,
          const std::vector<const Chain *> &chains) {
  const int n = int(img.blocks.size());
  int k = c.first;
  while (k != kEnd) {
    std::string where = c.label + ": block " + std::to_string(k);
    // A next number up to 9999 passes the header check whatever the file's length, so the range is
    // tested before k is used as an index.
    if (k < 0 || k >= n) {
      problem(img, where + " is past the end of the file (" + std::to_string(n) + " blocks)");
      return;
    }
    // Id 0 is the directory's own walk, the one chain allowed to enter block 0.
    if (k == 0 && id != 0) {
      problem(img, where + " is the start of the directory");
      return;
    }
    const BlockInfo &bi = img.blocks[size_t(k)];
    if (!bi.header_ok) {
      problem(img, where + " has a damaged header");
      // Owning the block makes analyse report its fault as damage instead of lost space.
      if (owner[size_t(k)] == kUnowned) owner[size_t(k)] = id;
      return;
    }
    // Going on requires a block without an owner, so even a looping chain ends after at most n
    // steps. Blocks behind a fault are not claimed by this walk and may be reported as lost too.
    if (owner[size_t(k)] == id) {
      problem(img, where + " loops back into the chain");
      return;
    }
    if (owner[size_t(k)] != kUnowned) {
      problem(img, where + " also belongs to " + chains[size_t(owner[size_t(k)])]->label);
      return;
    }
    owner[size_t(k)] = id;
    c.blocks.push_back(k);
    if (!bi.data_ok) {
      problem(img, where + ": its used bytes run past the end of the file");
      return;
    }
    c.bytes += bi.used;
    k = bi.next;
  }
  c.complete = true;
}

// Needs the directory chain walked first and parses only the bytes that walk reached. A line that
// is too long or does not parse is skipped, so later entries are still found.
void read_directory(Image &img) {
  std::string text = chain_bytes(img, img.directory);
  size_t at = 0;
  int lineno = 0;
  std::string prev;
  bool have_prev = false;
  while (at < text.size()) {
    ++lineno;
    std::string where = "directory line " + std::to_string(lineno);
    size_t nl = text.find('\n', at);
    size_t len = (nl == std::string::npos ? text.size() : nl + 1) - at;
    std::string line = text.substr(at, len);
    at += len;
    if (nl == std::string::npos) {
      problem(img, where + " has no newline: " + escape(line));
      break;
    }
    if (len > size_t(kMaxLine)) {
      problem(img, where + " is longer than 99 bytes");
      continue;
    }
    Chain c;
    if (!parse_dir_line(line.data(), len - 1, c.first, c.tag, c.name)) {
      problem(img, where + " does not parse: " + escape(line));
      continue;
    }
    c.label = quoted(c.name);
    // Comparing with the last parsed name is enough, because in ascending order equal names are
    // neighbours.
    if (have_prev && prev == c.name)
      problem(img, where + ": " + c.label + " is listed twice");
    else if (have_prev && prev > c.name)
      problem(img, where + ": " + c.label + " is out of name order (after " + quoted(prev) + ")");
    // Updated even after an order fault: for a, c, b, d only b is reported.
    prev = c.name;
    have_prev = true;
    img.entries.push_back(std::move(c));
  }
}

} // namespace

// Fills img.bytes only; the other fields wait for analyse.
bool load_image(const std::string &path, Image &img, std::string &error) {
  const Io &x = current_io();
  int fd = x.open(path.c_str(), O_RDONLY, 0);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // Only regular files are read, so a device such as /dev/zero cannot fill
  // memory without end, and nothing longer than a block file can be.
  long length = x.length(fd);
  if (length < 0) {
    x.close(fd);
    error = "cannot read " + path + ": not a regular file";
    return false;
  }
  if (length > kMaxFileLength) {
    x.close(fd);
    error = path + ": longer than any block file";
    return false;
  }
  img.bytes.assign(size_t(length), '\0');
  long done = 0;
  while (done < length) {
    long r = x.pread(fd, img.bytes.data() + done, size_t(length - done), done);
    if (r < 0) {
      // The message is built before close, which could change errno.
      error = "cannot read " + path + ": " + std::strerror(errno);
      x.close(fd);
      return false;
    }
    if (r == 0) break; // shorter than it was a moment ago
    done += r;
  }
  // Drops the zero padding behind the last byte read, so that it is not taken for file content.
  img.bytes.resize(size_t(done));
  x.close(fd);
  return true;
}

void analyse(Image &img) {
  const std::string &f = img.bytes;
  // Guards the fixed offsets below, up to byte 60. On this return and the next, header_ok stays
  // false and no block is examined.
  if (f.size() < size_t(kOpenCheck)) {
    problem(img, "file is " + std::to_string(f.size()) + " bytes, shorter than its header");
    return;
  }
  img.title = f.substr(0, size_t(kTitleLen));
  int b = 0, head = 0;
  if (!parse_two(f.data() + kTitleLen, 10, b, head) || b < 1 || b > kMaxNumber ||
      (head != kEnd && (head < 1 || head > kMaxNumber))) {
    problem(img, "block size and free list head unreadable: " + escape(f.substr(kTitleLen, 10)));
    return;
  }
  img.header_ok = true;
  img.blocksize = b;
  img.freehead = head;
  // A wrong newline is recorded but does not stop the check, since block positions depend only on
  // the block size.
  if (f[size_t(kTitleLen - 1)] != '\n') problem(img, "byte 49 (end of the title) is not a newline");
  if (f[60] != '\n') problem(img, "byte 60 (end of the file header) is not a newline");
  read_blocks(img);

  img.directory.label = "directory";
  img.directory.first = 0;
  img.freelist.label = "free list";
  img.freelist.first = head;
  std::vector<int> owner(img.blocks.size(), kUnowned);
  // Indexed by owner id: 0 is the directory, then the entries from 1, then the free list. Two
  // entries get ids 1 and 2 and the free list 3.
  std::vector<const Chain *> chains{&img.directory};
  walk(img, img.directory, 0, owner, chains);
  read_directory(img);
  // These pointers stay valid only while img.entries does not grow, so they are taken after
  // read_directory has finished.
  for (Chain &c : img.entries)
    chains.push_back(&c);
  chains.push_back(&img.freelist);
  for (size_t i = 0; i < img.entries.size(); ++i)
    walk(img, img.entries[i], int(i + 1), owner, chains);
  // Being last, the free list gets the blame for a block that a stream also holds.
  walk(img, img.freelist, int(chains.size() - 1), owner, chains);

  for (size_t k = 0; k < owner.size(); ++k) {
    const BlockInfo &bi = img.blocks[k];
    if (!bi.header_ok && owner[k] != kUnowned) {
      // walk has named the chain that met this block; this adds what is wrong with the header.
      problem(img, bi.fault);
    } else if (!bi.header_ok) {
      // A run of unreadable blocks that nothing reaches (a stretch of zeros,
      // say) is one line.
      size_t end = k + 1;
      while (end < owner.size() && !img.blocks[end].header_ok && owner[end] == kUnowned)
        ++end;
      if (end == k + 1)
        problem(img, bi.fault + " (in no chain)", true);
      else
        problem(img,
                "blocks " + std::to_string(k) + "-" + std::to_string(end - 1) +
                    ": headers damaged (in no chain)",
                true);
      // The loop's own increment then lands on end: for blocks 4 to 6, end is 7 and k becomes 6.
      k = end - 1;
    } else if (owner[k] == kUnowned) {
      problem(img, "block " + std::to_string(k) + " is in no chain and not on the free list", true);
    }
  }
}

// One problem that is not a leak outweighs any number of leaks.
int verdict(const std::vector<Problem> &problems) {
  bool lost = false;
  for (const Problem &p : problems) {
    if (!p.leak) return BFILE_DAMAGED;
    lost = true;
  }
  return lost ? BFILE_LOST : BFILE_SOUND;
}

std::string chain_bytes(const Image &img, const Chain &c) {
  std::string out;
  for (int k : c.blocks) {
    const BlockInfo &bi = img.blocks[size_t(k)];
    // walk stops at a block whose data is cut off, so this can only be the chain's last one, and
    // none of its bytes are returned.
    if (!bi.data_ok) break;
    out.append(img.bytes, size_t(data_offset(img.blocksize, k)), size_t(bi.used));
  }
  return out;
}

std::string escape(const std::string &s) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  // Unsigned, so that bytes from 0x80 up give table indexes of 0 to 15. Byte 0x1b becomes \x1b,
  // and a backslash is doubled to keep it distinct from an escape.
  for (unsigned char c : s) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7f) {
      out += char(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

} // namespace px::bfile

// Returns -1 when the path is null, the file cannot be loaded or a standard exception such as
// bad_alloc is caught, so none of those from the analysis reaches a C caller. report may be null;
// the text it receives lives only until this function returns.
extern "C" int bfile_Check(const char *path, bfile_ReportFn report, void *ctx) {
  if (!path) return -1;
  px::bfile::Image img;
  std::string error;
  try {
    if (!px::bfile::load_image(path, img, error)) return -1;
    px::bfile::analyse(img);
  } catch (const std::exception &) {
    return -1;
  }
  if (report)
    for (const auto &p : img.problems)
      report(ctx, p.text.c_str());
  return px::bfile::verdict(img.problems);
}
