// libFuzzer target for the answer reader.
//
// Input layout: two header bytes, then the bytes of the stream.
//   byte 0, bits 0-4: bytes per read of the stream (0: the whole buffer,
//                     1 to 31: that many, so that the buffer refills
//                     everywhere, between a carriage return and its line
//                     feed too);
//   byte 0, bits 5-7: step of the walk through the answer kinds (0: every
//                     step is of the first kind);
//   byte 1:           the answer kind of the first step (modulo 12).
// The answer kinds are the program's six shapes of answer steps (one real,
// one integer, one text of 1, 4 or 10 characters, nine texts of 4), each
// with and without an error path.
//
// The stream bytes go into a memory file that an InStream reads. Answer
// steps run one after the other, with one reader for the whole input as in
// the program, until a step meets the end of the stream; one more step
// must then meet it too. The same walk runs again with reads of one byte:
// the same bytes must give the same outcomes and values however they come
// in (a carriage return at the end of a read among them). A broken
// invariant traps.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "textio/answer_reader.h"
#include "textio/in_stream.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

enum class Shape { real, integer, text1, text4, text10, nine_texts4 };
constexpr int kShapes = 6;
constexpr int kKinds = 2 * kShapes;

struct Kind {
  Shape shape;
  bool error_path;
};

Kind kind_of(int k) { return Kind{static_cast<Shape>(k / 2), k % 2 == 1}; }

// One memory file for the whole fuzzing process, refilled per input.
int memory_file() {
  static const int fd = [] {
    int f = ::memfd_create("answer_reader_fuzz", MFD_CLOEXEC);
    check(f >= 0);
    return f;
  }();
  return fd;
}

void fill_memory_file(int fd, const std::uint8_t* data, std::size_t size) {
  check(::ftruncate(fd, 0) == 0);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    check(n > 0);
    done += static_cast<std::size_t>(n);
  }
  check(::lseek(fd, 0, SEEK_SET) == 0);
}

// Whether the reader stands at the start of a line: the last character it
// took from the stream was a line end and nothing is pushed back, or the
// stream has ended.
bool at_line_start(const InStream& in) {
  if (in.ended) return true;
  return in.pushed == kNothing && in.pos >= 1 && in.pos <= in.len && in.buf[in.pos - 1] == '\n';
}

// Checks what every operation of a step must give.
void check_outcome(const AnswerReader& a, AnswerOutcome outcome) {
  switch (outcome) {
    case AnswerOutcome::ok:
    case AnswerOutcome::end_of_input:
      check(a.fault == AnswerFault::none);
      return;
    case AnswerOutcome::malformed:
      check(a.fault != AnswerFault::none);
      // A memory file never fails a read.
      check(a.fault != AnswerFault::read_error);
      return;
  }
  __builtin_trap();  // not one of the three outcomes
}

bool same_bits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }

bool text_is_sound(const std::string& text, std::size_t length) {
  return text.size() == length && text.find('\0') == std::string::npos;
}

// The variables of the steps. They keep their values from step to step, as
// the program's variables do.
struct Variables {
  float real = 0.5f;
  std::int32_t integer = 7;
  std::string text1 = std::string(1, ' ');
  std::string text4 = std::string(4, ' ');
  std::string text10 = std::string(10, ' ');
  std::array<std::string, 9> cells;
  Variables() { cells.fill(std::string(4, ' ')); }
};

bool same_bits(float x, float y);

bool same(const Variables& x, const Variables& y) {
  return same_bits(x.real, y.real) && x.integer == y.integer && x.text1 == y.text1 &&
         x.text4 == y.text4 && x.text10 == y.text10 && x.cells == y.cells;
}

// What one step gave: its outcome, its fault and the variables after it.
struct StepResult {
  AnswerOutcome outcome;
  AnswerFault fault;
  Variables vars;
};

// One read, with the checks that hold for every variable: after a slash, a
// malformed answer or the end of the stream the variable keeps its value.
AnswerOutcome read_one_real(AnswerReader& a, float& v) {
  const float before = v;
  const bool stopped = a.stopped;
  AnswerOutcome outcome = read_real(a, v);
  check_outcome(a, outcome);
  if (stopped || outcome != AnswerOutcome::ok) check(same_bits(before, v));
  if (stopped) check(outcome == AnswerOutcome::ok);
  return outcome;
}

