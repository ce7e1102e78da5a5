#pragma once
// Times two sides of one figure in the same loop, one after the other in every iteration, so
// both see the same machine load. The figure's counters are medians over the iterations: each
// side's time and the ratio of the two within an iteration, so an iteration that another
// process interrupted moves them little.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class PairedTimer {
 public:
  explicit PairedTimer(const benchmark::State& state) {
    // Room for every iteration up front: no allocation inside the loop.
    ours_.reserve(static_cast<size_t>(state.max_iterations));
    baseline_.reserve(static_cast<size_t>(state.max_iterations));
  }

  template <class F>
  void Ours(F&& work) {
    ours_.push_back(Time(work));
  }
  template <class F>
  void Baseline(F&& work) {
    baseline_.push_back(Time(work));
  }

  void Report(benchmark::State& state) const {
    const size_t n = std::min(ours_.size(), baseline_.size());
    if (n == 0) return;
    std::vector<double> ratios(n);
    for (size_t i = 0; i < n; ++i) ratios[i] = baseline_[i] > 0 ? ours_[i] / baseline_[i] : 0;
    state.counters["ours_ns"] = Median(ours_);
    state.counters["baseline_ns"] = Median(baseline_);
    state.counters["ratio"] = Median(ratios);
  }

 private:
  template <class F>
  static double Time(F& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count();
  }
  static double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
  }
  std::vector<double> ours_;
  std::vector<double> baseline_;
};

}  // namespace bench
