#pragma once
// \watch: a statement run again and again until Ctrl-C or a failure.

struct NextSend;
struct Terminal;

// Runs the statement as `send` asks (its watch aside), each time under a title
// with the time, and waits send.watch_seconds between the runs. Ctrl-C ends
// it: while it waits, as a success; while a run goes, by cancelling that run.
// A failed run ends it too, as a failure.
bool watch_statement(Terminal& terminal, const char* text, const NextSend& send);
