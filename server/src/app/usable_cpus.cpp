/*
 * Works out how many threads can run at once from the affinity mask and the cgroup v2 files. The
 * text parsers touch no file, so they work on any string; only cgroup_cpu_quota() and the
 * usable_cpus() without arguments read the system. The latter finds the process's cgroup path and
 * the mount, has the quotas between the two compared, and narrows the affinity by the smallest. A
 * missing or malformed file counts as "no quota", so the affinity then decides alone.
 */
#include "app/usable_cpus.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include <sched.h>

namespace tavelune::app {

namespace fs = std::filesystem;

namespace {

// The whole text must be one decimal number: "", "-1", "12x" and a value beyond 64 bits all give
// nothing.
std::optional<std::uint64_t> parse_number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A file that cannot be opened reads as empty text, which the parsers below turn into "nothing".
std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs of spaces yield no empty fields. The fields are views into the caller's text and must not
// outlive it.
std::vector<std::string_view> split_spaces(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const auto end = std::min(line.find(' '), line.size());
    fields.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return fields;
}

// mountinfo writes spaces, tabs, newlines and backslashes in paths as \ooo.
std::string unescape_octal(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash without three octal digits after it is kept as it stands.
    if (text[i] == '\\' && i + 3 < text.size() &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    text.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space.
      out.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                      (text[i + 3] - '0')));
      i += 3;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

template <class F>
void for_each_line(std::string_view text, F on_line) {
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    on_line(text.substr(0, end));
    // A last line without a newline has end == size; removing one more character than there are
    // would be undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

}  // namespace

std::optional<double> parse_cpu_max(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  const auto fields = split_spaces(text);
  // "150000 100000" gives 1.5. "max 100000" and malformed text both give nothing, and a zero on
  // either side is refused, which also keeps the division below defined.
  if (fields.size() != 2) return std::nullopt;
  const auto period = parse_number(fields[1]);
  if (!period || *period == 0) return std::nullopt;
  if (fields[0] == "max") return std::nullopt;
  const auto quota = parse_number(fields[0]);
  if (!quota || *quota == 0) return std::nullopt;
  return static_cast<double>(*quota) / static_cast<double>(*period);
}

std::optional<std::string> cgroup_v2_path(std::string_view proc_self_cgroup) {
  std::optional<std::string> found;
  for_each_line(proc_self_cgroup, [&](std::string_view line) {
    // Dropping three characters keeps the leading slash: "0::/a/b" becomes "/a/b".
    if (line.starts_with("0::/")) found = std::string(line.substr(3));
  });
  return found;
}

std::optional<CgroupMount> cgroup_v2_mount(std::string_view mountinfo) {
  std::optional<CgroupMount> found;
  for_each_line(mountinfo, [&](std::string_view line) {
    if (found) return;
    const auto fields = split_spaces(line);
    // ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS
    const auto dash = std::find(fields.begin(), fields.end(), "-");
    // The number of optional fields varies from line to line, so the type can only be found from
    // the "-" that ends them; root and mount point come before them, at fixed places.
    if (fields.size() < 5 || dash == fields.end() || dash + 1 == fields.end()) return;
    if (*(dash + 1) != "cgroup2") return;
    // Unescaped only after the split: an earlier pass would bring back spaces inside a path and
    // shift the fields.
    found = CgroupMount{unescape_octal(fields[4]), unescape_octal(fields[3])};
  });
  return found;
}

std::optional<double> cgroup_cpu_quota(const CgroupMount& mount, std::string_view cgroup) {
  // The part of the cgroup's path below what the mount shows as its root.
  std::string_view root = mount.root;
  while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
  if (root != "/") {
    if (!cgroup.starts_with(root)) return std::nullopt;
    cgroup.remove_prefix(root.size());
    // The prefix must end at a path component: with root "/a/b", the cgroup "/a/bc" leaves "c" and
    // is not under the mount.
    if (!cgroup.empty() && cgroup.front() != '/') return std::nullopt;
  }
  // Without its leading slash, because appending an absolute path would replace the mount point
  // instead of extending it.
  fs::path relative = fs::path(std::string(cgroup)).relative_path();
  std::optional<double> tightest;
  // For "a/b" this reads the cpu.max of "a/b", of "a" and of the mount's root, where the path is
  // empty. A parent's quota limits its children too, so every level counts.
  for (;;) {
    if (const auto quota = parse_cpu_max(read_text(mount.mount_point / relative / "cpu.max")))
      tightest = tightest ? std::min(*tightest, *quota) : *quota;
    if (relative.empty()) break;
    relative = relative.parent_path();
  }
  return tightest;
}

unsigned usable_cpus(unsigned affinity_cpus, std::optional<double> quota_cpus) {
  unsigned cpus = std::max(affinity_cpus, 1u);
  if (quota_cpus && *quota_cpus > 0) {
    // Compared as doubles before the cast, so a quota too large for unsigned is never converted.
    // With 8 CPUs of affinity, 1.5 rounds up to 2 and wins, while 12 changes nothing.
    const double rounded = std::ceil(*quota_cpus);
    if (rounded < static_cast<double>(cpus)) cpus = static_cast<unsigned>(rounded);
  }
  return std::max(cpus, 1u);
}

unsigned usable_cpus() {
  // The fallback for when the affinity call fails. It may be 0 where the count is unknown, which
  // the two-argument overload raises to 1.
  unsigned affinity = std::thread::hardware_concurrency();
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    affinity = static_cast<unsigned>(CPU_COUNT(&set));
  std::optional<double> quota;
  const auto cgroup = cgroup_v2_path(read_text("/proc/self/cgroup"));
  const auto mount = cgroup_v2_mount(read_text("/proc/self/mountinfo"));
  if (cgroup && mount) quota = cgroup_cpu_quota(*mount, *cgroup);
  return usable_cpus(affinity, quota);
}

}  // namespace tavelune::app
