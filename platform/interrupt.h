#pragma once
// The console's interrupt key (Ctrl-C). It ends the terminal, as it always has;
// while an action is set, the action runs first, inside the signal handler.

// Runs `action` (which must be safe in a signal handler) before an interrupt
// ends the process; null gives the interrupt its plain meaning back.
void interrupt_action_set(void (*action)());
