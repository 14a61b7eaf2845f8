// Round trip of the corpus: every screen of corpus.tsy loads, saves into a
// second file and loads and saves again; the records' bytes (time lines
// aside) stay the same, and each load paints the picture the screen had when
// it was built. Records
// written as text with names the lookup does not know keep those names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "panelix.h"
#include "px_memdisp.h"

namespace {

const std::string kDir = CORPUS_DIR;

int memory_mode(dig_struct *d) { return px::memdisp::open(d, PX_MODE_CO80); }

// The record of a named block, without its time line.
std::string record(sfile_type sf, const std::string &name) {
  std::string out;
  if (!bfile_OpenBlock(sf->bf, name.c_str(), BFILE_TAG_SCREEN)) return "<no block>";
  char buf[4096];
  int n;
  while ((n = bfile_Read(sf->bf, buf, sizeof buf)) > 0)
    out.append(buf, n);
  if (out.size() >= 2 && out.back() == '\n') {
    size_t cut = out.rfind('\n', out.size() - 2);
    out.resize(cut == std::string::npos ? 0 : cut + 1);
  }
  return out;
}

// The picture of a screen as the corpus builder painted it.
std::string built_picture(const std::string &name) {
  FILE *f = std::fopen((kDir + "/pictures/" + name + ".dump").c_str(), "rb");
  if (!f) return "<no picture of " + name + ">";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
    out.append(buf, n);
  std::fclose(f);
  return out;
}

// The records written as text (not by the writer): their first save may
// write them differently, the second must not.
bool written_as_text(const std::string &name) {
  return name == "unknown_names" || name == "unknown_class";
}

class CorpusRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(1, disp_Init(memory_mode, nullptr));
    sedwin_ClassInit();
    old_class_ = px_SetDefaultWindowClass(reinterpret_cast<VOID_FPTR>(sedwin_Class));
    ASSERT_EQ(1, fsym_Build(fsym_LibraryTable, &lookup_));
    corpus_ = sfile_Open((kDir + "/corpus.tsy").c_str(), nullptr, &lookup_, SFILE_TITLE, 1);
    ASSERT_NE(nullptr, corpus_) << "run corpus_build first";
    for (int i = 0; i < bfile_NameCount(corpus_->bf); ++i) {
      std::string n = bfile_NameAt(corpus_->bf, i);
      if (n[0] != '_' && bfile_Tag(corpus_->bf, n.c_str()) == BFILE_TAG_SCREEN) names_.push_back(n);
    }
  }
  void TearDown() override {
    if (corpus_) sfile_Close(corpus_);
    fsym_Free(&lookup_);
    px_SetDefaultWindowClass(old_class_);
    if (disp_IsOpen()) disp_Close();
  }

  // Loads name from sf, saves it into to and paints it (into *picture).
  bool copy(sfile_type sf, const std::string &name, sfile_type to, std::string *picture) {
    win_type w = sfile_LoadScreen(sf, name.c_str(), 0);
    if (!w) {
      ADD_FAILURE() << name << " does not load: " << sfile_Error(sf);
      return false;
    }
    // Saved before it is painted: painting shows the variables, and a ted's
    // show puts its text in insert mode.
    int ok = sfile_SaveScreen(to, w, name.c_str());
    EXPECT_EQ(1, ok) << name << " does not save: " << sfile_Error(to);
    sed_type sed = reinterpret_cast<sed_type>(w);
    sed_Repaint(sed);
    *picture = px::memdisp::dump();
    sed_Close(sed);
    return ok == 1;
  }

  // One lookup for every file: the names a loaded screen keeps are handles
  // in it, which the save into another file uses.
  fsym_tables lookup_{};
  sfile_type corpus_ = nullptr;
  std::vector<std::string> names_;
  VOID_FPTR old_class_ = nullptr;
};

