#include "curvas/command_line.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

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

CommandLine usage_error(std::string what) {
  CommandLine c;
  c.action = CommandLine::Action::usage_error;
  c.error = std::move(what);
  return c;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine c;
  bool options_ended = false;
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
    if (arg == "--help") {
      c.action = CommandLine::Action::help;
      return c;
    }
    if (arg == "--version") {
      c.action = CommandLine::Action::version;
      return c;
    }
    // Options with a value.
    std::string name = arg;
    std::optional<std::string> value;
    if (arg.starts_with("--")) {
      const std::size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    }
    if (name != "-o" && name != "--csv" && name != "--ql" && name != "--tolerancia" &&
        name != "--parede") {
      return usage_error("opção desconhecida: " + name);
    }
    if (!value) {
      if (i + 1 >= args.size()) return usage_error("falta o valor de " + name);
      value = args[++i];
    }
    const std::string& v = *value;
    if (name == "-o" || name == "--csv") {
      if (v.empty()) return usage_error("falta o nome do arquivo de " + name);
      (name == "-o" ? c.output : c.csv) = v;
    } else if (name == "--ql") {
      if (lossless_word(v)) {
        c.options.ql = std::numeric_limits<double>::infinity();
      } else {
        const auto q = parse_number(v);
        if (!q || !(*q > 0)) {
          return usage_error("valor inválido para --ql: \"" + v + "\" (use Q > 0 ou inf)");
        }
        c.options.ql = *q;
      }
    } else if (name == "--tolerancia") {
      const auto p = parse_number(v);
      if (!p || !(*p >= 0 && *p < 100)) {
        return usage_error("valor inválido para --tolerancia: \"" + v +
                           "\" (use uma porcentagem de 0 a menos de 100)");
      }
      c.options.tolerance_pct = *p;
    } else {
      const auto mm = parse_number(v);
      if (!mm || !(*mm >= 0)) {
        return usage_error("valor inválido para --parede: \"" + v +
                           "\" (use uma espessura em mm, 0 ou mais)");
      }
      c.options.wall_mm = *mm;
    }
  }
  if (c.logs.empty()) return usage_error("nenhum LOG indicado");
  if (c.logs.size() > 1 && (!c.output.empty() || !c.csv.empty())) {
    return usage_error(std::string(!c.output.empty() ? "-o" : "--csv") +
                       " só vale com um único LOG");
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
      "     LOGs são relatados assim mesmo)\n";
}

std::string version_text() {
  return std::string("calcaixa-curvas ") + CALCAIXA_VERSION +
         "\n"
         "Relatório das curvas dos projetos de caixas acústicas gravados pelo calcaixa.\n";
}
