// calcaixa: loudspeaker enclosure design at the console. Takes no options;
// arguments are ignored.
#include "dialogue/run_dialogue.h"

int main() { run_dialogue(); }