TEST_F(CorpusRoundTrip, EveryScreenSavesBackToTheSameBytesAndPicture) {
  ASSERT_GE(names_.size(), 15u);
  std::string second = kDir + "/roundtrip2.tsy", third = kDir + "/roundtrip3.tsy";
  std::remove(second.c_str());
  std::remove(third.c_str());
  sfile_type two = sfile_Open(second.c_str(), nullptr, &lookup_, SFILE_TITLE, 0);
  sfile_type three = sfile_Open(third.c_str(), nullptr, &lookup_, SFILE_TITLE, 0);
  ASSERT_TRUE(two && three);
  for (const std::string &name : names_) {
    SCOPED_TRACE(name);
    std::string pic1, pic2;
    if (!copy(corpus_, name, two, &pic1) || !copy(two, name, three, &pic2)) continue;
    if (!written_as_text(name)) {
      EXPECT_EQ(record(corpus_, name), record(two, name));
      // A sled shows its rows only once loaded (the corpus builds its sled
      // as a sed), and a ted's text is the editor's, not a variable's.
      if (name.rfind("sled_", 0) != 0 && name.rfind("ted_", 0) != 0) {
        EXPECT_EQ(built_picture(name), pic1) << "loaded, it looks different from when built";
      }
    }
    EXPECT_EQ(record(two, name), record(three, name));
    EXPECT_EQ(pic1, pic2);
  }
  sfile_Close(two);
  sfile_Close(three);
}

// What some records must hold, read where the corpus made them.
TEST_F(CorpusRoundTrip, RecordsHoldWhatTheScreensGaveThem) {
  struct Case {
    const char *screen, *fragment, *why;
  } cases[] = {
      {"long_text", "\n968 27\n", "the first two storage chunks of 484 as one chunk"},
      {"long_text", "783 27\n", "484 + 300 less the final line end"},
      {"long_text", "0 27\n0 ", "the closing chunk line before the sed line"},
      {"user_funcs", "\nufunc_Class\n42\n\n", "a user-function bob with no function"},
      {"user_funcs", "\nufunc_Class\n-3\n\n", "a negative value"},
      {"null_data", "\nPrompt\n\n\n", "a null item and an empty one are empty lines"},
      {"null_data", "\n\n\nthird only\n\n", "four items, only the third set"},
      {"decorations", "\n7 23 31 79 30 78\n", "label, colours and highlight colours"},
      {"decorations", "\nbd_std\nSay \"hi\" \\ there\nsedmou_GreedyClick\nexp_std\n",
       "border, title, mouse handler and explode function"},
      {"decorations", "\n132aux_Top\n", "the aux function"},
      {"decorations", "\n-1 -1 0 1 0\n", "an unmarked field"},
      {"decorations", "\n47 110 0 1 0\n", "the marked field's colours"},
      {"ted_alone", " 36 8 0 1 200 ", "wrap width, tab size, size limit"},
      {"ted_alone", "\nted_Follow\n", "the move method"},
      {"empty", "\n0 1 ", "no fields, one character of text"},
      {"sled_list", "sledwin_Class\n", "the sled's class"},
      {"sled_open", "sledwin_Class\n", "the class of a sled opened by sled_Open"},
      {"sled_list", "\n0 23 23 113 15 112\n\nspc_Sled\n", "the sled's colours and special"},
      {"text_kinds", "sedwin_Class\n", "the sed's class"},
  };
  for (const Case &c : cases) {
    std::string rec = record(corpus_, c.screen);
    EXPECT_NE(std::string::npos, rec.find(c.fragment))
        << c.screen << ": " << c.why << "\nwanted: " << c.fragment << "\nrecord:\n"
        << rec;
  }
}

