// Name and path functions: the 8.3 checks, matching, and path arithmetic on
// "/"-separated names.
#include "px_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The limits are eight characters before the dot and three after it. "12345678.123" has its dot at
// index 8, so before = 8 and after = 12 - 8 - 1 = 3, and it passes. "TOOLONGNAME.C" fails with
// before = 11. A second dot or a leading one is refused inside the scan, before any length is
// looked at.
TEST(FileNames, ValidName) {
  struct Case {
    const char *name;
    int wildcards, valid;
  } cases[] = {
      {"", 0, 1},
      {"form.tsy", 0, 1},
      {"FORM.TSY", 0, 1},
      {"12345678.123", 0, 1},
      {"12345678", 0, 1},
      {"a#$%&'()", 0, 1},
      {"@!-{}_`^", 0, 1},
      {"~x", 0, 1},
      {"x.", 0, 1}, // an empty extension
      {"TOOLONGNAME.C", 0, 0},
      {"123456789", 0, 0},
      {"a.bcde", 0, 0},
      {"A.B.C", 0, 0},
      {".tsy", 0, 0},
      {"*.TSY", 1, 1},
      {"*.TSY", 0, 0},
      {"fo?m.*", 1, 1},
      {"a b", 0, 0},
      {"a/b", 0, 0},
      {"a\\b", 0, 0},
      {"a:b", 0, 0},
      {"a+b", 0, 0},
      {"\xe9t\xe9", 0, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(fname_Valid(c.name, c.wildcards), c.valid) << c.name << " " << c.wildcards;
  // A null name is refused even with wildcards permitted, while the empty name passes because its
  // length of 0 is within eight.
  EXPECT_EQ(fname_Valid(nullptr, 1), 0);
}

// fpath_Valid is looser than fname_Valid on long names but stricter on dots: "a./x" fails here,
// although fname_Valid accepts "x.". "." and ".." pass only as whole components, so "dir/.../x"
// fails when the character after the second dot is neither "/" nor the end.
TEST(FileNames, ValidPath) {
  struct Case {
    const char *path;
    int valid;
  } cases[] = {
      {"", 1},
      {"/", 1},
      {"/work/screens/form.tsy", 1},
      {"work//screens///", 1},
      {"../x/./y.c", 1},
      {"./", 1},
      {"averylongdirectoryname/x", 1}, // only the first eight are examined
      {"abcdefgh+/x", 1},              // so a bad ninth character passes too
      {"abcdefg+/x", 0},
      {"dir/.hidden", 0},
      {"dir/.../x", 0},
      {"a.bcde/x", 0},
      {"a./x", 0}, // an extension needs a character
      {"a.b.c", 0},
      {"c:/work", 0}, // no drive letters: ":" is no name character
      {"a\\b", 0},
      {"*.tsy", 0},
      {"a b/c", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(fpath_Valid(c.path), c.valid) << c.path;
  EXPECT_EQ(fpath_Valid(nullptr), 0);
}

// "f?rm.*" reaches "form" only through the second attempt in fname_Match: glob fails at the ".",
// the name has no dot, and so the stem "f?rm" is tried alone. In "a*b*c" the last "*" is retried
// one character further on after each mismatch, until "c" lines up with the end of "aXXbYYc".
TEST(FileNames, Match) {
  struct Case {
    const char *pattern, *name;
    int match;
  } cases[] = {
      {"*.*", "README", 1},
      {"*.*", "form.tsy", 1},
      {"*.*", ".profile", 1},
      {"*", "a.b.c", 1},
      {"*.tsy", "form.tsy", 1},
      {"*.tsy", "form.TSY", 0},
      {"*.tsy", "tsy", 0},
      {"f?rm.*", "form", 1},
      {"f?rm.*", "form.c", 1},
      {"f?rm.*", "frm", 0},
      {"a*b*c", "aXXbYYc", 1},
      {"a*b*c", "aXXbYY", 0},
      {"?", "", 0},
      {"", "", 1},
      {"a\\b", "a\\b", 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(fname_Match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// The text is changed in place and the same pointer comes back, so the argument has to be a
// writable array and not a string literal.
TEST(FileNames, LowerKeepsEverythingButAsciiLetters) {
  char s[] = "Form.TSY/\xC9x";
  EXPECT_EQ(fname_Lower(s), s);
  EXPECT_STREQ(s, "form.tsy/\xC9x");
  EXPECT_EQ(fname_Lower(nullptr), nullptr);
}

// Calls fn into a buffer of the given size; returns the result or "FAIL".
template <class Fn> std::string into(size_t size, Fn fn) {
  // No test may pass a size above 256, because fn is told the size it should respect and not how
  // large the buffer really is.
  char buf[256];
  // The "#" filling makes a write visible: a result would replace buf[0] with its first character
  // or, when empty, with its NUL.
  std::memset(buf, '#', sizeof buf);
  int ok = fn(buf, size);
  if (!ok) {
    EXPECT_EQ(buf[0], '#') << "a failed call wrote into the buffer";
    return "FAIL";
  }
  return buf;
}

// fpath_Parent works backwards through the components. For "a/./" it finds ".", shortens the text
// to "a/", then drops "a" and leaves "". For "/." it drops the "." and arrives at the root, which
// fails. After ".." it cannot drop a component, so it appends another level: "a/.." gives
// "a/../../".
TEST(FilePaths, AsDirectoryAndParent) {
  struct Case {
    const char *path, *asdir, *parent;
  } cases[] = {
      {"/work/screens/", "/work/screens/", "/work/"},
      {"/work/screens", "/work/screens/", "/work/"},
      {"/work/", "/work/", "/"},
      {"/", "/", "FAIL"},
      {"//", "//", "FAIL"},
      {"", "", "../"},
      {"sub", "sub/", ""},
      {"a/b/", "a/b/", "a/"},
      {"../", "../", "../../"},
      {"a/..", "a/../", "a/../../"},
      {"./", "./", "../"},
      {"a/./", "a/./", ""},
      {"/.", "/./", "FAIL"},
      {"c:\\work", "c:\\work/", ""}, // no drive letters or backslashes
  };
  for (const Case &c : cases) {
    // The two checks below do not print the path themselves, so the trace names the failing case.
    SCOPED_TRACE(c.path);
    EXPECT_EQ(into(256, [&](char *b, size_t n) { return fpath_AsDirectory(b, n, c.path); }),
              c.asdir);
    EXPECT_EQ(into(256, [&](char *b, size_t n) { return fpath_Parent(b, n, c.path); }), c.parent);
  }
}

TEST(FilePaths, JoinSplitConcat) {
  struct Join {
    const char *dir, *name, *out;
  } joins[] = {
      {"/work", "form.tsy", "/work/form.tsy"},
      {"/work/", "form.tsy", "/work/form.tsy"},
      {"", "form.tsy", "form.tsy"}, // no separator: stays relative
      {"/work/", "sub/", "/work/sub/"},
      {"/", "x", "/x"},
  };
  for (const Join &j : joins)
    EXPECT_EQ(into(256, [&](char *b, size_t n) { return fpath_Join(b, n, j.dir, j.name); }), j.out);

  // The cut falls just after the last "/", which stays with the directory. Backslashes and colons
  // are ordinary characters, so "c:name.tsy" has no directory part.
  struct Split {
    const char *path, *dir, *name;
  } splits[] = {
      {"/work/form.tsy", "/work/", "form.tsy"},
      {"form.tsy", "", "form.tsy"},
      {"c:name.tsy", "", "c:name.tsy"},
      {"/work/", "/work/", ""},
      {"/", "/", ""},
      {"a\\b/c", "a\\b/", "c"},
  };
  for (const Split &s : splits) {
    char d[64], n[64];
    // A failed split leaves both arrays uninitialised, so the test must stop here before comparing
    // them.
    ASSERT_EQ(fpath_Split(s.path, d, sizeof d, n, sizeof n), 1) << s.path;
    EXPECT_STREQ(d, s.dir);
    EXPECT_STREQ(n, s.name);
  }
  char n[64];
  EXPECT_EQ(fpath_Split("/work/x.c", nullptr, 0, n, sizeof n), 1); // either buffer may be absent
  EXPECT_STREQ(n, "x.c");
  EXPECT_EQ(fpath_Split(nullptr, nullptr, 0, n, sizeof n), 0);

  // Unlike fpath_Join, fpath_Concat adds no separator; the "/" comes from the first argument.
  EXPECT_EQ(into(256, [](char *b, size_t n) { return fpath_Concat(b, n, "/work/", "*.tsy"); }),
            "/work/*.tsy");
}

TEST(FilePaths, ResultsThatDoNotFitFailWithoutWriting) {
  // Exactly fitting (result plus NUL) works; one byte less fails untouched.
  EXPECT_EQ(into(6, [](char *b, size_t n) { return fpath_AsDirectory(b, n, "work"); }), "work/");
  EXPECT_EQ(into(5, [](char *b, size_t n) { return fpath_AsDirectory(b, n, "work"); }), "FAIL");
  EXPECT_EQ(into(3, [](char *b, size_t n) { return fpath_Parent(b, n, ""); }), "FAIL");
  EXPECT_EQ(into(4, [](char *b, size_t n) { return fpath_Parent(b, n, ""); }), "../");
  // "ab/cde" is 2 + 1 + 3 characters and a NUL, so it needs 7 bytes.
  EXPECT_EQ(into(6, [](char *b, size_t n) { return fpath_Join(b, n, "ab", "cde"); }), "FAIL");
  EXPECT_EQ(into(7, [](char *b, size_t n) { return fpath_Join(b, n, "ab", "cde"); }), "ab/cde");
  EXPECT_EQ(into(4, [](char *b, size_t n) { return fpath_Concat(b, n, "ab", "cd"); }), "FAIL");
  // Even an empty result needs one byte for its NUL, so size 0 fails.
  EXPECT_EQ(into(0, [](char *b, size_t n) { return fpath_AsDirectory(b, n, ""); }), "FAIL");
  char d[4] = "###", nm[4] = "###";
  // The name "de" would fit, yet it stays unwritten because both sizes are checked before either
  // part is copied.
  EXPECT_EQ(fpath_Split("abc/de", d, sizeof d, nm, sizeof nm), 0); // "abc/" does not fit
  EXPECT_STREQ(nm, "###");
  EXPECT_EQ(fpath_Split("ab/cdef", d, sizeof d, nm, sizeof nm), 0); // "cdef" does not fit
  EXPECT_STREQ(d, "###");
}

// Overlap works only because of the copying order, so reordering the moves in the path functions
// would break these cases.
TEST(FilePaths, TheBufferMayBeAnInput) {
  char a[64] = "/work/screens";
  ASSERT_EQ(fpath_AsDirectory(a, sizeof a, a), 1);
  EXPECT_STREQ(a, "/work/screens/");
  ASSERT_EQ(fpath_Parent(a, sizeof a, a), 1);
  EXPECT_STREQ(a, "/work/");
  ASSERT_EQ(fpath_Join(a, sizeof a, a, "form.tsy"), 1);
  EXPECT_STREQ(a, "/work/form.tsy");
  char b[64] = "file.c";
  // Here the buffer is the second input: "file.c" is moved up by four first, since writing "dir/"
  // first would overwrite "file".
  ASSERT_EQ(fpath_Concat(b, sizeof b, "dir/", b), 1);
  EXPECT_STREQ(b, "dir/file.c");
  char c[64] = "dir/file.c", name[64];
  // The name is copied out first, because the directory's NUL lands at index 4, on the "f" of
  // "file.c".
  ASSERT_EQ(fpath_Split(c, c, sizeof c, name, sizeof name), 1);
  EXPECT_STREQ(c, "dir/");
  EXPECT_STREQ(name, "file.c");
  char e[64] = "dir/file.c", dir[64];
  // With the name buffer as the path the order is reversed: moving "file.c" to the front first
  // would destroy "dir/".
  ASSERT_EQ(fpath_Split(e, dir, sizeof dir, e, sizeof e), 1);
  EXPECT_STREQ(dir, "dir/");
  EXPECT_STREQ(e, "file.c");
}

} // namespace
