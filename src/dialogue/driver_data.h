// The start of a run: the banner, the driver's code and Thiele-Small
// parameters, and the recommended kind of box.
#pragma once

#include "logformat/driver_record.h"

void show_banner();
DriverRecord read_driver_data();
void recommend_box(DriverRecord& driver);

// The QES used when the user has none: qts * 1.08 in 32-bit arithmetic.
float default_qes(float qts);
