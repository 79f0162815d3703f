/*
 * Opens the C library and looks up entry points by name, then tries a library that does not exist.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace mathloom::platform {
namespace {

TEST(SharedLibrary, FindsTheEntryPointsOfALibraryItOpens) {
  auto libc = SharedLibrary::open("libc.so.6");
  ASSERT_TRUE(libc.has_value()) << libc.error();
  // The address carries no type, so the cast has to match strlen's real signature. An unknown name
  // gives nullptr instead.
  auto* length = reinterpret_cast<std::size_t (*)(const char*)>(libc->symbol("strlen"));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("seven c"), 7u);
  EXPECT_EQ(libc->symbol("no_such_entry_point_in_libc"), nullptr);
}

TEST(SharedLibrary, ALibraryThatIsMissingIsAnErrorNamingIt) {
  auto missing = SharedLibrary::open("libmathloom-missing.so.1");
  ASSERT_FALSE(missing.has_value());
  EXPECT_NE(missing.error().find("libmathloom-missing.so.1"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace mathloom::platform
