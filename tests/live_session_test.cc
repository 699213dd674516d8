// The built program, run as a process: signals while it waits, prompts that
// must be visible before it blocks on the keyboard (through pipes and on a
// terminal), file faults and the end of the keyboard input. Every run happens
// in a fresh temporary directory and every wait is bounded: a child that
// does not answer in time is killed and the test fails.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "test_process.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Files and directories

// Bytes made readable for failure messages.
std::string shown(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      s += "\\n\n";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// The log's header for the driver abc, VAS 30, QTS 0.355, FS 40, QES 0.5.
const std::string& abc_log_header() {
  static const std::string header = crlf_lines({
      " Se voce estiver tendo dificuldades em compreender",
      " estes resultados, ou queira conhecer mais",
      " sobre caixas acusticas, veja a apostila",
      " \"QUARVELINA\"",
      " O README DO CALCAIXA",
      " ",
      " abc       ",
      " ",
      " VAS =   30.",
      " QTS =   0.354999989",
      " FS  =   40.",
      " QES =   0.5",
      " EBP =   80. (se < 50, melhores resultados em selada)",
      " ",
  });
  return header;
}

// Its block for a first design, sealed with QTC 0.71.
const std::string kAbcSealedBlock = crlf_lines({
    " PROJETO  1) abc        -----SELADA- 1----",
    " ",
    " VB IDEAL:   10.   VB ESCOLHIDO:  10.",
    " QTC =   0.709999979        R =   0.000287847186 dB",
    " F3  =   80.0039673 Hz",
    " ",
});

// Its block for a second design, vented with 50 L and one duct of 5 cm.
const std::string kAbcVentedBlock2 = crlf_lines({
    " PROJETO  2) abc        ----- BASS-REFLEX- 1----",
    "  ",
    " VB IDEAL:   16.9529095   VB ESCOLHIDO:  50.",
    " R =  -3.41670465 dB",
    " F3  =   31.9680004 Hz",
    " Fb  =   34.288002 Hz",
    " ****DUTO****",
    " 1 X   DIA=  5. cm      L=  6.33685493 cm",
    " ",
});

// Answers for those two designs, each repeated: the run then waits at the
// third design menu.
const std::string kTwoDesigns = "1\n0.71\n2\n2\n50\n5\n1\n2\n";

const std::string kAbcLog = "abc       .rtf";
const std::string kAbcTable = "tab_abc       .rtf";
const std::string kDriverAbc = "abc\n30\n0.355\n40\n0.5\n";

// Console lines of the program as code page 850 bytes (pipes).
const std::string kPromptCode = " Codigo do Alto falante (at\x82 10 caracteres sem espa\x87o)\n";
const std::string kPromptQes = " QES (digite 0 se n\xC6o conhecer)\n";
const std::string kDesignMenu = " Escolha a caixa:\n\n 1)-Selada\n 2)-Bass-Reflex\n\n";
const std::string kPromptQtc = " QTC desejado: (0.71 para resposta plana)\n";
const std::string kWaitLine = " AGUARDE, GERANDO TABELA ";

// ---------------------------------------------------------------------------
// The program, run as a child process

// Starts calcaixa in `dir`, as `how` says.
bool start(LiveProgram& p, const fs::path& dir, LiveStart how = {}) {
  how.argv = {CALCAIXA_BINARY};
  how.dir = dir;
  return p.start(how);
}

// The number of a "key: number" line of a file under /proc/<pid>; -1 when
// there is none.
long long proc_field(pid_t pid, const char* file, std::string_view key) {
  for (const std::string& line : Lines(ReadFile("/proc/" + std::to_string(pid) + "/" + file))) {
    if (!line.starts_with(key)) continue;
    const std::size_t at = line.find_first_not_of(" \t", key.size());
    long long value = -1;
    if (at != std::string::npos) std::from_chars(line.data() + at, line.data() + line.size(), value);
    return value;
  }
  return -1;
}

// Bytes a running process has read so far (rchar of its I/O counters).
long long bytes_read(pid_t pid) { return proc_field(pid, "io", "rchar:"); }

// Peak resident memory of a running process, in KiB (VmHWM).
long peak_memory_kib(pid_t pid) { return static_cast<long>(proc_field(pid, "status", "VmHWM:")); }

std::string describe(const LiveProgram& p) {
  std::ostringstream s;
  s << "status " << p.status;
  if (WIFEXITED(p.status)) s << " (exit " << WEXITSTATUS(p.status) << ")";
  if (WIFSIGNALED(p.status)) s << " (signal " << WTERMSIG(p.status) << ")";
  s << "\nstderr: " << shown(p.err) << "\nstdout:\n" << shown(p.out);
  return s.str();
}

// Runs the program with the whole keyboard input given at once, then ends it.
void run_with_input(LiveProgram& p, const fs::path& dir, const std::string& input,
                    const LiveStart& o = {}) {
  ASSERT_TRUE(start(p, dir, o)) << p.failure;
  ASSERT_TRUE(p.send(input));
  p.close_input();
  ASSERT_TRUE(p.wait()) << "the program did not end within the bound\n" << describe(p);
}

struct Step {
  std::string prompt;  // what must be on the console before ...
  std::string answer;  // ... this is typed
};

// Answers each prompt only once it has arrived.
void converse(LiveProgram& p, const std::vector<Step>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_TRUE(p.expect(steps[i].prompt))
        << "step " << i
        << ": the prompt did not arrive before the answer was due: " << shown(steps[i].prompt)
        << "\noutput so far:\n"
        << shown(p.out);
    ASSERT_TRUE(p.send(steps[i].answer)) << "step " << i;
  }
}

// ---------------------------------------------------------------------------
// Signals

enum class WaitPoint { design_menu, driver_prompt };

