// A design's response to a unit step of the drive voltage, normalised to
// its passband (high-frequency) gain: value 1 just after the step, then the
// high-pass's fall to 0 with the box's and filters' ringing.
#pragma once

#include <vector>

#include "model/transfer_function.h"

struct StepResponse {
  std::vector<double> t_ms;   // 0, step_ms, 2 step_ms, ... up to end_ms
  std::vector<double> value;  // the response at t_ms (at 0: just after the step)
};

// The step response of the sections' product, worked out exactly at the
// sample times: the sections in series as one linear system x' = A x + B u
// (each section in its controllable canonical form in p = s/w0), and for a
// constant input x(t + T) = e^{AT} x(t) + (int_0^T e^{As} ds) B, both from
// one matrix exponential. Empty for no sections, a step_ms that is not
// positive and finite, an end_ms that is negative or not finite, or more
// than 10^6 samples.
StepResponse step_response(const std::vector<RationalSection>& sections, double end_ms = 100.0,
                           double step_ms = 0.1);

// design_sections(d, b, ql, filter) stepped.
StepResponse design_step_response(const Driver& d, const Box& b, double ql,
                                  const InputFilter& filter, double end_ms = 100.0,
                                  double step_ms = 0.1);
