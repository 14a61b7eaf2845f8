// The screen-record writer: the bytes of a saved record (window part, menu
// part with fields, data, bobs and text chunks, sed line and names, user
// functions), the refusal of records that could not be read back, and write
// failures, which leave the screen file sound.
#include "record_write_fixture.h"

#include "record_write_text.h"
#include "storage/testing/bfile_testio.h"

using namespace wrt;

namespace {

// A screen whose one field carries a screen, and so on: bobs nested depth
// deep below the outermost screen.
sed_type nested(int depth) {
  sed_type inner = nullptr;
  for (int d = depth; d >= 0; --d) {
    menu_type m = menu_Open();
    if (inner)
      menu_Printf(m, "@fb[#]", nullptr, string_funcs, sed_CreateBob(inner, BOB_INDEPENDENT));
    else
      menu_Printf(m, "@f[#]", nullptr, string_funcs);
    inner = open_sed(m);
  }
  return inner;
}

// The layout of a text buffer's storage chunks: "used/attr" each.
std::string layout(textbuf tb) {
  std::string s;
  for (chunk c = tb->chunks->first; c; c = c->next)
    s += (s.empty() ? "" : " ") + std::to_string(c->used) + "/" + std::to_string(c->attr);
  return s;
}

TEST_F(WriterTest, ABorderedSedWithAFieldWritesEveryLineOfItsRecord) {
  menu_type m = menu_Open();
  menu_Printf(m, "Name: @f{name}[####]@a[0x1e] x\nsecond line", nullptr, string_funcs);
  sed_type s = open_sed(m);
  sed_SetPosition(s, 2, 3);
  sed_SetHeight(s, 4);
  sed_SetWidth(s, 20);
  sed_SetBorder(s, bd_1);
  sed_SetBorderTitle(s, "Title");
  sed_SetBorderFeature(s, BD_MOVE | BD_RESIZE);
  sed_SetColors(s, 0x17, 0x1f, 0x71);
  sed_SetShadow(s, 1);
  sed_SetShadowAttr(s, 0x08);
  sed_SetLabel(s, 9);
  ASSERT_EQ("10/0 14/30 1/0", layout(m->tb));
  EXPECT_EQ("sedwin_Class\n"
            "132\n"
            "132\n"
            "2 3 5 22 1 1 1 8 7 3 31\n" // content rows 2-5, columns 3-22
            "\n"
            "bd_1\n"
            "Title\n"
            "\n"
            "\n"
            "1 25 32000 4 0 0 0 32 32\n"
            "-1 -1 0 1 0\n"
            "string_funcs\n"
            "char *\n"
            "\n"
            "@p[0,6]@f{name}D[####]\n"
            "\n" // the field's one data slot, null
            "10 0\nName:     "
            "14 30\n x\nsecond line"
            "0 0\n" // the final line end's chunk is left empty: it closes the text
            "9 31 23 113 15 112\n"
            "\n"
            "\n"
            "\n",
            saved(&s->w));
  // A window that does not work in cells gives display units, the ends
  // exclusive (the memory display's cell is one unit).
  s->w.flags &= static_cast<unsigned char>(~WF_SNAP);
  EXPECT_EQ("2 3 6 23 1 1 1 8 7 3 31", lines_of(saved(&s->w))[3]);
  sed_Close(s);
}

TEST_F(WriterTest, TheSavedBlockEndsWithTheTimeAndTheWindowGetsTheScreensName) {
  menu_type m = menu_Open();
  menu_Printf(m, "text");
  sed_type s = open_sed(m);
  long before = static_cast<long>(time(nullptr));
  ASSERT_EQ(1, sfile_SaveScreen(sf, &s->w, "main"));
  EXPECT_STREQ("", sfile_Error(sf));
  EXPECT_EQ(BFILE_TAG_SCREEN, bfile_Tag(sf->bf, "main"));
  std::vector<std::string> lines = lines_of(block("main"));
  ASSERT_FALSE(lines.empty());
  long when = std::stol(lines.back());
  EXPECT_LE(before, when);
  EXPECT_GE(before + 5, when);
  EXPECT_EQ(&s->w, win_FindByName("main"));
  sed_Close(s);
}

TEST_F(WriterTest, LinesWrittenAfterASaveFollowTheTimeLine) {
  menu_type m = menu_Open();
  menu_Printf(m, "text");
  sed_type s = open_sed(m);
  ASSERT_EQ(1, sfile_SaveScreen(sf, &s->w, "main"));
  ASSERT_EQ(1, sfile_WriteLine(sf, "settings 1 2"));
  ASSERT_EQ(1, sfile_WriteLine(sf, ""));
  EXPECT_EQ(0, sfile_WriteLine(sf, "two\nlines"));
  EXPECT_NE(std::string::npos, std::string(sfile_Error(sf)).find("no newline"));
  EXPECT_EQ(0, sfile_WriteLine(sf, std::string(1001, 'x').c_str()));
  std::vector<std::string> l = lines_of(block("main"));
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ("settings 1 2", l[l.size() - 2]);
  EXPECT_EQ("", l.back());
  EXPECT_NE(std::string::npos, l[l.size() - 3].find_first_of("0123456789")) << "the time line";
  // After a refused save the line has no record to go behind.
  const std::string before = block("main");
  sed_SetBorder(s, bd_1);
  sed_SetBorderTitle(s, "a\nb");
  ASSERT_EQ(1, bfile_AppendBlock(sf->bf, "main", BFILE_TAG_SCREEN));
  EXPECT_EQ(0, sfile_SaveScreen(sf, &s->w, "other"));
  EXPECT_EQ(0, sfile_WriteLine(sf, "settings 3"));
  EXPECT_NE(std::string::npos, std::string(sfile_Error(sf)).find("did not succeed"));
  EXPECT_EQ(before, block("main"));
  sed_Close(s);
}

// Write window puts records one after the other at the current place; a
// refused one adds nothing.
TEST_F(WriterTest, WriteWindowAppendsOneRecordAtTheCurrentPlace) {
  menu_type ma = menu_Open();
  menu_Printf(ma, "first");
  sed_type a = open_sed(ma);
  menu_type mb = menu_Open();
  menu_Printf(mb, "@fd[#]", nullptr, string_funcs, "x\ny");
  sed_type b = open_sed(mb);
  const std::string rec = saved(&a->w, "one");
  ASSERT_EQ(1, bfile_OpenBlock(sf->bf, "pair", BFILE_TAG_SCREEN));
  EXPECT_EQ(1, sfile_WriteWindow(sf, &a->w));
  EXPECT_EQ(0, sfile_WriteWindow(sf, &b->w));
  EXPECT_EQ(0u, std::string(sfile_Error(sf)).rfind("Unable to write the window. line ", 0))
      << sfile_Error(sf);
  EXPECT_EQ(1, sfile_WriteWindow(sf, &a->w));
  EXPECT_STREQ("", sfile_Error(sf));
  EXPECT_EQ(rec + rec, block("pair"));
  sed_Close(a);
  sed_Close(b);
}

// Text chunks from storage chunks: consecutive chunks of one attribute, as
// many whole ones as fit in 1000 characters; the final line end is left out
// and a chunk line of count 0 closes the text.
TEST_F(WriterTest, TextChunksFollowTheBuffersStorage) {
  struct Case {
    std::vector<int> sizes; // characters inserted, each as a chunk of its own attribute
    std::vector<int> attrs; // attribute each chunk gets afterwards
    std::string want_layout;
    std::string want; // the chunk lines, "<n>" standing for n characters of text
  } cases[] = {
      {{484, 484, 484, 299},
       {30, 30, 30, 30},
       "484/30 484/30 484/30 300/30",
       "968 30\n<968>783 30\n<783>0 30\n"},
      {{300, 300, 300, 199},
       {30, 30, 30, 30},
       "300/30 300/30 300/30 200/30",
       "900 30\n<900>199 30\n<199>0 30\n"},
      {{3, 4, 5}, {7, 0x70, 7}, "3/7 4/112 6/7", "3 7\n<3>4 112\n<4>5 7\n<5>0 7\n"},
      {{}, {}, "1/7", "0 7\n"}, // nothing but the final line end
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.want_layout);
    menu_type m = menu_Open();
    menu_Flush(m);
    textbuf tb = m->tb;
    long at = 0;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      std::string t(static_cast<size_t>(c.sizes[i]), static_cast<char>('a' + i));
      ASSERT_EQ(1, tb_InsertAt(tb, at, t.data(), c.sizes[i], static_cast<int>(i + 1)));
      at += c.sizes[i];
    }
    at = 0;
    for (size_t i = 0; i < c.attrs.size(); ++i) {
      long n = c.sizes[i] + (i + 1 == c.attrs.size() ? 1 : 0);
      ASSERT_EQ(1, chunk_SetAttr(tb->chunks, at, n, c.attrs[i]));
      at += n;
    }
    if (c.attrs.empty()) chunk_SetAttr(tb->chunks, 0, 1, 7);
    ASSERT_EQ(c.want_layout, layout(tb));
    px::sfile::RecordText rec;
    ASSERT_EQ(1, px::sfile::write_text_chunks(sf, rec, tb));
    // The expected text: the buffer's characters in order, the last left out.
    std::string text(static_cast<size_t>(chunk_Length(tb->chunks)), ' ');
    tb_Read(tb, 0, text.data(), static_cast<long>(text.size()));
    std::string want;
    size_t from = 0;
    for (size_t i = 0; i < c.want.size();) {
      if (c.want[i] == '<') {
        size_t close = c.want.find('>', i);
        size_t n = std::stoul(c.want.substr(i + 1, close - i - 1));
        want += text.substr(from, n);
        from += n;
        i = close + 1;
      } else {
        want += c.want[i++];
      }
    }
    EXPECT_EQ(text.size() - 1, from);
    EXPECT_EQ(want, rec.text);
    menu_Close(m);
  }
}