struct SignalCase {
  const char* name;
  int sig;
  const char* message;
  WaitPoint where;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalWhileWaiting : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalWhileWaiting, EndsWithMessageStatusOneAndCutFiles) {
  const SignalCase& c = GetParam();
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  // At the menu: a log of an earlier, longer run with the same name.
  if (c.where == WaitPoint::design_menu) WriteFile(dir.path / kAbcLog, std::string(5000, 'x'));

  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, {})) << p.failure;
  if (c.where == WaitPoint::design_menu) {
    ASSERT_TRUE(p.send(kDriverAbc));
    ASSERT_TRUE(p.expect(" 2)-Bass-Reflex\n\n")) << shown(p.out);
  } else {
    ASSERT_TRUE(p.send("abc\n"));
    ASSERT_TRUE(p.expect(" VAS\n")) << shown(p.out);
  }
  ASSERT_TRUE(p.signal(c.sig));
  ASSERT_TRUE(p.wait()) << describe(p);

  EXPECT_TRUE(p.exited_with(1)) << describe(p);
  EXPECT_EQ(p.err, std::string(c.message) + "\n");
  if (c.where == WaitPoint::design_menu) {
    EXPECT_EQ(FileNames(dir.path), (std::set<std::string>{kAbcLog, kAbcTable}));
    EXPECT_EQ(shown(ReadFile(dir.path / kAbcLog)), shown(abc_log_header()));
    EXPECT_EQ(ReadFile(dir.path / kAbcTable), "");
  } else {
    EXPECT_TRUE(FileNames(dir.path).empty()) << "no file may exist before the driver data is in";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Live, SignalWhileWaiting,
    ::testing::Values(SignalCase{"InterruptAtMenu", SIGINT, "Interrupt", WaitPoint::design_menu},
                      SignalCase{"TerminateAtMenu", SIGTERM, "Killed", WaitPoint::design_menu},
                      SignalCase{"InterruptAtVas", SIGINT, "Interrupt", WaitPoint::driver_prompt},
                      SignalCase{"TerminateAtVas", SIGTERM, "Killed", WaitPoint::driver_prompt}),
    [](const ::testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

TEST(LiveSignals, InterruptAndHangupIgnoredAtStartStayIgnored) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  LiveStart o;
  o.ignore_sigint = true;
  o.ignore_sighup = true;  // as nohup starts it
  ASSERT_TRUE(start(p, dir.path, o)) << p.failure;
  ASSERT_TRUE(p.send(kDriverAbc));
  ASSERT_TRUE(p.expect(" 2)-Bass-Reflex\n\n")) << shown(p.out);
  ASSERT_TRUE(p.signal(SIGINT));
  ASSERT_TRUE(p.signal(SIGHUP));
  // The run goes on: a sealed design, end, no table.
  ASSERT_TRUE(p.send("1\n0.71\n1\n0\n"));
  p.close_input();
  ASSERT_TRUE(p.wait()) << describe(p);

  EXPECT_TRUE(p.exited_with(0)) << describe(p);
  EXPECT_EQ(p.err, "");
  EXPECT_TRUE(p.expect(" GERAR TABELA DE C\xB5LCULO R\xB5PIDO PARA abc       ? (1-sim 0-n\xC6o)\n"))
      << shown(p.out);
  EXPECT_EQ(shown(ReadFile(dir.path / kAbcLog)), shown(abc_log_header() + kAbcSealedBlock));
}

// A termination request sent as soon as the wait line of the table shows.
// The table of this driver is short work, so the program may already have
// finished it; both ends are right, and each is checked in full:
// - status 0, no message, the complete table;
// - status 1, "Killed", and a table file holding whole records that agree
//   with the start of the complete table (cut where the run stopped).
TEST(LiveSignals, TerminateWhileTheTableIsWritten) {
  const std::string input = "z\n50\n0\n30\n1\n1\n0.71\n1\n1\n";
  const std::string table = "tab_z         .rtf";

  TempDir reference_dir;
  ASSERT_FALSE(reference_dir.path.empty());
  LiveProgram reference;
  run_with_input(reference, reference_dir.path, input);
  ASSERT_TRUE(reference.exited_with(0)) << describe(reference);
  const std::string complete = ReadFile(reference_dir.path / table);
  ASSERT_GT(complete.size(), 10000u) << "the reference table should be long";

  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  WriteFile(dir.path / table, std::string(complete.size() + 5000, 'x'));
  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, {})) << p.failure;
  ASSERT_TRUE(p.send(input));
  ASSERT_TRUE(p.expect(kWaitLine)) << shown(p.out);
  ASSERT_TRUE(p.signal(SIGTERM));
  ASSERT_TRUE(p.wait()) << describe(p);

  const std::string written = ReadFile(dir.path / table);
  if (p.exited_with(0)) {
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(written, complete);
  } else {
    EXPECT_TRUE(p.exited_with(1)) << describe(p);
    EXPECT_EQ(p.err, "Killed\n");
    ASSERT_LE(written.size(), complete.size());
    EXPECT_EQ(shown(written), shown(complete.substr(0, written.size())));
    if (!written.empty()) {
      EXPECT_EQ(written.substr(written.size() - 2), "\r\n") << "the cut falls between records";
    }
  }
}

// ---------------------------------------------------------------------------
// However the run ends while it waits, what it wrote is on disk

enum class Ending { signal, hang_up };

struct WaitEndCase {
  const char* name;
  LiveStart options;
  Ending ending;
  int sig;              // the signal sent (Ending::signal)
  int exit_status;      // -1: the process is killed by `sig`
  const char* message;  // on the error stream (a pipe)
};

void PrintTo(const WaitEndCase& c, std::ostream* os) { *os << c.name; }

// A line of the console as it arrives: on a terminal "\n" shows as "\r\n".
std::string console_line(const std::string& text, bool terminal) {
  if (!terminal) return text;
  std::string s;
  for (char c : text) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return s;
}

class EndWhileWaitingAfterTwoDesigns : public ::testing::TestWithParam<WaitEndCase> {};

// Two designs, then the run ends at the third design menu. An older, longer
// log and an older table are in the directory: the log holds this run's
// header and its two designs and nothing of the old file, the table (never
// written) is untouched.
TEST_P(EndWhileWaitingAfterTwoDesigns, TheLogHoldsBothDesigns) {
  const WaitEndCase& c = GetParam();
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  WriteFile(dir.path / kAbcLog, std::string(5000, 'x'));
  WriteFile(dir.path / kAbcTable, "OLD TABLE\r\n");

  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, c.options)) << p.failure;
  ASSERT_TRUE(p.send(kDriverAbc + kTwoDesigns));
  const std::string menu = console_line(kDesignMenu, c.options.terminal);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(p.expect(menu)) << "menu " << i << "\n" << shown(p.out);
  if (c.ending == Ending::hang_up) {
    p.hang_up();
  } else {
    ASSERT_TRUE(p.signal(c.sig));
  }
  ASSERT_TRUE(p.wait()) << describe(p);

  if (c.exit_status < 0) {
    EXPECT_TRUE(p.killed_by(c.sig)) << describe(p);
  } else {
    EXPECT_TRUE(p.exited_with(c.exit_status)) << describe(p);
  }
  EXPECT_EQ(p.err, c.message);
  EXPECT_EQ(FileNames(dir.path), (std::set<std::string>{kAbcLog, kAbcTable}));
  EXPECT_EQ(shown(ReadFile(dir.path / kAbcLog)), shown(abc_log_header() + kAbcSealedBlock + kAbcVentedBlock2));
  EXPECT_EQ(ReadFile(dir.path / kAbcTable), "OLD TABLE\r\n");
}

