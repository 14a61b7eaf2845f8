// The low-memory handler: giving up at once without the reserve, freeing
// the cached dialogs first, the given-up state, closing the screens the user
// lets go, and emergency dumps that never overwrite a file and never lose a
// screen whose dump failed.
#include "state/testing/state_fixture.h"

using namespace state_testing;

namespace {

// The handler as the memory wrappers see it, counting the failed attempts.
int failed_attempts = 0;
int counting_handler(void *block, size_t size) {
  if (!block) ++failed_attempts;
  return tsy_LowMemory(block, size);
}
void install_handler() {
  failed_attempts = 0;
  mem_SetLowMemoryHandler(counting_handler);
}

class LowMemory : public StateTest {
protected:
  // The out-of-memory dialog: Enter on its first field answers 1.
  void make_memout() {
    menu_type m = menu_Open();
    menu_Printf(m, "Out of memory @f[Close screens] @f[Cancel]", nullptr, click_funcs, nullptr,
                click_funcs);
    menu_Flush(m);
    tsy.memout = sed_Open(m);
    sed_SetPosition(tsy.memout, 10, 10);
  }
  void answer(int key) { px::memdisp::feed_key(key); }
  static sed_type dialog() { return make_sed("dialog"); }
};

TEST_F(LowMemory, WithoutTheReserveOrWhileRunningItGivesUpAtOnce) {
  make_memout();
  add("a", nullptr, "a");
  add("b", nullptr, "b");
  answer(KEY_ENTER);
  mem_Free(TSY_TAG_PATH, tsy.reserve);
  tsy.reserve = nullptr;
  EXPECT_EQ(2, tsy_LowMemory(nullptr, 100));
  tsy.reserve = mem_Alloc(TSY_TAG_PATH, TSY_RESERVE);
  tsy.flags |= TSY_F_LOWMEM;
  EXPECT_EQ(2, tsy_LowMemory(nullptr, 100));
  tsy.flags = 0;
  EXPECT_EQ(2, tsy.count);
  EXPECT_EQ(0u, tsy.lowmem);
  EXPECT_EQ(1, px::memdisp::pending()); // the dialog never ran

  // Through the memory wrappers: one attempt, no retry.
  mem_Free(TSY_TAG_PATH, tsy.reserve);
  tsy.reserve = nullptr;
  install_handler();
  mem_FailNth(1);
  EXPECT_EQ(nullptr, mem_Alloc(1, 64));
  EXPECT_EQ(1, failed_attempts);
  EXPECT_EQ(nullptr, tsy.reserve);
}

TEST_F(LowMemory, AReserveThatCouldNotBeTakenBackReturnsWithTheNextSuccess) {
  add("a", nullptr, "a");
  install_handler();
  mem_FailFrom(1); // the reserve cannot be had again either
  EXPECT_EQ(nullptr, mem_Alloc(1, 64));
  mem_FailOff();
  EXPECT_EQ(nullptr, tsy.reserve);
  EXPECT_EQ(0, tsy.flags & TSY_F_LOWMEM);
  void *p = mem_Alloc(1, 64);
  ASSERT_NE(nullptr, p);
  mem_Free(1, p);
  EXPECT_NE(nullptr, tsy.reserve);
  EXPECT_EQ(0u, tsy.lowmem);
}

TEST_F(LowMemory, CachedDialogsNotInUseGoFirstInTheirOrder) {
  add("a", nullptr, "a");
  tsy.specchar = dialog();
  tsy.colorpick = dialog();
  tsy.fieldbox = dialog();
  tsy.sedbox = dialog();
  tsy.cache[12] = &tsy.specchar->w;
  tsy.cache[11] = &tsy.colorpick->w;
  tsy.cache[TSY_FIELDBOX] = &tsy.fieldbox->w;
  tsy.cache[TSY_SEDBOX] = &tsy.sedbox->w;
  tsy.flags = TSY_F_COLOR; // the colour picker is in use
  sed_type *gone_in_order[] = {&tsy.specchar, &tsy.fieldbox, &tsy.sedbox};
  int slots[] = {12, TSY_FIELDBOX, TSY_SEDBOX};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(0, tsy_LowMemory(nullptr, 100)) << k;
    EXPECT_EQ(nullptr, *gone_in_order[k]) << k;
    EXPECT_EQ(nullptr, tsy.cache[slots[k]]) << k;
    EXPECT_NE(nullptr, tsy.reserve) << k;
    EXPECT_EQ(TSY_F_COLOR, tsy.flags) << k;
  }
  ASSERT_NE(nullptr, tsy.colorpick);
  EXPECT_EQ(&tsy.colorpick->w, tsy.cache[11]);
  // Nothing left to free and a single screen: give up.
  EXPECT_EQ(2, tsy_LowMemory(nullptr, 100));
  EXPECT_EQ(1, tsy.count);
}

