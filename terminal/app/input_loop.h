#pragma once
// The input loop: splits input into statements and backslash commands.

#include <cstdio>

// Returns 0, 2 (connection lost) or 3 (stopped by ON_ERROR_STOP).
int run_input_loop(FILE* stream);