LiveStart on_terminal(bool stderr_too) {
  LiveStart o;
  o.terminal = true;
  o.stderr_on_terminal = stderr_too;
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Live, EndWhileWaitingAfterTwoDesigns,
    ::testing::Values(
        WaitEndCase{"HangupSignal", {}, Ending::signal, SIGHUP, 1, "Hangup\n"},
        WaitEndCase{"TerminalGoesAway", on_terminal(false), Ending::hang_up, SIGHUP, 1, "Hangup\n"},
        // The message goes to the terminal that is gone: it is lost, and
        // the run still ends through its closing.
        WaitEndCase{"TerminalGoesAwayWithTheErrorStream", on_terminal(true), Ending::hang_up, SIGHUP, 1, ""},
        WaitEndCase{"Kill", {}, Ending::signal, SIGKILL, -1, ""},
        WaitEndCase{"Quit", {}, Ending::signal, SIGQUIT, -1, ""}),
    [](const ::testing::TestParamInfo<WaitEndCase>& i) { return std::string(i.param.name); });

// The table offer is declined, or the run is killed while it waits there:
// either way the older table file keeps its content and the log is whole.
TEST(LiveSignals, AnOlderTableStaysWhenTheTableIsDeclinedOrTheRunKilledAtTheOffer) {
  const std::string offer = " GERAR TABELA DE C\xB5LCULO R\xB5PIDO PARA abc       ? (1-sim 0-n\xC6o)\n";
  for (bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "killed at the offer" : "declined");
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    WriteFile(dir.path / kAbcTable, "OLD TABLE\r\nOF AN EARLIER RUN\r\n");
    LiveProgram p;
    ASSERT_TRUE(start(p, dir.path, {})) << p.failure;
    ASSERT_TRUE(p.send(kDriverAbc + "1\n0.71\n1\n"));
    ASSERT_TRUE(p.expect(offer)) << shown(p.out);
    if (kill) {
      ASSERT_TRUE(p.signal(SIGKILL));
    } else {
      ASSERT_TRUE(p.send("0\n"));
      p.close_input();
    }
    ASSERT_TRUE(p.wait()) << describe(p);
    EXPECT_TRUE(kill ? p.killed_by(SIGKILL) : p.exited_with(0)) << describe(p);
    EXPECT_EQ(ReadFile(dir.path / kAbcTable), "OLD TABLE\r\nOF AN EARLIER RUN\r\n");
    EXPECT_EQ(shown(ReadFile(dir.path / kAbcLog)), shown(abc_log_header() + kAbcSealedBlock));
  }
}

// Ctrl-C on "producer | calcaixa" reaches both; the producer dies and the
// pipe closes at the same moment. The signal is sent first and the input
// closed right after it: every try must end as that signal.
TEST(LiveSignalsSlow, ASignalThatComesWithTheEndOfInputWins) {
  struct Sent {
    int sig;
    const char* message;
  };
  const Sent sent[] = {{SIGINT, "Interrupt\n"}, {SIGTERM, "Killed\n"}, {SIGHUP, "Hangup\n"}};
  constexpr int kTries = 30;
  int as_signal = 0;
  for (int i = 0; i < kTries; ++i) {
    // Two tries in three are the interrupt of the pipeline.
    const Sent& s = sent[i % 3 == 2 ? 1 + (i / 3) % 2 : 0];
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    LiveProgram p;
    ASSERT_TRUE(start(p, dir.path, {})) << p.failure;
    ASSERT_TRUE(p.send(kDriverAbc));
    ASSERT_TRUE(p.expect(" 2)-Bass-Reflex\n\n")) << shown(p.out);
    ASSERT_TRUE(p.signal(s.sig));
    p.close_input();
    ASSERT_TRUE(p.wait()) << describe(p);
    EXPECT_TRUE(p.exited_with(1)) << "try " << i << "\n" << describe(p);
    EXPECT_EQ(p.err, s.message) << "try " << i;
    if (p.exited_with(1) && p.err == s.message) ++as_signal;
  }
  EXPECT_EQ(as_signal, kTries);
}

// ---------------------------------------------------------------------------
// Prompts visible before the program waits

TEST(LivePipes, EveryPromptArrivesBeforeItsAnswerIsDue) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, {})) << p.failure;
  // A sealed design repeated into a vented one, a refused menu answer on
  // the way, then the table.
  converse(p,
           {
               {kPromptCode, "abc\n"},
               {" VAS\n", "30\n"},
               {" QTS\n", "0.355\n"},
               {" FS\n", "40\n"},
               {kPromptQes, "0.5\n"},
               {kDesignMenu, "x\n"},
               {kDesignMenu, "1\n"},
               {kPromptQtc, "0.71\n"},
               {" 1)-TERMINAR\n 2)-REPETIR\n", "2\n"},
               {kDesignMenu, "2\n"},
               {" Escolha Vb: (melhor resposta para este A.F. c/   16.9529095 L)\n", "50\n"},
               {" Diametro do duto (cm):\n", "5\n"},
               {" quantidade de dutos:\n", "1\n"},
               {" 1)-TERMINA\n 2)-REPETE\n", "1\n"},
               {" GERAR TABELA DE C\xB5LCULO R\xB5PIDO PARA abc       ? (1-sim 0-n\xC6o)\n", "1\n"},
           });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(0)) << describe(p);
  EXPECT_EQ(p.err, "");
  EXPECT_TRUE(p.expect("\n AGUARDE, GERANDO TABELA abc       .rtf\n")) << shown(p.out);
  EXPECT_EQ(shown(ReadFile(dir.path / kAbcLog)), shown(abc_log_header() + kAbcSealedBlock + kAbcVentedBlock2));
  EXPECT_TRUE(NameTaken(dir.path / kAbcTable));
  EXPECT_TRUE(NameTaken(dir.path / "temp.tmp"));
}

