// The console dialogue of one vented design and its duct.
#pragma once

#include "design/vented_box.h"
#include "dialogue/driver_data.h"

// Shows the suggested volume and asks for the volume (a null answer takes
// the suggestion), computes F3, R and Fb, then asks for the duct diameter
// and count until the duct comes out longer than zero, and shows the
// results. Everything stays in `design`.
void vented_dialogue(const DriverRecord& driver, VentedDesign& design);
