// The command line of calcaixa-curvas, in the process: what each wrong
// command line answers (the message, its hint, the error stream, status 2),
// and that the help and the version answer on standard output.
#include "curvas/run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CurvasCommandLine, UsageErrorsGiveTheirMessageAndTheHint) {
  const std::string hint = "Use 'calcaixa-curvas --help' para ver as opções.\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--cores", "a.rtf"}, "opção desconhecida: --cores"},
      {{"-x"}, "opção desconhecida: -x"},
      {{"a.rtf", "--csv"}, "falta o valor de --csv"},
      {{}, "nenhum LOG indicado"},
      {{"--ql", "7"}, "nenhum LOG indicado"},
      {{"-o", "r.html", "a.rtf", "b.rtf"}, "-o só vale com um único LOG"},
      {{"--csv=c.csv", "a.rtf", "b.rtf"}, "--csv só vale com um único LOG"},
      {{"--ql", "0", "a.rtf"}, "valor inválido para --ql: \"0\" (use Q > 0 ou inf)"},
      {{"--ql=-3", "a.rtf"}, "valor inválido para --ql: \"-3\" (use Q > 0 ou inf)"},
      {{"--ql", "nan", "a.rtf"}, "valor inválido para --ql: \"nan\" (use Q > 0 ou inf)"},
      {{"--tolerancia", "100", "a.rtf"},
       "valor inválido para --tolerancia: \"100\" (use uma porcentagem de 0 a menos de 100)"},
      {{"--tolerancia", "15%", "a.rtf"},
       "valor inválido para --tolerancia: \"15%\" (use uma porcentagem de 0 a menos de 100)"},
      {{"--parede", "-1", "a.rtf"},
       "valor inválido para --parede: \"-1\" (use uma espessura em mm, 0 ou mais)"},
      {{"--parede", "1,5", "a.rtf"},
       "valor inválido para --parede: \"1,5\" (use uma espessura em mm, 0 ou mais)"},
      // The driver and the amplifier: finite and above zero (the driver's
      // own volume may be zero).
      {{"--sd", "0", "a.rtf"}, "valor inválido para --sd: \"0\" (use a área do cone em cm², > 0)"},
      {{"--xmax=-1", "a.rtf"},
       "valor inválido para --xmax: \"-1\" (use a excursão linear de pico em mm, > 0)"},
      {{"--pe", "nan", "a.rtf"}, "valor inválido para --pe: \"nan\" (use a potência térmica em W, > 0)"},
      {{"--potencia", "1e999", "a.rtf"},
       "valor inválido para --potencia: \"1e999\" (use a potência do amplificador em W, > 0)"},
      {{"--vel-max", "inf", "a.rtf"},
       "valor inválido para --vel-max: \"inf\" (use a velocidade de pico no duto em m/s, > 0)"},
      {{"--re", "", "a.rtf"}, "valor inválido para --re: \"\" (use a resistência da bobina em ohms, > 0)"},
      {{"--corte", "-80", "a.rtf"},
       "valor inválido para --corte: \"-80\" (use a frequência de corte em Hz, > 0)"},
      {{"--deslocamento", "-0.5", "a.rtf"},
       "valor inválido para --deslocamento: \"-0.5\" (use o volume do alto-falante em litros, 0 ou mais)"},
      {{"--sd", "a.rtf"},
       "valor inválido para --sd: \"a.rtf\" (use a área do cone em cm², > 0)"},
      {{"--projetos", "3,,5", "a.rtf"},
       "valor inválido para --projetos: \"3,,5\" (use números de projeto e faixas, como 3,5-8)"},
      {{"--projetos", "5-3", "a.rtf"},
       "valor inválido para --projetos: \"5-3\" (use números de projeto e faixas, como 3,5-8)"},
      {{"--projetos=0", "a.rtf"},
       "valor inválido para --projetos: \"0\" (use números de projeto e faixas, como 3,5-8)"},
      {{"--projetos", "-2", "a.rtf"},
       "valor inválido para --projetos: \"-2\" (use números de projeto e faixas, como 3,5-8)"},
  };
  for (const Case& c : cases) {
    const curvas::Reply r = curvas::command_line_reply(curvas::parse_command_line(c.args));
    EXPECT_TRUE(r.given) << c.message;
    EXPECT_TRUE(r.to_error_stream) << c.message;
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.text, "calcaixa-curvas: " + c.message + "\n" + hint);
  }
}

TEST(CurvasCommandLine, HelpVersionAndLogsAreNotErrors) {
  for (const char* option : {"--help", "--version"}) {
    const curvas::Reply r = curvas::command_line_reply(curvas::parse_command_line({"a.rtf", option}));
    EXPECT_TRUE(r.given) << option;
    EXPECT_FALSE(r.to_error_stream) << option;
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_TRUE(r.text.starts_with(option == std::string("--help") ? "Uso: calcaixa-curvas"
                                                                   : "calcaixa-curvas "))
        << r.text;
  }
  const curvas::CommandLine cl = curvas::parse_command_line({"--sd=220", "a.rtf", "--", "-b.rtf"});
  EXPECT_FALSE(curvas::command_line_reply(cl).given);
  EXPECT_EQ(cl.logs, (std::vector<std::string>{"a.rtf", "-b.rtf"}));
  EXPECT_EQ(cl.options.sd_cm2, 220);
}

}  // namespace
