// Block file property: random sequences of writes, rewrites, appends,
// deletes, reads, position saves and reopenings, checked against a map of
// names to contents. Every read is compared, and the integrity check must
// find nothing after every step. A second file runs the same steps with full
// directory rewrites and must stay byte-identical to the first.
#include "bfile_format.h"
#include "bfile_testutil.h"

#include <gtest/gtest.h>
#include <map>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

using namespace bftest;

namespace {

enum class Op { Write, Append, Delete, Read, ReadLines, Interleave, Reopen };

struct Step {
  Op op;
  int name;  // index into the name pool
  int other; // second name for Interleave
  std::vector<std::string> chunks;
  int readsize;
};

const std::vector<std::string> &pool() {
  static const std::vector<std::string> names = {
      "a", "b", "__work", "global", "scr0001", "Zed", "b a", std::string(87, 'L'), "\x7f\xff"};
  return names;
}

rc::Gen<std::string> gen_bytes(int b) {
  // Text with newlines (so lines vary) or raw bytes, up to about three blocks.
  return rc::gen::mapcat(rc::gen::inRange(0, 3 * b + 2), [](int n) {
    return rc::gen::oneOf(
        rc::gen::container<std::string>(size_t(n), rc::gen::element('x', 'y', ' ', '\n')),
        rc::gen::container<std::string>(size_t(n), rc::gen::arbitrary<char>()));
  });
}

rc::Gen<Step> gen_step(int b) {
  int names = int(pool().size());
  return rc::gen::build<Step>(
      rc::gen::set(&Step::op, rc::gen::weightedElement<Op>({{4, Op::Write},
                                                            {2, Op::Append},
                                                            {2, Op::Delete},
                                                            {3, Op::Read},
                                                            {2, Op::ReadLines},
                                                            {1, Op::Interleave},
                                                            {1, Op::Reopen}})),
      rc::gen::set(&Step::name, rc::gen::inRange(0, names)),
      rc::gen::set(&Step::other, rc::gen::inRange(0, names)),
      rc::gen::set(&Step::chunks,
                   rc::gen::mapcat(rc::gen::inRange(1, 5),
                                   [b](int n) {
                                     return rc::gen::container<std::vector<std::string>>(
                                         size_t(n), gen_bytes(b));
                                   })),
      rc::gen::set(&Step::readsize, rc::gen::inRange(1, 2 * b + 3)));
}

// One file under test, optionally with full directory rewrites.
struct Subject {
  std::string path;
  bool full;
  int b;
  bfile_type bf = nullptr;
  void open() {
    px::bfile::full_directory_rewrites = full;
    bf = bfile_Open(path.c_str(), b, nullptr, 0);
    px::bfile::full_directory_rewrites = false;
    RC_ASSERT(bf != nullptr);
  }
  void close() {
    bfile_Close(bf);
    bf = nullptr;
  }
};

std::string read_bytes(bfile_type bf, const std::string &name, int size) {
  RC_ASSERT(bfile_OpenBlock(bf, name.c_str(), 0) == 1);
  std::string s;
  std::vector<char> buf(static_cast<size_t>(size));
  int n;
  while ((n = bfile_Read(bf, buf.data(), size)) > 0) {
    RC_ASSERT(n <= size);
    s.append(buf.data(), size_t(n));
    if (n < size) {
      RC_ASSERT(bfile_Read(bf, buf.data(), size) == 0);
      break;
    }
  }
  return s;
}

// Reads a block as lines and rebuilds its bytes from them.
std::string read_lines(bfile_type bf, const std::string &name, int limit) {
  RC_ASSERT(bfile_OpenBlock(bf, name.c_str(), 0) == 1);
  std::string s;
  std::vector<char> buf(size_t(limit) + 1, '#');
  int n;
  while ((n = bfile_ReadLine(bf, buf.data(), limit, '\n')) > 0) {
    RC_ASSERT(buf[size_t(limit)] == '#');
    RC_ASSERT(n <= limit);
    s.append(buf.data(), size_t(n));
  }
  return s;
}

// Applies one step to a subject and checks its reads against the model
// (the model is updated by the caller, after both subjects ran the step).
void apply(Subject &s, const Step &st, const std::map<std::string, std::string> &model) {
  bfile_type bf = s.bf;
  const std::string &name = pool()[size_t(st.name)];
  px::bfile::full_directory_rewrites = s.full;
  switch (st.op) {
  case Op::Write:
  case Op::Append: {
    int ok = st.op == Op::Write ? bfile_OpenBlock(bf, name.c_str(), 801)
                                : bfile_AppendBlock(bf, name.c_str(), 801);
    RC_ASSERT(ok == 1);
    for (const auto &c : st.chunks)
      RC_ASSERT(bfile_Write(bf, c.data(), int(c.size())) == 1);
    break;
  }
  case Op::Delete:
    RC_ASSERT(bfile_DeleteBlock(bf, name.c_str()) == (model.count(name) ? 1 : -1));
    break;
  case Op::Read:
    if (model.count(name)) RC_ASSERT(read_bytes(bf, name, st.readsize) == model.at(name));
    break;
  case Op::ReadLines:
    if (model.count(name)) RC_ASSERT(read_lines(bf, name, 2 + st.readsize % 40) == model.at(name));
    break;
  case Op::Interleave: {
    // Half of one block, a visit to another, then the rest of the first.
    const std::string &other = pool()[size_t(st.other)];
    if (!model.count(name) || !model.count(other)) break;
    const std::string &want = model.at(name);
    RC_ASSERT(bfile_OpenBlock(bf, name.c_str(), 0) == 1);
    std::string got(want.size() / 2, '\0');
    RC_ASSERT(bfile_Read(bf, got.data(), int(got.size())) == int(got.size()));
    RC_ASSERT(bfile_SavePosition(bf) == 1);
    RC_ASSERT(read_bytes(bf, other, st.readsize) == model.at(other));
    RC_ASSERT(bfile_RestorePosition(bf) == 1);
    std::string rest(want.size() - got.size() + 1, '\0');
    int n = bfile_Read(bf, rest.data(), int(rest.size()));
    RC_ASSERT(got + rest.substr(0, size_t(n)) == want);
    break;
  }
  case Op::Reopen:
    s.close();
    s.open();
    break;
  }
  px::bfile::full_directory_rewrites = false;
}

void check_subject(Subject &s, const std::map<std::string, std::string> &model) {
  std::vector<std::string> problems = check(s.path);
  if (!problems.empty()) RC_FAIL("check: " + problems.front());
  RC_ASSERT(bfile_NameCount(s.bf) == int(model.size()));
  int i = 0;
  for (const auto &[name, data] : model)
    RC_ASSERT(std::string(bfile_NameAt(s.bf, i++)) == name);
}

RC_GTEST_PROP(BfileProperty, RandomOperationsMatchTheModel, ()) {
  const int b = *rc::gen::element(1, 3, 16, 64, 500);
  const auto steps = *rc::gen::container<std::vector<Step>>(gen_step(b));
  ScratchDir dir;
  Subject quick{dir.file("quick"), false, b}, full{dir.file("full"), true, b};
  quick.open();
  full.open();
  std::map<std::string, std::string> model;
  for (const Step &st : steps) {
    apply(quick, st, model);
    apply(full, st, model);
    const std::string &name = pool()[size_t(st.name)];
    std::string data;
    for (const auto &c : st.chunks)
      data += c;
    if (st.op == Op::Write) model[name] = data;
    if (st.op == Op::Append) model[name] += data;
    if (st.op == Op::Delete) model.erase(name);
    check_subject(quick, model);
    check_subject(full, model);
    RC_ASSERT(slurp(quick.path) == slurp(full.path));
  }
  for (const auto &[name, data] : model)
    RC_ASSERT(read_bytes(quick.bf, name, 97) == data);
  quick.close();
  full.close();
}

} // namespace
