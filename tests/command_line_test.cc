// The command line of calcaixa: how arguments are understood, the texts of
// --help and --version, and the built program answering them without
// starting a session or touching a file.
#include "dialogue/command_line.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "test_process.h"

namespace fs = std::filesystem;

namespace {

// --- Understanding the arguments -------------------------------------------

struct ParseCase {
  std::vector<const char*> args;  // after the program name
  CommandKind kind;
  std::string unknown;
};

TEST(CommandLineParse, EachArgumentListGivesItsCommand) {
  const std::vector<ParseCase> cases = {
      {{}, CommandKind::session, ""},
      {{"--help"}, CommandKind::help, ""},
      {{"--version"}, CommandKind::version, ""},
      // When every argument is understood, the first decides.
      {{"--help", "--version"}, CommandKind::help, ""},
      {{"--version", "--help"}, CommandKind::version, ""},
      // Anything else is refused, wherever it stands.
      {{"-x"}, CommandKind::usage_error, "-x"},
      {{"--help", "-x"}, CommandKind::usage_error, "-x"},
      {{"abc", "--help"}, CommandKind::usage_error, "abc"},
      {{"-h"}, CommandKind::usage_error, "-h"},
      {{"--vers"}, CommandKind::usage_error, "--vers"},  // no abbreviations
      {{"--HELP"}, CommandKind::usage_error, "--HELP"},
      {{"--help=1"}, CommandKind::usage_error, "--help=1"},
      {{"--"}, CommandKind::usage_error, "--"},
      {{""}, CommandKind::usage_error, ""},
  };
  for (const ParseCase& c : cases) {
    const CommandLine got = parse_command_line(std::vector<std::string>(c.args.begin(), c.args.end()));
    std::string shown;
    for (const char* a : c.args) shown += std::string(" [") + a + "]";
    EXPECT_EQ(got.kind, c.kind) << "arguments:" << shown;
    EXPECT_EQ(got.unknown, c.unknown) << "arguments:" << shown;
  }
}

// --- The texts ---------------------------------------------------------------

// Code points of a UTF-8 line; -1 when the bytes are not well-formed UTF-8
// (a code page 850 accent such as \x87 would be).
long Utf8Length(const std::string& line) {
  long count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    std::size_t extra = 0;
    if (c < 0x80) {
      extra = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
    } else {
      return -1;
    }
    if (line.size() - i - 1 < extra) return -1;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return -1;
    }
    i += extra + 1;
    ++count;
  }
  return count;
}

TEST(CommandLineTexts, Utf8CheckerTellsUtf8FromCodePage850) {
  EXPECT_EQ(Utf8Length("ação"), 4);
  EXPECT_EQ(Utf8Length("a\x87\xC6o"), -1);  // "ação" in code page 850
  EXPECT_EQ(Utf8Length("\xC3"), -1);        // cut short
}

TEST(CommandLineTexts, VersionIsNameAndVersionThenOneLine) {
  const std::string version = CALCAIXA_VERSION;
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
  const auto lines = Lines(version_text());
  ASSERT_EQ(lines.size(), 2u) << version_text();
  EXPECT_EQ(lines[0], "calcaixa " + version);
  EXPECT_FALSE(lines[1].empty());
  EXPECT_EQ(version_text().back(), '\n');
}

TEST(CommandLineTexts, HelpIsUtf8ThatFitsATerminal) {
  const std::string help = help_text();
  ASSERT_EQ(help.back(), '\n');
  const auto lines = Lines(help);
  EXPECT_EQ(lines.front(), "Uso: calcaixa");
  for (const std::string& line : lines) {
    const long length = Utf8Length(line);
    EXPECT_GE(length, 0) << "not UTF-8: " << line;
    EXPECT_LE(length, 79) << "too wide: " << line;
  }
}

TEST(CommandLineTexts, HelpNamesOptionsFilesAndEveryEnd) {
  const std::string help = help_text();
  for (const char* needed :
       {"--help", "--version", "<código>.rtf", "tab_<código>.rtf", "temp.tmp",
        "\"abc       .rtf\"", "code page 850", "CR LF", "\"Interrupt\"", "\"Killed\"",
        "\"Hangup\"", "fim da entrada do teclado", "opção desconhecida",
        "calcaixa-curvas"}) {
    EXPECT_NE(help.find(needed), std::string::npos) << "missing: " << needed;
  }
  // The three exit statuses, each at the start of its own line.
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  "}) {
    EXPECT_NE(help.find(status), std::string::npos) << "missing status line" << status;
  }
}

