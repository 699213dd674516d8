// A driver as the run keeps it: its code and Thiele-Small parameters, as
// the dialogue reads them and the log and the table show them.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t kCodeLength = 10;

struct DriverRecord {
  std::string nome = std::string(kCodeLength, ' ');  // the code, blank-padded
  float vas = 0.0f;  // litres
  float qts = 0.0f;
  float fs = 0.0f;   // Hz
  float qes = 0.0f;
  float ebp = 0.0f;  // fs / qes
  std::string cindic;  // the recommendation as the table file shows it
};
