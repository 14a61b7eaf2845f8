// The status line (message kinds, resting text, cursor position), the tone,
// and the input and yes/no prompts on the memory display.
#include <string>

#include "designer/messages/testing/msg_fixture.h"

using namespace msgtest;

namespace {

// Checks the status line, tone and prompts by queuing keys, making one call, then reading back the
// memory display, the recorded sounds and the bound variables. The tests share the global tsy
// state, which the fixtures prepare before each test. Keys must be queued before the call that
// reads them, because running out throws KeysEnded unless on_keys_ended supplies more. The last
// fixture clears the status line, so that the first message has to load it from the shipped
// configuration.
class Messages : public MsgTest {};

TEST_F(Messages, KindsShowWaitAndSound) {
  // The leading blank is part of the expected text, so the comparison below relies on trim leaving
  // it in place.
  tsy.resting = " rest";
  // Only kind 2 sounds, and only with sound on; turning sound off silences it but does not stop
  // the wait.
  struct Case {
    int kind, sound, tones;
    bool waits;
  } cases[] = {{0, 1, 0, false}, {1, 1, 0, true}, {2, 1, 1, true}, {2, 0, 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.sound);
    sound_ = c.sound;
    // Sounds accumulate over the cases, so each case compares against its own starting count.
    int before = sounds();
    keys({'k'});
    tsy_Message("Hello there", c.kind);
    EXPECT_EQ(c.tones, sounds() - before);
    if (c.tones) {
      EXPECT_EQ(1500, px::memdisp::sounds().back().tone);
      EXPECT_EQ(1, px::memdisp::sounds().back().hundredths);
    }
    // A waiting kind puts the resting text back; the key stays pending.
    EXPECT_EQ(c.waits ? " rest" : "Hello there", trim(row_text(kStatusRow).substr(0, kMsgWidth)));
    // Reading the key also empties the queue, so the next case, or the final wait, does not find
    // it.
    EXPECT_EQ('k', kb_Read() & 0xFF);
  }
  // With no key to come, a waiting kind waits for one.
  EXPECT_THROW(tsy_Message("Wait", 2), KeysEnded);
}

TEST_F(Messages, LongTextIsCutToTheField) {
  std::string text(200, 'x');
  // END would show up on the row if the cut kept the tail of the text instead of its start.
  text += "END";
  tsy_Message(text.c_str(), 0);
  EXPECT_EQ(std::string(kMsgWidth, 'x'), row_text(kStatusRow).substr(0, kMsgWidth));
  EXPECT_EQ(std::string(kMsgWidth, 'x'), msg_); // the variable too, within its size
  tsy_Message(nullptr, 0);                      // no resting text yet: an empty line
  EXPECT_EQ("", trim(row_text(kStatusRow).substr(0, kMsgWidth)));
}

TEST_F(Messages, NoStatusLineShowsNothing) {
  tsy.status = nullptr; // and no configuration file to load it from
  tsy_Message("lost", 0);
  tsy_RestingText(nullptr);
  tsy_ShowPosition(tsy.settings);
  EXPECT_EQ("", row_text(kStatusRow));
  EXPECT_EQ(nullptr, tsy.status);
}

TEST_F(Messages, ShowPositionFillsRowAndColumn) {
  sed_type s = open_sed("abc");
  // Row and column differ so that a swap of the two would be noticed.
  s->textrow = 12;
  s->textcol = 34;
  tsy_ShowPosition(s);
  EXPECT_EQ(12, row_);
  EXPECT_EQ(34, col_);
  EXPECT_NE(std::string::npos, row_text(kStatusRow).find("12"));
  EXPECT_NE(std::string::npos, row_text(kStatusRow).find("34"));
  sed_Close(s);
}

TEST_F(Messages, ToneAndBeep) {
  int before = sounds();
  sound_ = 0;
  tsy_Tone();
  EXPECT_EQ(before, sounds());
  sound_ = 1;
  tsy_Tone();
  ASSERT_EQ(before + 1, sounds());
  // A frequency of zero or below returns 0 like a real beep, so only the sound count tells them
  // apart.
  EXPECT_EQ(0, tsy_Beep(nullptr, 0));
  EXPECT_EQ(0, tsy_Beep(nullptr, -5));
  EXPECT_EQ(before + 1, sounds());
  EXPECT_EQ(0, tsy_Beep(nullptr, 880));
  ASSERT_EQ(before + 2, sounds());
  EXPECT_EQ(880, px::memdisp::sounds().back().tone);
  EXPECT_EQ(10, px::memdisp::sounds().back().hundredths);
}

// A screen "main" whose field "addr" carries the embedded screen.
class Resting : public MsgTest {
protected:
  // inner_ has to become a bob before main_ is opened, because main_ takes it as the data of its
  // "addr" field. TearDown closes main_ alone.
  void SetUp() override {
    MsgTest::SetUp();
    inner_ = open_sed("@f{street}[##########]", street_, string_funcs);
    sed_CreateBob(inner_, BOB_DEPENDENT);
    main_ = open_sed("Name @f{name}[#####]\n@f{addr}b[]", name_, string_funcs, nullptr, bob_funcs,
                     inner_);
    // The resting text begins with this name, which the screen holds as a handle into
    // tsy.scrnames.
    sedwin_Data(main_)->screenname = nindex_Add(tsy.scrnames, "main", nullptr);
  }
  void TearDown() override {
    sed_Close(main_);
    MsgTest::TearDown();
  }
  sed_type main_ = nullptr, inner_ = nullptr;
  char street_[11] = {}, name_[6] = {};
};

TEST_F(Resting, EmbeddedScreenNamesItsField) {
  ASSERT_EQ(&main_->w, inner_->w.parent);
  tsy_RestingText(inner_);
  // The first character is a marker: blank for an unmodified screen, a star for a modified one.
  EXPECT_STREQ(" main.addr", tsy.restbuf);
  EXPECT_EQ(tsy.restbuf, tsy.resting);
  EXPECT_EQ("main.addr", row_text(kStatusRow).substr(1, 9));
  // The flag is set on the outer screen only, yet the text asked for through inner_ gains the
  // star.
  sedwin_Data(main_)->flags |= SEDWIN_MODIFIED;
  tsy_RestingText(inner_);
  EXPECT_STREQ("*main.addr", tsy.restbuf);
  tsy_RestingText(main_);
  EXPECT_STREQ("*main", tsy.restbuf);
}

TEST_F(Resting, DeepPathLosesItsStart) {
  // 20 levels of 29-character field names: longer than the buffer.
  sed_type s = open_sed("@f{leaf}[###]", nullptr, string_funcs);
  // s moves outward with each level, so the innermost screen is remembered here for the call that
  // builds the path.
  sed_type leaf = s;
  std::string innermost;
  for (int level = 0; level < 20; ++level) {
    // Level 0 gives 28 times 'a' and then 'A', level 19 ends in 'T'. With its dot each level adds
    // 30 characters, 600 in all.
    std::string name = std::string(28, 'a' + level) + static_cast<char>('A' + level);
    if (level == 0) innermost = name;
    std::string markup = "@f{" + name + "}b[]";
    sed_CreateBob(s, BOB_DEPENDENT);
    s = open_sed(markup.c_str(), nullptr, bob_funcs, s);
  }
  sedwin_Data(s)->screenname = nindex_Add(tsy.scrnames, "top", nullptr);
  tsy_RestingText(leaf);
  std::string text = tsy.restbuf;
  // The cut text fills the buffer up to its terminator: the marker, three dots for the lost start,
  // then the tail.
  ASSERT_EQ(static_cast<size_t>(TSY_RESTINGMAX - 1), text.size());
  EXPECT_EQ(" ...", text.substr(0, 4));
  EXPECT_EQ("." + innermost, text.substr(text.size() - 30)) << "the innermost level stays";
  sed_Close(s);
}

class Prompts : public MsgTest {};

TEST_F(Prompts, TypingAndCancel) {
  char buf[TSY_PROMPTBUF] = "old";
  type("abc");
  keys({KEY_ENTER});
  // The first typed key replaces the old answer, so the result is "abc" and not "oldabc".
  EXPECT_EQ(1, tsy_Prompt("Name: ", buf, nullptr, nullptr, string_funcs, 58, nullptr, 0x30, 0x30,
                          0x4F, 0, 1));
  EXPECT_STREQ("abc", buf);
  keys({'x', KEY_ESC});
  EXPECT_EQ(0, tsy_Prompt("Name: ", buf, nullptr, nullptr, string_funcs, 58, nullptr, 0x30, 0x30,
                          0x4F, 0, 1));
  EXPECT_STREQ("abc", buf) << "a cancelled prompt stores nothing";
}

// Global because spy_special is a plain function and cannot capture a test's locals; each test
// that uses it clears it first.
std::string g_seen;
int spy_special(sed_type s, int key) {
  // Copies the row while the prompt is still up, at the first key only, then lets spc_Abort handle
  // the key so that Esc still cancels.
  if (g_seen.empty()) g_seen = px::memdisp::row_text(24);
  return spc_Abort(s, key);
}

TEST_F(Prompts, ShowsOnTheLastRowWithSound) {
  char buf[TSY_PROMPTBUF] = "";
  g_seen.clear();
  int before = sounds();
  keys({KEY_ESC});
  EXPECT_EQ(0, tsy_Prompt("Mail a@b: ", buf, nullptr, nullptr, string_funcs, 40, spy_special, 0x30,
                          0x30, 0x4F, 1, 1));
  EXPECT_EQ("Mail a@b: ", g_seen.substr(0, 10)) << "the prompt text is shown as it is";
  EXPECT_EQ(before + 1, sounds());
}

TEST_F(Prompts, TwoAnswers) {
  char a[TSY_PROMPTBUF] = "", b[TSY_PROMPTBUF] = "";
  type("one");
  keys({KEY_ENTER});
  type("two");
  keys({KEY_ENTER});
  // The first Enter moves on to the second answer and the second one ends the prompt, hence 2.
  EXPECT_EQ(2, tsy_Prompt("Search  : ", a, "Replace : ", b, xstring_funcs, 58, nullptr, 0x30, 0x30,
                          0x4F, 0, 1));
  EXPECT_STREQ("one", a);
  EXPECT_STREQ("two", b);
}

TEST_F(Prompts, WidthWithoutRoomIsRefused) {
  char buf[TSY_PROMPTBUF] = "keep";
  keys({'z'});
  // "Screen name? " is 13 characters long, so a width of 13 leaves no cell for the answer.
  EXPECT_EQ(0, tsy_Prompt("Screen name? ", buf, nullptr, nullptr, string_funcs, 13, nullptr, 0x30,
                          0x30, 0x4F, 0, 1));
  // Here "A: " would fit into 10, but the 15 characters of the second prompt do not; one prompt
  // without room refuses both.
  EXPECT_EQ(0, tsy_Prompt("A: ", buf, "Second prompt: ", buf, string_funcs, 10, nullptr, 0x30, 0x30,
                          0x4F, 0, 1));
  EXPECT_STREQ("keep", buf);
  EXPECT_EQ('z', kb_Read() & 0xFF) << "nothing was run";
}

TEST_F(Prompts, YesNoAnswers) {
  // The choices run Yes, No, the extra one, Cancel. With "Later", two Downs reach 3 and a third
  // reaches Cancel, which answers 0 like Esc. A letter answers at once, without Enter, and the
  // markup characters in "#1 @x]" must not upset the choice.
  struct Case {
    const char *extra;
    std::initializer_list<int> keys;
    int result;
  } cases[] = {
      {nullptr, {'y'}, 1},
      {nullptr, {'n'}, 2},
      {nullptr, {KEY_ENTER}, 1},
      {nullptr, {KEY_DOWN, KEY_ENTER}, 2},
      {nullptr, {KEY_ESC}, 0},
      {nullptr, {'c'}, 0},
      {"Later", {'l'}, 3},
      {"#1 @x]", {KEY_DOWN, KEY_DOWN, KEY_ENTER}, 3},
      {"Later", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.extra ? c.extra : "-") + " " + std::to_string(c.result));
    // Keys left over from a failed case would otherwise answer the next one.
    px::memdisp::clear_input();
    keys(c.keys);
    EXPECT_EQ(c.result, tsy_YesNo("Save it? ", c.extra, 58, 0x30, 0x30, 0x4F, 0));
    EXPECT_EQ(0, px::memdisp::pending());
  }
}

