// The design loop: the menu of box kinds, one design after the other, the
// after-design menus, and the end of the run with the table offer.
#pragma once

#include <cstdint>

#include "dialogue/driver_data.h"

// Design numbers shown in the log: all designs, sealed ones, vented ones.
struct ProjectCounters {
  std::int32_t icont = 1;
  std::int32_t jcont = 1;
  std::int32_t kcont = 1;
};

// Runs designs until the user ends, then finish_run.
void design_loop(const DriverRecord& driver);

// The menus. Each shows itself again after a malformed answer; a null
// answer leaves `opt` as it was.
void choose_box(float& opt);
void ask_after_sealed(float& opt);
void ask_after_vented(float& opt);

// Closing texts, the table offer, the table when asked for, and every file
// written out; the run then ends with status 0.
void finish_run(const DriverRecord& driver);
