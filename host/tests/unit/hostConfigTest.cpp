/*
 * Pins the values of the host's configuration, checks that validateConfig() catches bad ones, and
 * inspects the marker script as text without running it. validateConfig() returns an empty string
 * for a valid configuration and a message otherwise, so the tests look for a phrase in it. Each
 * bad case starts from a fresh hostConfig(), so one problem can't hide another.
 */
#include "app/hostConfig.hpp"

#include <gtest/gtest.h>

#include "shell/hostMarker.hpp"

using namespace tavelune;

namespace {

TEST(HostConfig, IdentityIsTaveluneLives) {
  const auto config = host::hostConfig();
  EXPECT_EQ(config.identity.productName, "TaveluneLive");
  EXPECT_EQ(config.identity.version, "0.1.1");
  EXPECT_EQ(config.identity.description,
            "TaveluneLive — présentation, projection scénique et streaming");
  EXPECT_EQ(config.identity.identifier, "fr.tavelune.live");
  EXPECT_TRUE(shell::validateConfig(config).empty()) << shell::validateConfig(config);
}

TEST(HostConfig, OneMainWindowOnTheEmbeddedClient) {
  const auto config = host::hostConfig();
  ASSERT_EQ(config.windows.size(), 1u);
  const auto& main = config.windows[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.url, "index.html");
  EXPECT_EQ(main.title, "TaveluneLive");
  EXPECT_EQ(main.size, (shell::Size{1600, 940}));
  EXPECT_EQ(main.minSize, (shell::Size{1180, 720}));
  // No maximum is set, so validation has nothing to compare the minimum with here.
  EXPECT_FALSE(main.maxSize);
  EXPECT_TRUE(main.center);
  EXPECT_EQ(main.theme, shell::Theme::Dark);
  EXPECT_EQ(main.backgroundColor, (shell::Rgba{0x0B, 0x0D, 0x12, 0xFF}));
  EXPECT_TRUE(main.decorations);
  EXPECT_TRUE(main.resizable);
  EXPECT_TRUE(main.visible);
  EXPECT_FALSE(main.fullscreen);
#ifdef TAVELUNE_HOST_DEV_SERVER
  // The address depends on a build macro, so the expectation must follow the same switch.
  EXPECT_EQ(config.devUrl, "http://localhost:5173/");
#else
  EXPECT_TRUE(config.devUrl.empty());
#endif
}

TEST(HostConfig, ValidationCatchesBadWindows) {
  auto config = host::hostConfig();
  // A copy of the first window repeats its label "main", and labels must be unique.
  config.windows.push_back(config.windows[0]);
  EXPECT_NE(shell::validateConfig(config).find("two windows"), std::string::npos);
  config = host::hostConfig();
  // The minimum of 2000 lies above the maximum of 1000 in both directions.
  config.windows[0].minSize = shell::Size{2000, 2000};
  config.windows[0].maxSize = shell::Size{1000, 1000};
  EXPECT_NE(shell::validateConfig(config).find("minimum size"), std::string::npos);
  config = host::hostConfig();
  // The identifier becomes a folder name under the user's data folder, where ".." would lead out
  // of it.
  config.identity.identifier = "../escape";
  EXPECT_FALSE(shell::validateConfig(config).empty());
}

TEST(HostMarker, SetsTheMarkerAndCarriesTheTokenAndVersion) {
  const std::string token = shell::newBridgeToken();
  // 32 hexadecimal digits hold 16 bytes.
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  // A second call must give another token; a constant would pass the two checks above.
  EXPECT_NE(token, shell::newBridgeToken());
  const auto script = shell::hostMarkerScript(token, "0.1.1");
  EXPECT_NE(script.find("\"__TAVELUNE_HOST__\""), std::string::npos);
  EXPECT_NE(script.find("\"" + token + "\""), std::string::npos);
  EXPECT_NE(script.find("version: \"0.1.1\""), std::string::npos);
  EXPECT_NE(script.find("messageHandlers"), std::string::npos);
  // Nothing given can break out of the string literals.
  const auto hostile = shell::hostMarkerScript("\"; alert(1); \"", "0.1\"+x");
  EXPECT_EQ(hostile.find("alert(1)\""), std::string::npos);
  // Pasted in unchanged, the version would appear in the script exactly like this, and its quote
  // would end the literal early.
  EXPECT_EQ(hostile.find("0.1\"+x"), std::string::npos);
}

}  // namespace