TEST(LiveTerminal, PromptsShowAsUtf8AndATypedCodeIsStoredInCodePage850) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  LiveStart o;
  o.terminal = true;
  ASSERT_TRUE(start(p, dir.path, o)) << p.failure;
  // "Falcão" typed at a UTF-8 terminal (a-tilde is C3 A3). The terminal
  // echoes every answer and shows each "\n" as "\r\n".
  const std::string typed = "Falc\xC3\xA3o";
  converse(p, {
                  {"\r\n Codigo do Alto falante (at\xC3\xA9 10 caracteres sem espa\xC3\xA7o)\r\n",
                   typed + "\n"},
                  {typed + "\r\n VAS\r\n", "30\n"},
                  {"30\r\n QTS\r\n", "0.355\n"},
                  {"0.355\r\n FS\r\n", "40\n"},
                  {"40\r\n QES (digite 0 se n\xC3\xA3o conhecer)\r\n", "0.5\n"},
                  {"0.5\r\n\r\n Rela\xC3\xA7\xC3\xA3o EBP =   80.\r\n", ""},
                  {" 1)-Selada\r\n 2)-Bass-Reflex\r\n\r\n", "1\n"},
                  {"1\r\n QTC desejado: (0.71 para resposta plana)\r\n", "0.71\n"},
                  {" Vb l\xC3\xADquido =   10.\r\n", ""},
                  {" 1)-TERMINAR\r\n 2)-REPETIR\r\n", "1\n"},
                  // Six characters and four blanks, shown back in UTF-8.
                  {"\r\n GERAR TABELA DE C\xC3\x81LCULO R\xC3\x81PIDO PARA " + typed +
                       "    ? (1-sim 0-n\xC3\xA3o)\r\n",
                   "0\n"},
              });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(0)) << describe(p);
  EXPECT_EQ(p.err, "");
  // None of the program's own accented texts went out as code page 850.
  for (std::string_view cp850 : {"at\x82", "espa\x87o", "n\xC6o", "Rela\x87\xC6o", "C\xB5LCULO"}) {
    EXPECT_EQ(p.out.find(cp850), std::string::npos) << shown(cp850);
  }
  // The files are named in UTF-8, as typed; the log holds code page 850
  // (a-tilde is C6), in its header and in the design's heading.
  const std::string log = typed + "    .rtf";
  EXPECT_EQ(FileNames(dir.path), (std::set<std::string>{log, "tab_" + log}));
  const std::string text = ReadFile(dir.path / log);
  EXPECT_NE(text.find("\r\n Falc\xC6o    \r\n"), std::string::npos) << shown(text);
  EXPECT_NE(text.find("\r\n PROJETO  1) Falc\xC6o     -----SELADA- 1----\r\n"), std::string::npos) << shown(text);
  EXPECT_EQ(ReadFile(dir.path / ("tab_" + log)), "");
}

// The code as stored: at a UTF-8 terminal characters are counted and each
// one is its code page 850 byte or '?'; from a pipe, bytes as they come.
struct TypedCodeCase {
  const char* name;
  bool terminal;
  std::string typed;
  std::string nome;       // the 10 bytes stored (code page 850 at a terminal)
  std::string file_code;  // the code in the log's name, blanks included
};

void PrintTo(const TypedCodeCase& c, std::ostream* os) { *os << c.name; }

class TypedCode : public ::testing::TestWithParam<TypedCodeCase> {};

TEST_P(TypedCode, IsStoredAndNamedAsTyped) {
  const TypedCodeCase& c = GetParam();
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  LiveStart o;
  o.terminal = c.terminal;
  ASSERT_TRUE(start(p, dir.path, o)) << p.failure;
  ASSERT_TRUE(p.send(c.typed + "\n30\n0.355\n40\n0.5\n"));
  ASSERT_TRUE(p.expect(console_line(" 2)-Bass-Reflex\n\n", c.terminal))) << shown(p.out);
  ASSERT_TRUE(p.signal(SIGTERM));
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(1)) << describe(p);
  const std::string log = c.file_code + ".rtf";
  EXPECT_EQ(FileNames(dir.path), (std::set<std::string>{log, "tab_" + log}));
  // The seventh line of the log's header is the code.
  const std::string text = ReadFile(dir.path / log);
  std::size_t at = 0;
  for (int i = 0; i < 6 && at != std::string::npos; ++i) at = text.find("\r\n", at) + 2;
  ASSERT_LT(at, text.size()) << shown(text);
  EXPECT_EQ(shown(text.substr(at, 11 + 2)), shown(" " + c.nome + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Live, TypedCode,
    ::testing::Values(
        // Twelve accented characters (24 bytes): the first ten stay.
        TypedCodeCase{"TwelveAccentedCharacters", true,
                      "\xC3\x81\xC3\x89\xC3\x8D\xC3\x93\xC3\x9A\xC3\x87\xC3\xA3\xC3\xB5\xC3\xA2\xC3\xAA"
                      "\xC3\xB4\xC3\xA0",
                      "\xB5\x90\xD6\xE0\xE9\x80\xC6\xE4\x83\x88",
                      "\xC3\x81\xC3\x89\xC3\x8D\xC3\x93\xC3\x9A\xC3\x87\xC3\xA3\xC3\xB5\xC3\xA2\xC3\xAA"},
        // The euro sign and an emoji are not in code page 850.
        TypedCodeCase{"CharactersOutsideTheCodePage", true, "a\xE2\x82\xAC" "b\xF0\x9F\x94\x8A" "c",
                      "a?b?c     ", "a?b?c     "},
        // A Latin-1 byte is no UTF-8 character.
        TypedCodeCase{"ByteThatIsNotUtf8", true, "abc\xE9", "abc?      ", "abc?      "},
        // From a pipe the bytes are kept: seven bytes and three blanks.
        TypedCodeCase{"Utf8FromAPipeStaysBytes", false, "Falc\xC3\xA3o", "Falc\xC3\xA3o   ",
                      "Falc\xC3\xA3o   "}),
    [](const ::testing::TestParamInfo<TypedCodeCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Answers that a person types at a terminal and that cannot be taken

// The program's lines for a refused answer, as a UTF-8 terminal shows them.
const std::string kDecimalPoint = " O separador decimal \xC3\xA9 o ponto: digite ";
const std::string kNumberExpected = " Resposta inv\xC3\xA1lida: digite um n\xC3\xBAmero\r\n";
const std::string kTerminalPromptCode = " Codigo do Alto falante (at\xC3\xA9 10 caracteres sem espa\xC3\xA7o)\r\n";
const std::string kTerminalMenu = "\r\n Escolha a caixa:\r\n\r\n 1)-Selada\r\n 2)-Bass-Reflex\r\n\r\n";
const std::string kTerminalPromptQtc = " QTC desejado: (0.71 para resposta plana)\r\n";
const std::string kTerminalPromptVb = " Escolha Vb: (melhor resposta para este A.F. c/   16.9529095 L)\r\n";
const std::string kTerminalOffer =
    " GERAR TABELA DE C\xC3\x81LCULO R\xC3\x81PIDO PARA abc       ? (1-sim 0-n\xC3\xA3o)\r\n";

// What the terminal shows once `typed` is refused with a decimal comma: the
// echo of the answer, the program's line, and the question again, nothing
// between them.
std::string comma_refused(const std::string& typed, const std::string& with_point,
                          const std::string& question) {
  return typed + "\r\n" + kDecimalPoint + with_point + "\r\n" + question;
}

// The same for an answer that is not a number.
std::string malformed_refused(const std::string& typed, const std::string& question) {
  return typed + "\r\n" + kNumberExpected + question;
}

// The run of these tests ends normally with the same log as the two designs
// of the pipe session above: each refused answer changed nothing, and
// nothing went into the log twice.
void expect_the_two_designs(LiveProgram& p, const fs::path& dir) {
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(0)) << describe(p);
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(shown(ReadFile(dir / kAbcLog)), shown(abc_log_header() + kAbcSealedBlock + kAbcVentedBlock2));
}

TEST(LiveTerminal, ADecimalCommaIsToldAndTheQuestionAskedAgain) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, on_terminal(false))) << p.failure;
  converse(p, {
                  {kTerminalPromptCode, "abc\n"},
                  {"abc\r\n VAS\r\n", "30\n"},
                  {"30\r\n QTS\r\n", "0,355\n"},
                  {comma_refused("0,355", "0.355", " QTS\r\n"), "0.355\n"},
                  {"0.355\r\n FS\r\n", "-1,2e3\n"},
                  {comma_refused("-1,2e3", "-1.2e3", " FS\r\n"), "40\n"},
                  {"40\r\n QES (digite 0 se n\xC3\xA3o conhecer)\r\n", "0.5\n"},
                  {kTerminalMenu, "1,0\n"},
                  // A menu shows itself again whole, as after any refused answer.
                  {comma_refused("1,0", "1.0", kTerminalMenu), "1\n"},
                  {kTerminalPromptQtc, "0,71\n"},
                  {comma_refused("0,71", "0.71", kTerminalPromptQtc), "0.71\n"},
                  {" 1)-TERMINAR\r\n 2)-REPETIR\r\n", "2\n"},
                  {kTerminalMenu, "2\n"},
                  {kTerminalPromptVb, "50,5\n"},
                  {comma_refused("50,5", "50.5", kTerminalPromptVb), "50\n"},
                  {" Diametro do duto (cm):\r\n", "\t7,5 \n"},
                  {comma_refused("\t7,5 ", "7.5", " Diametro do duto (cm):\r\n"), "5\n"},
                  {" quantidade de dutos:\r\n", "1\n"},
                  {" 1)-TERMINA\r\n 2)-REPETE\r\n", "1\n"},
                  {kTerminalOffer, "0,0\n"},
                  {comma_refused("0,0", "0.0", kTerminalOffer), "0\n"},
              });
  ASSERT_FALSE(HasFatalFailure());
  expect_the_two_designs(p, dir.path);
}