TEST_F(WriterTest, FieldBlocksCarryMarksDataAndNames) {
  menu_type m = menu_Open();
  menu_Printf(m, "@p[1,2]@fd3[###]", nullptr, string_funcs, "one", static_cast<char *>(nullptr),
              "");
  menu_Printf(m, "@p[2,0]@f{count}p[@[3,#]]", nullptr, int_funcs);
  sed_type s = open_sed(m);
  sed_MarkField(s, 1, 0x4e, 0x2f);
  std::vector<std::string> lines = lines_of(saved(&s->w));
  ASSERT_GE(lines.size(), 23u);
  std::vector<std::string> fields(lines.begin() + 10, lines.begin() + 23);
  EXPECT_EQ((std::vector<std::string>{"-1 -1 0 3 0", "string_funcs", "char *", "",
                                      "@p[1,2]@fD3[###]", "one", "", "", // null and "" alike
                                      "78 47 0 1 0", "int_funcs", "int *", "",
                                      "@p[2,0]@f{count}pD[###]"}),
            fields);
  sed_Close(s);
}

TEST_F(WriterTest, TheSedLineAndTheScreensFunctionNames) {
  struct Case {
    const char *what;
    std::function<void(sed_type)> set;
    std::string want; // the window part's aux line, then the sed line and its three names
  } cases[] = {
      {"defaults", [](sed_type) {}, "132|0 7 7 112 15 112|||"},
      {"own functions",
       [](sed_type s) {
         sed_SetMove(s, my_move);
         sed_SetSpecial(s, my_special);
         sed_SetAux(s, aux_Top);
         sed_SetHiColors(s, 0x0f, 0x70);
       },
       "132aux_Top|0 7 7 112 15 112|my_move|my_special|"},
      {"functions without names",
       [](sed_type s) {
         sed_SetMove(s, [](sed_type, int, int) { return 1; });
         sed_SetSpecial(s, [](sed_type, int) { return 1; });
       },
       "132|0 7 7 112 15 112|||"},
      {"no move method", [](sed_type s) { sed_SetMove(s, nullptr); }, "132|0 7 7 112 15 112|||"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    menu_type m = menu_Open();
    menu_Printf(m, "x");
    sed_type s = open_sed(m);
    sed_SetColors(s, 0x07, 0x07, 0x70);
    c.set(s);
    std::vector<std::string> l = lines_of(saved(&s->w));
    ASSERT_GE(l.size(), 16u);
    size_t n = l.size();
    EXPECT_EQ(c.want, l[2] + "|" + l[n - 4] + "|" + l[n - 3] + "|" + l[n - 2] + "|" + l[n - 1]);
    sed_Close(s);
  }
}

TEST_F(WriterTest, AUserFunctionBobWritesItsClassLineValueAndName) {
  void *uf = ufunc_Open(my_user, 42);
  ASSERT_NE(nullptr, uf);
  menu_type m = menu_Open();
  menu_Printf(m, "@fb[#]", nullptr, string_funcs, uf);
  sed_type s = open_sed(m);
  std::vector<std::string> l = lines_of(saved(&s->w));
  ASSERT_GE(l.size(), 19u);
  EXPECT_EQ((std::vector<std::string>{"-1 -1 0 1 1", "string_funcs", "char *", "", "@p[0,0]@fD[#]",
                                      "", "ufunc_Class", "42", "my_user"}),
            std::vector<std::string>(l.begin() + 10, l.begin() + 19));
  sed_Close(s);
}

// A dependent bob's field is written where the bob lies in the parent's
// rows and columns (a designer moves the field by moving the bob); an
// independent bob's field keeps its own place.
TEST_F(WriterTest, ADependentBobsFieldIsWrittenWhereTheBobLies) {
  for (bool border : {false, true}) {
    SCOPED_TRACE(border ? "bordered bob" : "plain bob");
    menu_type bm = menu_Open();
    menu_Printf(bm, "@f[####]", nullptr, string_funcs);
    sed_type bob = sed_CreateBob(open_sed(bm), BOB_DEPENDENT);
    if (border) sed_SetBorder(bob, bd_1);
    menu_type ind = menu_Open();
    menu_Printf(ind, "@f[##]", nullptr, string_funcs);
    sed_type other = sed_CreateBob(open_sed(ind), BOB_INDEPENDENT);
    menu_type m = menu_Open();
    for (int r = 0; r < 8; ++r)
      menu_Printf(m, "@p[%d,0]row %02d ............", r, r);
    menu_Printf(m, "@p[3,10]@fb[]", nullptr, string_funcs, bob);
    menu_Printf(m, "@p[6,1]@fb[]", nullptr, string_funcs, other);
    sed_type s = open_sed(m);
    sed_SetHeight(s, 5);
    sed_SetPosition(s, 2, 2);
    sed_Scroll(s, 2, 0);
    auto markups = [&] {
      std::string r;
      for (const std::string &l : lines_of(saved(&s->w)))
        if (l.rfind("@p[", 0) == 0) r += l + " ";
      return r;
    };
    // Each bob's record (with its own field) follows its field's block.
    EXPECT_EQ("@p[3,10]@fD[] @p[0,0]@fD[####] @p[6,1]@fD[] @p[0,0]@fD[##] ", markups())
        << "a bob at its field, the parent scrolled";
    int row, col;
    win_GetPosition(&s->w, &row, &col);
    win_MoveChar(&bob->w, row, col + 4); // its outer corner to the view's row 0, column 4
    EXPECT_EQ("@p[2,4]@fD[] @p[0,0]@fD[####] @p[6,1]@fD[] @p[0,0]@fD[##] ", markups())
        << "moved: row 0 of the view is row 2 of the menu";
    sed_Close(s);
  }
}

// Records that could not be read back are refused whole: the file keeps
// every byte it had, including an earlier record under the same name.
TEST_F(WriterTest, ARecordThatCouldNotBeReadBackIsRefusedAndNothingIsWritten) {
  struct Case {
    const char *what;
    std::function<sed_type()> make;
    std::string reason; // what the message says after "line N: "
  } cases[] = {
      {"a title with a newline",
       [] {
         menu_type m = menu_Open();
         menu_Printf(m, "x");
         sed_type s = open_sed(m);
         sed_SetBorder(s, bd_1);
         sed_SetBorderTitle(s, "two\nlines");
         return s;
       },
       "the border title holds a newline"},
      {"a data item with a newline",
       [] {
         menu_type m = menu_Open();
         menu_Printf(m, "@fd[#]", nullptr, string_funcs, "a\nb");
         return open_sed(m);
       },
       "a data item holds a newline"},
      {"a variable name with a newline",
       [this] {
         menu_type m = menu_Open();
         menu_Printf(m, "@f[#]", nullptr, string_funcs);
         sed_type s = open_sed(m);
         EXPECT_EQ(1,
                   sfile_SetFieldNames(sf->tables, m, 0, "string_funcs", "cust\n.name", "char *"));
         return s;
       },
       "the variable name holds a newline"},
      {"a data item over 1000 characters",
       [] {
         static std::string big(1001, 'd');
         menu_type m = menu_Open();
         menu_Printf(m, "@fd[#]", nullptr, string_funcs, big.c_str());
         return open_sed(m);
       },
       "a data item is longer than 1000 characters"},
      {"a field whose markup is over 1000 characters",
       [] {
         // Alternating escaped template characters, two characters each.
         std::string markup = "@f[";
         for (int i = 0; i < 300; ++i)
           markup += "@@%%";
         markup += "#]";
         menu_type m = menu_Open();
         menu_Printf(m, markup.c_str(), nullptr, string_funcs);
         return open_sed(m);
       },
       "the field markup is longer than 1000 characters"},
      {"bobs nested 21 deep", [] { return nested(21); }, "bobs are nested deeper than 20"},
  };
  menu_type gm = menu_Open();
  menu_Printf(gm, "good");
  sed_type good = open_sed(gm);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(1, sfile_SaveScreen(sf, &good->w, "kept"));
    bfile_Close(sf->bf); // the bytes on disk, then the file opened again
    const std::string before = bftest::slurp(path);
    sf->bf = bfile_Open(path.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, sf->bf);
    sed_type s = c.make();
    for (const char *name : {"kept", "new"}) {
      EXPECT_EQ(0, sfile_SaveScreen(sf, &s->w, name));
      std::string err = sfile_Error(sf);
      EXPECT_EQ(0u, err.rfind("Unable to save screen. line ", 0)) << err;
      EXPECT_NE(std::string::npos, err.find(c.reason)) << err;
    }
    EXPECT_EQ(0, win_FindByName("new") != nullptr);
    bfile_Close(sf->bf);
    EXPECT_EQ(before, bftest::slurp(path));
    sf->bf = bfile_Open(path.c_str(), SFILE_BLOCKSIZE, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, sf->bf);
    sed_Close(s);
  }
  sed_Close(good);
}