TEST_F(LowMemory, OneScreenGivesUpUntilTheNextSuccess) {
  make_memout();
  add("a", nullptr, "a");
  answer(KEY_ENTER);
  install_handler();
  mem_FailNth(1);
  EXPECT_EQ(nullptr, mem_Alloc(1, 300));
  EXPECT_EQ(1, failed_attempts);
  EXPECT_EQ(300u, tsy.lowmem);
  EXPECT_EQ("Out of memory.", status_text());
  EXPECT_EQ(1, px::memdisp::pending()); // one screen: no question asked
  EXPECT_NE(nullptr, tsy.reserve);

  // Given up: the next failure fails at once, the next success ends it.
  tsy_Message("", 0);
  EXPECT_EQ(2, tsy_LowMemory(nullptr, 50));
  EXPECT_EQ("Out of memory.", status_text());
  EXPECT_EQ(300u, tsy.lowmem);
  void *p = mem_Alloc(1, 10);
  ASSERT_NE(nullptr, p);
  mem_Free(1, p);
  EXPECT_EQ(0u, tsy.lowmem);
  EXPECT_EQ(1, tsy.count);
}

TEST_F(LowMemory, AnsweringOneClosesTheScreensThatMayGo) {
  make_memout();
  add("a", nullptr, "a");                     // unmodified: goes
  set_modified(add("b", nullptr, "b"), true); // modified: stays
  int d = add("d", nullptr, "d");             // unmodified but busy: stays
  add("c", nullptr, "c");                     // unmodified, but the current one
  tsy_SetBusy(scrlist_Get(d));
  answer(KEY_ENTER);
  install_handler();
  mem_FailNth(1);
  void *p = mem_Alloc(1, 64); // tried again after the screens went
  EXPECT_NE(nullptr, p);
  mem_Free(1, p);
  EXPECT_EQ(1, failed_attempts);
  EXPECT_EQ((std::vector<std::string>{"b", "d", "c"}), list_names());
  EXPECT_STREQ("c", scrlist_ScreenName(tsy.current));
  EXPECT_FALSE(win_IsShown(&tsy.memout->w));
  EXPECT_EQ(0, px::memdisp::pending());
  EXPECT_EQ(0u, tsy.lowmem);
}

TEST_F(LowMemory, AnotherAnswerGivesUpAndClosesNothing) {
  make_memout();
  add("a", nullptr, "a");
  add("b", nullptr, "b");
  answer(KEY_ESC);
  EXPECT_EQ(2, tsy_LowMemory(nullptr, 64));
  EXPECT_EQ(2, tsy.count);
  EXPECT_EQ(64u, tsy.lowmem);
  EXPECT_EQ("Out of memory.", status_text());
  EXPECT_FALSE(win_IsShown(&tsy.memout->w));
}