TEST(LiveTerminal, AMalformedAnswerIsToldAndTheQuestionAskedAgain) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, on_terminal(false))) << p.failure;
  converse(p, {
                  // The code, a text: only a repeat count can be malformed.
                  {kTerminalPromptCode, "99999999999*X\n"},
                  {malformed_refused("99999999999*X", kTerminalPromptCode), "abc\n"},
                  // Reals.
                  {"abc\r\n VAS\r\n", "plana\n"},
                  {malformed_refused("plana", " VAS\r\n"), "30\n"},
                  {"30\r\n QTS\r\n", "0.355\n"},
                  {"0.355\r\n FS\r\n", "40\n"},
                  {"40\r\n QES (digite 0 se n\xC3\xA3o conhecer)\r\n", "1.5e\n"},
                  {malformed_refused("1.5e", " QES (digite 0 se n\xC3\xA3o conhecer)\r\n"), "0.5\n"},
                  // A menu's malformed answer is not told: the menu shows again.
                  {kTerminalMenu, "x\n"},
                  {"x\r\n" + kTerminalMenu, "1\n"},
                  {kTerminalPromptQtc, "plana\n"},
                  {malformed_refused("plana", kTerminalPromptQtc), "0.71\n"},
                  {" 1)-TERMINAR\r\n 2)-REPETIR\r\n", "2\n"},
                  {kTerminalMenu, "2\n"},
                  {kTerminalPromptVb, "-\n"},
                  {malformed_refused("-", kTerminalPromptVb), "50\n"},
                  {" Diametro do duto (cm):\r\n", "5\n"},
                  // The integer.
                  {" quantidade de dutos:\r\n", "2.5\n"},
                  {malformed_refused("2.5", " quantidade de dutos:\r\n"), "1e0\n"},
                  {malformed_refused("1e0", " quantidade de dutos:\r\n"), "1\n"},
                  {" 1)-TERMINA\r\n 2)-REPETE\r\n", "1\n"},
                  {kTerminalOffer, "sim\n"},
                  {malformed_refused("sim", kTerminalOffer), "0\n"},
              });
  ASSERT_FALSE(HasFatalFailure());
  expect_the_two_designs(p, dir.path);
}

// From a pipe a decimal comma reads as the number before it, and the run
// is the same, byte for byte, as with that number typed.
TEST(LivePipes, ADecimalCommaReadsAsTheNumberBeforeIt) {
  std::string out[2];
  std::string log[2];
  const char* vas[2] = {"30", "30,7"};
  const char* qtc[2] = {"0", "0,71"};
  for (int i = 0; i < 2; ++i) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    LiveProgram p;
    run_with_input(p, dir.path,
                   std::string("abc\n") + vas[i] + "\n0.355\n40\n0.5\n1\n" + qtc[i] + "\n1\n0\n");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(p.exited_with(0)) << describe(p);
    EXPECT_EQ(p.err, "");
    out[i] = p.out;
    log[i] = ReadFile(dir.path / kAbcLog);
  }
  EXPECT_EQ(shown(out[1]), shown(out[0]));
  EXPECT_EQ(shown(log[1]), shown(log[0]));
  EXPECT_NE(log[1].find(" VAS =   30.\r\n"), std::string::npos) << shown(log[1]);
  EXPECT_NE(log[1].find(" QTC =   0. "), std::string::npos) << shown(log[1]);
}

