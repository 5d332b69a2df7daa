#pragma once
// The -c and -f options of one run, over its one connection.

#include "terminal/app/startup_options.h"

struct Terminal;

// Runs the steps in the order given and returns the exit code: that of the
// last step, or of the first that failed while ON_ERROR_STOP is set (or that
// lost the connection), where the sequence stops. The start-up file runs
// before the first script unless -X was given.
int run_command_line_steps(Terminal& terminal, const StartupOptions& options);