AnswerOutcome read_one_integer(AnswerReader& a, std::int32_t& v) {
  const std::int32_t before = v;
  const bool stopped = a.stopped;
  AnswerOutcome outcome = read_integer(a, v);
  check_outcome(a, outcome);
  if (stopped || outcome != AnswerOutcome::ok) check(before == v);
  if (stopped) check(outcome == AnswerOutcome::ok);
  return outcome;
}

AnswerOutcome read_one_text(AnswerReader& a, std::string& v, std::size_t length) {
  const std::string before = v;
  const bool stopped = a.stopped;
  AnswerOutcome outcome = read_text(a, v, length);
  check_outcome(a, outcome);
  check(text_is_sound(v, length));
  if (stopped || outcome != AnswerOutcome::ok) check(before == v);
  if (stopped) check(outcome == AnswerOutcome::ok);
  return outcome;
}

// Runs one answer step; returns the outcome of its last operation.
AnswerOutcome run_step(AnswerReader& a, InStream& in, Kind kind, Variables& vars) {
  begin_answer(a, in, kind.error_path);
  check(a.fault == AnswerFault::none && a.repeat == 0 && !a.stopped);
  AnswerOutcome outcome = AnswerOutcome::ok;
  switch (kind.shape) {
    case Shape::real: outcome = read_one_real(a, vars.real); break;
    case Shape::integer: outcome = read_one_integer(a, vars.integer); break;
    case Shape::text1: outcome = read_one_text(a, vars.text1, 1); break;
    case Shape::text4: outcome = read_one_text(a, vars.text4, 4); break;
    case Shape::text10: outcome = read_one_text(a, vars.text10, 10); break;
    case Shape::nine_texts4:
      for (std::string& cell : vars.cells) {
        outcome = read_one_text(a, cell, 4);
        if (outcome != AnswerOutcome::ok) break;
      }
      break;
  }
  if (outcome == AnswerOutcome::malformed && kind.error_path) {
    // The rest of the faulty line is gone.
    check(at_line_start(in));
  }
  if (outcome != AnswerOutcome::ok) return outcome;
  outcome = end_answer(a);
  check_outcome(a, outcome);
  check(outcome != AnswerOutcome::malformed);
  check(at_line_start(in));
  return outcome;
}

// Runs the walk of answer steps over the stream, read `read_bytes` at a
// time (0: the whole buffer), and gives what each step gave.
std::vector<StepResult> walk(const std::uint8_t* stream, std::size_t stream_size,
                             unsigned read_bytes, int stride, int k) {
  const int fd = memory_file();
  fill_memory_file(fd, stream, stream_size);
  InStream in;
  in.fd = fd;
  if (read_bytes != 0) in.read_size = read_bytes;

  AnswerReader a;
  Variables vars;
  std::vector<StepResult> results;
  // Every step that does not meet the end takes at least one byte of the
  // stream, so the steps are bounded by its length.
  const std::size_t max_steps = stream_size + 4;
  bool ended = false;
  for (;;) {
    check(results.size() < max_steps);
    const bool was_ended = in.ended;
    const AnswerOutcome outcome = run_step(a, in, kind_of(k), vars);
    results.push_back(StepResult{outcome, a.fault, vars});
    if (was_ended) check(in.ended);  // only a rewind clears it
    if (ended) {
      check(outcome == AnswerOutcome::end_of_input);
      break;
    }
    if (outcome == AnswerOutcome::end_of_input) {
      check(in.ended);
      ended = true;
    }
    k = (k + stride) % kKinds;
  }
  return results;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned read_bytes = data[0] & 0x1F;
  const int stride = data[0] >> 5;
  const int k = data[1] % kKinds;
  const std::uint8_t* stream = data + 2;
  const std::size_t stream_size = size - 2;

  const std::vector<StepResult> as_given = walk(stream, stream_size, read_bytes, stride, k);
  const std::vector<StepResult> bytewise = walk(stream, stream_size, 1, stride, k);
  check(as_given.size() == bytewise.size());
  for (std::size_t i = 0; i < as_given.size(); ++i) {
    check(as_given[i].outcome == bytewise[i].outcome);
    check(as_given[i].fault == bytewise[i].fault);
    check(same(as_given[i].vars, bytewise[i].vars));
  }
  return 0;
}
