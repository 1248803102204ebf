// SPDX-License-Identifier: MIT
#include "cores/available_cores.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace distbearing::cores {
namespace {

// Works out how many cores the process may use: the CPUs of its affinity mask, lowered to its
// control group's quota where one is found. FindCpuGroup picks the group's directory and mount
// point out of two /proc texts, GroupQuotaCores walks from that directory up to the mount point,
// and QuotaCores turns a quota and period into cores. A file that cannot be opened reads as empty
// text, so it counts as no group or no quota and not as an error.
std::string FileText(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one. The parts are views
// into `text`, valid only while its characters live.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// QuotaCores refuses a number with anything after it, so the line end must go first.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  return text;
}

// Compares whole names, so "cpuset" or "cpuacct" does not pass for "cpu".
bool Lists(std::string_view list, std::string_view name) {
  const std::vector<std::string_view> names = Split(list, ',');
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The CPUs of the affinity mask; the machine's count if that cannot be read.
unsigned AffinityCores() {
  for (int size = 1024; size <= (1 << 20); size *= 2) {
    cpu_set_t* set = CPU_ALLOC(size);
    if (set == nullptr) break;
    const std::size_t bytes = CPU_ALLOC_SIZE(size);
    const int got = sched_getaffinity(0, bytes, set);
    const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
    CPU_FREE(set);
    if (got == 0) return static_cast<unsigned>(count);
    if (errno != EINVAL) break;  // EINVAL: a mask larger than `size` CPUs
  }
  // This may be 0 when the count is unknown; AvailableCores raises it to 1.
  return std::thread::hardware_concurrency();
}

// The smallest quota along the group at `directory` and its ancestors up to
// the hierarchy's mount point `top`.
std::optional<unsigned> GroupQuotaCores(std::string directory, const std::string& top, bool v2) {
  std::optional<unsigned> least;
  for (;;) {
    std::optional<unsigned> cores;
    if (v2) {
      const std::vector<std::string_view> fields =
          Split(Trimmed(FileText(directory + "/cpu.max")), ' ');
      if (fields.size() == 2) cores = QuotaCores(fields[0], fields[1]);
    } else {
      cores = QuotaCores(Trimmed(FileText(directory + "/cpu.cfs_quota_us")),
                         Trimmed(FileText(directory + "/cpu.cfs_period_us")));
    }
    if (cores && (!least || *cores < *least)) least = cores;
    // Tested after the read, so that the top's own quota counts too.
    if (directory.size() <= top.size()) return least;
    // Cuts the last path component but never into `top`: /top/a/b becomes /top/a, then /top.
    directory.erase(std::max(directory.rfind('/'), top.size()));
  }
}

}  // namespace

std::optional<unsigned> QuotaCores(std::string_view quota, std::string_view period) {
  long long q = 0, p = 0;
  const auto read = [](std::string_view text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
  };
  if (!read(quota, q) || !read(period, p) || q <= 0 || p <= 0) return std::nullopt;
  // Rounds up: 150000 over 100000 gives 249999 / 100000 = 2.
  return static_cast<unsigned>(std::max(1LL, (q + p - 1) / p));
}

std::optional<CpuGroup> FindCpuGroup(std::string_view mountinfo, std::string_view cgroups) {
  // A mountinfo line: ID PARENT DEVICE ROOT MOUNT_POINT OPTIONS [TAGS...] -
  // TYPE SOURCE SUPER_OPTIONS. A cgroup line: ID:CONTROLLERS:PATH, v2's
  // with ID 0 and no controllers. A group's path is seen from the root of
  // the hierarchy; the mount shows the hierarchy from ROOT down.
  std::optional<CpuGroup> v1Group, v2Group;
  for (const std::string_view line : Split(mountinfo, '\n')) {
    const std::vector<std::string_view> fields = Split(line, ' ');
    const auto dash = std::find(fields.begin(), fields.end(), "-");
    // The number of tags varies, so the dash is searched for; this check keeps fields[4] and
    // dash[3] in bounds and skips blank lines.
    if (dash - fields.begin() < 6 || fields.end() - dash < 4) continue;
    const std::string_view type = dash[1], superOptions = dash[3];
    const std::string_view root = fields[3], mountPoint = fields[4];
    const bool v2 = type == "cgroup2";
    if (!v2 && !(type == "cgroup" && Lists(superOptions, "cpu"))) continue;
    for (const std::string_view group : Split(cgroups, '\n')) {
      const std::vector<std::string_view> parts = Split(group, ':');
      if (parts.size() != 3) continue;
      if (v2 ? parts[0] != "0" || !parts[1].empty() : !Lists(parts[1], "cpu")) continue;
      std::string_view path = parts[2];
      if (root != "/") path = path.starts_with(root) ? path.substr(root.size()) : "";
      std::string directory(mountPoint);
      // Appending "/" would leave a trailing slash, and the walk would read the top twice.
      if (path != "/") directory += path;
      (v2 ? v2Group : v1Group) = CpuGroup{directory, std::string(mountPoint), v2};
    }
  }
  return v1Group ? v1Group : v2Group;
}

unsigned AvailableCores() {
  unsigned cores = std::max(1u, AffinityCores());
  if (const std::optional<CpuGroup> group =
          FindCpuGroup(FileText("/proc/self/mountinfo"), FileText("/proc/self/cgroup"))) {
    if (const std::optional<unsigned> quota =
            GroupQuotaCores(group->directory, group->mountPoint, group->v2)) {
      // A quota only lowers the count: 8 CPUs with a quota of 2 give 2, and 2 CPUs with a quota of
      // 8 stay 2.
      cores = std::min(cores, *quota);
    }
  }
  return cores;
}

}  // namespace distbearing::cores
