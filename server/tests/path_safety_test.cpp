/*
 * Builds a small folder tree on disk once for the suite, then asks resolve_under to turn request
 * paths into files below its root. The links in the tree are real, so the answers depend on the
 * file system and not on the text of the path alone. A path that is badly formed gives
 * bad_request, and a well-formed one that leads to no file inside the root gives not_found. The
 * last test calls the decoding and checking steps directly, without touching the disk.
 */
#include "common/path_safety.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <stdlib.h>

namespace tavelune::common {
namespace {

namespace fs = std::filesystem;

struct PathCase {
  const char* path;
  PathVerdict verdict;
  const char* note;
};

class PathSafety : public ::testing::TestWithParam<PathCase> {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "tavelune-paths-XXXXXX").string();
    // mkdtemp writes the final name over the XXXXXX in place, hence the writable string, and
    // creates a folder no other run is using.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    base_ = pattern;
    // The folders come first because an ofstream does not create missing parents; it would fail
    // silently and leave the file out.
    fs::create_directories(base_ / "root" / "assets");
    fs::create_directories(base_ / "outside");
    std::ofstream(base_ / "root" / "index.html") << "index";
    std::ofstream(base_ / "root" / "assets" / "app.js") << "app";
    std::ofstream(base_ / "root" / "a b.txt") << "space";
    std::ofstream(base_ / "outside" / "secret.txt") << "secret";
    // Nothing in the text "/leak.txt" gives this link away, so it can only be caught by following
    // it to its target.
    fs::create_symlink(base_ / "outside" / "secret.txt", base_ / "root" / "leak.txt");
    fs::create_directory_symlink(base_ / "outside", base_ / "root" / "escape");
    fs::create_symlink(base_ / "root" / "index.html", base_ / "root" / "alias.html");
    // The temporary folder may itself be reached through a link. The canonical form makes the
    // prefix comparison in the test hold for resolved files.
    root_ = fs::canonical(base_ / "root");
  }
  // remove_all deletes links without following them.
  static void TearDownTestSuite() { fs::remove_all(base_); }
  // Static because each case gets its own fixture object while the tree is built once for all of
  // them.
  static inline fs::path base_;
  static inline fs::path root_;
};

TEST_P(PathSafety, NeverLeavesTheRoot) {
  const auto& c = GetParam();
  const auto resolved = resolve_under(root_, c.path);
  EXPECT_EQ(resolved.verdict, c.verdict) << c.note << ": " << c.path;
  if (resolved.verdict == PathVerdict::ok) {
    const auto text = resolved.file.string();
    // The slash matters: without it a sibling folder such as root2 would count as being under
    // root. Searching back from position 0 makes this a "starts with" test.
    EXPECT_EQ(text.rfind(root_.string() + "/", 0), 0u) << text;
  }
}

// Escapes are decoded exactly once. %2e%2e becomes dot-dot and is a bad request, while %252e%252e
// becomes the literal name %2e%2e, which simply does not exist. /etc/passwd must be joined without
// its leading slash, since std::filesystem drops the left side when the right one is absolute.
INSTANTIATE_TEST_SUITE_P(
    HostilePaths, PathSafety,
    ::testing::Values(
        PathCase{"/index.html", PathVerdict::ok, "plain file"},
        PathCase{"/assets/app.js", PathVerdict::ok, "nested file"},
        PathCase{"/a%20b.txt", PathVerdict::ok, "encoded space"},
        PathCase{"/alias.html", PathVerdict::ok, "link that stays inside"},
        PathCase{"/missing.js", PathVerdict::not_found, "missing file"},
        PathCase{"/assets", PathVerdict::not_found, "a folder is not a file"},
        PathCase{"/", PathVerdict::not_found, "the root itself"},
        PathCase{"/../outside/secret.txt", PathVerdict::bad_request, "dot-dot"},
        PathCase{"/assets/../../outside/secret.txt", PathVerdict::bad_request, "nested dot-dot"},
        PathCase{"/%2e%2e/outside/secret.txt", PathVerdict::bad_request, "encoded dot-dot"},
        PathCase{"/%2E%2E%2Foutside%2Fsecret.txt", PathVerdict::bad_request, "encoded slashes"},
        PathCase{"/.%2e/outside/secret.txt", PathVerdict::bad_request, "half-encoded dot-dot"},
        PathCase{"/./index.html", PathVerdict::bad_request, "dot segment"},
        PathCase{"//etc/passwd", PathVerdict::bad_request, "empty segment (absolute path)"},
        PathCase{"/etc/passwd", PathVerdict::not_found, "absolute path joins under the root"},
        PathCase{"etc/passwd", PathVerdict::bad_request, "relative path"},
        PathCase{"", PathVerdict::bad_request, "empty"},
        PathCase{"/index.html%00.js", PathVerdict::bad_request, "encoded NUL"},
        PathCase{"/..%5coutside%5csecret.txt", PathVerdict::bad_request, "encoded backslash"},
        PathCase{"/assets\\app.js", PathVerdict::bad_request, "backslash"},
        PathCase{"/%zz", PathVerdict::bad_request, "bad escape"},
        PathCase{"/index.html%", PathVerdict::bad_request, "cut escape"},
        PathCase{"/%252e%252e/outside/secret.txt", PathVerdict::not_found,
                 "double encoding is a name"},
        PathCase{"/leak.txt", PathVerdict::not_found, "link to a file outside"},
        PathCase{"/escape/secret.txt", PathVerdict::not_found, "link to a folder outside"}));

TEST(PathSafetyDecoding, DecodesEscapes) {
  // %2F turns into a real slash, so segments can only be judged after decoding.
  EXPECT_EQ(decode_url_path("/a%20b%2Fc"), std::optional<std::string>("/a b/c"));
  EXPECT_EQ(decode_url_path("/%4"), std::nullopt);
  // The length is given because a C string would end at the NUL; the four characters are the
  // slash, a, NUL and b.
  EXPECT_EQ(check_decoded_path(std::string("/a\0b", 4)), PathVerdict::bad_request);
  // A slash at the end is accepted, unlike the empty segment in //etc/passwd.
  EXPECT_EQ(check_decoded_path("/output/main/"), PathVerdict::ok);
}

}  // namespace
}  // namespace tavelune::common