// From a pipe a malformed answer outside the menus ends the run, as it
// always has: the question is the last thing shown.
TEST(LivePipes, AMalformedAnswerOutsideTheMenusEndsTheRun) {
  struct Case {
    std::string input;
    std::string last_question;
    std::string message;
  };
  const Case cases[] = {
      {"99999999999*X\n", kPromptCode, "bad repetition count"},
      {"abc\nplana\n", " VAS\n", "invalid number"},
      {kDriverAbc + "2\n50\n5\n2.5\n", " quantidade de dutos:\n", "invalid integer"},
      {kDriverAbc + "1\n0.71\n1\nsim\n",
       " GERAR TABELA DE C\xB5LCULO R\xB5PIDO PARA abc       ? (1-sim 0-n\xC6o)\n", "invalid number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.input));
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    LiveProgram p;
    run_with_input(p, dir.path, c.input);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(p.exited_with(2)) << describe(p);
    EXPECT_EQ(p.err, "calcaixa: " + c.message + " in the answer\n");
    EXPECT_TRUE(p.out.ends_with(c.last_question)) << shown(p.out);
  }
}

// ---------------------------------------------------------------------------
// Three corners of the answer syntax, from a pipe and at a terminal

class AnswerCorner : public ::testing::TestWithParam<bool> {
 protected:
  bool terminal() const { return GetParam(); }
  LiveStart how() const { return terminal() ? on_terminal(false) : LiveStart{}; }
  // The input ends: closed pipe, or Ctrl-D on an empty line.
  void end_input(LiveProgram& p) const {
    if (terminal()) {
      ASSERT_TRUE(p.send("\x04"));
    } else {
      p.close_input();
    }
  }
};

// A lone carriage return is part of the code, also when nothing follows it
// for a while: at a terminal it is typed quoted (Ctrl-V) and handed over
// with Ctrl-D, with no line end after it.
TEST_P(AnswerCorner, ALoneCarriageReturnBeforeAPauseIsPartOfTheAnswer) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, how())) << p.failure;
  ASSERT_TRUE(p.expect(terminal() ? kTerminalPromptCode : kPromptCode)) << shown(p.out);
  // The program has read "ab\r" before anything more is sent.
  const long long before = bytes_read(p.pid());
  ASSERT_GE(before, 0);
  ASSERT_TRUE(p.send(terminal() ? "ab\x16\r\x04" : "ab\r"));
  ASSERT_TRUE(WaitUntil([&] { return bytes_read(p.pid()) >= before + 3; })) << describe(p);
  ASSERT_TRUE(p.send("cd\n30\n0.355\n40\n0.5\n1\n0.71\n1\n0\n"));
  if (!terminal()) p.close_input();
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(0)) << describe(p);
  EXPECT_EQ(p.err, "");
  const std::string log = std::string("ab\rcd     .rtf");
  EXPECT_EQ(FileNames(dir.path), (std::set<std::string>{log, "tab_" + log}));
  EXPECT_NE(ReadFile(dir.path / log).find("\r\n ab\rcd     \r\n"), std::string::npos);
}

// "3*" as the last bytes at the design menu: after a count, only a blank, a
// tab or a line end makes a null value, so the answer is malformed and the
// menu shows again; then the input has ended.
TEST_P(AnswerCorner, ACountThatEndsTheInputAtAMenuIsMalformed) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, how())) << p.failure;
  ASSERT_TRUE(p.send(kDriverAbc));
  const std::string menu = console_line(kDesignMenu, terminal());
  ASSERT_TRUE(p.expect(menu)) << shown(p.out);
  // At a terminal Ctrl-D hands "3*" over without a line end.
  ASSERT_TRUE(p.send(terminal() ? "3*\x04" : "3*"));
  end_input(p);
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(2)) << describe(p);
  EXPECT_EQ(p.err, "calcaixa: end of input\n");
  // At a terminal the echo of "3*" stands before the menu shown again.
  EXPECT_TRUE(p.out.ends_with(menu + (terminal() ? "3*" : "") + console_line("\n" + kDesignMenu, terminal())))
      << shown(p.out);
  EXPECT_EQ(shown(ReadFile(dir.path / kAbcLog)), shown(abc_log_header()));
}

// "2.5*3" at the design menu: 25 times the value 3, which chooses a vented
// box.
TEST_P(AnswerCorner, ACountWithADecimalPointCountsItsDigits) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, how())) << p.failure;
  ASSERT_TRUE(p.send(kDriverAbc));
  ASSERT_TRUE(p.expect(console_line(kDesignMenu, terminal()))) << shown(p.out);
  // Typed once the menu is there, so that a terminal's echo of the answer
  // comes right after the menu.
  ASSERT_TRUE(p.send("2.5*3\n"));
  ASSERT_TRUE(p.expect(console_line(" Escolha Vb:", terminal()))) << shown(p.out);
  ASSERT_TRUE(p.send("50\n5\n1\n1\n0\n"));
  if (!terminal()) p.close_input();
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(0)) << describe(p);
  EXPECT_EQ(p.err, "");
  const std::string menu_then_volume =
      console_line(kDesignMenu, terminal()) + (terminal() ? "2.5*3\r\n" : "") +
      console_line(" Escolha Vb: (melhor resposta para este A.F. c/   16.9529095 L)\n", terminal());
  EXPECT_NE(p.out.find(menu_then_volume), std::string::npos) << shown(p.out);
  EXPECT_NE(ReadFile(dir.path / kAbcLog).find(" PROJETO  1) abc        ----- BASS-REFLEX- 1----\r\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Live, AnswerCorner, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "AtATerminal" : "FromAPipe");
                         });

// ---------------------------------------------------------------------------
// File faults

// Whole run with a sealed design and the table asked for.
std::string full_run_input(const std::string& code_answer) {
  return code_answer + "\n30\n0.355\n40\n0.5\n1\n0.71\n1\n1\n";
}

struct FileFaultCase {
  const char* name;
  std::string code_answer;            // as typed
  std::vector<std::string> dirs;      // sub-directories made before the run
  std::string message;                // on the error stream
  std::set<std::string> left_behind;  // entries of the run's directory afterwards
  std::string log;                    // the log's content, when it is left behind
};

void PrintTo(const FileFaultCase& c, std::ostream* os) { *os << c.name; }

class FileFault : public ::testing::TestWithParam<FileFaultCase> {};

