// Throughput of the answer reader on a long input of answer lines held in
// an in-memory file: every refill of the reader's buffer is a real read()
// on a descriptor. One item is one value read (a repeated value counts once
// per variable it fills, a null answer counts as one value).
//
// The input is built together with the value each read must give. Before
// timing, one whole pass is checked value by value against that list, so
// the figure is for a reader that parses the input correctly.
#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "textio/answer_reader.h"
#include "textio/in_stream.h"

namespace {

constexpr std::size_t kTextLength = 20;

enum class Kind { real, integer, text };

// One variable read of an answer step and the value it must leave.
struct Read {
  Kind kind;
  float real = 0.0f;
  std::int32_t integer = 0;
  std::string text;  // blank-padded to kTextLength
};

Read real_read(float v) { return Read{Kind::real, v, 0, {}}; }
Read integer_read(std::int32_t v) { return Read{Kind::integer, 0.0f, v, {}}; }
Read text_read(std::string s) { return Read{Kind::text, 0.0f, 0, std::move(s)}; }

struct Step {
  std::vector<Read> reads;
};

// Which kinds of answer lines an input holds.
enum Mix : unsigned {
  kReals = 1,       // plain decimals and exponents (E, e, D, d, signs)
  kIntegers = 2,    // integers with signs and repeat counts
  kTexts = 4,       // unquoted, quoted, doubled quotes, repeated texts
  kRepeatNull = 8,  // repeat counts and null values among reals
  kMenus = 16,      // one short value per line, some null
  kAll = 31,
};

// What the timed passes follow: one byte per variable read (the Kind) and
// kStepEnd after the last read of each answer line. Far smaller than the
// steps with their expected values, so walking it does not push the
// reader's own data out of the caches.
constexpr std::uint8_t kStepEnd = 3;

struct Input {
  std::string bytes;
  std::vector<Step> steps;
  std::vector<std::uint8_t> plan;
  std::size_t values = 0;
};

// The text of k * 10^-scale as a plain decimal.
std::string decimal(std::int64_t k, int scale) {
  std::string digits = std::to_string(k);
  if (scale == 0) return digits;
  const std::size_t width = static_cast<std::size_t>(scale) + 1;
  if (digits.size() < width) digits = std::string(width - digits.size(), '0') + digits;
  const std::size_t whole = digits.size() - static_cast<std::size_t>(scale);
  std::string out;
  out.append(digits, 0, whole);
  out.push_back('.');
  out.append(digits, whole, std::string::npos);
  return out;
}

// The float a correct reader stores for the decimal text: nearest double,
// then nearest float, as the program rounds.
float expected_real(const std::string& plain) { return static_cast<float>(std::strtod(plain.c_str(), nullptr)); }

std::string padded(std::string s) {
  s.resize(kTextLength, ' ');
  return s;
}

class Builder {
 public:
  explicit Builder(unsigned mix) : mix_(mix), gen_(20240601) {}

  Input build(std::size_t min_bytes) {
    Input in;
    std::vector<unsigned> kinds;
    for (unsigned k = 1; k <= kAll; k <<= 1) {
      if (mix_ & k) kinds.push_back(k);
    }
    std::size_t line = 0;
    while (in.bytes.size() < min_bytes) {
      unsigned kind = kinds[pick(kinds.size())];
      Step step;
      std::string text;
      switch (kind) {
        case kReals: reals(text, step); break;
        case kIntegers: integers(text, step); break;
        case kTexts: texts(text, step); break;
        case kRepeatNull: repeat_null(text, step); break;
        case kMenus: menu(text, step); break;
      }
      // Some lines end the way a DOS keyboard script does.
      text += (++line % 7 == 0) ? "\r\n" : "\n";
      in.bytes += text;
      in.values += step.reads.size();
      for (const Read& r : step.reads) in.plan.push_back(static_cast<std::uint8_t>(r.kind));
      in.plan.push_back(kStepEnd);
      in.steps.push_back(std::move(step));
    }
    return in;
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(gen_); }
  std::int64_t between(std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(gen_);
  }