TEST_F(Prompts, AskTakesTheStatusColoursAndSound) {
  g_seen.clear();
  for (int on : {0, 1}) {
    sound_ = on;
    int before = sounds();
    // Runs when the prompt wants a key and none is queued, the moment its row can be read; it then
    // feeds 'n' and returns true to carry on.
    on_keys_ended = [] {
      g_seen = px::memdisp::text(0, 24, 80, 1) + px::memdisp::attrs(0, 24, 80, 1);
      px::memdisp::feed_key('n');
      return true;
    };
    EXPECT_EQ(2, tsy_Ask("OK to clear all the screen's contents? "));
    on_keys_ended = nullptr;
    EXPECT_EQ(before + on, sounds());
    EXPECT_EQ(0u, g_seen.find("OK to clear all the screen's contents? Yes, No, Cancel"));
    // The text takes 80 cells and a line end, so the attributes start at index 81, two hex digits
    // per cell.
    EXPECT_EQ("30", g_seen.substr(81, 2)) << "the status line's colours";
  }
}

} // namespace

// The status line and the popup template of the shipped configuration.
class Shipped : public MsgTest {
protected:
  void SetUp() override {
    MsgTest::SetUp();
    path_ = std::string(TSY_SHARE_DIR) + "/tsy.zor";
    if (access(path_.c_str(), R_OK) != 0) GTEST_SKIP() << "no " << path_;
    std::snprintf(tsy.cfgpath, sizeof tsy.cfgpath, "%s", path_.c_str());
    // With no status line, the first message has to load one through cfgpath.
    tsy.status = nullptr;
  }
  void TearDown() override {
    if (tsy.status) sed_Close(tsy.status);
    MsgTest::TearDown();
  }
  std::string path_;
};