TEST_F(LowMemory, AModifiedScreenIsDumpedUnderTheFirstFreeNumberThenClosed) {
  make_memout();
  write_file("0err.tsy", "mine");
  write_file("1err.txt", "mine too");
  const std::string text = "first line\nsecond line\n";
  set_modified(add("screen a", nullptr, "a"), true);
  set_modified(add_text("notes.txt", text), true);
  set_modified(add("screen b", nullptr, "b"), true);
  // The screen after the current one goes, wrapping round, but never the
  // busy one: from b, a is skipped and the text file goes.
  tsy_SetBusy(scrlist_Get(0));
  answer(KEY_ENTER);
  EXPECT_EQ(1, tsy_LowMemory(nullptr, 64));
  EXPECT_EQ("Memory allocation error, file saved to 0err.txt", status_text());
  EXPECT_EQ(text, read_file("0err.txt"));
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), list_names());
  EXPECT_STREQ("b", scrlist_ScreenName(tsy.current));

  tsy_SetBusy(nullptr);
  answer(KEY_ENTER);
  EXPECT_EQ(1, tsy_LowMemory(nullptr, 64));
  EXPECT_EQ("Memory allocation error, screen saved to file 1err.tsy", status_text());
  EXPECT_EQ((std::vector<std::string>{"b"}), list_names());
  // The files there before are as they were.
  EXPECT_EQ("mine", read_file("0err.tsy"));
  EXPECT_EQ("mine too", read_file("1err.txt"));
  EXPECT_EQ((std::vector<std::string>{"0err.tsy", "0err.txt", "1err.tsy", "1err.txt"}), listing());
  sfile_type sf = sfile_Open("1err.tsy", tsy_SymbolTable(), nullptr, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, sf);
  win_type back = sfile_LoadScreen(sf, "a", 0);
  sfile_Close(sf);
  ASSERT_NE(nullptr, back);
  wobj_Close(back);
}

TEST_F(LowMemory, AScreenWhoseDumpFailsStays) {
  make_memout();
  set_modified(add("screen a", nullptr, "a"), true);
  set_modified(add("screen b", nullptr, "b"), true);
  // The current directory, $HOME and the work file's folder are gone: no
  // dump can be made anywhere.
  ASSERT_EQ(0, mkdir("gone", 0755));
  ASSERT_EQ(0, chdir("gone"));
  ASSERT_EQ(0, rmdir((dir_ + "/gone").c_str()));
  ASSERT_EQ(0, rmdir(home_.c_str()));
  ASSERT_EQ(0, rmdir(tmp_.c_str()));
  answer(KEY_ENTER);
  EXPECT_EQ(2, tsy_LowMemory(nullptr, 64));
  ASSERT_EQ(0, chdir(dir_.c_str()));
  EXPECT_EQ(2, tsy.count);
  EXPECT_EQ(64u, tsy.lowmem);
  EXPECT_NE(std::string::npos, status_text().find("unable to save a")) << status_text();
  EXPECT_NE(nullptr, tsy.reserve);
  EXPECT_EQ(0, tsy.flags & TSY_F_LOWMEM);
}

// Where the current directory takes no dump (read-only, or removed as here),
// the dump goes to $HOME, then to the work file's folder (without a work
// file, the temporary directory); the message names the path used.
TEST_F(LowMemory, ADumpThatCannotBeMadeHereGoesHomeThenBesideTheWorkFile) {
  const std::string tsytmp = dir_ + "/tsytmp";
  ASSERT_EQ(0, mkdir(tsytmp.c_str(), 0700));
  const char *old_tsytmp = std::getenv("TSYTMP");
  const std::string saved_tsytmp = old_tsytmp ? old_tsytmp : "";
  setenv("TSYTMP", tsytmp.c_str(), 1);
  const std::string work = tsy.workpath;
  const struct Case {
    const char *what;
    bool home, workfile;
    std::string folder;
    int first; // the first number free there
  } cases[] = {
      {"home", true, true, home_, 1},
      {"no home: the work file's folder", false, true, tmp_, 0},
      {"no home and no work file: TSYTMP", false, false, tsytmp, 0},
  };
  make_memout();
  write_file(home_ + "/0err.tsy", "mine");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto dump = [&](int n) { return c.folder + "/" + std::to_string(n) + "err.tsy"; };
    if (!c.home) unsetenv("HOME");
    std::strcpy(tsy.workpath, c.workfile ? work.c_str() : "");
    set_modified(add("screen a", nullptr, "a"), true);
    set_modified(add("screen b", nullptr, "b"), true);
    ASSERT_EQ(0, mkdir("gone", 0755));
    ASSERT_EQ(0, chdir("gone"));
    ASSERT_EQ(0, rmdir((dir_ + "/gone").c_str()));

    answer(KEY_ENTER);
    EXPECT_EQ(1, tsy_LowMemory(nullptr, 64));
    // (The test's status line holds 79 characters of it.)
    EXPECT_EQ(("Memory allocation error, screen saved to file " + dump(c.first)).substr(0, 79),
              status_text());
    EXPECT_EQ(1, tsy.count);
    sfile_type sf = sfile_Open(dump(c.first).c_str(), tsy_SymbolTable(), nullptr, SFILE_TITLE, 1);
    ASSERT_NE(nullptr, sf);
    EXPECT_EQ(1, bfile_Exists(sf->bf, "a"));
    sfile_Close(sf);
    // The hangup dump takes the same way.
    EXPECT_EQ(1, tsy_DumpModified());
    EXPECT_EQ(0, access(dump(c.first + 1).c_str(), F_OK));

    ASSERT_EQ(0, chdir(dir_.c_str()));
    setenv("HOME", home_.c_str(), 1);
    sed_Close(scrlist_Get(0));
    darray_Remove(tsy.screens, 0, 1);
    tsy.count = tsy.current = 0;
  }
  EXPECT_EQ("mine", read_file(home_ + "/0err.tsy"));
  if (old_tsytmp)
    setenv("TSYTMP", saved_tsytmp.c_str(), 1);
  else
    unsetenv("TSYTMP");
}

