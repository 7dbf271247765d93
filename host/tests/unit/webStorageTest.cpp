/*
 * Exercises chooseWebStorage against real folders under a scratch root. It is given a wanted data
 * folder, a wanted cache folder and a temporary root, and the tests check which folders come back,
 * that they exist on disk, and which warnings explain a replacement. Each unusable folder is
 * replaced on its own, so a bad data folder leaves a good cache folder in place.
 */
#include "shell/webStorage.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "shell/lossyUtf8.hpp"

namespace fs = std::filesystem;
using tavelune::shell::chooseWebStorage;
using tavelune::shell::Error;
using tavelune::shell::Result;

namespace {

class WebStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running in parallel out of each other's folders.
    root_ = fs::temp_directory_path() /
            ("tavelune-webstorage-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(root_);
    fs::create_directories(root_ / "tmp");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Relies on lossyUtf8 changing text only where it is not valid UTF-8.
  static bool isUtf8(const std::string& text) { return tavelune::shell::lossyUtf8(text) == text; }

  fs::path root_;
};

TEST_F(WebStorage, UsableFoldersAreKeptAndCreated) {
  const fs::path data = root_ / "share" / "fr.tavelune.live" / "webkit";
  const fs::path cache = root_ / "cache" / "fr.tavelune.live" / "webkit";
  const auto chosen = chooseWebStorage(data, cache, root_ / "tmp");
  EXPECT_EQ(chosen.data, data);
  EXPECT_EQ(chosen.cache, cache);
  EXPECT_TRUE(chosen.warnings.empty());
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_TRUE(fs::is_directory(cache));
  // Nothing was replaced, so no private folder may have been made either.
  EXPECT_TRUE(fs::is_empty(root_ / "tmp"));
}

TEST_F(WebStorage, AFolderThatCannotWorkIsReplacedByAPrivateTemporaryOne) {
  // A regular file used as a parent folder makes creation fail whatever the user's rights, even
  // for root.
  std::ofstream(root_ / "blocker") << "a file where the data folder should be";
  const fs::path usable = root_ / "cache" / "webkit";
  struct Case {
    const char* note;
    Result<fs::path> data;
    const char* reason;
  };
  const Case cases[] = {
      {"a file in the way", root_ / "blocker" / "webkit", "Not a directory"},
      {"a name the engine cannot read as text", root_ / "share-\xE9" / "webkit", "not valid UTF-8"},
      {"relative, so it would follow the current folder", fs::path("share/webkit"),
       "not an absolute path"},
      {"no home folder to put it in", Error{"no home folder"}, "no home folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const auto chosen = chooseWebStorage(c.data, usable, root_ / "tmp");
    // The replacement is two levels down, as in tmp/private/leaf, so two parent steps lead back to
    // the temporary root.
    EXPECT_EQ(chosen.data.parent_path().parent_path(), root_ / "tmp");
    EXPECT_TRUE(fs::is_directory(chosen.data));
    // The mask drops the special bits such as setgid, which a parent folder can pass on, leaving
    // exactly 0700 to compare.
    EXPECT_EQ(fs::status(chosen.data.parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_EQ(chosen.cache, usable);
    ASSERT_EQ(chosen.warnings.size(), 1u);
    const std::string& line = chosen.warnings[0];
    EXPECT_TRUE(isUtf8(line)) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find(chosen.data.string()), std::string::npos) << line;
    EXPECT_NE(line.find("library will not be found at the next start"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists("share")) << "a relative folder was made in the current folder";
}

TEST_F(WebStorage, BothReplacedShareOnePrivateFolder) {
  std::ofstream(root_ / "blocker") << "";
  const auto chosen =
      chooseWebStorage(root_ / "blocker" / "data", root_ / "blocker" / "cache", root_ / "tmp");
  ASSERT_FALSE(chosen.data.empty());
  EXPECT_EQ(chosen.data.parent_path(), chosen.cache.parent_path());
  EXPECT_NE(chosen.data, chosen.cache);
  EXPECT_EQ(chosen.warnings.size(), 2u);
}

TEST_F(WebStorage, AnUnusableTemporaryRootFallsBackOnTmp) {
  const auto chosen = chooseWebStorage(fs::path("relative"), root_ / "cache", root_ / "tmp-\xFF");
  ASSERT_FALSE(chosen.data.empty());
  EXPECT_EQ(chosen.data.parent_path().parent_path(), fs::path("/tmp"));
  // This folder lies outside root_, so TearDown would leave it behind.
  fs::remove_all(chosen.data.parent_path());
}

}  // namespace