TEST_F(Shipped, StatusLineLoadsOnFirstMessage) {
  tsy_Message("Now in INSERT mode.", 0);
  ASSERT_NE(nullptr, tsy.status);
  std::string row = px::memdisp::row_text(disp_Rows() - 1);
  EXPECT_EQ(0u, row.find("Now in INSERT mode.")) << row;
  EXPECT_NE(std::string::npos, row.find("3.2")) << row;
  sed_type s = open_sed("x");
  s->textrow = 41;
  s->textcol = 17;
  tsy_ShowPosition(s);
  row = px::memdisp::row_text(disp_Rows() - 1);
  EXPECT_NE(std::string::npos, row.find("41")) << row;
  EXPECT_NE(std::string::npos, row.find("17")) << row;
  sed_Close(s);
}

TEST_F(Shipped, PopupFromTheShippedTemplate) {
  // tsy_LoadPopup reads "pop" from tsy.work, so the work file is exchanged for the shipped one.
  sfile_Close(tsy.work);
  tsy.work = sfile_Open(path_.c_str(), tsy_SymbolTable(), tsy.lookup, SFILE_TITLE, 1);
  ASSERT_NE(nullptr, tsy.work);
  // Loaded once by itself, so that a missing template fails here and not later as a popup that
  // never opens.
  sed_type p = tsy_LoadPopup();
  ASSERT_NE(nullptr, p);
  sed_Close(p);
  nindex list = nindex_Create(4, 0);
  nindex_Add(list, "first", nullptr);
  nindex_Add(list, "second", nullptr);
  char var[11] = "";
  static char title[] = "Pick", label[] = "40";
  // The list, title and label land in the field's data items 3, 4 and 5, where the popup code
  // looks for them.
  sed_type d = open_sed("@fd6{name}[##########]", var, string_funcs, nullptr, nullptr, nullptr,
                        list, title, label);
  sed_SetSpecial(d, _spc_ListPopup);
  sed_Repaint(d);
  // '+' opens the popup, Down and Enter choose "second", and the last Enter ends the dialog with
  // 1, which stores the field into var.
  keys({'+', KEY_DOWN, KEY_ENTER, KEY_ENTER});
  EXPECT_EQ(1, sed_Go(d));
  EXPECT_STREQ("second", var);
  // The dialog's field still points at the list, so the dialog is closed before the list is
  // destroyed.
  sed_Close(d);
  nindex_Destroy(list);
}
