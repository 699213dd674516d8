// The console dialogue of one sealed design.
#pragma once

#include "design/sealed_box.h"
#include "dialogue/driver_data.h"

// Asks for QTC (a null answer keeps the previous design's), computes the
// box and shows Vb, R, F3 and FC. The results stay in `design`.
void sealed_dialogue(const DriverRecord& driver, SealedDesign& design);
