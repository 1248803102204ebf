// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace distbearing::cores {

// The number of cores this process may run on, at least 1: the CPUs of its
// affinity mask, and no more than its control group's CPU quota allows
// (cgroup v2 cpu.max, v1 cpu.cfs_quota_us over cpu.cfs_period_us, the
// smallest along the group's ancestors), rounded up.
unsigned AvailableCores();

// The cores a quota of `quota` microseconds per `period` gives, rounded up;
// none for no quota (a quota of -1 or "max", or an unreadable one).
std::optional<unsigned> QuotaCores(std::string_view quota, std::string_view period);

// Where the process's control group sets its CPU quota.
struct CpuGroup {
  std::string directory;   // the group's own
  std::string mountPoint;  // the hierarchy's top, where the walk up ends
  bool v2;                 // cgroup v2 (cpu.max) rather than v1
};

// The process's group in the CPU controller's hierarchy, from the texts of
// /proc/self/mountinfo and /proc/self/cgroup; the v1 controller where it is
// mounted (a hybrid system), else v2's. None when neither is mounted.
std::optional<CpuGroup> FindCpuGroup(std::string_view mountinfo, std::string_view cgroups);

}  // namespace distbearing::cores
