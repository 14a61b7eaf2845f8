// The screen file object: a block file of block size 500 and the symbol
// lookup through which the names in its records are bound (the caller's, or
// the one shared by every file opened with the same table).
#include <cstdio>

#include "record_internal.h"

namespace {

// Lookups built from a table, one per table, kept for the life of the
// program. A loaded screen keeps its names as handles of the lookup it was
// read with, so every file opened with the same table shares one: a screen
// read from one file and saved into another, or generated after its file is
// closed, keeps its names.
struct Shared {
  const fsyminit_struct *table;
  fsym_tables lookup;
};
Shared g_shared[8];
int g_nshared = 0;

} // namespace

extern "C" {

fsym_tables *sfile_SharedLookup(const fsyminit_struct *symtab) {
  if (!symtab) symtab = fsym_LibraryTable;
  for (int i = 0; i < g_nshared; ++i)
    if (g_shared[i].table == symtab) return &g_shared[i].lookup;
  if (g_nshared == static_cast<int>(sizeof g_shared / sizeof g_shared[0])) return nullptr;
  Shared &sh = g_shared[g_nshared];
  if (!fsym_Build(symtab, &sh.lookup)) return nullptr;
  sh.table = symtab;
  ++g_nshared;
  return &sh.lookup;
}

sfile_type sfile_Open(const char *filename, const fsyminit_struct *symtab, fsym_tables *tables,
                      const char *title, int readonly) {
  if (!filename) return nullptr;
  auto *sf = static_cast<sfile_type>(mem_Calloc(SFILE_TAG, 1, sizeof(sfile_struct)));
  if (!sf) return nullptr;
  sf->tables = tables ? tables : sfile_SharedLookup(symtab);
  if (!sf->tables) {
    mem_Free(SFILE_TAG, sf);
    return nullptr;
  }
  sf->bf = bfile_Open(filename, SFILE_BLOCKSIZE, title, readonly);
  if (!sf->bf) {
    mem_Free(SFILE_TAG, sf);
    return nullptr;
  }
  return sf;
}

void sfile_Close(sfile_type sf) {
  if (!sf) return;
  if (sf->bf) bfile_Close(sf->bf);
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
