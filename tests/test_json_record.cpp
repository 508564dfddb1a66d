// JSON into a record by field name: members fill fields of their own type and range only.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/json_record.h"

namespace {
// Reads JSON texts into a record and checks that a member is stored only when it suits its field's
// type and range. kJsonFields ties each JSON name to a member pointer, and FromJson fills the
// record through it. The same struct holds the expected values.
struct Every {
  // The defaults mark untouched fields: a 7 or "kept" afterwards means nothing was stored, where a
  // zero could hide a cleared field.
  std::string text = "kept";
  int whole = 7;
  long long wide = 7;
  float single = 7;
  double dual = 7;
  bool flag = false;
  static constexpr auto kJsonFields =
      std::tuple{JsonField{"text", &Every::text}, JsonField{"whole", &Every::whole}, JsonField{"wide", &Every::wide},
                 JsonField{"single", &Every::single}, JsonField{"dual", &Every::dual}, JsonField{"flag", &Every::flag}};
};

TEST(JsonRecordTest, MembersFillFieldsOfTheirTypeAndRange) {
  struct Case {
    const char* json;
    Every want;
  };
  // An empty record expects the defaults throughout. The lowest long long is written as a
  // subtraction because its digits alone don't fit the type.
  const Case cases[] = {
      {R"({"text":"a","whole":-2147483648,"wide":-9223372036854775808,"single":3e38,"dual":1e308,"flag":true})",
       {"a", -2147483648, -9223372036854775807LL - 1, 3e38f, 1e308, true}},
      {R"({"whole":2147483648,"wide":9223372036854775808})", {}},  // beyond their types: once read negative
      {R"({"wide":18446744073709551615})", {}},
      {R"({"wide":9223372036854775807})", {"kept", 7, 9223372036854775807LL, 7, 7, false}},
      {R"({"single":1e39})", {}},                                  // beyond a float: once read as inf
      {R"({"single":-1e39,"dual":-1e39})", {"kept", 7, 7, 7, -1e39, false}},
      {R"({"whole":1.5,"single":"1","flag":1,"text":null})", {}},  // mistyped
      {R"({"whole":12,"unknown":[1,{"x":2}]})", {"kept", 12, 7, 7, 7, false}},
  };
  for (const Case& c : cases) {
    Every got;
    // A member that is skipped doesn't make the call fail.
    ASSERT_TRUE(FromJson(c.json, got)) << c.json;
    EXPECT_EQ(got.text, c.want.text) << c.json;
    EXPECT_EQ(got.whole, c.want.whole) << c.json;
    EXPECT_EQ(got.wide, c.want.wide) << c.json;
    EXPECT_EQ(got.single, c.want.single) << c.json;
    EXPECT_EQ(got.dual, c.want.dual) << c.json;
    EXPECT_EQ(got.flag, c.want.flag) << c.json;
  }
}
}  // namespace
