// The terminal's one state record.

#include "terminal/core/terminal_state.h"

TerminalState terminal;
