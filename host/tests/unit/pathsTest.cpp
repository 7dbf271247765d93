/*
 * Checks where the host finds its resources, web client, user data and own executable. The
 * resources tests build real folder trees in a temporary folder, since the lookup resolves links
 * and needs the folder to exist. The data folder rules are mostly tested by passing the two
 * environment values as arguments, and just one test sets a real variable.
 */
#include "shell/paths.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/hostConfig.hpp"
#include "app/localServer.hpp"

namespace fs = std::filesystem;
using namespace tavelune;

namespace {

// Gives each test an empty folder of its own and removes it afterwards.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep parallel runs apart.
    root_ = fs::temp_directory_path() /
            ("tavelune-paths-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left a folder with the same name. Removing one that does
    // not exist is not an error.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

using Resources = TempFolder;

TEST_F(Resources, AreTheCanonicalResourcesFolderBesideTheExecutableFolder) {
  fs::create_directories(root_ / "TaveluneLive" / "bin");
  fs::create_directories(root_ / "TaveluneLive" / "Resources");
  auto resolved = shell::resourcesFolderFor(root_ / "TaveluneLive" / "bin");
  ASSERT_TRUE(resolved) << resolved.error();
  // Compared in canonical form because the temporary folder may itself be reached through a link.
  EXPECT_EQ(*resolved, fs::canonical(root_ / "TaveluneLive" / "Resources"));
  EXPECT_TRUE(resolved->is_absolute());
}

TEST_F(Resources, ResolveThroughASymbolicLink) {
  fs::create_directories(root_ / "real" / "bin");
  fs::create_directories(root_ / "real" / "Resources");
  // The link covers the whole tree, so both bin and Resources are reached through it; the result
  // must name the real folder.
  fs::create_directory_symlink(root_ / "real", root_ / "link");
  auto resolved = shell::resourcesFolderFor(root_ / "link" / "bin");
  ASSERT_TRUE(resolved) << resolved.error();
  EXPECT_EQ(*resolved, fs::canonical(root_ / "real" / "Resources"));
}

TEST_F(Resources, MissingFolderIsAnError) {
  // Only bin is created; the missing sibling is what makes the lookup fail.
  fs::create_directories(root_ / "TaveluneLive" / "bin");
  auto resolved = shell::resourcesFolderFor(root_ / "TaveluneLive" / "bin");
  ASSERT_FALSE(resolved);
  EXPECT_NE(resolved.error().find("cannot resolve the resources folder"), std::string::npos);
}

TEST_F(Resources, WebFolderIsResourcesJoinedWithWeb) {
  fs::create_directories(root_ / "B" / "bin");
  fs::create_directories(root_ / "B" / "Resources");
  auto web = host::webFolderFor(root_ / "B" / "bin");
  ASSERT_TRUE(web) << web.error();
  EXPECT_EQ(*web, fs::canonical(root_ / "B" / "Resources") / "web");  // not checked to exist
  // With no executable folder to start from there is an error, not a relative path.
  EXPECT_FALSE(host::webFolderFor(""));
}

#if !defined(__APPLE__)
TEST(DataFolder, IsXdgDataHomeWhenAbsolute) {
  // The first argument is the value of XDG_DATA_HOME and the second that of HOME; an absolute
  // first one wins.
  auto folder = shell::userDataFolderFrom(std::string("/srv/data"), std::string("/home/anne"));
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, fs::path("/srv/data"));
}

TEST(DataFolder, FallsBackOnHomeLocalShare) {
  auto unset = shell::userDataFolderFrom(std::nullopt, std::string("/home/anne"));
  ASSERT_TRUE(unset);
  EXPECT_EQ(*unset, fs::path("/home/anne/.local/share"));
  // A relative value is ignored, as the XDG rules ask, rather than resolved against the current
  // folder.
  auto relative =
      shell::userDataFolderFrom(std::string("relative/data"), std::string("/home/anne"));
  ASSERT_TRUE(relative);
  EXPECT_EQ(*relative, fs::path("/home/anne/.local/share"));
  // Set but empty counts as unset.
  auto empty = shell::userDataFolderFrom(std::string(""), std::string("/home/anne"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, fs::path("/home/anne/.local/share"));
}

TEST(DataFolder, NoHomeAndNoXdgIsAnError) {
  EXPECT_FALSE(shell::userDataFolderFrom(std::nullopt, std::nullopt));
}

TEST(DataFolder, IsJoinedWithTheBundleIdentifier) {
  ::setenv("XDG_DATA_HOME", "/srv/xdg", 1);
  // Called while the variable is set. It is unset again before the assertions, because a failing
  // ASSERT leaves the test at once and would leave the variable to later tests.
  auto data = host::dataFolderFor(host::kBundleIdentifier);
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(data) << data.error();
  EXPECT_EQ(*data, fs::path("/srv/xdg/fr.tavelune.live"));
}
#endif

TEST(ExecutablePath, IsAbsoluteAndExists) {
  auto exe = shell::executablePath();
  ASSERT_TRUE(exe) << exe.error();
  EXPECT_TRUE(exe->is_absolute());
  EXPECT_TRUE(fs::exists(*exe));
}

}  // namespace
