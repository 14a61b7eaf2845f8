// Writing a text buffer as the text chunks of a screen record.
#pragma once

#include "record_write.h"

namespace px::sfile {

// The buffer from its start as chunks "count attribute" followed by count
// characters. Each chunk gathers consecutive storage chunks of one
// attribute, as many whole ones as fit in kChunkMax characters; the buffer's
// last character is not written, and a chunk line of count 0 with the
// attribute of the last chunk ends the text. 1, or 0 with sf->error set.
int write_text_chunks(sfile_type sf, RecordText &rec, textbuf tb);

} // namespace px::sfile
