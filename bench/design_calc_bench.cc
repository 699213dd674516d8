// Throughput of the six box calculations, each over an array of varied
// inputs. One item is one call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "design/sealed_box.h"
#include "design/vented_box.h"

namespace {

constexpr std::size_t kInputs = 4096;

struct Inputs {
  std::vector<float> vas, qts, fs, qtc, volume, dport, fb;
  std::vector<std::int32_t> count;
};

// Drivers and answers in the ranges a user types: VAS 5..200 L, QTS
// 0.2..0.6, FS 20..80 Hz, QTC a little above both 0.5 and QTS (below
// either the sealed formulas have no real answer), volumes a quarter to
// four times VAS (the vented response needs a box not far smaller than
// VAS), ducts 3..15 cm, one to four ducts, tuning 20..60 Hz.
const Inputs& inputs() {
  static const Inputs in = [] {
    Inputs r;
    std::mt19937 gen(12345);
    std::uniform_real_distribution<float> vas(5.0f, 200.0f), qts(0.2f, 0.6f), fs(20.0f, 80.0f),
        over(0.05f, 0.9f), ratio(0.25f, 4.0f), dport(3.0f, 15.0f), fb(20.0f, 60.0f);
    std::uniform_int_distribution<std::int32_t> count(1, 4);
    for (std::size_t i = 0; i < kInputs; ++i) {
      float q = qts(gen);
      r.vas.push_back(vas(gen));
      r.qts.push_back(q);
      r.fs.push_back(fs(gen));
      r.qtc.push_back(std::max(q, 0.5f) + over(gen));
      r.volume.push_back(r.vas.back() * ratio(gen));
      r.dport.push_back(dport(gen));
      r.fb.push_back(fb(gen));
      r.count.push_back(count(gen));
    }
    return r;
  }();
  return in;
}

// Runs `calc` (one call per input index, returning the figure the checks
// look at) over the whole array per iteration. Before timing, every input
// is run once and must give a finite figure: a calculation that has gone
// wrong for these ordinary inputs is reported instead of timed.
template <typename Calc>
void run(benchmark::State& state, Calc calc) {
  for (std::size_t i = 0; i < kInputs; ++i) {
    if (!std::isfinite(calc(i))) {
      state.SkipWithError("a calculation gave a non-finite result for an ordinary input");
      return;
    }
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < kInputs; ++i) {
      float v = calc(i);
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kInputs));
}

void BM_SealedResponse(benchmark::State& state) {
  const Inputs& in = inputs();
  run(state, [&](std::size_t i) {
    SealedResponse r = sealed_response(in.qtc[i], in.vas[i], in.qts[i], in.fs[i]);
    benchmark::DoNotOptimize(r);
    return r.f3 + r.r + r.vb + r.fc;
  });
}
BENCHMARK(BM_SealedResponse);

void BM_SealedIdealVolume(benchmark::State& state) {
  const Inputs& in = inputs();
  run(state, [&](std::size_t i) { return sealed_ideal_volume(in.vas[i], in.qts[i]); });
}
BENCHMARK(BM_SealedIdealVolume);

void BM_VentedSuggestedVolume(benchmark::State& state) {
  const Inputs& in = inputs();
  run(state, [&](std::size_t i) { return vented_suggested_volume(in.vas[i], in.qts[i]); });
}
BENCHMARK(BM_VentedSuggestedVolume);

void BM_VentedResponse(benchmark::State& state) {
  const Inputs& in = inputs();
  run(state, [&](std::size_t i) {
    VentedResponse r = vented_response(in.volume[i], in.vas[i], in.qts[i], in.fs[i]);
    benchmark::DoNotOptimize(r);
    return r.f3 + r.rdut + r.fb;
  });
}
BENCHMARK(BM_VentedResponse);

void BM_DuctLength(benchmark::State& state) {
  const Inputs& in = inputs();
  run(state, [&](std::size_t i) {
    DuctSize d = duct_length(in.dport[i], in.count[i], in.fb[i], in.volume[i]);
    benchmark::DoNotOptimize(d);
    return d.dport2 + d.lport;
  });
}
BENCHMARK(BM_DuctLength);

void BM_DuctConstant(benchmark::State& state) {
  const Inputs& in = inputs();
  run(state, [&](std::size_t i) { return duct_constant(in.fb[i], in.volume[i]); });
}
BENCHMARK(BM_DuctConstant);

}  // namespace
