// The start of a run: the banner, the driver's code and Thiele-Small
// parameters, and the recommended kind of box.
#pragma once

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

void show_banner();
DriverRecord read_driver_data();
void recommend_box(DriverRecord& driver);

// The QES used when the user has none: qts * 1.08 in 32-bit arithmetic.
float default_qes(float qts);
