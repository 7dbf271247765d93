/*
 * Checks how uploads are named, committed and cleaned up in a folder on disk. A content type
 * chooses the extension, `begin` hands out a final name and a temporary path, the caller writes
 * the bytes there, and `commit` inspects them and either makes the file findable under its name or
 * removes it. The long test takes these steps in order on one temporary folder, so later checks
 * rely on what earlier ones left: the stored PNG has to outlast both clean-ups before it is
 * removed at the end.
 */
#include "media/media_store.hpp"
#include "support/media_samples.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <stdlib.h>

namespace tavelune::media {
namespace {

TEST(MediaTypes, TheSevenTypesAndNoOther) {
  EXPECT_EQ(extension_for_content_type("image/png"), ".png");
  EXPECT_EQ(extension_for_content_type("image/jpeg"), ".jpg");
  EXPECT_EQ(extension_for_content_type("image/webp"), ".webp");
  EXPECT_EQ(extension_for_content_type("image/gif"), ".gif");
  EXPECT_EQ(extension_for_content_type("video/mp4"), ".mp4");
  EXPECT_EQ(extension_for_content_type("Video/WebM; codecs=vp9"), ".webm");
  EXPECT_EQ(extension_for_content_type("video/quicktime"), ".mov");
  // The last two begin with an accepted type, so comparing only the start of the string would let
  // them in.
  for (const char* refused :
       {"", "image/svg+xml", "text/html", "application/octet-stream", "image/png2", "video/mp4x"})
    EXPECT_EQ(extension_for_content_type(refused), std::nullopt) << refused;
}

TEST(MediaNames, OnlyNamesTheServerMakes) {
  EXPECT_TRUE(is_stored_name("0123456789abcdef0123456789abcdef.mp4"));
  EXPECT_FALSE(is_stored_name("0123456789ABCDEF0123456789abcdef.mp4"));
  EXPECT_FALSE(is_stored_name("0123456789abcdef0123456789abcdef.exe"));
  EXPECT_FALSE(is_stored_name(".upload-0123456789abcdef0123456789abcdef.part"));
  EXPECT_FALSE(is_stored_name("../0123456789abcdef0123456789abcdef.mp4"));
  EXPECT_FALSE(is_stored_name("photo.png"));
}

TEST(MediaStoreFolder, CommitsCheckedFilesAtomicallyAndCleansUpAfterACrash) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "tavelune-media-XXXXXX").string();
  // `mkdtemp` replaces the six X in place, so the string must be writable, and `data` can be taken
  // from it only afterwards.
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const fs::path data = pattern;
  std::string error;
  auto store = MediaStore::open(data, error);
  ASSERT_TRUE(store) << error;
  const auto& png_type = *media_type_for("image/png");

  const auto upload = store->begin(png_type);
  EXPECT_TRUE(is_stored_name(upload.name));
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // `commit` reads it.
  std::ofstream(upload.temp_path) << testing::png(320, 200);
  EXPECT_FALSE(store->find(upload.name));  // not visible before it is complete
  ASSERT_TRUE(store->commit(upload).stored());
  ASSERT_TRUE(store->find(upload.name));
  EXPECT_FALSE(fs::exists(upload.temp_path));

  // Refused for what it holds: nothing stays, under either name.
  const auto fake = store->begin(png_type);
  std::ofstream(fake.temp_path) << "not a picture";
  EXPECT_EQ(store->commit(fake).inspection.fault, MediaFault::other_type);
  EXPECT_FALSE(fs::exists(fake.temp_path));
  EXPECT_FALSE(store->find(fake.name));

  // Opening the folder again (every cloud upload does) leaves uploads in progress alone; only the
  // clean-up at start removes them.
  const auto broken = store->begin(*media_type_for("video/mp4"));
  std::ofstream(broken.temp_path) << "half a video";
  ASSERT_TRUE(MediaStore::open(data, error));
  EXPECT_TRUE(fs::exists(broken.temp_path));
  // Where other processes share the folder, only files nobody has written to for a while go.
  const auto old = store->begin(*media_type_for("video/mp4"));
  std::ofstream(old.temp_path) << "left an hour ago";
  fs::last_write_time(old.temp_path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  // With an age of ten minutes the hour-old file goes and the one just written stays; the call
  // without an age takes that one too.
  MediaStore::remove_leftovers(data, std::chrono::minutes(10));
  EXPECT_FALSE(fs::exists(old.temp_path));
  EXPECT_TRUE(fs::exists(broken.temp_path));
  MediaStore::remove_leftovers(data);  // as after a crash and a restart
  EXPECT_FALSE(fs::exists(broken.temp_path));
  EXPECT_TRUE(store->find(upload.name));
  EXPECT_NE(store->begin(png_type).name, store->begin(png_type).name);

  std::error_code ec;
  EXPECT_TRUE(store->remove(upload.name, ec));
  EXPECT_FALSE(store->find(upload.name));
  // A file that is already gone gives false with no error set, so a caller can tell "not there"
  // from a removal that failed.
  EXPECT_FALSE(store->remove(upload.name, ec));
  EXPECT_FALSE(ec);
  fs::remove_all(data);
}

}  // namespace
}  // namespace tavelune::media
