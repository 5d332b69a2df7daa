#pragma once
// The input loop: splits input into statements and backslash commands.

#include <cstdio>

struct Terminal;

// terminal: the state the loop reads and changes; its input is the stream
// while the loop runs. Returns 0, 2 (connection lost) or 3 (stopped by ON_ERROR_STOP).
int run_input_loop(Terminal& terminal, FILE* stream);
