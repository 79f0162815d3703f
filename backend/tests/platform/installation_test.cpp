// Telling a Flatpak or Snap package, whose own tooling updates it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/installation.h"
#include "test_support.h"

namespace mathloom {
namespace {

class InstallationTest : public testing::TempHomeTest {
 protected:
  // The environment belongs to the whole process, so values left by the last row would reach later
  // tests.
  void TearDown() override {
    unsetenv("FLATPAK_ID");
    unsetenv("SNAP");
    TempHomeTest::TearDown();
  }
};

TEST_F(InstallationTest, PackagesAreToldByTheirVariablesOrTheFlatpakInfoFile) {
  const struct {
    const char* flatpakId;  // nullptr: unset
    const char* snap;
    bool infoFile;
    bool packaged;
  } cases[] = {
      {nullptr, nullptr, false, false},
      {"org.mathloom.Mathloom", nullptr, false, true},
      {nullptr, "/snap/mathloom/42", false, true},
      {"", "", false, false},  // set but empty, as some shells leave them
      {nullptr, nullptr, true, true},
      {"org.mathloom.Mathloom", "/snap/mathloom/42", true, true},
  };
  const fs::path systemRoot = root() / "system";
  for (const auto& c : cases) {
    fs::remove_all(systemRoot);
    fs::create_directories(systemRoot);
    if (c.infoFile) testing::writeText(systemRoot / ".flatpak-info", "[Application]\nname=org.mathloom.Mathloom\n");
    // Both variables are set or unset on every row, because the previous row's values are
    // otherwise still in place.
    if (c.flatpakId) setenv("FLATPAK_ID", c.flatpakId, 1);
    else unsetenv("FLATPAK_ID");
    if (c.snap) setenv("SNAP", c.snap, 1);
    else unsetenv("SNAP");
    EXPECT_EQ(platform::isPackagedInstall(systemRoot), c.packaged)
        << (c.flatpakId ? c.flatpakId : "-") << " " << (c.snap ? c.snap : "-") << " " << c.infoFile;
  }
}

}  // namespace
}  // namespace mathloom
