#include "datafile/driver_file_data.h"

double* driver_field_slot(DriverFileData& d, DriverField f) {
  switch (f) {
    case DriverField::fs: return &d.fs_hz;
    case DriverField::qts: return &d.qts;
    case DriverField::qes: return &d.qes;
    case DriverField::qms: return &d.qms;
    case DriverField::vas: return &d.vas_l;
    case DriverField::sd: return &d.sd_cm2;
    case DriverField::xmax: return &d.xmax_mm;
    case DriverField::pe: return &d.pe_w;
    case DriverField::re: return &d.re_ohm;
    case DriverField::le: return &d.le_mh;
    case DriverField::bl: return &d.bl_tm;
    case DriverField::mms: return &d.mms_g;
    case DriverField::cms: return &d.cms_mm_per_n;
  }
  return &d.fs_hz;
}

double driver_field(const DriverFileData& d, DriverField f) {
  return *driver_field_slot(const_cast<DriverFileData&>(d), f);
}