  // A real k * 10^-scale in one of several spellings; adds its read.
  void real(std::string& line, Step& step) {
    std::int64_t k = between(1, 999999);
    int scale = static_cast<int>(between(0, 4));
    bool negative = pick(5) == 0;
    std::string plain = decimal(k, scale);
    std::string spelled;
    switch (pick(7)) {
      case 0: spelled = plain; break;
      case 1: spelled = std::to_string(k) + "E-" + std::to_string(scale); break;
      case 2: spelled = std::to_string(k) + "D-" + std::to_string(scale); break;
      case 3: spelled = plain + "e0"; break;
      case 4: spelled = decimal(k, scale + 2) + "E+2"; break;
      case 5: spelled = decimal(k, scale + 1) + "d1"; break;
      default: spelled = "+" + plain; break;
    }
    if (negative && spelled[0] == '+') spelled.erase(0, 1);
    float v = expected_real(plain);
    if (negative) line.push_back('-');
    line += spelled;
    step.reads.push_back(real_read(negative ? -v : v));
    last_real_ = negative ? -v : v;
  }

  void reals(std::string& line, Step& step) {
    int n = static_cast<int>(between(3, 6));
    for (int i = 0; i < n; ++i) {
      if (i > 0) line += pick(3) == 0 ? ", " : " ";
      real(line, step);
    }
  }

  void integers(std::string& line, Step& step) {
    int n = static_cast<int>(between(3, 6));
    for (int i = 0; i < n; ++i) {
      if (i > 0) line += pick(3) == 0 ? "," : "  ";
      std::int32_t v = static_cast<std::int32_t>(between(-99999, 99999));
      std::string s = std::to_string(v);
      switch (pick(4)) {
        case 0:
          if (v >= 0) line.push_back('+');
          break;
        case 1: {
          std::int32_t count = static_cast<std::int32_t>(between(2, 4));
          line += std::to_string(count) + "*" + s;
          for (std::int32_t c = 0; c < count; ++c) step.reads.push_back(integer_read(v));
          continue;
        }
        default: break;
      }
      line += s;
      step.reads.push_back(integer_read(v));
    }
  }

  void texts(std::string& line, Step& step) {
    static const char* const kWords[] = {"CXBENCH", "alto", "falante", "woofer", "tweeter", "caixa"};
    int n = static_cast<int>(between(2, 4));
    for (int i = 0; i < n; ++i) {
      if (i > 0) line += " ";
      std::string word = kWords[pick(6)];
      std::string number = std::to_string(between(0, 9999));
      switch (pick(4)) {
        case 0:  // unquoted
          line += word + number;
          step.reads.push_back(text_read(padded(word + number)));
          break;
        case 1:  // quoted, with a blank inside
          line += "'" + word + " " + number + "'";
          step.reads.push_back(text_read(padded(word + " " + number)));
          break;
        case 2:  // double quotes holding a doubled quote
          line += "\"" + word + "\"\"" + number + "\"";
          step.reads.push_back(text_read(padded(word + "\"" + number)));
          break;
        default: {  // repeated
          line += "2*" + word;
          for (int c = 0; c < 2; ++c) step.reads.push_back(text_read(padded(word)));
          break;
        }
      }
    }
  }

  // "3*x, , y": x three times, then a null value (the variable keeps x),
  // then y.
  void repeat_null(std::string& line, Step& step) {
    std::int64_t count = between(2, 4);
    line += std::to_string(count) + "*";
    real(line, step);
    Read repeated = step.reads.back();
    for (std::int64_t c = 1; c < count; ++c) step.reads.push_back(repeated);
    line += ", , ";
    step.reads.push_back(repeated);  // the null keeps the value
    real(line, step);
  }

  void menu(std::string& line, Step& step) {
    if (pick(3) == 0) {
      line += ",";
      step.reads.push_back(real_read(last_real_));
      return;
    }
    static const char* const kSpellings[] = {"2", "2.0", "20D-1", "1*2", "0.2E1"};
    line += kSpellings[pick(5)];
    step.reads.push_back(real_read(2.0f));
    last_real_ = 2.0f;
    line += "   resto da linha ignorado";
  }

  unsigned mix_;
  std::mt19937_64 gen_;
  float last_real_ = 0.0f;  // what a null answer to a real keeps
};

// The input in an in-memory file, and the stream that reads it.
struct Source {
  int fd = -1;
  InStream in;

