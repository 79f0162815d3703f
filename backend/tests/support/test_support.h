/*
 * Reads and writes whole files as raw bytes, and gives each test a private folder tree that the
 * environment variables point into. The paths are filled in by SetUp, so root(), home() and data()
 * are of use only after it has run, and a subclass that overrides it must call it.
 */
#pragma once
// Each test runs with its own HOME, XDG folders and TMPDIR under a fresh
// temporary folder, removed afterwards.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mathloom {
namespace fs = std::filesystem;
}

namespace mathloom::testing {

// A file that cannot be opened reads as empty text, so a test that must tell the two apart has to
// check for existence as well.
inline std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // Replaces earlier content; the temporary stream closes at the end of the statement, so the text
  // can be read back at once.
  std::ofstream(path, std::ios::binary) << text;
}

class TempHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mathloom-test-XXXXXX";
    // mkdtemp writes the chosen name into the array, which therefore has to be modifiable.
    root_ = mkdtemp(pattern);
    home_ = root_ / "home";
    fs::create_directories(home_);
    fs::create_directories(root_ / "tmp");
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home_ / ".cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    // Gives the owner back rights a test may have taken from the root folder, without which its
    // contents could not be removed. Errors are ignored in both steps.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  fs::path root() const { return root_; }
  fs::path home() const { return home_; }
  fs::path data() const { return home_ / ".config" / "Mathloom"; }

 private:
  fs::path root_;
  fs::path home_;
};

}  // namespace mathloom::testing
