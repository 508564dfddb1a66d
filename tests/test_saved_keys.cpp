// The table of saved keys, as the README gives it to players and testers.
#include "tests/test_support.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "progress/saved_keys.h"

namespace {

// The README's list of keys is the table's own: a key declared, changed or dropped shows there.
TEST(SavedKeysTest, TheReadmeListsTheTableOfKeys) {
  std::ifstream in(std::string(BRX_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const std::string begin = "<!-- saved keys: begin -->\n", end = "<!-- saved keys: end -->";
  const auto from = readme.find(begin), to = readme.find(end);
  ASSERT_NE(from, std::string::npos) << "README.md has no " << begin;
  ASSERT_NE(to, std::string::npos) << "README.md has no " << end;
  EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), SavedKeys::Markdown())
      << "put this between the markers in README.md:\n" << SavedKeys::Markdown();
}

// A key declared in the header but left out of the list would never be checked.
TEST(SavedKeysTest, EveryKeyDeclaredIsInTheList) {
  std::ifstream in(std::string(BRX_SOURCE_DIR) + "/progress/saved_keys.h");
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  const std::regex declaration(R"re(inline constexpr SavedKey \w+\{"([^"]+)")re");
  std::multiset<std::string> declared, listed;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration); it != std::sregex_iterator(); ++it)
    declared.insert((*it)[1]);
  for (const SavedKey* k : SavedKeys::All()) listed.insert(k->name);
  EXPECT_GE(declared.size(), 30u);
  EXPECT_EQ(declared, listed);
}

}  // namespace
