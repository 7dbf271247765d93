// How many CPUs this process can keep busy: the ones its affinity allows (taskset, a container's
// cpuset), narrowed by a cgroup v2 CPU quota (a container's --cpus, systemd's CPUQuota=). A thread
// pool sized from the machine's total would only make its threads take turns on what is allowed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavelune::app {

// The quota a cgroup v2 `cpu.max` file states ("QUOTA PERIOD", both in µs), in CPUs; nothing for
// "max" (no quota) or text that is not of that form.
std::optional<double> parse_cpu_max(std::string_view text);

// The process's cgroup v2 path, from the text of /proc/self/cgroup (its "0::/path" line); nothing
// on a machine without the unified hierarchy.
std::optional<std::string> cgroup_v2_path(std::string_view proc_self_cgroup);

// Where the cgroup v2 hierarchy is mounted, from the text of /proc/self/mountinfo, with the path
// of the cgroup that mount shows as its root (not "/" where a container sees only its own part).
struct CgroupMount {
  std::filesystem::path mount_point;
  std::string root;
};
std::optional<CgroupMount> cgroup_v2_mount(std::string_view mountinfo);

// The tightest quota of `cgroup` and the cgroups above it, read from their cpu.max files under
// `mount`, in CPUs; nothing when none of them has one (or the cgroup is not under the mount).
std::optional<double> cgroup_cpu_quota(const CgroupMount& mount, std::string_view cgroup);

// CPUs a process may keep busy: its affinity, narrowed by a quota rounded up (1.5 CPUs keep two
// threads busy three quarters of the time), at least 1.
unsigned usable_cpus(unsigned affinity_cpus, std::optional<double> quota_cpus);

// usable_cpus() for this process, from its affinity and its cgroup.
unsigned usable_cpus();

}  // namespace tavelune::app