TEST_F(WriterTest, BobsNested20DeepAreSaved) {
  sed_type inner = nested(20);
  EXPECT_EQ(1, sfile_SaveScreen(sf, &inner->w, "deep")) << sfile_Error(sf);
  sed_Close(inner);
}

// A failed write answers 0 with a message; a block the save had made is
// taken away again, and the file stays sound.
TEST_F(WriterTest, WriteFailuresAnswerZeroAndLeaveTheFileSound) {
  menu_type m = menu_Open();
  menu_Printf(m, "@f[####] some text", nullptr, string_funcs);
  sed_type s = open_sed(m);
  close_file();
  for (long at = 1; at <= 3; ++at) {
    SCOPED_TRACE(at);
    bftest::FaultIo::base = &px::bfile::system_io();
    bftest::UseIo io(bftest::FaultIo::table());
    sf = sfile_Open(path.c_str(), kTable, nullptr, SFILE_TITLE, 0);
    ASSERT_NE(nullptr, sf);
    bftest::FaultIo::arm(bftest::FaultIo::Mode::Fail, at);
    EXPECT_EQ(0, sfile_SaveScreen(sf, &s->w, "scr"));
    EXPECT_NE(std::string::npos, std::string(sfile_Error(sf)).find("could not be written"))
        << sfile_Error(sf);
    bftest::FaultIo::disarm();
    EXPECT_EQ(0, bfile_Exists(sf->bf, "scr"));
    close_file();
    EXPECT_EQ(BFILE_SOUND, bfile_Check(path.c_str(), nullptr, nullptr));
  }
  // A read-only file.
  {
    sf = sfile_Open(path.c_str(), kTable, nullptr, SFILE_TITLE, 1);
    ASSERT_NE(nullptr, sf);
    EXPECT_EQ(0, sfile_SaveScreen(sf, &s->w, "scr"));
    EXPECT_NE(std::string::npos, std::string(sfile_Error(sf)).find("could not be written"))
        << sfile_Error(sf);
  }
  sed_Close(s);
}

} // namespace

