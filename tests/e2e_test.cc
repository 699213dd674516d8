// End-to-end runs of the built program. Every directory under
// tests/data/e2e is one case (see the README there): the keyboard bytes go
// to the program's standard input in a fresh directory holding the case's
// before/ files, and the console output, the error stream, the exit status
// and every file left in the directory must equal the expected ones byte
// for byte. The runner lives in e2e_cases.h; wine_test.cc runs the same
// cases with the Windows program.
#include <gtest/gtest.h>

#include <string>

#include "e2e_cases.h"

namespace {

class EndToEnd : public testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, MatchesExpectedOutputAndFiles) { e2e::CheckCase(GetParam(), {CALCAIXA_BINARY}); }

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(e2e::CaseNames()), e2e::CaseTestName);

TEST(EndToEndCases, DirectoryHoldsCases) {
  const auto names = e2e::CaseNames();
  EXPECT_FALSE(names.empty()) << "no case directories under " << e2e::CasesRoot();
}

}  // namespace
