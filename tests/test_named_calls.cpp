// Named calls to an object's behaviours, with the number converted to each operation's type.
#include "tests/test_support.h"

namespace {

// Two small behaviours publish operations by name, and the tests call them through the engine,
// either on an object or by tag. The engine matches the name, converts the float to the
// operation's parameter type and reports whether a receiver was found. The behaviours record what
// arrived, so the tests can check the converted value and who was reached.
class Receiver : public Behaviour {
 public:
  int lastInt = -1;
  float lastFloat = -1;
  int plain = 0;
  void ChangeScore(int v) { lastInt = v; }
  void ChangeFuel(float v) { lastFloat = v; }
  void SetZero() { ++plain; }
  BRX_NAMED_OPS(BRX_OP(Receiver, ChangeScore), BRX_OP(Receiver, ChangeFuel), BRX_OP(Receiver, SetZero))
};

class OtherReceiver : public Behaviour {
 public:
  int score = 0;
  void ChangeScore(int v) { score += v; }
  BRX_NAMED_OPS(BRX_OP(OtherReceiver, ChangeScore))
};

TEST_F(EngineTest, NamedCallConvertsTheNumber) {
  auto& target = Make("controller");
  auto& r = target.Add<Receiver>();
  struct Case {
    const char* op;
    float number;
    int expectInt;
    float expectFloat;
  };
  // Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2. A number too big for int is
  // held at the largest int and NaN becomes 0, where a plain cast would be undefined. The -1
  // entries mean the other operation's field stays untouched.
  const Case cases[] = {
      {"ChangeScore", 100.0f, 100, -1},  {"ChangeScore", 2.9f, 2, -1},  {"ChangeScore", -2.9f, -2, -1},
      {"ChangeScore", 1e20f, 2147483647, -1}, {"ChangeScore", NAN, 0, -1}, {"ChangeFuel", 25.5f, -1, 25.5f},
  };
  for (const Case& c : cases) {
    r.lastInt = -1;
    r.lastFloat = -1;
    EXPECT_TRUE(engine.SendNamedCall(target, c.op, c.number));
    EXPECT_EQ(r.lastInt, c.expectInt) << c.op << " " << c.number;
    EXPECT_EQ(r.lastFloat, c.expectFloat) << c.op << " " << c.number;
  }
  EXPECT_TRUE(engine.SendNamedCall(target, "SetZero", 7));  // the number is dropped
  EXPECT_EQ(r.plain, 1);
}

TEST_F(EngineTest, NamedCallReachesEveryBehaviourThatOffersIt) {
  auto& target = Make("controller");
  target.SetTag("GameController");
  auto& a = target.Add<Receiver>();
  auto& b = target.Add<OtherReceiver>();
  // The call doesn't stop at the first match: both behaviours on the object receive the 100.
  EXPECT_TRUE(engine.SendNamedCallToTag("GameController", "ChangeScore", 100));
  EXPECT_EQ(a.lastInt, 100);
  EXPECT_EQ(b.score, 100);
}

TEST_F(EngineTest, NamedCallMissesAreLoggedNotFatal) {
  // The capture must exist before the calls, so that it catches their messages.
  Log::Capture log;
  auto& target = Make("controller");
  target.SetTag("GameController");
  target.Add<OtherReceiver>();
  // Two kinds of miss return false with different messages: an object that lacks the operation,
  // and a tag that no active object carries.
  EXPECT_FALSE(engine.SendNamedCall(target, "AlterSpawnGap", 1));
  EXPECT_TRUE(log.Contains("'AlterSpawnGap' has no receiver on 'controller'"));
  EXPECT_FALSE(engine.SendNamedCallToTag("Nobody", "ChangeScore", 1));
  EXPECT_TRUE(log.Contains("no active object tagged 'Nobody'"));
}

}  // namespace
