#pragma once
// The size of the terminal a standard stream shows on, for the pager's and
// the expanded format's measure of what fits.

#include <cstdio>

struct TerminalSize {
  unsigned rows;
  unsigned columns;
};

// The window's size as the terminal reports it; where it reports none (a
// pseudo-terminal nobody sized), LINES and COLUMNS, else 24 by 80.
TerminalSize terminal_size(FILE* stream);
