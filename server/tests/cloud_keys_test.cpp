// Room ids and keys, and the derivation the web client runs too: both read the same vectors.
#include "cloud/keys.hpp"
#include "cloud/room_key_label.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace tavelune::cloud {
namespace {

namespace json = boost::json;

// If the file can't be opened, the text stays empty and json::parse throws, so a wrong test data
// folder fails the test instead of passing with nothing compared.
json::object shared_vectors() {
  std::ifstream in(std::string(TAVELUNE_TESTDATA_DIR) + "/role-key-vectors.json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str()).as_object();
}

TEST(CloudKeys, DerivationMatchesTheVectorsTheBrowserIsTestedAgainst) {
  const auto fixture = shared_vectors();
  EXPECT_EQ(fixture.at("label").as_string(), kRoomKeyLabel);
  const auto& vectors = fixture.at("vectors").as_array();
  // An empty list would let the loop below pass without deriving a single key.
  ASSERT_FALSE(vectors.empty());
  for (const auto& entry : vectors) {
    const auto& v = entry.as_object();
    const std::string control(v.at("control").as_string());
    // Any role text other than "remote" is derived as a view key, so a vector for a third role
    // would need its own branch here.
    const auto role = v.at("role").as_string() == "remote" ? KeyRole::remote : KeyRole::view;
    const auto gen = v.at("gen").to_number<std::uint64_t>();
    EXPECT_EQ(derive_role_key(control, role, gen), v.at("key").as_string())
        << control << " " << v.at("role").as_string() << " " << gen;
  }
}

TEST(CloudKeys, FreshKeysAndIdsHaveTheirShapeAndDoNotRepeat) {
  std::set<std::string> ids;
  std::set<std::string> keys;
  for (int i = 0; i < 200; ++i) {
    const auto id = new_room_id();
    EXPECT_TRUE(is_room_id(id)) << id;
    ids.insert(id);
    const auto key = new_control_key();
    // Two characters of prefix and 32 after them. The alphabet check below starts at index 2 to
    // cover just those 32.
    EXPECT_EQ(key.size(), 34u);
    EXPECT_EQ(key_role(key), KeyRole::control);
    EXPECT_EQ(key.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 2),
              std::string::npos)
        << key;
    keys.insert(key);
  }
  // A set drops duplicates, so one repeated id among the 200 would leave 199 here.
  EXPECT_EQ(ids.size(), 200u);
  EXPECT_EQ(keys.size(), 200u);
}

TEST(CloudKeys, RolesAndIdsAreReadStrictly) {
  EXPECT_EQ(key_role("c_x"), KeyRole::control);
  EXPECT_EQ(key_role("r_x"), KeyRole::remote);
  EXPECT_EQ(key_role("v_x"), KeyRole::view);
  // In turn: nothing at all, a letter without its underscore, the wrong case, an unknown letter,
  // and a space before a good prefix.
  for (const char* other : {"", "c", "C_x", "x_abc", " c_x"})
    EXPECT_FALSE(key_role(other)) << other;
  EXPECT_TRUE(is_room_id("abcdefghij12"));
  // Eleven characters, thirteen, a capital, a hyphen, and nothing: an id is exactly twelve
  // characters, and neither capitals nor hyphens pass.
  for (const char* bad : {"abcdefghij1", "abcdefghij123", "Abcdefghij12", "abcdefghij-2", ""})
    EXPECT_FALSE(is_room_id(bad)) << bad;
}

TEST(CloudKeys, DigestsTellKeysApart) {
  EXPECT_TRUE(same_digest(digest_of("c_same"), digest_of("c_same")));
  // The two keys differ in their last character alone, so a digest that ignored the end of its
  // input would fail here.
  EXPECT_FALSE(same_digest(digest_of("c_same"), digest_of("c_samf")));
  EXPECT_FALSE(same_digest(digest_of(""), digest_of("c_")));
}

}  // namespace
}  // namespace tavelune::cloud
