// Texts that are small by nature (names, colours, skins, fonts) are refused
// when oversized, with a message that says so, and nothing is stored.
#include <gtest/gtest.h>

#include "kernel/operation_args.h"
#include "store/preferences.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

class PayloadLimitsTest : public testing::StoreTest {};

TEST_F(PayloadLimitsTest, OversizedSmallValuesAreRefusedAndNothingChanges) {
  // The note and folder really exist, so a rename that slipped past the length check would show up
  // in the index.
  const auto note = createFile("Note");
  const auto folder = createFolder("Folder");
  // One byte above the bound is the smallest value that must be refused, so a limit that is off by
  // one fails here or in the accepted cases at the end.
  const std::string longName(kMaxNameBytes + 1, 'n');
  const std::string longSetting(kMaxSettingBytes + 1, 'c');
  const struct {
    const char* operation;
    Json args;
    // The full message is spelled out, which fixes the argument position, counted from 1, and the
    // limits themselves: changing either constant from 256 or 1024 breaks these texts.
    std::string error;
  } cases[] = {
      {"AddColorToHistory", {longSetting}, "AddColorToHistory: argument 1 is too long (at most 256 bytes)"},
      {"UpdatePreferences", {longSetting, "serif"}, "UpdatePreferences: argument 1 is too long (at most 256 bytes)"},
      {"UpdatePreferences", {"pop", longSetting}, "UpdatePreferences: argument 2 is too long (at most 256 bytes)"},
      {"CreateFile", {longName, nullptr}, "CreateFile: argument 1 is too long (at most 1024 bytes)"},
      {"CreateFolder", {longName, nullptr}, "CreateFolder: argument 1 is too long (at most 1024 bytes)"},
      {"RenameFile", {note, longName}, "RenameFile: argument 2 is too long (at most 1024 bytes)"},
      {"RenameFolder", {folder, longName}, "RenameFolder: argument 2 is too long (at most 1024 bytes)"},
  };
  // Both snapshots are taken after the setup, so that any difference later can only come from the
  // refused calls.
  const std::string indexBefore = indexText();
  const Preferences prefsBefore = loadPreferences();
  for (const auto& c : cases) {
    const auto answer = call(c.operation, c.args);
    // The whole answer is compared, so a refusal may carry no fields besides these two.
    EXPECT_EQ(answer, (Json{{"success", false}, {"error", c.error}})) << c.operation;
  }
  EXPECT_EQ(indexText(), indexBefore);
  EXPECT_EQ(loadPreferences().colorHistory, prefsBefore.colorHistory);
  EXPECT_EQ(loadPreferences().defaultSkin, prefsBefore.defaultSkin);

  // At the bound they are taken as they are.
  ok("AddColorToHistory", {std::string(kMaxSettingBytes, 'c')});
  EXPECT_EQ(loadPreferences().colorHistory.front(), std::string(kMaxSettingBytes, 'c'));
  ok("RenameFile", {note, std::string(kMaxNameBytes, 'n')});
  EXPECT_EQ(fileEntry(note)->name, std::string(kMaxNameBytes, 'n'));
}

}  // namespace
}  // namespace mathloom
