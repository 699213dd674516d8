// Sealed (closed) box: the response of a box of chosen total Q, and the
// volume of the flat-response box.
#pragma once

// Results of one sealed design, in the order they are computed.
struct SealedResponse {
  float r;   // response peak, dB
  float vb;  // net box volume, litres
  float fc;  // system resonance, Hz
  float f3;  // -3 dB frequency, Hz
};

// The run's current sealed design; overwritten by each sealed design.
struct SealedDesign {
  float qtc = 0.0f;           // total Q chosen for the box
  SealedResponse response{};  // what that Q gives
};

SealedResponse sealed_response(float qtc, float vas, float qts, float fs);

// The QTC of the flattest response, where the quick table starts.
inline constexpr float kFlatQtc = 0.71f;

// Volume of the box with QTC kFlatQtc; bit for bit sealed_response(kFlatQtc, ...).vb.
float sealed_ideal_volume(float vas, float qts);