  explicit Source(const std::string& bytes) {
    fd = ::memfd_create("answers", MFD_CLOEXEC);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (w <= 0) {
        ::close(fd);
        fd = -1;
        return;
      }
      done += static_cast<std::size_t>(w);
    }
    in.fd = fd;
  }
  ~Source() {
    if (fd >= 0) ::close(fd);
  }
  bool rewind() {
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    in_reset(in);
    return true;
  }
};

struct Variables {
  float real = 0.0f;
  std::int32_t integer = 0;
  std::string text;
};

// One whole pass as the plan lays it out; false if any read failed.
bool plain_pass(AnswerReader& a, InStream& in, const std::vector<std::uint8_t>& plan, Variables& v) {
  bool ok = true;
  begin_answer(a, in, false);
  for (std::uint8_t k : plan) {
    AnswerOutcome o = AnswerOutcome::ok;
    switch (k) {
      case static_cast<std::uint8_t>(Kind::real): o = read_real(a, v.real); break;
      case static_cast<std::uint8_t>(Kind::integer): o = read_integer(a, v.integer); break;
      case static_cast<std::uint8_t>(Kind::text): o = read_text(a, v.text, kTextLength); break;
      default:
        o = end_answer(a);
        begin_answer(a, in, false);
        break;
    }
    ok &= o == AnswerOutcome::ok;
  }
  benchmark::DoNotOptimize(v.real);
  benchmark::DoNotOptimize(v.integer);
  benchmark::DoNotOptimize(v.text.data());
  return ok;
}

// One whole pass, each value compared with what the input says it is.
std::string checked_pass(Source& src, const Input& input) {
  if (!src.rewind()) return "cannot rewind the input";
  AnswerReader a;
  Variables v;
  std::size_t line = 0;
  for (const Step& step : input.steps) {
    ++line;
    begin_answer(a, src.in, false);
    for (const Read& r : step.reads) {
      bool same = false;
      AnswerOutcome o = AnswerOutcome::ok;
      switch (r.kind) {
        case Kind::real:
          o = read_real(a, v.real);
          same = std::memcmp(&v.real, &r.real, sizeof(float)) == 0;
          break;
        case Kind::integer:
          o = read_integer(a, v.integer);
          same = v.integer == r.integer;
          break;
        case Kind::text:
          o = read_text(a, v.text, kTextLength);
          same = v.text == r.text;
          break;
      }
      if (o != AnswerOutcome::ok) return "answer line " + std::to_string(line) + " not read";
      if (!same) return "answer line " + std::to_string(line) + " read a wrong value";
    }
    if (end_answer(a) != AnswerOutcome::ok) return "answer line " + std::to_string(line) + " not ended";
  }
  if (in_get(src.in) != kEnd) return "input left over after the last answer line";
  return {};
}

void BM_AnswerReader(benchmark::State& state, unsigned mix) {
  // About 4 MiB of answers: 64 refills of the reader's buffer per pass.
  static constexpr std::size_t kInputBytes = 4u << 20;
  // Built once per mix: the benchmark function runs several times while
  // the library settles on an iteration count.
  static std::map<unsigned, Input> inputs;
  auto found = inputs.find(mix);
  if (found == inputs.end()) found = inputs.emplace(mix, Builder(mix).build(kInputBytes)).first;
  const Input& input = found->second;
  Source src(input.bytes);
  if (src.fd < 0) {
    state.SkipWithError("cannot make the in-memory input file");
    return;
  }
  std::string problem = checked_pass(src, input);
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  AnswerReader a;
  Variables v;
  for (auto _ : state) {
    if (!src.rewind()) {
      state.SkipWithError("cannot rewind the input");
      return;
    }
    if (!plain_pass(a, src.in, input.plan, v)) {
      state.SkipWithError("an answer line was not read");
      return;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(input.values));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(input.bytes.size()));
  state.counters["values_per_pass"] = static_cast<double>(input.values);
}

BENCHMARK_CAPTURE(BM_AnswerReader, mixed, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnswerReader, reals_with_exponents, kReals)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnswerReader, integers, kIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnswerReader, texts, kTexts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnswerReader, repeats_and_nulls, kRepeatNull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnswerReader, menu_lines, kMenus)->Unit(benchmark::kMillisecond);

}  // namespace
