/*
 * Checks how preferences are encoded, decoded and changed, both directly and through the
 * application's operations. Tests that go through the application use one App per test and look at
 * the answers as well as at the file left on disk. A missing or damaged file stands for the
 * defaults, and the next change writes a fresh one, but a path that cannot be read is left alone.
 * The last test changes the file from many threads and expects every colour to survive.
 */
#include "store/preferences.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/app.h"
#include "test_support.h"

namespace mathloom {
namespace {

using testing::readText;
using testing::writeText;

class PreferencesTest : public testing::TempHomeTest {
 protected:
  nlohmann::json call(const char* name, nlohmann::json args = nlohmann::json::array()) { return app.call(name, args); }
  App app;
};

TEST_F(PreferencesTest, NoFileAnswersTheDefaults) {
  // The comparison is exact, so the skipped version and the last update check must stay out of
  // this answer. Error reporting is answered as true although nothing has been stored.
  EXPECT_EQ(call("GetPreferences"), nlohmann::json({{"success", true},
                                                    {"colorHistory", nlohmann::json::array()},
                                                    {"defaultSkin", "formal"},
                                                    {"defaultFont", "serif"},
                                                    {"installId", ""},
                                                    {"errorReportingEnabled", true}}));
  EXPECT_FALSE(fs::exists(preferencesPath()));  // reading creates nothing
}

TEST_F(PreferencesTest, WritesTheExactFileForm) {
  Preferences p;
  // Fields that were never set are left out of the file, so a fresh value writes just three keys.
  EXPECT_EQ(encodePreferences(p),
            "{\n  \"colorHistory\": [],\n  \"defaultSkin\": \"formal\",\n  \"defaultFont\": \"serif\"\n}");
  p.colorHistory = {"#fff", "<red>"};
  p.installId = "id";
  p.errorReportingEnabled = false;
  p.skipVersion = "1.2.0";
  p.lastUpdateCheckAt = "2026-01-01T00:00:00Z";
  EXPECT_EQ(encodePreferences(p),
            "{\n  \"colorHistory\": [\n    \"#fff\",\n    \"\\u003cred\\u003e\"\n  ],\n"
            "  \"defaultSkin\": \"formal\",\n  \"defaultFont\": \"serif\",\n  \"installId\": \"id\",\n"
            "  \"errorReportingEnabled\": false,\n  \"skipVersion\": \"1.2.0\",\n"
            "  \"lastUpdateCheckAt\": \"2026-01-01T00:00:00Z\"\n}");
  EXPECT_EQ(decodePreferences(encodePreferences(p)), p);
}

TEST(PreferencesDecodeTest, WrongTypesKeepTheirDefaultsOthersAreTaken) {
  const struct {
    const char* text;
    std::vector<std::string> history;
    const char* skin;
    const char* font;
    // Unset and false are different results here: a value of the wrong type leaves this empty
    // instead of turning reporting off.
    std::optional<bool> reporting;
  } cases[] = {
      {R"({"colorHistory": "red", "defaultSkin": "modern"})", {}, "modern", "serif", {}},
      {R"({"colorHistory": null, "defaultSkin": null, "defaultFont": ""})", {}, "formal", "", {}},
      {R"({"colorHistory": ["a", 1], "errorReportingEnabled": false})", {"a", ""}, "formal", "serif", false},
      {R"({"defaultSkin": 5, "errorReportingEnabled": "no"})", {}, "formal", "serif", {}},
      {"not json at all", {}, "formal", "serif", {}},
      {"[1, 2]", {}, "formal", "serif", {}},
      {"null", {}, "formal", "serif", {}},
  };
  // Each key is judged alone, so a wrong type in one does not spoil the others. In the list ["a",
  // 1] the number turns into an empty string and keeps its place. An empty font is still a string
  // and is taken, while text that is not a JSON object gives all defaults.
  for (const auto& c : cases) {
    const auto p = decodePreferences(c.text);
    EXPECT_EQ(p.colorHistory, c.history) << c.text;
    EXPECT_EQ(p.defaultSkin, c.skin) << c.text;
    EXPECT_EQ(p.defaultFont, c.font) << c.text;
    EXPECT_EQ(p.errorReportingEnabled, c.reporting) << c.text;
  }
}

TEST_F(PreferencesTest, ColorHistoryKeepsFiveNewestWithoutRepeats) {
  const struct {
    std::vector<const char*> added;
    std::vector<std::string> history;
  } cases[] = {
      {{"A", "B"}, {"B", "A"}},
      {{"A", "B", "B"}, {"B", "A"}},
      {{"A", "B", "A"}, {"A", "B"}},
      {{"1", "2", "3", "4", "5", "6"}, {"6", "5", "4", "3", "2"}},
      {{"#ABC", "#abc"}, {"#abc", "#ABC"}},
  };
  for (const auto& c : cases) {
    // The cases share one application and one file, so each must start from an empty history.
    call("ClearColorHistory");
    nlohmann::json last;
    for (const char* color : c.added) last = call("AddColorToHistory", {color});
    // The newest colour comes first, and adding a known one moves it to the front: A, B, A gives
    // A, B. Adding 1 to 6 drops 1, the oldest. Upper and lower case count as different colours.
    EXPECT_EQ(last["colorHistory"], c.history);
    EXPECT_EQ(call("GetColorHistory")["colorHistory"], c.history);
  }
  EXPECT_EQ(call("ClearColorHistory")["colorHistory"], nlohmann::json::array());
  EXPECT_EQ(call("GetPreferences")["colorHistory"], nlohmann::json::array());
}

TEST_F(PreferencesTest, UpdatePreferencesStoresBothValuesUnchecked) {
  call("AddColorToHistory", {"#fff"});
  EXPECT_EQ(call("UpdatePreferences", {"", "sans"}),
            nlohmann::json({{"success", true}, {"defaultSkin", ""}, {"defaultFont", "sans"}}));
  const auto stored = loadPreferences();
  EXPECT_EQ(stored.defaultSkin, "");
  EXPECT_EQ(stored.defaultFont, "sans");
  // Updating skin and font must leave the other preferences in the file as they were.
  EXPECT_EQ(stored.colorHistory, std::vector<std::string>{"#fff"});
}

TEST_F(PreferencesTest, DamagedFileIsReplacedOnTheNextChange) {
  writeText(preferencesPath(), "{ damaged");
  EXPECT_EQ(call("GetPreferences")["defaultSkin"], "formal");
  call("AddColorToHistory", {"#111"});
  // The change starts from the defaults, since nothing could be taken from the damaged text, and
  // the result is a valid file again.
  EXPECT_EQ(loadPreferences().colorHistory, std::vector<std::string>{"#111"});
}

TEST_F(PreferencesTest, UnreadableFileIsNotReplacedEvenForRoot) {
  // A folder where the file should be cannot be read by anyone.
  fs::create_directories(preferencesPath());
  // Both this call and the startup below would normally write the file. Being unable to read is
  // treated differently from finding damaged text: writing defaults then could wipe preferences
  // that are still there.
  call("UpdatePreferences", {"modern", "sans"});
  app.Startup(nullptr);
  EXPECT_TRUE(fs::is_directory(preferencesPath()));
  EXPECT_EQ(call("GetPreferences")["defaultSkin"], "formal");
}

TEST_F(PreferencesTest, InstallIdIsMadeOnceAndKept) {
  app.Startup(nullptr);
  const auto first = loadPreferences().installId;
  EXPECT_EQ(first.size(), 36u);
  app.Startup(nullptr);
  // A second startup has to find the stored id and keep it, not make another.
  EXPECT_EQ(loadPreferences().installId, first);
}

TEST_F(PreferencesTest, ConcurrentChangesLoseNothing) {
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 20; ++i) {
        // Even threads keep adding their own colour while odd ones set the skin. Each change has
        // to read and write back the whole file under one guard, or a thread holding an older
        // state would erase another's colour.
        if (t % 2 == 0) call("AddColorToHistory", {"#" + std::to_string(t)});
        else call("UpdatePreferences", {"skin" + std::to_string(t), "font"});
        (void)call("GetPreferences");
      }
    });
  }
  for (auto& t : threads) t.join();
  // The install id is added only after the threads have ended, so it tests that startup keeps what
  // they stored.
  app.Startup(nullptr);
  const std::string text = readText(preferencesPath());
  const auto prefs = decodePreferences(text);
  EXPECT_EQ(encodePreferences(prefs), text);  // a whole, valid file
  // Every even thread's colour survives: four distinct colours fit in five places.
  std::vector<std::string> history = prefs.colorHistory;
  // Which colour was added last depends on scheduling, so the order is removed before comparing.
  std::sort(history.begin(), history.end());
  EXPECT_EQ(history, (std::vector<std::string>{"#0", "#2", "#4", "#6"}));
  // Any of the odd threads may have written last, so only the common start of their skin names can
  // be expected.
  EXPECT_TRUE(prefs.defaultSkin.starts_with("skin"));
  EXPECT_EQ(prefs.installId.size(), 36u);
}

}  // namespace
}  // namespace mathloom