TEST_P(FileFault, EndsWithMessageAndStatusTwo) {
  const FileFaultCase& c = GetParam();
  // The run's directory is a sub-directory of its own, so that its parent
  // can be watched too.
  TempDir base;
  ASSERT_FALSE(base.path.empty());
  const fs::path dir = base.path / "run";
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  for (const auto& d : c.dirs) ASSERT_EQ(::mkdir((dir / d).c_str(), 0755), 0) << d;
  const std::string tmp_victim = "/tmp/x    .rtf";
  const bool victim_before = NameTaken(tmp_victim);

  LiveProgram p;
  run_with_input(p, dir, full_run_input(c.code_answer));
  ASSERT_FALSE(HasFatalFailure());

  EXPECT_TRUE(p.exited_with(2)) << describe(p);
  EXPECT_EQ(p.err, c.message);
  EXPECT_EQ(FileNames(dir), c.left_behind);
  EXPECT_EQ(FileNames(base.path), (std::set<std::string>{"run"}));
  EXPECT_EQ(NameTaken(tmp_victim), victim_before);
  for (const auto& d : c.dirs) {
    EXPECT_TRUE(fs::is_directory(dir / d)) << d;
    EXPECT_TRUE(FileNames(dir / d).empty()) << d;
  }
  if (c.left_behind.count(kAbcLog) != 0 && !fs::is_directory(dir / kAbcLog)) {
    EXPECT_EQ(shown(ReadFile(dir / kAbcLog)), shown(c.log));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Live, FileFault,
    ::testing::Values(
        FileFaultCase{"CodeClimbsToParent",
                      "'../x'",
                      {},
                      "calcaixa: cannot open file '../x      .rtf': not a plain file name in the "
                      "current directory\n",
                      {},
                      ""},
        FileFaultCase{"CodeIsAnAbsolutePath",
                      "'/tmp/x'",
                      {},
                      "calcaixa: cannot open file '/tmp/x    .rtf': not a plain file name in the "
                      "current directory\n",
                      {},
                      ""},
        FileFaultCase{"LogNameIsADirectory",
                      "abc",
                      {"abc       .rtf"},
                      "calcaixa: cannot open file 'abc       .rtf': Is a directory\n",
                      {"abc       .rtf"},
                      ""},
        FileFaultCase{"TableNameIsADirectory",
                      "abc",
                      {"tab_abc       .rtf"},
                      "calcaixa: cannot open file 'tab_abc       .rtf': Is a directory\n",
                      {"abc       .rtf", "tab_abc       .rtf"},
                      ""},  // opened, nothing written yet
        FileFaultCase{"ScratchNameIsADirectory",
                      "abc",
                      {"temp.tmp"},
                      "calcaixa: cannot open file 'temp.tmp': Is a directory\n",
                      {"abc       .rtf", "tab_abc       .rtf", "temp.tmp"},
                      abc_log_header() + kAbcSealedBlock}),
    [](const ::testing::TestParamInfo<FileFaultCase>& i) { return std::string(i.param.name); });

// A full file system: the log cannot take its records. A session answered
// prompt by prompt learns it at the first prompt after the log header was
// written (the design menu); one whose answers are all there learns it at
// the table offer, before the table starts. Either way the message names
// the log, and the table file, never written, stays empty.
struct FullDiskCase {
  const char* name;
  bool tmpfs;         // a small file system filled up; else the log is /dev/full
  bool answered_ahead;
  std::string console_end;  // the last console text before the run ended
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

// A tmpfs of 64 KiB mounted on a directory, unmounted when done.
struct SmallFileSystem {
  std::string path;
  std::string failure;
  explicit SmallFileSystem(const std::string& at) {
    if (::mkdir(at.c_str(), 0755) != 0) {
      failure = std::string("mkdir: ") + std::strerror(errno);
    } else if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0) {
      failure = std::string("cannot mount a tmpfs (needs root and CAP_SYS_ADMIN): ") + std::strerror(errno);
    } else {
      path = at;
    }
  }
  ~SmallFileSystem() {
    if (!path.empty()) ::umount2(path.c_str(), MNT_DETACH);
  }
  // Fills it with one file until no byte more fits.
  bool fill() const {
    int fd = ::open((path + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    bool full = errno == ENOSPC;
    ::close(fd);
    return full;
  }
};

TEST_P(FullDisk, TheMessageNamesTheLog) {
  const FullDiskCase& c = GetParam();
  TempDir base;
  ASSERT_FALSE(base.path.empty());
  fs::path dir = base.path;
  std::optional<SmallFileSystem> small;
  std::set<std::string> left = {kAbcLog, kAbcTable};
  if (c.tmpfs) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
    small.emplace(base.path / "small");
    if (small->path.empty()) GTEST_SKIP() << small->failure;
    ASSERT_TRUE(small->fill());
    dir = small->path;
    left.insert("filler");
  } else {
    ASSERT_EQ(::symlink("/dev/full", (dir / kAbcLog).c_str()), 0);
  }

  LiveProgram p;
  ASSERT_TRUE(start(p, dir, {})) << p.failure;
  if (c.answered_ahead) {
    ASSERT_TRUE(p.send(full_run_input("abc")));
  } else {
    ASSERT_TRUE(p.send(kDriverAbc));  // then the run waits at the design menu
  }
  ASSERT_TRUE(p.wait()) << describe(p);

  EXPECT_TRUE(p.exited_with(2)) << describe(p);
  EXPECT_EQ(p.err, "calcaixa: cannot write file 'abc       .rtf': No space left on device\n");
  ASSERT_GE(p.out.size(), c.console_end.size());
  EXPECT_EQ(shown(p.out.substr(p.out.size() - c.console_end.size())), shown(c.console_end));
  EXPECT_EQ(FileNames(dir), left);
  EXPECT_EQ(ReadFile(dir / kAbcTable), "");
  if (c.tmpfs) {
    EXPECT_EQ(ReadFile(dir / kAbcLog), "") << "nothing of the log reached the file";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Live, FullDisk,
    ::testing::Values(
        FullDiskCase{"SmallFileSystemAtThePrompt", true, false, kDesignMenu},
        FullDiskCase{"SmallFileSystemAnsweredAhead", true, true,
                     " GERAR TABELA DE C\xB5LCULO R\xB5PIDO PARA abc       ? (1-sim 0-n\xC6o)\n"},
        FullDiskCase{"DevFullAtThePrompt", false, false, kDesignMenu},
        FullDiskCase{"DevFullAnsweredAhead", false, true,
                     " GERAR TABELA DE C\xB5LCULO R\xB5PIDO PARA abc       ? (1-sim 0-n\xC6o)\n"}),
    [](const ::testing::TestParamInfo<FullDiskCase>& i) { return std::string(i.param.name); });

// Whether user 65534 can run the program from `dir`.
bool unprivileged_can_run(const fs::path& dir) {
  const std::string test = FindTool("test");
  LiveProgram probe;
  return !test.empty() &&
         probe.start({.argv = {test, "-x", CALCAIXA_BINARY}, .dir = dir, .unprivileged = true}) &&
         probe.wait() && probe.exited_with(0);
}

TEST(LiveFileFaults, DirectoryWhereNothingCanBeCreated) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as user 65534";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  // Owned by root, readable and searchable by all, writable by root only.
  ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
  if (!unprivileged_can_run(dir.path)) {
    GTEST_SKIP() << "user 65534 cannot reach " << CALCAIXA_BINARY << " or " << dir.path;
  }
  LiveProgram p;
  LiveStart o;
  o.unprivileged = true;
  run_with_input(p, dir.path, full_run_input("abc"), o);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(p.exited_with(2)) << describe(p);
  EXPECT_EQ(p.err, "calcaixa: cannot open file 'abc       .rtf': Permission denied\n");
  EXPECT_TRUE(FileNames(dir.path).empty());
}

// ---------------------------------------------------------------------------
// End of the keyboard input

TEST(LiveEndOfInput, RightAfterTheQtcPrompt) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  WriteFile(dir.path / kAbcLog, std::string(5000, 'x'));
  LiveProgram p;
  run_with_input(p, dir.path, kDriverAbc + "1\n");
  ASSERT_FALSE(HasFatalFailure());

  EXPECT_TRUE(p.exited_with(2)) << describe(p);
  EXPECT_EQ(p.err, "calcaixa: end of input\n");
  ASSERT_GE(p.out.size(), kPromptQtc.size());
  EXPECT_EQ(p.out.substr(p.out.size() - kPromptQtc.size()), kPromptQtc)
      << "the input should end right at the QTC prompt\n"
      << shown(p.out);
  EXPECT_EQ(
      shown(ReadFile(dir.path / kAbcLog)),
      shown(abc_log_header() + crlf_lines({" PROJETO  1) abc        -----SELADA- 1----", " "})));
  EXPECT_EQ(ReadFile(dir.path / kAbcTable), "");
}

TEST(LiveEndOfInput, AKeyboardThatCannotBeReadIsNamed) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  LiveStart o;
  o.input = "/";  // a directory: read() fails with EISDIR
  ASSERT_TRUE(start(p, dir.path, o)) << p.failure;
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(2)) << describe(p);
  EXPECT_EQ(p.err, std::string("calcaixa: cannot read the keyboard: ") + std::strerror(EISDIR) + "\n");
  EXPECT_TRUE(FileNames(dir.path).empty());
}

