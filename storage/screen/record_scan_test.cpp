// The record checker: sound records walk to the end with every line's
// meaning; each damaged form fails with a message naming its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "px_sfile.h"

namespace {

// A sed with one field carrying a ufunc bob and two data items, a text of two
// attributes and the time line.
const std::string kSound = "sedwin_Class\n"             // 1
                           "132\n"                      // 2
                           "132aux_Top\n"               // 3
                           "2 5 10 40 0 1 1 8 7 3 7\n"  // 4
                           "\n"                         // 5 font
                           "bd_std\n"                   // 6
                           "Title\n"                    // 7
                           "\n"                         // 8 mouse
                           "\n"                         // 9 explode
                           "1 13 32000 4 1 0 0 32 32\n" // 10 menu line
                           "-1 -1 0 2 1\n"              // 11 field block
                           "string_funcs\n"             // 12
                           "char *\n"                   // 13
                           "name\n"                     // 14
                           "@p[0,6]@f{name}D2[#####]\n" // 15
                           "first\n"                    // 16
                           "\n"                         // 17 null item
                           "ufunc_Class\n"              // 18
                           "3\n"                        // 19
                           "my_func\n"                  // 20
                           "6 7\n"                      // 21 chunk
                           "Name: "                     // 22 raw
                           "6 31\n"                     // 22 chunk, on the same line
                           "ab\ncd\n"                   // 23, 24 raw
                           "0 31\n"                     // 25
                           "0 7 7 112 15 112\n"         // 26 sed line
                           "\n"                         // 27 move
                           "\n"                         // 28 special
                           "\n"                         // 29
                           "1766246400\n";              // 30 time

// kSound with its first line equal to `from` (counted by content, unique)
// replaced by `to`.
std::string with(const std::string &from, const std::string &to) {
  // Works on a copy, so kSound stays sound for the next case. The search is for a substring, not a
  // whole line, which lets a case replace part of a line ("1 13 32000") or a stretch over several
  // lines.
  std::string s = kSound;
  size_t at = s.find(from);
  // This check does not stop the function. When `from` is missing, the replace below gets npos as
  // its position and throws std::out_of_range, so a mistyped case ends the test instead of
  // scanning an undamaged record.
  EXPECT_NE(std::string::npos, at) << from;
  return s.replace(at, from.size(), to);
}

// Parallel vectors: index i in all three belongs to the same callback, so they must only grow
// together.
struct Seen {
  std::vector<int> lines;
  std::vector<std::string> meanings;
  std::vector<int> depths;
};

// The line callback; ctx must point to a Seen. The line's own text and length are ignored, and the
// meaning is copied into a string, so nothing here depends on how long the scanner keeps its
// buffer.
void collect(void *ctx, int lineno, int depth, const char *, int, const char *meaning) {
  auto *s = static_cast<Seen *>(ctx);
  s->lines.push_back(lineno);
  s->depths.push_back(depth);
  s->meanings.push_back(meaning);
}

// Answers an empty string for a sound record and the scanner's message for a damaged one. The
// buffer starts as "unset", so a failure that wrote no message shows up as that word and matches
// no expected text.
std::string scan_error(const std::string &rec) {
  char err[200] = "unset";
  // The size is passed along with the pointer, so a record is not cut at a zero byte inside it.
  int ok = sfile_ScanRecord(rec.data(), static_cast<long>(rec.size()), nullptr, nullptr, err,
                            sizeof err);
  return ok ? "" : err;
}

TEST(ScanRecord, SoundRecordHandsOverEveryLineWithItsMeaning) {
  Seen seen;
  // Starts non-empty, so that the comparison with "" below proves a successful scan clears the
  // buffer.
  char err[200] = "x";
  ASSERT_EQ(1, sfile_ScanRecord(kSound.data(), static_cast<long>(kSound.size()), collect, &seen,
                                err, sizeof err));
  EXPECT_STREQ("", err);
  // Only the first meaning that contains `part` is judged: its line and depth must both match, and
  // later matches are not tried. A text given here therefore has to be specific enough to hit the
  // intended line first. No match at all counts as a failure.
  auto has = [&](const std::string &part, int line, int depth) {
    for (size_t i = 0; i < seen.meanings.size(); ++i)
      if (seen.meanings[i].find(part) != std::string::npos)
        return seen.lines[i] == line && seen.depths[i] == depth;
    return false;
  };
  EXPECT_TRUE(has("aux function aux_Top", 3, 0));
  EXPECT_TRUE(has("geometry: top 2 left 5 bottom 10 right 40", 4, 0));
  EXPECT_TRUE(has("field 0 funcs string_funcs", 12, 0));
  EXPECT_TRUE(has("field 0 data 1 (null)", 17, 0));
  EXPECT_TRUE(has("class ufunc_Class", 18, 1));
  EXPECT_TRUE(has("user function my_func", 20, 1));
  EXPECT_TRUE(has("text chunk 6 characters, attribute 0x07", 21, 0));
  EXPECT_TRUE(has("end of text, attribute 0x1f", 25, 0));
  EXPECT_TRUE(has("sed: label 0", 26, 0));
  EXPECT_TRUE(has("time of saving", 30, 0));
}

TEST(ScanRecord, SmallestFormsAreSound) {
  // No fields, empty text, ten-number geometry, no time line; a ufunc alone.
  const std::string nofields = "sedwin_Class\n132\n132\n0 0 0 9 0 0 0 0 7 0\n\n\n\n\n\n"
                               "0 1 32000 4 0 0 0 32 32\n0 7\n0 7 7 112 -1 -1\n\n\n\n";
  // The stated text length is one more than the characters in the chunks: 1 here for none, 13 in
  // kSound for 6 + 6 = 12. With length 0 the chunk part drops out altogether, closing line
  // included, and the sed line follows the menu line directly.
  EXPECT_EQ("", scan_error(nofields));
  // A user-function record is just the class line, the value and the name; the value may be
  // negative and the name empty.
  EXPECT_EQ("", scan_error("ufunc_Class\n-5\n\n"));
  // Text length 0: no chunk lines at all.
  EXPECT_EQ("", scan_error("sedwin_Class\n132\n132\n0 0 0 9 0 0 0 0 7 0\n\n\n\n\n\n"
                           "0 0 32000 4 0 0 0 32 32\n0 7 7 112 -1 -1\n\n\n\n"));
}

TEST(ScanRecord, DamagedRecordsFailWithTheLineAndTheFault) {
  const std::string longline(1200, 'x');
  struct Case {
    std::string rec, message;
  } cases[] = {
      {with("Title\n", longline + "\n"), "line 7: line of 1200 characters (at most 1000)"},
      {with("6 7\nName: ", "1200 7\n" + std::string(1200, 'x')),
       "line 21: text chunk of 1200 characters (at most 1000)"},
      {with("6 7\nName: ", "-1 7\n"), "line 21: text chunk of -1 characters"},
      {with("6 7\n", "6 256\n"), "line 21: text chunk attribute 256 (0 to 255)"},
      {with("6 31\nab", "6 -1\nab"), "line 22: text chunk attribute -1"},
      {with("-1 -1 0 2 1", "-1 300 0 2 1"),
       "line 11: mark selected attribute 300 (0 to 255, or -1)"},
      {with("-1 -1 0 2 1", "-2 -1 0 2 1"), "line 11: mark attribute -2"},
      {with("-1 -1 0 2 1", "-1 -1 0 3 1"), "line 15: field 0: 3 data items for 2 data slots"},
      {with("-1 -1 0 2 1", "-1 -1 0 -1 1"), "line 11: data count -1"},
      {with("-1 -1 0 2 1", "-1 -1 0 2 2"), "line 11: bob flag 2"},
      {with("-1 -1 0 2 1", "-1 -1 0 2"), "line 11: field block: 4 numbers (5 expected)"},
      {with("2 5 10 40", "2 5 0 40"), "line 4: bottom 0 above top 2"},
      {with("2 5 10 40", "2 5 10 3"), "line 4: right 3 left of left 5"},
      {with("2 5 10 40", "2 5 40000 40"), "line 4: bottom 40000 (-32768 to 32767)"},
      {with("0 1 1 8 7 3 7\n", "0 1 1 8 7 3 -2\n"), "line 4: background attribute -2"},
      {with("0 1 1 8 7 3 7\n", "0 1 1 300 7 3 7\n"), "line 4: shadow attribute 300"},
      {with("0 1 1 8 7 3 7\n", "2 1 1 8 7 3 7\n"), "line 4: dependent flag 2"},
      {with("2 5 10 40", "2 5 1O 40"), "line 4: window geometry: \"1O\" is not a number"},
      {with("2 5 10 40", "2 5 10 40\x1b[2J"), "\"40\\x1b[2J\" is not a number"},
      {with("1 13 32000", "40000 13 32000"), "line 10: field count 40000 (0 to 32767)"},
      {with("1 13 32000", "1 -13 32000"), "line 10: text length -13"},
      {with("1 13 32000", "1 12 32000"), "line 22: text chunks hold more than the text length 12"},
      {with("1 13 32000", "1 20 32000"),
       "line 25: text ends after 12 characters; the text length 20"},
      {with("4 1 0 0 32 32", "4 1 0 0 32"), "line 10: menu line: 8 numbers (9 expected)"},
      {with("4 1 0 0 32 32", "4 1 0 0 32 999"), "line 10: tab fill character 999"},
      {with("0 7 7 112 15 112", "0 7 7 112 15 256"), "line 26: highlighted selected attribute 256"},
      {with("0 7 7 112 15 112", "0 7 7 -1 15 112"), "line 26: selected attribute -1"},
      {with("@p[0,6]@f{name}D2[#####]", "#####"),
       "line 15: field 0 markup does not begin with @p[row,column]@f"},
      {with("@p[0,6]@f{name}D2[#####]", "@p[0,6]text@f{name}D2[#####]"),
       "line 15: field 0 markup does not begin with @p[row,column]@f"},
      {with("@p[0,6]@f{name}D2[#####]", "@p[6]@f{name}D2[#####]"),
       "line 15: field 0 markup does not begin with @p[row,column]@f"},
      {with("bd_std\n", std::string(120, 'b') + "\n"),
       "line 6: the border name: a name of 120 characters (at most 99)"},
      {with("first\n", std::string(100, 'd') + "\n"),
       "line 16: field 0 data item of 100 characters (at most 99)"},
      {with("ufunc_Class\n3\n", "ufunc_Class\n70000\n"), "line 19: user-function value 70000"},
      {with("sedwin_Class\n", "\n"), "line 1: empty class line"},
      {with("132\n132aux_Top\n2 5 10 40 0 1 1 8 7 3 7\n", "132\n132aux_Top\n"),
       "no window geometry line"},
      {kSound.substr(0, kSound.find("6 31\n") + 8),
       "line 22: text chunk of 6 characters cut short"},
      {kSound.substr(0, kSound.find("0 7 7 112")), "line 26: the record ends where the sed line"},
      {"", "line 1: the record ends where the class line should be"},
  };
  for (const Case &c : cases) {
    std::string e = scan_error(c.rec);
    // A substring match, because some cases leave out the line number or the end of the message. A
    // mismatch does not stop the loop, so one run reports every case that differs.
    EXPECT_NE(std::string::npos, e.find(c.message)) << "got: " << e << "\nwant: " << c.message;
  }
}

TEST(ScanRecord, NestingDeeperThanTwentyFails) {
  // A chain of seds, each with one field whose bob is the next.
  auto sed = [](const std::string &inner) {
    std::string head = "sedwin_Class\n132\n132\n0 0 0 9 0 0 0 0 7 0\n\n\n\n\n\n"
                       "1 1 32000 4 0 0 0 32 32\n-1 -1 0 1 " +
                       std::string(inner.empty() ? "0" : "1") +
                       "\nstring_funcs\n\n\n@p[0,0]@f[#]\n\n";
    // The order matters: a bob's record follows its field's last data item (here one empty line)
    // and comes before the outer sed's closing chunk "0 7" and sed line.
    return head + inner + "0 7\n0 7 7 112 -1 -1\n\n\n\n";
  };
  std::string rec;
  // Built from the inside out: the first pass makes the innermost sed and each further pass pushes
  // it one level down, so 21 passes leave it at depth 20, the deepest allowed. The extra sed() in
  // the last check moves it to 21.
  for (int i = 0; i <= 20; ++i)
    rec = sed(rec); // depths 0..20
  EXPECT_EQ("", scan_error(rec));
  EXPECT_NE(std::string::npos, scan_error(sed(rec)).find("bobs nested more than 20 deep"));
}

TEST(ScanRecord, ArbitraryBytesNeverCrash) {
  // Every prefix of the sound record, and the record with bytes flipped.
  for (size_t n = 0; n < kSound.size(); ++n)
    sfile_ScanRecord(kSound.data(), static_cast<long>(n), nullptr, nullptr, nullptr, 0);
  std::string s = kSound;
  for (size_t i = 0; i < s.size(); ++i) {
    // Kept so the byte can be put back after its five replacements; each scan then differs from
    // the sound record in one byte at most.
    char old = s[i];
    for (char c : {'\0', '\n', '-', '9', '\xff'}) {
      s[i] = c;
      char err[8];
      sfile_ScanRecord(s.data(), static_cast<long>(s.size()), nullptr, nullptr, err, sizeof err);
    }
    s[i] = old;
  }
  // A null record is refused with 0 even though the length claims five characters.
  EXPECT_EQ(0, sfile_ScanRecord(nullptr, 5, nullptr, nullptr, nullptr, 0));
}

} // namespace
