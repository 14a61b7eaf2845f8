// The screen file object: a block file of block size 500 and the symbol
// lookup through which the names in its records are bound (the caller's, or
// one built here and freed on close).
#include <cstdio>

#include "record_internal.h"

extern "C" {

sfile_type sfile_Open(const char *filename, const fsyminit_struct *symtab, fsym_tables *tables,
                      const char *title, int readonly) {
  if (!filename) return nullptr;
  auto *sf = static_cast<sfile_type>(mem_Calloc(SFILE_TAG, 1, sizeof(sfile_struct)));
  if (!sf) return nullptr;
  if (tables) {
    sf->tables = tables;
  } else {
    if (!fsym_Build(symtab ? symtab : fsym_LibraryTable, &sf->own)) {
      mem_Free(SFILE_TAG, sf);
      return nullptr;
    }
    sf->tables = &sf->own;
    sf->flags |= SFILE_OWNTABLES;
  }
  sf->bf = bfile_Open(filename, SFILE_BLOCKSIZE, title, readonly);
  if (!sf->bf) {
    if (sf->flags & SFILE_OWNTABLES) fsym_Free(&sf->own);
    mem_Free(SFILE_TAG, sf);
    return nullptr;
  }
  return sf;
}

void sfile_Close(sfile_type sf) {
  if (!sf) return;
  if (sf->bf) bfile_Close(sf->bf);
  if (sf->flags & SFILE_OWNTABLES) fsym_Free(&sf->own);
  mem_Free(SFILE_TAG, sf);
}

void sfile_SetOwnFile(sfile_type sf, int own) {
  if (!sf) return;
  if (own)
    sf->flags |= SFILE_OWNFILE;
  else
    sf->flags &= static_cast<unsigned char>(~SFILE_OWNFILE);
}

const char *sfile_Error(sfile_type sf) { return sf ? sf->error : "no screen file"; }

} // extern "C"
