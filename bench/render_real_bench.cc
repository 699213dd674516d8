// Throughput of render_real over values of every size the program can meet,
// from subnormals through fixed notation to E notation near the top.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "textio/render_real.h"

namespace {

// Decimal exponents spread evenly from 1E-45 to 1E+38, with random
// mantissas and both signs, plus a share of short values such as 50. and 0.
std::vector<float> sample_values() {
  std::mt19937 rng(12345u);
  std::uniform_real_distribution<double> exponent(-45.0, 38.5);
  std::vector<float> v;
  v.reserve(4096);
  for (int i = 0; v.size() < 4096; ++i) {
    float x;
    if (i % 8 == 0) {
      x = static_cast<float>(rng() % 1000);  // whole numbers, zero included
    } else {
      x = static_cast<float>(std::pow(10.0, exponent(rng)));
    }
    if (!std::isfinite(x)) continue;
    v.push_back((rng() & 1) ? -x : x);
  }
  return v;
}

void BM_RenderReal(benchmark::State& state) {
  const std::vector<float> values = sample_values();
  char buf[kRealTextMax];
  std::size_t total = 0;
  for (auto _ : state) {
    for (float x : values) {
      total += render_real(x, buf);
      benchmark::DoNotOptimize(buf);
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_RenderReal);

void BM_RenderRealString(benchmark::State& state) {
  const std::vector<float> values = sample_values();
  for (auto _ : state) {
    for (float x : values) benchmark::DoNotOptimize(render_real(x));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_RenderRealString);

}  // namespace
