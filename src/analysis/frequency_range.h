// The frequencies the companion works over, 10 Hz to 1 kHz: the grid of its
// curves, the axis of its plots and the range its sentences name.
#pragma once

inline constexpr double kLowestFrequencyHz = 10;
inline constexpr double kHighestFrequencyHz = 1000;
