// SPDX-License-Identifier: MIT
#include "cores/available_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace distbearing::cores {
namespace {

// Checks how a CPU count is derived from cgroup quota text, from mount and group listings, and
// from the calling thread's affinity mask. The first two tests pass literal strings through tables
// of cases, so they don't depend on the host's cgroups. The last one uses the real scheduler mask.
TEST(QuotaCores, RoundsUpAndKnowsNoQuota) {
  // 150000 over 100000 is 1.5 and counts as 2, while 50000 gives 0.5 and counts as 1. A zero
  // period yields no value, and "12x" is rejected whole, not read as 12.
  const struct {
    std::string_view quota, period;
    std::optional<unsigned> cores;
  } cases[] = {
      {"200000", "100000", 2u},   {"150000", "100000", 2u},        {"50000", "100000", 1u},
      {"1500000", "100000", 15u}, {"max", "100000", std::nullopt}, {"-1", "100000", std::nullopt},
      {"", "", std::nullopt},     {"100000", "0", std::nullopt},   {"12x", "100000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotaCores(c.quota, c.period), c.cores) << c.quota;
}

TEST(FindCpuGroup, FromMountsAndGroups) {
  const std::string_view v2Mount = "30 23 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
  const std::string_view v1Mount =
      "33 32 0:30 / /sys/fs/cgroup/cpu,cpuacct rw,relatime shared:9 - cgroup cgroup "
      "rw,cpu,cpuacct\n"
      "35 32 0:32 / /sys/fs/cgroup/cpuset rw,relatime - cgroup cgroup rw,cpuset\n";
  const std::string bothMounts = std::string(v1Mount) + std::string(v2Mount);
  // When the mount's root is /docker/abc, that prefix is dropped from the group's path, leaving
  // just the mount point as directory.
  const struct {
    std::string_view what, mountinfo, cgroups;
    std::optional<CpuGroup> group;
  } cases[] = {
      {"v2", v2Mount, "0::/user.slice/session-1.scope\n",
       CpuGroup{"/sys/fs/cgroup/user.slice/session-1.scope", "/sys/fs/cgroup", true}},
      {"v2 at the root, as in a container", v2Mount, "0::/\n",
       CpuGroup{"/sys/fs/cgroup", "/sys/fs/cgroup", true}},
      {"v1 with the cpu controller beside others", v1Mount,
       "4:cpuset:/x\n3:cpu,cpuacct:/docker/abc\n0::/\n",
       CpuGroup{"/sys/fs/cgroup/cpu,cpuacct/docker/abc", "/sys/fs/cgroup/cpu,cpuacct", false}},
      {"v1 mounted from the group itself",
       "33 32 0:30 /docker/abc /sys/fs/cgroup/cpu ro - cgroup cgroup rw,cpu\n",
       "3:cpu:/docker/abc\n", CpuGroup{"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu", false}},
      {"hybrid: the v1 controller is in force", bothMounts, "3:cpu,cpuacct:/a\n0::/b\n",
       CpuGroup{"/sys/fs/cgroup/cpu,cpuacct/a", "/sys/fs/cgroup/cpu,cpuacct", false}},
      {"no CPU controller", "35 32 0:32 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\n",
       "4:cpuset:/\n", std::nullopt},
      {"nothing mounted", "", "0::/\n", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<CpuGroup> group = FindCpuGroup(c.mountinfo, c.cgroups);
    // Stops on a mismatch, because the comparisons below dereference both optionals.
    ASSERT_EQ(group.has_value(), c.group.has_value()) << c.what;
    if (!group) continue;
    EXPECT_EQ(group->directory, c.group->directory) << c.what;
    EXPECT_EQ(group->mountPoint, c.group->mountPoint) << c.what;
    EXPECT_EQ(group->v2, c.group->v2) << c.what;
  }
}

// A thread allowed on one CPU counts one core.
TEST(AvailableCores, FollowsTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  // An upper bound only, leaving room for a count below the mask's.
  EXPECT_LE(AvailableCores(), static_cast<unsigned>(CPU_COUNT(&all)));
  // The mask is narrowed in a thread of its own, so the test runner's thread keeps its CPUs.
  // Joining at once keeps the captured mask alive.
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the lowest allowed CPU, since CPU 0 may be excluded: a mask of {2, 3} gives {2}.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &all)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(AvailableCores(), 1u);
  }).join();
}

}  // namespace
}  // namespace distbearing::cores
