#pragma once
// The input loop: splits input into statements and backslash commands.

#include <cstdio>

// Returns 0, 2 (connection lost) or 3 (stopped by ON_ERROR_STOP).
int run_input_loop(FILE* stream);

// strtok-like tokenizer; a null text continues with the previous one.
// The returned token points into the tokenizer's own copy.
const char* next_token(const char* text, const char* delimiters, const char* quotes,
                       char escape, char* quote_used, int* position, int encoding);