TEST(CommandLineTexts, UsageErrorNamesTheArgumentAndPointsToHelp) {
  EXPECT_EQ(usage_error_text("-x"),
            "calcaixa: opção desconhecida: -x\n"
            "Use 'calcaixa --help' para ver as opções.\n");
}

// --- The built program -------------------------------------------------------

// Each run happens in an empty directory with a whole session waiting on
// standard input: had the program started a session, it would leave the
// design log "abc       .rtf" behind.
class CommandLineProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(work.path.empty());
    ASSERT_FALSE(side.path.empty());
    keys = side.path / "keys";
    WriteFile(keys, "abc\n30\n0.355\n40\n0.5\n1\n0.71\n1\n0\n");
  }
  std::set<std::string> Entries() const { return FileNames(work.path); }
  // Runs the built calcaixa with `args` in the work directory, the keys on
  // its standard input; standard output goes to `output` (a file of the
  // caller's choice, such as /dev/full) or, when empty, into Outcome::out.
  Outcome Calcaixa(const std::vector<std::string>& args, const fs::path& output = {}) {
    std::vector<std::string> argv = {CALCAIXA_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram({.argv = argv, .dir = work.path, .input = keys, .output = output});
  }

  TempDir work;
  TempDir side;
  fs::path keys;
};

// The keys are a whole session: without arguments they leave the two files,
// so the empty directory in the other cases means no session ran. (The
// session's bytes themselves are checked by the end-to-end cases.)
TEST_F(CommandLineProgram, NoArgumentRunsTheSession) {
  const Outcome run = Calcaixa({});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("QTC desejado"), std::string::npos);
  EXPECT_EQ(Entries(), (std::set<std::string>{"abc       .rtf", "tab_abc       .rtf"}));
}

// The help as the user reads it, every line.
const std::string kHelp =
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

TEST_F(CommandLineProgram, HelpPrintsTheUsageAndStartsNoSession) {
  const Outcome run = Calcaixa({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kHelp);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Entries().empty());
}

TEST_F(CommandLineProgram, VersionPrintsTheProjectVersion) {
  const Outcome run = Calcaixa({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("calcaixa ") + CALCAIXA_VERSION +
                         "\nProjeto de caixas acústicas seladas e dutadas (bass-reflex) para um "
                         "alto-falante.\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Entries().empty());
}

TEST_F(CommandLineProgram, UnknownArgumentsAreRefusedWithStatus2AndNoFile) {
  const std::vector<std::vector<std::string>> cases = {
      {"-x"}, {"--ajuda"}, {""}, {"--help", "extra"}, {"abc"}};
  for (const auto& args : cases) {
    const std::string& bad = args.size() == 1 ? args[0] : args[1];
    const Outcome run = Calcaixa(args);
    EXPECT_EQ(run.status, 2) << "argument [" << bad << "]";
    EXPECT_EQ(run.out, "") << "argument [" << bad << "]";
    EXPECT_EQ(run.err, "calcaixa: opção desconhecida: " + bad +
                           "\nUse 'calcaixa --help' para ver as opções.\n");
    EXPECT_TRUE(Entries().empty()) << "argument [" << bad << "]";
  }
}

TEST_F(CommandLineProgram, AnOutputThatCannotBeWrittenGivesStatus2) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this system";
  for (const char* option : {"--help", "--version"}) {
    const Outcome run = Calcaixa({option}, "/dev/full");
    EXPECT_EQ(run.status, 2) << option;
    EXPECT_EQ(run.err.rfind("calcaixa: não foi possível escrever na saída: ", 0), 0u)
        << option << ": " << run.err;
    EXPECT_NE(run.err.find(std::strerror(ENOSPC)), std::string::npos) << run.err;
    EXPECT_TRUE(Entries().empty());
  }
}

}  // namespace
