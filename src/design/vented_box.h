// Vented (bass-reflex) box: suggested volume, response for a volume, duct
// length and the duct constant K of the quick-design table.
#pragma once

#include <cstdint>

struct VentedResponse {
  float f3;    // -3 dB frequency, Hz
  float rdut;  // response figure R, dB
  float fb;    // tuning frequency, Hz
};

struct DuctSize {
  float dport2;  // diameter of one round duct with the section of all ducts, cm
  float lport;   // duct length, cm
};

// The run's current vented design; overwritten by each vented design.
struct VentedDesign {
  float vb = 0.0f;            // net box volume chosen, litres
  VentedResponse response{};  // what that volume gives
  float dport = 0.0f;         // diameter of each duct, cm
  int32_t qt = 0;             // number of ducts
  DuctSize duct{};            // what those ducts give
};

float vented_suggested_volume(float vas, float qts);
VentedResponse vented_response(float v, float vas, float qts, float fs);
DuctSize duct_length(float dport, int32_t qt, float fb, float vb);
float duct_constant(float fb, float v);