// Both sleds load as sleds whose list starts with one row: the one kept as
// its template row, and the one opened by sled_Open with its copied rows.
TEST_F(CorpusRoundTrip, TheSledsLoadAsSleds) {
  for (const char *name : {"sled_list", "sled_open"}) {
    SCOPED_TRACE(name);
    win_type w = sfile_LoadScreen(corpus_, name, 0);
    ASSERT_NE(nullptr, w) << sfile_Error(corpus_);
    sed_type sled = reinterpret_cast<sed_type>(w);
    EXPECT_EQ(sledwin_Class, w->cls);
    EXPECT_EQ(1, sled_IsSled(sled));
    EXPECT_EQ(1, sled_GetRowCount(sled));
    EXPECT_EQ(1, sled_PutElement(sled, 0, 3, "bolt"));
    EXPECT_EQ(4, sled_GetRowCount(sled));
    EXPECT_STREQ("bolt", static_cast<const char *>(sled_GetElement(sled, 0, 3)));
    sed_Close(sled);
  }
}

// Damaged copies of every corpus record: cut short after each line, a line
// replaced by a huge number, a line doubled. Each load either builds the
// screen or fails with a message; a record cut in its first half is
// incomplete and must fail.
TEST_F(CorpusRoundTrip, DamagedCopiesLoadOrFailWithAMessage) {
  std::string scratch = kDir + "/damaged.tsy";
  std::remove(scratch.c_str());
  sfile_type sf = sfile_Open(scratch.c_str(), nullptr, &lookup_, SFILE_TITLE, 0);
  ASSERT_NE(nullptr, sf);
  int loads = 0, failed = 0;
  auto attempt = [&](const std::string &name, const std::string &text, bool must_fail) {
    ASSERT_TRUE(bfile_OpenBlock(sf->bf, "x", BFILE_TAG_SCREEN));
    ASSERT_TRUE(text.empty() || bfile_Write(sf->bf, text.data(), static_cast<int>(text.size())));
    win_type w = sfile_LoadScreen(sf, "x", 0);
    ++loads;
    if (w) {
      EXPECT_FALSE(must_fail) << name << ": a record cut to " << text.size() << " bytes loads:\n"
                              << text;
      sed_Close(reinterpret_cast<sed_type>(w));
    } else {
      ++failed;
      EXPECT_STRNE("", sfile_Error(sf)) << name << ": no message";
    }
  };
  for (const std::string &name : names_) {
    SCOPED_TRACE(name);
    std::string rec = record(corpus_, name) + "1700000000\n";
    std::vector<size_t> ends; // the offset behind each line
    for (size_t i = 0; i < rec.size(); ++i)
      if (rec[i] == '\n') ends.push_back(i + 1);
    size_t start = 0;
    for (size_t e : ends) {
      attempt(name, rec.substr(0, e), e < rec.size() / 2);
      attempt(name, rec.substr(0, start) + "99999999999999999999\n" + rec.substr(e), false);
      attempt(name, rec.substr(0, e) + rec.substr(start), false);
      start = e;
    }
  }
  sfile_Close(sf);
  EXPECT_GT(failed, loads / 3) << "most damaged copies should fail";
}

// Names the lookup does not know load with defaults and are saved unchanged.
TEST_F(CorpusRoundTrip, UnknownNamesAreWrittenBack) {
  std::string second = kDir + "/unknown2.tsy";
  std::remove(second.c_str());
  sfile_type two = sfile_Open(second.c_str(), nullptr, &lookup_, SFILE_TITLE, 0);
  ASSERT_NE(nullptr, two);
  struct Case {
    const char *screen;
    std::vector<const char *> lines;
  } cases[] = {
      {"unknown_names",
       {"132aux_Mystery", "bd_fancy", "sedmou_Magic", "exp_Sparkle", "fancy_funcs", "fancy_t *",
        "ufunc_Mystery", "ted_Wander", "spc_Mine", "Fancy prompt"}},
      {"unknown_class", {"mystery_Class"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen);
    std::string pic;
    if (!copy(corpus_, c.screen, two, &pic)) continue;
    std::string rec = "\n" + record(two, c.screen);
    for (const char *l : c.lines)
      EXPECT_NE(std::string::npos, rec.find(std::string("\n") + l + "\n")) << "lost: " << l << "\n"
                                                                           << rec;
  }
  sfile_Close(two);
}

} // namespace
