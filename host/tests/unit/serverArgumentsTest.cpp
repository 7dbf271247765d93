/*
 * Pins the exact argument list that serverArguments builds from a web folder and a data folder:
 * each path follows its own flag, and the closing switch takes no value. Whole vectors are
 * compared, so an added, dropped or reordered argument fails. A second case checks that path bytes
 * come back untouched.
 */
#include "app/localServer.hpp"

#include <gtest/gtest.h>

namespace {

using tavelune::host::serverArguments;

TEST(ServerArguments, AreTheFixedSevenInOrder) {
  const auto args = serverArguments("/opt/TaveluneLive/Resources/web",
                                    "/home/anne/.local/share/fr.tavelune.live");
  const std::vector<std::string> expected = {"--port",
                                             "8080",
                                             "--static",
                                             "/opt/TaveluneLive/Resources/web",
                                             "--data",
                                             "/home/anne/.local/share/fr.tavelune.live",
                                             "--exit-with-parent"};
  EXPECT_EQ(args, expected);
}

TEST(ServerArguments, FolderPathsThatAreNotUtf8KeepTheirBytes) {
  // A lossy conversion would name folders that do not exist.
  const auto args =
      serverArguments("/opt/T\xE9l\xE9/Resources/web", "/home/\xFF/.local/share/fr.tavelune.live");
  // Stops the test on a wrong count, since indexing 3 and 5 in a shorter vector would be
  // undefined.
  ASSERT_EQ(args.size(), 7u);
  EXPECT_EQ(args[3], "/opt/T\xE9l\xE9/Resources/web");
  EXPECT_EQ(args[5], "/home/\xFF/.local/share/fr.tavelune.live");
}

}  // namespace
