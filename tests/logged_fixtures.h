// Logs built without text for the analysis and report tests: the five-design
// session's woofer and one design of each kind.
#pragma once

#include "logread/design_log_reader.h"
#include "reference_woofer.h"

// A log of one design with the given driver.
inline DesignLogRead OneDesign(const LoggedDriver& driver, const LoggedDesign& design) {
  DesignLogRead r;
  r.ok = true;
  r.driver = driver;
  r.designs.push_back(design);
  return r;
}

// The woofer of the five-design session: VAS 40 L, QTS 0.38, FS 30 Hz,
// QES 0.42.
inline LoggedDriver Woofer() {
  LoggedDriver d;
  d.code = "WOOF8     ";
  d.vas = reference::woof8.vas_l;
  d.qts = reference::woof8.qts;
  d.fs = reference::woof8.fs_hz;
  d.qes = reference::woof8.qes;
  return d;
}

inline LoggedDesign Sealed(double vb, double qtc) {
  LoggedDesign d;
  d.number = 1;
  d.kind = LoggedKind::sealed;
  d.vb = vb;
  d.qtc = qtc;
  d.f3 = 50;
  return d;
}

inline LoggedDesign Vented(double vb, double fb, double dport, long long qt, double lport) {
  LoggedDesign d;
  d.number = 1;
  d.kind = LoggedKind::vented;
  d.vb = vb;
  d.fb = fb;
  d.f3 = 30;
  d.dport = dport;
  d.qt = qt;
  d.lport = lport;
  return d;
}
