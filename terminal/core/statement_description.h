#pragma once
// \gdesc: the columns a statement would return, without running it.

struct Terminal;

// Prepares the statement unnamed, asks the server to describe it and prints its
// columns' names and types. False when the server refuses it.
bool describe_statement(Terminal& terminal, const char* text);
