// The woofers the tests share, each described once: the code and the four
// figures a user types for it (VAS in litres, QTS, FS in hertz, QES), and
// the keys that type them at the start of a session of calcaixa. A test
// that means one of these drivers takes its figures from here; a test of
// another driver, or of one figure changed, writes its own.
#pragma once

#include <string_view>

struct ReferenceWoofer {
  const char* code;  // as typed (the log pads it with blanks to 10 characters)
  double vas_l;
  double qts;
  double fs_hz;
  double qes;
  const char* keys;  // the code, then VAS, QTS, FS and QES, one line each
};

namespace reference {

// The README's WF200.
inline constexpr ReferenceWoofer wf200{"WF200", 45, 0.35, 32, 0.40, "WF200\n45\n0.35\n32\n0.40\n"};
// The README's session with it, every key: a sealed box for QTC 0.71, then
// a vented one of 24 L with one 5 cm duct, and no quick table.
inline constexpr const char* wf200_readme_session =
    "WF200\n45\n0.35\n32\n0.40\n1\n0.71\n2\n2\n24\n5\n1\n1\n0\n";
static_assert(std::string_view(wf200_readme_session).starts_with(wf200.keys));

// WOOF8: the five-design session's woofer (tests/data/curvas/five_designs.keys)
// and the Acme WOOF8 of the driver files (tests/data/driverfiles), whose data
// sheet adds the coil's resistance and inductance.
inline constexpr ReferenceWoofer woof8{"WOOF8", 40, 0.38, 30, 0.42, "WOOF8\n40\n0.38\n30\n0.42\n"};
inline constexpr double woof8_re_ohm = 5.6;
inline constexpr double woof8_le_mh = 0.9;

// W8: the 8" woofer of the tuning sessions (tests/data/curvas/w8_*.keys)
// and of the alignment and subsonic-filter tests.
inline constexpr ReferenceWoofer w8{"W8", 45, 0.38, 38, 0.42, "W8\n45\n0.38\n38\n0.42\n"};

// The figures in the order of the model's Driver (FS, QTS, VAS, QES; the
// coil left as Driver has it): model_driver<Driver>(reference::woof8).
template <typename ModelDriver>
constexpr ModelDriver model_driver(const ReferenceWoofer& w) {
  return ModelDriver{w.fs_hz, w.qts, w.vas_l, w.qes};
}

}  // namespace reference
