/*
 * Exercises the backup store directly on temporary folders, with no server running. A snapshot's
 * path is `begin()`, which hands out an id and a temporary path, then the caller's write to that
 * path, then `commit()`, which either makes it a listed entry or refuses it and removes the
 * temporary file. Separate tests check which content passes as a library backup and which strings
 * pass as ids.
 */
#include "backup/library_backups.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <stdlib.h>

namespace tavelune::backup {
namespace {

namespace fs = std::filesystem;

// `mkdtemp` replaces the six X's in place, so it needs a writable string. On failure the path is
// empty.
fs::path temp_folder() {
  std::string pattern = (fs::temp_directory_path() / "tavelune-backups-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// The stream is a temporary that closes at the end of its statement, so the content is on file
// before the path is returned. An existing file is overwritten, which lets the cases below share
// one name.
fs::path write(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(LibraryBackupFormat, OnlyAJsonObjectWithTheLibraryFormat) {
  const auto folder = temp_folder();
  // The `format` key must sit at the top level and hold a string; its position among the keys does
  // not matter. A whole object followed by a second one is refused as well.
  const std::pair<const char*, bool> cases[] = {
      {R"({"format":"tavelunelive.library","version":1,"items":[]})", true},
      {R"( {"items":[{"format":"x"}],"format":"tavelunelive.library"} )", true},
      {R"({"format":"tavelunelive.item","version":1})", false},
      {R"({"nested":{"format":"tavelunelive.library"}})", false},
      {R"({"format":["tavelunelive.library"]})", false},
      {R"(["tavelunelive.library"])", false},
      {R"("tavelunelive.library")", false},
      {R"({"format":"tavelunelive.library")", false},  // cut short
      {R"({"format":"tavelunelive.library"} {})", false},
      {"", false},
      {"not json", false},
  };
  for (const auto& [content, accepted] : cases)
    EXPECT_EQ(is_library_backup_file(write(folder / "b.json", content)), accepted) << content;
  // A long file is read in pieces: keys and strings split across them still count.
  std::string long_file = R"({"items":[)";
  // Makes about 469 KB, with the deciding key after all of it, so a reader that stops early would
  // refuse the file. The `{}` added next closes the list after the last comma.
  for (int i = 0; i < 20'000; ++i) long_file += R"({"title":"chant )" + std::to_string(i) + "\"},";
  long_file += R"({}],"format":"tavelunelive.library"})";
  EXPECT_TRUE(is_library_backup_file(write(folder / "long.json", long_file)));
  fs::remove_all(folder);
}

TEST(LibraryBackupFolder, SnapshotsBegunWithinOneMillisecondSortInTheOrderTheyCame) {
  const auto data = temp_folder();
  std::string error;
  auto backups = LibraryBackups::open(data / "library-backups", error);
  ASSERT_TRUE(backups) << error;
  std::string previous;
  for (int i = 0; i < 200; ++i) {
    // Nothing is written or committed here; only the ids count. They are compared as text, and
    // `previous` starts empty, which sorts before any id.
    const auto id = backups->begin().id;
    ASSERT_TRUE(is_backup_id(id)) << id;
    ASSERT_GT(id, previous);
    previous = id;
  }
  fs::remove_all(data);
}

TEST(LibraryBackupFolder, KeepsTheNewestTenAndCleansUpAfterACrash) {
  const auto data = temp_folder();
  const auto folder = data / "library-backups";
  fs::create_directories(folder);
  write(folder / ".incoming-1234.part", "left by a crash");
  std::string error;
  auto backups = LibraryBackups::open(folder, error);
  ASSERT_TRUE(backups) << error;
  // Opened again for every cloud request: a snapshot being received is not touched then.
  EXPECT_TRUE(fs::exists(folder / ".incoming-1234.part"));
  // Clearing is a step apart from `open`, which must not do it.
  LibraryBackups::remove_leftovers(folder);  // at start
  EXPECT_FALSE(fs::exists(folder / ".incoming-1234.part"));

  std::vector<std::string> ids;
  // 13 commits with 10 kept drop the first three, so `ids[3]` becomes the oldest.
  for (std::size_t i = 0; i < kKeptLibraryBackups + 3; ++i) {
    const auto incoming = backups->begin();
    EXPECT_TRUE(is_backup_id(incoming.id)) << incoming.id;
    write(incoming.temp_path, R"({"format":"tavelunelive.library","n":)" + std::to_string(i) + "}");
    EXPECT_TRUE(backups->list().size() <= kKeptLibraryBackups);  // not visible before commit
    const auto outcome = backups->commit(incoming);
    ASSERT_TRUE(std::holds_alternative<LibraryBackupEntry>(outcome));
    ids.push_back(std::get<LibraryBackupEntry>(outcome).id);
    EXPECT_FALSE(fs::exists(incoming.temp_path));
  }
  const auto kept = backups->list();
  ASSERT_EQ(kept.size(), kKeptLibraryBackups);
  EXPECT_EQ(kept.front().id, ids.back());
  EXPECT_EQ(kept.back().id, ids[3]);
  EXPECT_FALSE(backups->find(ids[2]));
  ASSERT_TRUE(backups->find(ids[3]));

  // The folder is full at this point, so the unchanged count shows that a refused commit neither
  // adds an entry nor pushes out an old one.
  const auto refused = backups->begin();
  write(refused.temp_path, R"({"format":"other"})");
  EXPECT_EQ(std::get<RefusedBackup>(backups->commit(refused)), RefusedBackup::not_a_library_backup);
  EXPECT_FALSE(fs::exists(refused.temp_path));
  EXPECT_EQ(backups->list().size(), kKeptLibraryBackups);
  fs::remove_all(data);
}

TEST(LibraryBackupIds, OnlyIdsTheServerMakes) {
  // The accepted shape is 13 digits, a dash and 8 lower-case hexadecimal digits. Capitals, another
  // separator, a path or a file extension each fail.
  EXPECT_TRUE(is_backup_id("1767182400000-0a1b2c3d"));
  EXPECT_FALSE(is_backup_id("1767182400000-0A1B2C3D"));
  EXPECT_FALSE(is_backup_id("1767182400000_0a1b2c3d"));
  EXPECT_FALSE(is_backup_id("../../etc/passwd"));
  EXPECT_FALSE(is_backup_id("1767182400000-0a1b2c3d.json"));
  EXPECT_FALSE(is_backup_id(""));
}

}  // namespace
}  // namespace tavelune::backup
