// SPDX-License-Identifier: MIT
// Runs every benchmark of distbearing-bench, then prints each one's time per
// call (per item where a call counts several) beside the plain-double haversine floor and GeographicLib's geodesic
// inverse, both measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kFloor = "HaversineFloor";
constexpr const char* kPeer = "GeographicLibInverse";

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // Per item where a benchmark counts several in a call (the lanes).
      const auto items = run.counters.find("items_per_second");
      const double seconds = items != run.counters.end()
                                 ? 1 / items->second.value
                                 : run.real_accumulated_time / static_cast<double>(run.iterations);
      order_.try_emplace(run.run_name.function_name, order_.size());
      nanoseconds_[run.run_name.function_name].push_back(seconds * 1e9);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::pair<std::size_t, std::string>> names;
    for (const auto& [name, index] : order_) names.emplace_back(index, name);
    std::sort(names.begin(), names.end());

    const double floor = Median(kFloor), peer = Median(kPeer);
    std::printf("\nper call: time, time over the haversine's, speed over %s's\n", kPeer);
    for (const auto& [index, name] : names) {
      const double ns = Median(name);
      std::printf("  %-36s %10.1f ns", name.c_str(), ns);
      if (floor > 0) std::printf(" %9.2f x haversine", ns / floor);
      if (peer > 0) std::printf(" %9.2f x as fast as %s", peer / ns, kPeer);
      std::printf("\n");
    }
  }

 private:
  double Median(const std::string& name) {
    const auto it = nanoseconds_.find(name);
    if (it == nanoseconds_.end()) return 0;
    std::vector<double> values = it->second;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  }

  std::map<std::string, std::size_t> order_;  // name: place of its first run
  std::map<std::string, std::vector<double>> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
