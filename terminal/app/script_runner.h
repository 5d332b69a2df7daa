#pragma once
// Running a script file through the input loop (-f, \i and the start-up file).

struct Terminal;

// 0 for success; 1 when the file cannot be read or 64 scripts are open
// already (a script that includes itself), else the loop's result.
int run_script_file(Terminal& terminal, const char* file_name);
// Runs "$HOME/.kelmrc-7.1.2", else "$HOME/.kelmrc", when one exists.
void run_startup_file(Terminal& terminal);
