// The program's texts are all constants in texts.h.
#include "dialogue/texts.h"
