// The text chunks of a screen record, formed from the text buffer's own
// storage chunks: where a run of one attribute is cut follows the storage.
#include "record_write_text.h"

#include <cstdio>
#include <string>

namespace px::sfile {

namespace {

int chunk_line(sfile_type sf, RecordText &rec, size_t count, int attr) {
  char line[48];
  std::snprintf(line, sizeof line, "%zu %d", count, attr);
  return put_line(sf, rec, line, "a chunk line");
}

} // namespace

int write_text_chunks(sfile_type sf, RecordText &rec, textbuf tb) {
  chunklist list = tb->chunks;
  if (!list || list->esize != 1) return fail(sf, rec, "the text buffer is not text");
  const long total = chunk_Length(list);
  long done = 0; // characters gathered so far, the last one included
  int attr = 7;  // attribute of the last chunk written
  std::string bytes;
  for (chunk c = list->first; c;) {
    if (!c->used) {
      c = c->next;
      continue;
    }
    attr = c->attr;
    bytes.clear();
    for (; c && (!c->used ||
                 (c->attr == attr && bytes.size() + c->used <= static_cast<size_t>(kChunkMax)));
         c = c->next)
      bytes.append(reinterpret_cast<const char *>(c->storage), c->used);
    done += static_cast<long>(bytes.size());
    const bool last = done >= total;
    // The buffer's final line end is not written; the closing line says
    // what attribute it has.
    if (last) bytes.pop_back();
    if (!chunk_line(sf, rec, bytes.size(), attr)) return 0;
    put_raw(rec, bytes);
    if (last) return bytes.empty() ? 1 : chunk_line(sf, rec, 0, attr);
  }
  return chunk_line(sf, rec, 0, attr);
}

} // namespace px::sfile
