#pragma once
// The tokenizer \copy takes its arguments apart with.

// strtok-like tokenizer; a null text continues with the previous one.
// The returned token points into the tokenizer's own copy.
const char* next_token(const char* text, const char* delimiters, const char* quotes,
                       char escape, char* quote_used, int* position, int encoding);
