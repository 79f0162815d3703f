// The operations the interface wraps (frontend/src/bridge/operations.ts) and
// the operations the backend's table answers must be the same names, and the
// ones no module implements yet are exactly those listed here.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "app/app.h"
#include "test_support.h"

namespace mathloom {
namespace {

// Operations that still answer "not implemented". A module that implements
// one takes it out of app/pending_operations.cpp and out of this list.
const std::set<std::string> kNotImplemented = {
};

struct Wrapper {
  std::string exported;  // the wrapper's own name
  std::string called;    // the operation it calls
};

// Every `export const Name = (...) => callBackend<...>('Operation', ...)`.
std::vector<Wrapper> interfaceWrappers() {
  const std::string text = testing::readText(fs::path(MATHLOOM_SOURCE_DIR) / "frontend/src/bridge/operations.ts");
  EXPECT_FALSE(text.empty()) << "frontend/src/bridge/operations.ts not found";
  const std::regex exported(R"(export\s+const\s+(\w+)\s*=)");
  const std::regex called(R"(callBackend\s*(?:<[^(]*>)?\s*\(\s*['"](\w+)['"])");
  std::vector<Wrapper> wrappers;
  std::vector<std::pair<std::size_t, std::string>> starts;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), exported); it != std::sregex_iterator(); ++it)
    starts.emplace_back(it->position(), (*it)[1]);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1].first : text.size();
    const std::string body = text.substr(starts[i].first, end - starts[i].first);
    std::smatch match;
    if (std::regex_search(body, match, called)) wrappers.push_back({starts[i].second, match[1]});
  }
  return wrappers;
}

class OperationNamesTest : public testing::TempHomeTest {
 protected:
  App app;
};

TEST_F(OperationNamesTest, InterfaceWrappersAndTheTableNameTheSameOperations) {
  const auto wrappers = interfaceWrappers();
  ASSERT_FALSE(wrappers.empty());
  std::set<std::string> wrapped;
  for (const auto& w : wrappers) {
    EXPECT_EQ(w.exported, w.called) << "wrapper " << w.exported << " calls " << w.called;
    EXPECT_TRUE(wrapped.insert(w.called).second) << "wrapped twice: " << w.called;
  }
  const auto names = app.operations().names();
  const std::set<std::string> table(names.begin(), names.end());
  for (const auto& name : wrapped) EXPECT_TRUE(table.contains(name)) << "the backend lacks " << name;
  for (const auto& name : table) EXPECT_TRUE(wrapped.contains(name)) << "the interface does not wrap " << name;
  EXPECT_FALSE(table.contains("Startup"));
}

// Every operation is called with no arguments: those answering "not
// implemented" must be exactly the listed ones.
TEST_F(OperationNamesTest, ExactlyTheListedOperationsAnswerNotImplemented) {
  const nlohmann::json notImplemented = {{"success", false}, {"error", "not implemented"}};
  std::set<std::string> answering;
  for (const auto& name : app.operations().names()) {
    if (app.call(name, nlohmann::json::array()) == notImplemented) answering.insert(name);
  }
  EXPECT_EQ(answering, kNotImplemented);
}

}  // namespace
}  // namespace mathloom
