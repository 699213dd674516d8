#include "curvas/command_line.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "curvas/tuning_options.h"

namespace curvas {

namespace {

// A plain decimal number ("15", "0.5", "1e3"); no sign other than a minus,
// no blanks, no infinity or not-a-number.
std::optional<double> parse_number(std::string_view s) {
  if (s.empty() || s.front() == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool lossless_word(std::string_view s) {
  return s == "inf" || s == "INF" || s == "Inf" || s == "infinito";
}

// The options that describe the driver and the amplifier: each takes a
// finite number, above zero (or zero and above).
struct DriverOption {
  const char* name;
  double CurveOptions::*field;
  bool zero_allowed;
  const char* hint;
};

const DriverOption* driver_option(std::string_view name) {
  static const DriverOption options[] = {
      {"--sd", &CurveOptions::sd_cm2, false, "a área do cone em cm², > 0"},
      {"--xmax", &CurveOptions::xmax_mm, false, "a excursão linear de pico em mm, > 0"},
      {"--pe", &CurveOptions::pe_w, false, "a potência térmica em W, > 0"},
      {"--potencia", &CurveOptions::power_w, false, "a potência do amplificador em W, > 0"},
      {"--vel-max", &CurveOptions::vmax_ms, false, "a velocidade de pico no duto em m/s, > 0"},
      {"--re", &CurveOptions::re_ohm, false, "a resistência da bobina em ohms, > 0"},
      {"--le", &CurveOptions::le_mh, false, "a indutância da bobina em mH, > 0"},
      {"--corte", &CurveOptions::crossover_hz, false, "a frequência de corte em Hz, > 0"},
      {"--deslocamento", &CurveOptions::displacement_l, true,
       "o volume do alto-falante em litros, 0 ou mais"},
      {"--largura", &CurveOptions::outer_width_cm, false, "a largura externa em cm, > 0"},
      {"--altura", &CurveOptions::outer_height_cm, false, "a altura externa em cm, > 0"},
      {"--profundidade", &CurveOptions::outer_depth_cm, false,
       "a profundidade externa em cm, > 0"},
      {"--reforcos", &CurveOptions::braces_l, true, "o volume dos reforços em litros, 0 ou mais"},
      {"--recorte", &CurveOptions::cutout_mm, false, "o diâmetro do recorte em mm, > 0"},
      {"--serra", &CurveOptions::kerf_mm, true, "a espessura do corte da serra em mm, 0 ou mais"},
  };
  for (const DriverOption& o : options)
    if (name == o.name) return &o;
  return nullptr;
}

// "3,5-8": design numbers and ranges, each above zero, a range not falling.
bool parse_design_list(std::string_view text, std::vector<DesignRange>& out) {
  out.clear();
  const auto whole = [](std::string_view s, long long& n) {
    if (s.empty() || s.front() == '-' || s.front() == '+') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && end == s.data() + s.size() && n > 0;
  };
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t dash = item.find('-');
    DesignRange r;
    if (dash == std::string_view::npos) {
      if (!whole(item, r.first)) return false;
      r.last = r.first;
    } else if (!whole(item.substr(0, dash), r.first) || !whole(item.substr(dash + 1), r.last) ||
               r.last < r.first) {
      return false;
    }
    out.push_back(r);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

CommandLine usage_error(std::string what) {
  CommandLine c;
  c.action = CommandLine::Action::usage_error;
  c.error = std::move(what);
  return c;
}

}  // namespace

namespace {

bool known_option(std::string_view name) {
  return name == "-o" || name == "--csv" || name == "--ql" || name == "--tolerancia" ||
         name == "--parede" || name == "--projetos" || name == "--alto-falante" ||
         name == "--medida" || name == "--csv-cortes" || name == "--duto" || name == "--chapa" ||
         driver_option(name) != nullptr || tuning_option(name);
}

// Takes the value of one option into `c`; what is wrong with it, or empty.
std::string take_option(CommandLine& c, const std::string& name, const std::string& v) {
  const auto bad = [&](const std::string& hint) {
    return "valor inválido para " + name + ": \"" + v + "\" (" + hint + ")";
  };
  if (name == "-o" || name == "--csv" || name == "--csv-cortes") {
    if (v.empty()) return "falta o nome do arquivo de " + name;
    (name == "-o" ? c.output : name == "--csv" ? c.csv : c.csv_cuts) = v;
  } else if (name == "--alto-falante" || name == "--medida") {
    if (v.empty()) return "falta o nome do arquivo de " + name;
    (name == "--medida" ? c.measurement : c.driver_file) = v;
  } else if (name == "--duto") {
    c.options.slot = v.starts_with("fenda");
    c.options.slot_height_cm = kNaN;
    if (v == "redondo" || v == "fenda") return "";
    const auto h = v.starts_with("fenda:") ? parse_number(std::string_view(v).substr(6))
                                           : std::nullopt;
    if (!h || !(*h > 0)) return bad("use redondo, fenda ou fenda:ALTURA_CM com altura > 0");
    c.options.slot_height_cm = *h;
  } else if (name == "--chapa") {
    const std::size_t x = v.find_first_of("xX");
    const auto l = parse_number(std::string_view(v).substr(0, x));
    const auto w = x == std::string::npos ? std::nullopt
                                          : parse_number(std::string_view(v).substr(x + 1));
    if (!l || !w || !(*l > 0) || !(*w > 0)) return bad("use COMPRIMENTOxLARGURA em mm, como 2750x1830");
    c.options.sheet_length_mm = *l;
    c.options.sheet_width_mm = *w;
  } else if (name == "--ql") {
    if (lossless_word(v)) {
      c.options.ql = std::numeric_limits<double>::infinity();
      return "";
    }
    const auto q = parse_number(v);
    if (!q || !(*q > 0)) return bad("use Q > 0 ou inf");
    c.options.ql = *q;
  } else if (name == "--tolerancia") {
    const auto p = parse_number(v);
    if (!p || !(*p >= 0 && *p < 100)) return bad("use uma porcentagem de 0 a menos de 100");
    c.options.tolerance_pct = *p;
  } else if (name == "--parede") {
    const auto mm = parse_number(v);
    if (!mm || !(*mm >= 0)) return bad("use uma espessura em mm, 0 ou mais");
    c.options.wall_mm = *mm;
  } else if (tuning_option(name)) {
    return take_tuning_option(c, name, v);
  } else if (name == "--projetos") {
    if (!parse_design_list(v, c.designs)) return bad("use números de projeto e faixas, como 3,5-8");
  } else {
    const DriverOption& o = *driver_option(name);
    const auto x = parse_number(v);
    if (!x || !(o.zero_allowed ? *x >= 0 : *x > 0)) return bad(std::string("use ") + o.hint);
    c.options.*o.field = *x;
  }
  return "";
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine c;
  bool options_ended = false;
  bool power_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      c.logs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--help" || arg == "--version") {
      c.action = arg == "--help" ? CommandLine::Action::help : CommandLine::Action::version;
      return c;
    }
    // Options with a value: "--opção=valor" or the next argument.
    std::string name = arg;
    std::optional<std::string> value;
    const std::size_t eq = arg.starts_with("--") ? arg.find('=') : std::string::npos;
    if (eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (!known_option(name)) return usage_error("opção desconhecida: " + name);
    if (tuning_flag(name)) {
      if (value) return usage_error(name + " não leva valor");
      value = "";
    }
    if (!value) {
      if (i + 1 >= args.size()) return usage_error("falta o valor de " + name);
      value = args[++i];
    }
    if (std::string error = take_option(c, name, *value); !error.empty())
      return usage_error(std::move(error));
    if (name == "--potencia") power_given = true;
    if (name == "--recorte") c.options.draw_baffle = true;
    if (name == "--sd" || name == "--xmax" || name == "--pe" || name == "--re" ||
        name == "--deslocamento" || name == "--caixa" || name == "--le" ||
        name == "--alto-falante")
      c.driver_options_given = true;
  }
  // The power evaluated: the driver's rating when it is known.
  // (A driver file read later may still give the rating.)
  c.power_given = power_given;
  if (!power_given) c.options.power_w = std::isnan(c.options.pe_w) ? 1.0 : c.options.pe_w;
  if (c.logs.empty()) return usage_error("nenhum LOG indicado");
  if (c.logs.size() > 1 && (!c.output.empty() || !c.csv.empty() || !c.csv_cuts.empty())) {
    return usage_error(std::string(!c.output.empty() ? "-o" : !c.csv.empty() ? "--csv" : "--csv-cortes") +
                       " só vale com um único LOG");
  }
  if (c.logs.size() > 1 && !c.step_csv.empty())
    return usage_error("--csv-degrau só vale com um único LOG");
  if (c.options.filter.series.rs_ohm > 0) {
    if (std::isnan(c.options.re_ohm)) return usage_error("--rs precisa de --re");
    c.options.filter.series.re_ohm = c.options.re_ohm;
  }
  return c;
}

std::string report_path_for(const std::string& log_path) {
  constexpr std::string_view rtf = ".rtf";
  if (log_path.size() > rtf.size() && log_path.ends_with(rtf)) {
    return log_path.substr(0, log_path.size() - rtf.size()) + ".html";
  }
  return log_path + ".html";
}

std::string help_text() {
  return
      "Uso: calcaixa-curvas [opções] LOG...\n"
      "\n"
      "Lê os registros de projetos (LOG) que o calcaixa grava, como \"WF200     .rtf\",\n"
      "e mostra o que cada projeto significa: para cada LOG grava um relatório HTML\n"
      "ao lado dele (o \".rtf\" final vira \".html\"; outro nome ganha \".html\") com as\n"
      "curvas de resposta, atraso de grupo e impedância de 10 Hz a 1 kHz, a faixa de\n"
      "variação do alto-falante, o F3 exato, o pico, as verificações do duto e as\n"
      "medidas da caixa, e escreve um resumo na tela.\n"
      "\n"
      "Opções:\n"
      "  -o ARQUIVO        grava o relatório em ARQUIVO (só com um único LOG)\n"
      "  --csv ARQUIVO     grava também as curvas em CSV em ARQUIVO (só com um único LOG)\n"
      "  --ql Q            perdas das caixas dutadas, Q > 0 (padrão 7); \"inf\": sem perdas\n"
      "  --tolerancia P    variação do alto-falante em porcentagem, 0 <= P < 100\n"
      "                    (padrão 15; 0 desliga)\n"
      "  --parede MM       espessura das paredes em mm, >= 0 (padrão 18)\n"
      "  --projetos LISTA  só estes projetos, como 3,5-8 (sem a opção: os 50 primeiros)\n"
      "\n"
      "O alto-falante e o amplificador (números > 0; o registro não os tem):\n"
      "  --sd CM2          área efetiva do cone em cm²: excursão, velocidade do ar no\n"
      "                    duto, nível máximo e menor duto silencioso\n"
      "  --xmax MM         excursão linear do cone, de pico, para um lado, em mm\n"
      "  --pe W            potência térmica que o alto-falante aguenta, em W\n"
      "  --potencia W      potência do amplificador a avaliar (padrão: a de --pe, ou 1 W)\n"
      "  --vel-max M/S     velocidade de pico máxima do ar no duto (padrão 17)\n"
      "  --re OHM          resistência da bobina, para a sensibilidade a 2.83 V\n"
      "  --corte HZ        frequência de corte do crossover: avisa a ressonância de tubo\n"
      "                    do duto abaixo do dobro dela\n"
      "  --deslocamento L  volume do próprio alto-falante dentro da caixa, >= 0 (padrão 0)\n"
      "  --le MH           indutância da bobina em mH: entra na impedância, no nível,\n"
      "                    na excursão e na velocidade do ar (precisa de Re)\n"
      "\n"
      "Dados reais:\n"
      "  --alto-falante ARQUIVO[:MODELO]\n"
      "                    lê Sd, Xmax, Pe, Re e Le de um arquivo de alto-falante\n"
      "                    (.wdr, lista com tabulações, JSON ou XML); as opções acima\n"
      "                    valem mais que o arquivo. MODELO escolhe um alto-falante\n"
      "                    de um arquivo com vários. Avisa unidades trocadas e dados\n"
      "                    que não batem entre si ou com o registro (mais de 2 %)\n"
      "  --medida ARQUIVO  impedância medida da caixa pronta (Hz, ohms, fase opcional)\n"
      "                    para um só projeto (use --projetos N); precisa de Re. Dá o\n"
      "                    Fb, o QL e o volume medidos e quanto mudar o duto, ou o fc,\n"
      "                    o QTC e o volume de uma caixa selada\n"
      "\n"
      "A caixa como vai ser construída:\n"
      "  --largura CM      largura externa desejada (com --altura e --profundidade:\n"
      "  --altura CM       uma, duas ou as três; as livres seguem do volume bruto na\n"
      "  --profundidade CM proporção 0.618 : 1 : 1.618; as três dadas: avisa se o volume\n"
      "                    líquido que elas guardam difere mais de 3 % do projeto)\n"
      "  --reforcos L      volume ocupado pelos reforços internos, >= 0 (padrão 0)\n"
      "  --duto FORMA      redondo (padrão), fenda ou fenda:ALTURA_CM: duto de fenda na\n"
      "                    largura interna toda, sobre a base, da mesma área\n"
      "  --recorte MM      diâmetro do recorte do alto-falante; desenha o defletor em\n"
      "                    escala (sem ela, com --sd ou fenda, o recorte é estimado)\n"
      "  --chapa CxL       chapa em mm, como 2750x1830: distribui as peças de todos os\n"
      "                    projetos mostrados nas chapas e desenha cada chapa\n"
      "  --serra MM        espessura do corte da serra, >= 0 (padrão 3)\n"
      "  --csv-cortes ARQ  grava a lista de cortes em CSV (só com um único LOG)\n"
      "\n"
      "Escolher e afinar:\n"
      "  --alinhamentos    acrescenta os alinhamentos do alto-falante: selada QTC 0.5,\n"
      "                    Bessel, Butterworth e QTC 1.0; dutada QB3, B4 ou C4, e SBB4\n"
      "  --caixa CAIXA     acrescenta uma caixa a experimentar (pode repetir):\n"
      "                    selada:VB, dutada:VB:FB ou dutada:VB:FB:NxD (N dutos de\n"
      "                    D cm; sem NxD, o menor duto silencioso quando há --sd)\n"
      "  --passa-altas F[:N]  filtro passa-altas Butterworth em F Hz, ordem N de 1 a 4\n"
      "                    (padrão 2) na frente de todos os projetos\n"
      "  --linkwitz F0:Q0:FP:QP  transformação de Linkwitz de (F0, Q0) para (FP, QP)\n"
      "  --rs OHM          resistência do amplificador e do cabo em série (precisa de --re)\n"
      "  --csv-degrau ARQUIVO  grava a resposta ao degrau em CSV (t_ms,p1,p2,...;\n"
      "                    só com um único LOG)\n"
      "Com --sd e --xmax, cada projeto ganha o passa-altas mais suave que mantém o\n"
      "cone no Xmax. Os projetos acrescentados vêm depois dos do registro.\n"
      "Com vários LOGs, --sd, --xmax, --pe, --re, --deslocamento e --caixa só valem\n"
      "se todos forem do mesmo alto-falante.\n"
      "\n"
      "  --help            mostra este texto\n"
      "  --version         mostra a versão\n"
      "  --                fim das opções\n"
      "O valor de uma opção é o argumento seguinte; \"--opção=valor\" também vale.\n"
      "\n"
      "Os relatórios e o CSV são gravados num arquivo temporário no mesmo diretório\n"
      "e renomeados no fim: uma falha nunca deixa meio arquivo.\n"
      "\n"
      "Situação de saída:\n"
      "  0  todos os LOGs foram relatados (um projeto incompleto no fim de um LOG\n"
      "     só gera um aviso)\n"
      "  2  erro nas opções, ou algum LOG não pôde ser lido ou relatado (os outros\n"
      "     LOGs são relatados assim mesmo), ou o arquivo de --alto-falante ou de\n"
      "     --medida não serve (nada é gravado)\n";
}

std::string version_text() {
  return std::string("calcaixa-curvas ") + CALCAIXA_VERSION +
         "\n"
         "Relatório das curvas dos projetos de caixas acústicas gravados pelo calcaixa.\n";
}

}  // namespace curvas
