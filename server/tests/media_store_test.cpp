#include "media/media_store.hpp"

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

TEST(MediaStoreFolder, CommitsAtomicallyAndCleansUpAfterACrash) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "tavelune-media-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const fs::path data = pattern;
  std::string error;
  auto store = MediaStore::open(data, error);
  ASSERT_TRUE(store) << error;

  const auto upload = store->begin(".png");
  EXPECT_TRUE(is_stored_name(upload.name));
  std::ofstream(upload.temp_path) << "png bytes";
  EXPECT_FALSE(store->find(upload.name));  // not visible before it is complete
  ASSERT_FALSE(store->commit(upload));
  ASSERT_TRUE(store->find(upload.name));
  EXPECT_FALSE(fs::exists(upload.temp_path));

  const auto broken = store->begin(".mp4");
  std::ofstream(broken.temp_path) << "half a video";
  auto reopened = MediaStore::open(data, error);  // as after a crash and a restart
  ASSERT_TRUE(reopened);
  EXPECT_FALSE(fs::exists(broken.temp_path));
  EXPECT_TRUE(reopened->find(upload.name));
  EXPECT_NE(store->begin(".png").name, store->begin(".png").name);
  fs::remove_all(data);
}

}  // namespace
}  // namespace tavelune::media