TEST_F(LowMemory, TheHangupDumpWritesEveryModifiedScreenAndClosesNone) {
  write_file("0err.tsy", "mine");
  set_modified(add("screen a", nullptr, "a"), true);
  add("screen b", nullptr, "b");
  set_modified(add_text("t.txt", "words\n"), true);
  // A name no block can have: the dump still holds the screen.
  const std::string longname(BFILE_MAXNAME + 8, 'c');
  set_modified(add("screen c", nullptr, longname.c_str()), true);
  EXPECT_EQ(3, tsy_DumpModified());
  EXPECT_EQ(4, tsy.count);
  EXPECT_EQ((std::vector<std::string>{"0err.tsy", "0err.txt", "1err.tsy", "2err.tsy"}), listing());
  EXPECT_EQ("mine", read_file("0err.tsy"));
  EXPECT_EQ("words\n", read_file("0err.txt"));
  // Each file holds its own screen, under its name.
  for (auto [file, name] : {std::pair{"1err.tsy", "a"}, std::pair{"2err.tsy", "screen"}}) {
    bfile_type bf = bfile_Open(file, SFILE_BLOCKSIZE, nullptr, 1);
    ASSERT_NE(nullptr, bf) << file;
    EXPECT_EQ(1, bfile_Exists(bf, name)) << file;
    EXPECT_EQ(1, bfile_NameCount(bf)) << file;
    bfile_Close(bf);
  }
  // Nothing is left behind in the folder, hidden files included.
  EXPECT_EQ(nullptr, opendir(".tsydump"));
  int hidden = 0;
  if (DIR *d = opendir(".")) {
    while (dirent *e = readdir(d))
      hidden += e->d_name[0] == '.' && std::strcmp(e->d_name, ".") &&
                std::strcmp(e->d_name, "..") && std::strcmp(e->d_name, ".work");
    closedir(d);
  }
  EXPECT_EQ(0, hidden);
}

TEST_F(LowMemory, RunningOutWhileTheListChangesLeavesItWhole) {
  make_memout();
  install_handler();
  // Every attempt of an add that needs the list to grow, failed in turn,
  // with the user letting screens go each time.
  auto five = [this] {
    for (const char *n : {"a", "b", "c", "d", "e"})
      add(n, nullptr, n);
  };
  five();
  mem_FailNth(1L << 30);
  scrlist_Add(nullptr, "f", nullptr, make_sed("f"));
  const long attempts = mem_Attempts();
  ASSERT_GT(attempts, 0);
  for (long k = 1; k <= attempts; ++k) {
    SCOPED_TRACE(k);
    while (tsy.count > 0) {
      sed_Close(scrlist_Get(0));
      darray_Remove(tsy.screens, 0, 1);
      --tsy.count;
    }
    five();
    tsy.lowmem = 0;
    px::memdisp::clear_input();
    answer(KEY_ENTER);
    sed_type f = make_sed("f");
    mem_FailNth(k);
    int added = scrlist_Add(nullptr, "f", nullptr, f);
    mem_FailOff();
    EXPECT_EQ(added ? 6 : 5, tsy.count);
    for (int i = 0; i < tsy.count; ++i)
      EXPECT_TRUE(scrlist_Get(i) && sed_IsValid(scrlist_Get(i))) << i;
    EXPECT_EQ(added ? 5 : -1, scrlist_Find(f, 1));
    if (!added) sed_Close(f);
  }
}

} // namespace
