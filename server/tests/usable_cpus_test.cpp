// How many worker threads the CPUs a process may use allow: affinity, cgroup v2 quota, and where
// the kernel says the cgroup and its quota are.
#include "app/usable_cpus.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace tavelune::app {
namespace {

namespace fs = std::filesystem;

TEST(UsableCpus, CpuMaxFileInCpus) {
  struct Case {
    const char* text;
    std::optional<double> cpus;
  };
  const Case cases[] = {
      {"max 100000\n", std::nullopt},  // no quota
      {"200000 100000\n", 2.0},
      {"150000 100000\n", 1.5},
      {"50000 100000", 0.5},
      {"100000 50000\n", 2.0},  // a shorter period: the ratio counts
      {"", std::nullopt},       // no file (the root cgroup has none)
      {"200000\n", std::nullopt},
      {"0 100000\n", std::nullopt},
      {"200000 0\n", std::nullopt},
      {"-1 100000\n", std::nullopt},  // cgroup v1's way of saying none
      {"2e5 100000\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_cpu_max(c.text), c.cpus) << '"' << c.text << '"';
}

TEST(UsableCpus, AffinityNarrowedByTheQuotaRoundedUp) {
  struct Case {
    unsigned affinity;
    std::optional<double> quota;
    unsigned expected;
  };
  const Case cases[] = {
      {16, std::nullopt, 16},
      {16, 2.0, 2},
      {16, 1.5, 2},
      {16, 0.2, 1},
      {1, 8.0, 1},  // taskset to one core: a generous quota adds none
      {4, 4.0, 4},
      {4, 3.01, 4},
      {0, std::nullopt, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(usable_cpus(c.affinity, c.quota), c.expected)
        << c.affinity << " CPUs, quota " << c.quota.value_or(-1);
}

TEST(UsableCpus, CgroupPathFromProcSelfCgroup) {
  // Unified hierarchy alone, and beside cgroup v1 controllers (the v2 line is the "0::" one).
  EXPECT_EQ(cgroup_v2_path("0::/system.slice/tavelune.service\n"),
            "/system.slice/tavelune.service");
  EXPECT_EQ(cgroup_v2_path("12:cpu,cpuacct:/user.slice\n1:name=systemd:/user.slice\n0::/\n"), "/");
  // cgroup v1 alone: no quota is read from it.
  EXPECT_EQ(cgroup_v2_path("4:memory:/docker/ab12\n1:cpu:/docker/ab12\n"), std::nullopt);
}

TEST(UsableCpus, CgroupMountFromMountinfo) {
  const char* mountinfo =
      "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
      "30 25 0:26 / /sys/fs/cgroup/cpu rw,relatime shared:8 - cgroup cgroup rw,cpu\n"
      "31 25 0:27 /docker/ab12 /sys/fs/cgroup/unified\\040v2 rw shared:9 master:3 - cgroup2 "
      "cgroup2 rw,nsdelegate\n";
  const auto mount = cgroup_v2_mount(mountinfo);
  ASSERT_TRUE(mount);
  EXPECT_EQ(mount->mount_point, "/sys/fs/cgroup/unified v2");
  EXPECT_EQ(mount->root, "/docker/ab12");
  EXPECT_EQ(cgroup_v2_mount("30 25 0:26 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"),
            std::nullopt);
}

class CgroupTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("usable-cpus-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "machine.slice" / "room.scope" / "inner");
  }
  void TearDown() override { fs::remove_all(root_); }
  void write(const fs::path& relative, const std::string& text) {
    std::ofstream(root_ / relative / "cpu.max") << text;
  }
  fs::path root_;
};

TEST_F(CgroupTree, TheTightestQuotaOnThePathToTheRootHolds) {
  const CgroupMount mount{root_, "/"};
  EXPECT_EQ(cgroup_cpu_quota(mount, "/machine.slice/room.scope/inner"), std::nullopt);
  write("machine.slice/room.scope/inner", "max 100000\n");
  write("machine.slice/room.scope", "600000 100000\n");
  EXPECT_EQ(cgroup_cpu_quota(mount, "/machine.slice/room.scope/inner"), 6.0);
  // A parent's smaller quota caps its children, whatever they say.
  write("machine.slice", "150000 100000\n");
  EXPECT_EQ(cgroup_cpu_quota(mount, "/machine.slice/room.scope/inner"), 1.5);
  EXPECT_EQ(cgroup_cpu_quota(mount, "/"), std::nullopt);
}

TEST_F(CgroupTree, AMountOfPartOfTheHierarchyIsReadFromItsRoot) {
  // A container's view: the host's /machine.slice/room.scope mounted as its cgroup root.
  fs::create_directories(root_ / "inner");
  write("", "300000 100000\n");
  write("inner", "max 100000\n");
  const CgroupMount mount{root_, "/machine.slice/room.scope"};
  EXPECT_EQ(cgroup_cpu_quota(mount, "/machine.slice/room.scope/inner"), 3.0);
  EXPECT_EQ(cgroup_cpu_quota(mount, "/machine.slice/room.scope"), 3.0);
  // Not under what the mount shows (another cgroup with a common prefix): nothing to read.
  EXPECT_EQ(cgroup_cpu_quota(mount, "/machine.slice/room.scope2"), std::nullopt);
  EXPECT_EQ(cgroup_cpu_quota(mount, "/other.slice"), std::nullopt);
}

}  // namespace
}  // namespace tavelune::app
