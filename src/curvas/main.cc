// calcaixa-curvas: reads calcaixa's design logs and writes a report of what
// the designs mean. (Being built: the options and the report come next.)
#include <cstdio>

int main() {
  std::fputs("calcaixa-curvas: ainda em construção\n", stderr);
  return 2;
}
