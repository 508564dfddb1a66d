// Lookups by tag: the first and all active objects with a tag, in their scenes' order (the active
// scene, then the kept one), whatever turned them on and off, retagged or moved them.
#include "tests/test_support.h"
#include "core/camera.h"

#include <functional>

namespace {

// Four objects made in order a, holder (untagged), c under holder, d; a, c and d are zombies.
struct Street {
  // Creation order is what the expected lists rest on. The holder stays untagged so that c can be
  // hidden or destroyed through its parent without a tag changing.
  Street() {
    engine.SetMedia(&media);
    a = &engine.CreateObject("a");
    holder = &engine.CreateObject("holder");
    c = &engine.CreateObject("c", holder);
    d = &engine.CreateObject("d");
    for (SceneObject* o : {a, c, d}) o->SetTag("Zombie");
  }
  void Tick() { engine.Tick(1.0f / 60.0f); }
  // Joins the names of the found objects with single spaces, giving "a c d" for the untouched
  // street, or an empty string when nothing matches. Each call also checks that the single lookup
  // agrees with the full one, null included, so every case below tests both.
  std::string Zombies() {
    std::vector<SceneObject*> all;
    engine.FindAllWithTag("Zombie", all);
    std::string names;
    for (SceneObject* o : all) names += (names.empty() ? "" : " ") + o->Name();
    SceneObject* first = engine.FindWithTag("Zombie");
    EXPECT_EQ(first, all.empty() ? nullptr : all.front()) << "the first match leads the full list";
    return names;
  }
  Engine engine;
  HeadlessMedia media;
  SceneObject* a;
  SceneObject* holder;
  SceneObject* c;
  SceneObject* d;
};

// One row: change is applied to a fresh street that has run one frame, and zombies is the list
// expected straight after it.
struct TagCase {
  const char* name;
  std::function<void(Street&)> change;
  const char* zombies;
};

class TagLookups : public ::testing::TestWithParam<TagCase> {};

// No frame runs between the change and the lookup, so the results must be right at once. A case
// that depends on the end of a frame ticks inside its own change.
TEST_P(TagLookups, FindTheActiveTaggedInOrder) {
  Street street;
  street.Tick();
  GetParam().change(street);
  EXPECT_EQ(street.Zombies(), GetParam().zombies);
}

const TagCase kTagCases[] = {
    {"InCreationOrder", [](Street&) {}, "a c d"},
    {"DeactivatedLeave", [](Street& s) { s.a->SetActive(false); }, "c d"},
    {"ReactivatedTakeTheirPlaceBack",
     [](Street& s) {
       // The frame in between lets a lookup order settle without a, so coming back must restore
       // its first place instead of adding it at the end.
       s.a->SetActive(false);
       s.Tick();
       s.a->SetActive(true);
     },
     "a c d"},
    {"AnInactiveParentHidesItsChildren", [](Street& s) { s.holder->SetActive(false); }, "a d"},
    {"AnActiveParentShowsThemAgain",
     [](Street& s) {
       // Off and on within one frame: c must be listed again without waiting for a tick.
       s.holder->SetActive(false);
       s.holder->SetActive(true);
     },
     "a c d"},
    {"TaggedLaterTakesItsCreationPlace", [](Street& s) { s.holder->SetTag("Zombie"); }, "a holder c d"},
    {"RetaggedLeaves", [](Street& s) { s.a->SetTag("Crate"); }, "c d"},
    {"TaggedWhileInactiveWaitsForActivation",
     [](Street& s) {
       // The tag is dropped and given back while d is inactive. Getting the tag again must not
       // list it, since only active objects are found.
       s.d->SetActive(false);
       s.d->SetTag("Crate");
       s.d->SetTag("Zombie");
     },
     "a c"},
    {"DestroyedStayFoundUntilTheFrameEnds", [](Street& s) { s.engine.Destroy(*s.a); }, "a c d"},
    {"DestroyedGoAtTheFrameEnd",
     [](Street& s) {
       // c is never destroyed by name; it goes because its parent does, which leaves a and d.
       s.engine.Destroy(*s.holder);
       s.Tick();
     },
     "a d"},
    {"KeptOnesComeAfterTheActiveScene", [](Street& s) { s.engine.KeepAcrossLoads(*s.a); }, "c d a"},
    {"MovedUnderAKeptParentFollowIt",
     [](Street& s) {
       // a was made before d, yet it now follows it: c comes from the active scene, then the kept
       // d, then its child a.
       s.engine.KeepAcrossLoads(*s.d);
       s.a->SetParent(s.d);
     },
     "c d a"},
    {"InactiveClonesJoinWhenActivated",
     [](Street& s) {
       // The template tags the object as it is built, and the last argument makes the clone
       // inactive, so the first check still sees three names. Then Z is activated before a is,
       // which shows that the order of activation does not decide the order of the list.
       ObjectTemplate zombie("Z", [](SceneObject& o) { o.SetTag("Zombie"); });
       SceneObject& z = s.engine.Clone(zombie, Vec3{0}, Maths::kIdentity, nullptr, false);
       EXPECT_EQ(s.Zombies(), "a c d");
       s.a->SetActive(false);
       z.SetActive(true);
       s.a->SetActive(true);
     },
     "a c d Z"},
};

INSTANTIATE_TEST_SUITE_P(Tags, TagLookups, ::testing::ValuesIn(kTagCases),
                         [](const ::testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST(TagLookupsAcrossLoads, OnlyTheSceneThatTookOverAndTheKeptOnesAreSearched) {
  Street street;
  street.engine.RegisterScene("Next", [](Scene& s) { s.CreateObject("n").SetTag("Zombie"); });
  // d has to be kept before the load, as a and c go with the old scene. Only n and d are left in
  // the end.
  street.engine.KeepAcrossLoads(*street.d);
  street.Tick();
  auto op = street.engine.LoadSceneAsync("Next");
  street.Tick();  // built, not yet live
  ASSERT_FALSE(op->IsDone());
  EXPECT_EQ(street.Zombies(), "a c d");
  street.Tick();
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(street.Zombies(), "n d");
}

// The untagged are left out of the index; asking for them still finds the first active one.
TEST(TagLookupsUntagged, FindTheFirstActiveUntagged) {
  Street street;
  // An inactive object is passed over for this tag too. The holder was never given a tag, which
  // makes it the first active match, and the only one, as c and d are zombies.
  street.a->SetTag("Untagged");
  street.a->SetActive(false);
  EXPECT_EQ(street.engine.FindWithTag("Untagged"), street.holder);
  std::vector<SceneObject*> all;
  street.engine.FindAllWithTag("Untagged", all);
  EXPECT_EQ(all, (std::vector<SceneObject*>{street.holder}));
}

// The object "off" comes first and has the tag, but its camera is disabled, so the search must go
// on to "on". When that one loses the tag, the disabled camera is no fallback and the result is
// null.
TEST(TagLookupsCamera, TheMainCameraIsTheFirstActiveTaggedOneWithAnEnabledCamera) {
  Street street;
  SceneObject& off = street.engine.CreateObject("off");
  off.SetTag("MainCamera");
  off.Add<Camera>().SetEnabled(false);
  SceneObject& on = street.engine.CreateObject("on");
  on.SetTag("MainCamera");
  Camera& camera = on.Add<Camera>();
  EXPECT_EQ(street.engine.MainCamera(), &camera);
  on.SetTag("Untagged");
  EXPECT_EQ(street.engine.MainCamera(), nullptr);
}

}  // namespace
