/*
 * Turns the program's arguments into one of four kinds and supplies the text and exit status for
 * each kind other than a session. parse_command_line checks every argument before it decides, so
 * an unknown argument anywhere wins over --help or --version. main then hands help_text() or
 * version_text() to print_text, or the unknown argument to report_usage_error. Both write through
 * write_all to the platform's standard streams. They return 0 when the text went out, and 2 for an
 * unknown option or a refused write.
 */
#include "dialogue/command_line.h"

#include <cstring>

#include "platform/platform.h"
#include "textio/write_all.h"

namespace {

// Returned unchanged by help_text(). The exit statuses it lists agree with those of print_text and
// report_usage_error here (0 and 2) and with those of the session.
constexpr std::string_view kHelp =
    "Uso: calcaixa\n"
    "     calcaixa --help\n"
    "     calcaixa --version\n"
    "\n"
    "Projeto de caixas acústicas para um alto-falante (woofer): caixa selada\n"
    "ou dutada (bass-reflex), com o diálogo em português.\n"
    "\n"
    "Sem argumentos, começa a sessão. Ela pergunta o código do alto-falante\n"
    "(até 10 caracteres) e os parâmetros Thiele-Small VAS (litros), QTS,\n"
    "FS (Hz) e QES (0 se não souber), recomenda caixa selada ou dutada pelo\n"
    "EBP = FS/QES e calcula quantos projetos você quiser: selada para o QTC\n"
    "escolhido (volume, pico da resposta, F3 e FC) ou dutada para o volume\n"
    "escolhido (F3, resposta, sintonia Fb e o comprimento do duto para o\n"
    "diâmetro e o número de dutos dados). No fim, oferece a tabela de cálculo\n"
    "rápido.\n"
    "\n"
    "Arquivos, no diretório atual, em texto code page 850 com fim de linha\n"
    "CR LF; o código guarda os brancos finais (abc dá \"abc       .rtf\"):\n"
    "  <código>.rtf       registro dos projetos da sessão (substitui o de uma\n"
    "                     sessão anterior com o mesmo código)\n"
    "  tab_<código>.rtf   tabela de cálculo rápido (aberta em toda sessão,\n"
    "                     escrita só quando pedida)\n"
    "  temp.tmp           rascunho da tabela\n"
    "\n"
    "Opções:\n"
    "  --help      mostra esta ajuda e termina\n"
    "  --version   mostra a versão e termina\n"
    "\n"
    "Fim e status de saída:\n"
    "  0  fim normal da sessão; --help e --version\n"
    "  1  Ctrl-C (\"Interrupt\"), SIGTERM (\"Killed\") ou SIGHUP (\"Hangup\")\n"
    "  2  fim da entrada do teclado, teclado que não pode ser lido, resposta\n"
    "     fora dos menus que não é número (num terminal ela é pedida de novo),\n"
    "     arquivo que não pode ser aberto, gravado ou cortado (disco cheio),\n"
    "     cada um com uma mensagem \"calcaixa: ...\" na saída de erro;\n"
    "     opção desconhecida\n"
    "Nesses fins, cada arquivo aberto é fechado com tudo o que foi gravado\n"
    "até ali.\n"
    "\n"
    "Para ver os projetos de um registro: calcaixa-curvas(1).\n";

bool is_help(std::string_view arg) { return arg == "--help"; }
bool is_version(std::string_view arg) { return arg == "--version"; }

}  // namespace

// Example: {"--version", "-x"} stops at "-x" with usage_error and unknown "-x". {"--version",
// "--help"} passes the loop and gives version. An empty list keeps the default kind, session.
CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine result;
  for (const std::string& arg : args) {
    if (!is_help(arg) && !is_version(arg)) {
      result.kind = CommandKind::usage_error;
      result.unknown = arg;
      return result;
    }
  }
  // Every argument got past the loop, so the first is either --help or --version; anything not
  // --help is therefore --version.
  if (!args.empty()) {
    result.kind = is_help(args.front()) ? CommandKind::help : CommandKind::version;
  }
  return result;
}

std::string version_text() {
  return std::string("calcaixa ") + CALCAIXA_VERSION +
         "\nProjeto de caixas acústicas seladas e dutadas (bass-reflex) para um "
         "alto-falante.\n";
}

std::string help_text() { return std::string(kHelp); }

std::string usage_error_text(std::string_view unknown) {
  std::string text = "calcaixa: opção desconhecida: ";
  text += unknown;
  text += "\nUse 'calcaixa --help' para ver as opções.\n";
  return text;
}

// write_all gives 0 on success or an errno value, which strerror turns into text. The result of
// the second write, of the failure message, is not checked; the status is 2 either way.
int print_text(std::string_view text) {
  const int reason = write_all(platform::kStandardOutput, text);
  if (reason == 0) return 0;
  std::string message = "calcaixa: não foi possível escrever na saída: ";
  message += std::strerror(reason);
  message += '\n';
  write_all(platform::kStandardError, message);
  return 2;
}

int report_usage_error(std::string_view unknown) {
  // Nothing more can be said if standard error refuses the message.
  write_all(platform::kStandardError, usage_error_text(unknown));
  return 2;
}