namespace {

// Memory running out anywhere in a save fails that save with a message and
// leaves the file sound; a save that went through stored the whole record.
TEST_F(WriterTest, RunningOutOfMemoryAnywhereFailsOnlyThatSave) {
  menu_type bm = menu_Open();
  menu_Printf(bm, "@fd[###]", nullptr, string_funcs, "item");
  sed_type bob = sed_CreateBob(open_sed(bm), BOB_INDEPENDENT);
  menu_type m = menu_Open();
  // A markup long enough that writing it takes memory of its own.
  menu_Printf(m, "Text @a[0x1e]and more@f{customer}b[@[20,#]]", nullptr, string_funcs, bob);
  sed_type s = open_sed(m);
  sed_SetBorder(s, bd_1);
  sed_SetBorderTitle(s, "T");
  const std::string want = saved(&s->w, "ref");
  int failed = 0;
  for (long n = 1;; ++n) {
    mem_FailNth(n);
    int r = sfile_SaveScreen(sf, &s->w, "scr");
    bool hit = mem_Attempts() >= n;
    mem_FailOff();
    if (!r) {
      ++failed;
      EXPECT_STRNE("", sfile_Error(sf)) << n;
    } else {
      std::string b = block("scr");
      EXPECT_EQ(want, b.substr(0, want.size())) << n;
    }
    EXPECT_EQ(BFILE_SOUND, bfile_Check(path.c_str(), nullptr, nullptr)) << n;
    if (!hit) break;
  }
  EXPECT_GT(failed, 0);
  sed_Close(s);
}

} // namespace

namespace {

// A window of a class that only the program's table names, and that is no
// sed, is checked as that file's loads read it: saved, it holds the window
// part alone.
const fsyminit_struct kPlainTable[] = {
    {FSYM_CLASS},
    {"plainwin_Class", reinterpret_cast<VOID_FPTR>(plainwin_Class), nullptr},
    {"sedwin_Class", reinterpret_cast<VOID_FPTR>(sedwin_Class), nullptr},
    {FSYM_LISTEND},
};

TEST_F(WriterTest, APlainWindowOfTheFilesTableIsSaved) {
  sfile_type plain =
      sfile_Open(dir.file("plain.tsy").c_str(), kPlainTable, nullptr, SFILE_TITLE, 0);
  ASSERT_NE(nullptr, plain);
  const ocbox cb{2, 11, 1, 3};
  win_type w = win_OpenChar(plainwin_Class, &cb);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(1, sfile_SaveScreen(plain, w, "plain")) << sfile_Error(plain);
  EXPECT_EQ(0u, bftest::read_all(plain->bf, "plain").rfind("plainwin_Class\n132\n132\n", 0));
  wobj_Close(w);
  sfile_Close(plain);
}

} // namespace
