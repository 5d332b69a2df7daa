#pragma once
// The console's interrupt key (Ctrl-C). It ends the terminal, as it always has;
// while an action is set, the action runs first, inside the signal handler.

// Runs `action` (which must be safe in a signal handler) before an interrupt
// ends the process; null gives the interrupt its plain meaning back.
void interrupt_action_set(void (*action)());

// While noting, an interrupt runs the action and is remembered instead of
// ending the process: a loop that repeats until Ctrl-C (\watch) ends there.
// Setting it on forgets an earlier interrupt.
void interrupt_noting_set(bool noting);
// Whether an interrupt came since noting was set on.
bool interrupt_noted();
