// The option table is the one list of calcaixa-curvas's options: --help
// shows each of them, the manual page has an entry for each, and the page
// lists no option the program does not take.
#include "curvas/option_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// "--csv-cortes" as the manual page spells it: "\-\-csv\-cortes".
std::string Roff(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// The first word of every entry of the page, a ".TP" paragraph's tag line
// (and a ".TQ" one, an option that shares the entry), when that word is an
// option.
std::set<std::string> PageEntries(const std::string& page) {
  std::set<std::string> out;
  std::istringstream lines(page);
  std::string line;
  bool in_tag = false;
  while (std::getline(lines, line)) {
    if (line == ".TP" || line == ".TQ") {
      in_tag = true;
      continue;
    }
    if (in_tag && (line.starts_with(".B ") || line.starts_with(".BI "))) {
      std::string word = line.substr(line.find(' ') + 1);
      word = word.substr(0, word.find(' '));
      if (word.starts_with("\\-")) out.insert(word);
      continue;
    }
    in_tag = false;
  }
  return out;
}

TEST(OptionTable, EveryOptionIsInTheHelpAndTheManualPageAndNoOtherOption) {
  const std::string help = curvas::help_text();
  const std::string page = ReadFile(std::string(CALCAIXA_SOURCE_DIR) + "/man/calcaixa-curvas.1");
  ASSERT_FALSE(page.empty());
  const std::set<std::string> entries = PageEntries(page);
  std::set<std::string> table;
  for (const curvas::Option& o : curvas::option_table()) {
    SCOPED_TRACE(o.name);
    table.insert(Roff(o.name));
    // Its line of the help starts with the name (and its argument), then
    // the text on the line or under it.
    std::string head = std::string("\n  ") + o.name;
    if (o.argument) head += std::string(" ") + o.argument;
    EXPECT_TRUE(help.find(head + " ") != std::string::npos ||
                help.find(head + "\n" + std::string(20, ' ')) != std::string::npos);
    EXPECT_TRUE(entries.contains(Roff(o.name)));
    EXPECT_EQ(curvas::find_option(o.name), &o);
  }
  for (const std::string& e : entries) EXPECT_TRUE(table.contains(e)) << e << " is not an option";
  EXPECT_EQ(curvas::find_option("--cores"), nullptr);
}

TEST(OptionTable, EachOptionTakesWhatItsShapeSays) {
  // A flag has no shape to say; an option with an argument refuses an
  // empty value.
  for (const curvas::Option& o : curvas::option_table()) {
    SCOPED_TRACE(o.name);
    if (!o.argument) {
      EXPECT_EQ(o.shape, nullptr);
      continue;
    }
    curvas::CommandLine c;
    EXPECT_FALSE(o.take(c, "")) << "an empty value";
  }
}

}  // namespace
