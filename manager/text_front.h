#pragma once
// The manager's dialog on a terminal, for when no display can be opened: the same
// caption, texts and buttons drawn as text, the keys S, C and R (and Escape) as
// the buttons, the same supervisor underneath.

#include "manager/manager_start.h"

// Runs the manager on standard input and output after start-up. Returns 0 when
// another manager already runs, 1 after a message when the single-instance lock
// cannot be had; Cancel, Escape, Ctrl+C and the end of input end the process with 1.
int run_text_front(const ManagerStart& start);
