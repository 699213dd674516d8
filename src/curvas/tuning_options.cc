#include "curvas/tuning_options.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace curvas {

namespace {

std::optional<double> positive_number(std::string_view s) {
  if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || !(v > 0))
    return std::nullopt;
  return v;
}

std::optional<long long> whole_number(std::string_view s, long long lo, long long hi) {
  long long n = 0;
  if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || n < lo || n > hi) return std::nullopt;
  return n;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// "selada:VB", "dutada:VB:FB" or "dutada:VB:FB:NxD".
bool parse_box(std::string_view text, WhatIfBox& box) {
  const std::vector<std::string_view> p = split(text, ':');
  if (p.size() < 2) return false;
  const auto vb = positive_number(p[1]);
  if (!vb) return false;
  box.vb_litres = *vb;
  if (p[0] == "selada") {
    box.kind = BoxKind::sealed;
    return p.size() == 2;
  }
  if (p[0] != "dutada" || p.size() < 3 || p.size() > 4) return false;
  box.kind = BoxKind::vented;
  const auto fb = positive_number(p[2]);
  if (!fb) return false;
  box.fb_hz = *fb;
  if (p.size() == 3) return true;
  const std::size_t x = p[3].find_first_of("xX");
  if (x == std::string_view::npos) return false;
  const auto n = whole_number(p[3].substr(0, x), 1, 100);
  const auto d = positive_number(p[3].substr(x + 1));
  if (!n || !d) return false;
  box.duct_count = *n;
  box.duct_diameter_cm = *d;
  return true;
}

}  // namespace

bool tuning_flag(std::string_view name) { return name == "--alinhamentos"; }

bool tuning_option(std::string_view name) {
  return tuning_flag(name) || name == "--caixa" || name == "--passa-altas" ||
         name == "--linkwitz" || name == "--rs" || name == "--csv-degrau";
}

std::string take_tuning_option(CommandLine& c, const std::string& name, const std::string& v) {
  const auto bad = [&](const std::string& hint) {
    return "valor inválido para " + name + ": \"" + v + "\" (" + hint + ")";
  };
  CurveOptions& o = c.options;
  if (name == "--alinhamentos") {
    o.alignments = true;
  } else if (name == "--csv-degrau") {
    if (v.empty()) return "falta o nome do arquivo de " + name;
    c.step_csv = v;
  } else if (name == "--caixa") {
    WhatIfBox box;
    if (!parse_box(v, box))
      return bad("use selada:VB, dutada:VB:FB ou dutada:VB:FB:NxD, como dutada:40:30:1x5");
    o.what_if.push_back(box);
  } else if (name == "--passa-altas") {
    const std::vector<std::string_view> p = split(v, ':');
    const auto f = positive_number(p[0]);
    const auto n = p.size() == 2 ? whole_number(p[1], 1, 4) : std::optional<long long>(2);
    if (!f || !n || p.size() > 2) return bad("use F em Hz > 0 e a ordem 1 a 4, como 25:2");
    o.filter.highpass = {static_cast<int>(*n), *f};
    o.subsonic_order = static_cast<int>(*n);
  } else if (name == "--linkwitz") {
    const std::vector<std::string_view> p = split(v, ':');
    std::optional<double> x[4];
    bool ok = p.size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) ok = (x[i] = positive_number(p[i])).has_value();
    if (!ok) return bad("use F0:Q0:FP:QP, números > 0, como 45:0.9:25:0.7");
    o.filter.linkwitz = {true, *x[0], *x[1], *x[2], *x[3]};
  } else if (name == "--rs") {
    const auto r = positive_number(v);
    if (!r) return bad("use a resistência em série em ohms, > 0");
    o.filter.series.rs_ohm = *r;
  }
  return "";
}

}  // namespace curvas
