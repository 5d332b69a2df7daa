#pragma once
// The end of an input that opened \if blocks.

struct Terminal;

// Reports the \if blocks the input being read left open and closes them;
// false when there were any.
bool close_open_conditionals(Terminal& terminal);
