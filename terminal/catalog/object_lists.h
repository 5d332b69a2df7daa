#pragma once
// The list of databases, which start-up's -l prints as well as \l.

struct Terminal;

// True when the server answered and the list was printed.
bool list_databases(Terminal& terminal, bool with_descriptions);
