#pragma once
// Times two sides of one figure in the same loop, one after the other in every iteration, so
// both see the same machine load; the figure's counters are each side's mean and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

class PairedTimer {
 public:
  template <class F>
  void Ours(F&& work) { ours_ += Time(work); }
  template <class F>
  void Baseline(F&& work) { baseline_ += Time(work); }

  // Per-iteration means in nanoseconds, and ours / baseline.
  void Report(benchmark::State& state) const {
    const double n = static_cast<double>(state.iterations());
    if (n == 0) return;
    state.counters["ours_ns"] = ours_ / n;
    state.counters["baseline_ns"] = baseline_ / n;
    state.counters["ratio"] = baseline_ > 0 ? ours_ / baseline_ : 0;
  }
  double ours_ns() const { return ours_; }

 private:
  template <class F>
  static double Time(F& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count();
  }
  double ours_ = 0;
  double baseline_ = 0;
};

}  // namespace bench