// ---------------------------------------------------------------------------
// Standard streams closed at start

TEST(LiveDescriptors, ClosedOutputAndErrorStreamsAreOpenOnDevNull) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  LiveStart o;
  o.closed = {STDOUT_FILENO, STDERR_FILENO};
  ASSERT_TRUE(start(p, dir.path, o)) << p.failure;
  ASSERT_TRUE(p.send(kDriverAbc));
  // The console is gone; the run waits at the design menu once the log
  // header is on disk.
  WaitUntil([&] { return ReadFile(dir.path / kAbcLog) == abc_log_header(); });
  ASSERT_EQ(shown(ReadFile(dir.path / kAbcLog)), shown(abc_log_header()));
  const std::string fds = "/proc/" + std::to_string(p.pid()) + "/fd/";
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(fds + std::to_string(fd), ec), "/dev/null") << "descriptor " << fd;
  }
  ASSERT_TRUE(p.send("1\n0.71\n1\n0\n"));
  p.close_input();
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(0)) << describe(p);
  EXPECT_EQ(p.out, "");
  EXPECT_EQ(shown(ReadFile(dir.path / kAbcLog)), shown(abc_log_header() + kAbcSealedBlock));
  EXPECT_EQ(ReadFile(dir.path / kAbcTable), "");
}

TEST(LiveDescriptors, ClosedKeyboardIsAnEmptyInput) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  LiveStart o;
  o.closed = {STDIN_FILENO};
  ASSERT_TRUE(start(p, dir.path, o)) << p.failure;
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(2)) << describe(p);
  EXPECT_EQ(p.err, "calcaixa: end of input\n");
  EXPECT_TRUE(FileNames(dir.path).empty());
}

// ---------------------------------------------------------------------------
// Memory: an answer of any length is read in constant memory

// Peak memory of a run waiting at the design menu after the driver abc.
long ordinary_peak_kib() {
  TempDir dir;
  LiveProgram p;
  if (dir.path.empty() || !start(p, dir.path, {}) || !p.send(kDriverAbc) || !p.expect(" 2)-Bass-Reflex\n\n")) {
    return -1;
  }
  long kib = peak_memory_kib(p.pid());
  p.close_input();
  p.wait();
  return kib;
}

constexpr long kMemorySlackKib = 1024;

TEST(LiveMemorySlow, ACodeOf300MegabytesTakesNoMoreMemoryThanAnOrdinaryOne) {
  const long ordinary = ordinary_peak_kib();
  ASSERT_GT(ordinary, 0);
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  ASSERT_TRUE(start(p, dir.path, {})) << p.failure;
  // The code line goes through the pipe as it is made, never to disk.
  ASSERT_TRUE(p.send("QWERTYUIOP"));
  const std::string chunk(1 << 20, 'x');
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(p.send(chunk)) << "chunk " << i;
  ASSERT_TRUE(p.send("\n30\n0.355\n40\n0.5\n"));
  ASSERT_TRUE(p.expect(" 2)-Bass-Reflex\n\n")) << shown(p.out);
  const long peak = peak_memory_kib(p.pid());
  p.close_input();
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_GT(peak, 0);
  EXPECT_LE(peak, ordinary + kMemorySlackKib) << "ordinary session: " << ordinary << " KiB";
  EXPECT_NE(ReadFile(dir.path / "QWERTYUIOP.rtf").find("\r\n QWERTYUIOP\r\n"), std::string::npos)
      << "the code keeps its first 10 characters";
}

TEST(LiveMemorySlow, EndlessInputTakesNoMoreMemoryThanAnOrdinarySession) {
  const long ordinary = ordinary_peak_kib();
  ASSERT_GT(ordinary, 0);
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram p;
  LiveStart o;
  o.input = "/dev/zero";  // a code of NUL characters that never ends
  ASSERT_TRUE(start(p, dir.path, o)) << p.failure;
  // Measured once the run has read 512 MiB of that code, more than the 300
  // megabytes above: a fraction of a second of reading (a few seconds under
  // the sanitizers).
  constexpr long long kRead = 512LL << 20;
  ASSERT_TRUE(WaitUntil([&] { return bytes_read(p.pid()) >= kRead; }, std::chrono::seconds(60)))
      << "read " << bytes_read(p.pid()) << " bytes of the endless input";
  const long peak = peak_memory_kib(p.pid());
  ASSERT_TRUE(p.signal(SIGTERM));
  ASSERT_TRUE(p.wait()) << describe(p);
  EXPECT_TRUE(p.exited_with(1)) << describe(p);
  EXPECT_EQ(p.err, "Killed\n");
  EXPECT_GT(peak, 0);
  EXPECT_LE(peak, ordinary + kMemorySlackKib) << "ordinary session: " << ordinary << " KiB";
  EXPECT_TRUE(FileNames(dir.path).empty());
}

}  // namespace
