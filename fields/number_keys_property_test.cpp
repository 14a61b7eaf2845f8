// Random keys typed into every number kind, over random starting values and
// field widths: the record never grows past its field, nothing is written
// outside the variable's own bytes, and storing what was typed never fails
// in a way that breaks the program (run under the sanitizers for overruns).
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstring>
#include <string>

#include "px_fields.h"
#include "runtime/testing/rt_fixture.h"

using namespace rtt;

namespace {

struct Kind {
  const char *name;
  field_funcs_struct *funcs;
};

const Kind kKinds[] = {
    {"int", int_funcs},       {"pint", pint_funcs},       {"long", long_funcs},
    {"plong", plong_funcs},   {"clong", clong_funcs},     {"hex", hex_funcs},
    {"sint", sint_funcs},     {"slong", slong_funcs},     {"money", money_funcs},
    {"cmoney", cmoney_funcs}, {"sdouble", sdouble_funcs}, {"sfloat", sfloat_funcs},
    {"double", double_funcs}, {"range", range_funcs},     {"togint", togint_funcs},
};

const char *const kKeys[] = {"0",      "1",       "5",      "9",     "-",           " ",
                             ".",      ",",       "e",      "x",     "{BACKSPACE}", "{DEL}",
                             "{LEFT}", "{RIGHT}", "{HOME}", "{END}", "{INS}"};

class NumberKeys : public RuntimeTest {};

TEST_F(NumberKeys, RandomKeysStayWithinRecordAndVariable) {
  for (const Kind &kind : kKinds)
    EXPECT_TRUE(rc::check(kind.name, [&kind](void) {
      int width = *rc::gen::inRange(1, 28);
      constexpr size_t kOffset = 8, kSize = 32;
      unsigned char bytes[kSize];
      std::memset(bytes, 0xAB, sizeof bytes);
      auto start = *rc::gen::container<std::vector<unsigned char>>(
          static_cast<size_t>(kind.funcs->vsize), rc::gen::arbitrary<unsigned char>());
      std::memcpy(bytes + kOffset, start.data(), start.size());
      std::string script;
      int count = *rc::gen::inRange(0, 30);
      for (int i = 0; i < count; ++i)
        script += kKeys[*rc::gen::inRange<size_t>(0, std::size(kKeys))];
      script += "{ENTER}";

      px::memdisp::clear_input();
      menu_type m = menu_Open();
      std::string markup = "@fd3[" + std::string(static_cast<size_t>(width), '#') + "]";
      const char *data1 = kind.funcs == togint_funcs ? "Red,Green,Blue"
                          : *rc::gen::inRange(0, 2)  ? "(-100,100)(1e3,)"
                                                     : "";
      menu_Printf(m, markup.c_str(), bytes + kOffset, kind.funcs, "", data1, "");
      menu_Flush(m);
      sed_type sed = sed_Open(m);
      RC_ASSERT(sed != nullptr);
      sed_Repaint(sed);
      std::string errors;
      px::memdisp::feed_script(script, &errors);
      RC_ASSERT(errors.empty());
      try {
        sed_Go(sed);
      } catch (const KeysEnded &) {
        // A refused value waits for more keys: stored below all the same.
      }
      field_type f = sed_GetField(sed, 0);
      RC_ASSERT(static_cast<int>(std::strlen(f->record)) <= f->wcount);
      if (kind.funcs->sexit) kind.funcs->sexit(sed, 0);
      sed_Close(sed);
      for (size_t i = 0; i < kSize; ++i) {
        if (i >= kOffset && i < kOffset + static_cast<size_t>(kind.funcs->vsize)) continue;
        RC_ASSERT(bytes[i] == 0xAB);
      }
    }));
}

} // namespace
