#pragma once
// The variables that describe the current connection: DBNAME, USER, HOST, PORT
// and ENCODING.

struct Terminal;

// Sets them from the connection; a parameter the connection lacks (or no
// connection at all) leaves its variable removed.
void publish_connection_variables(Terminal& terminal);
// Removes all five, and what the terminal knew of the old connection.
void forget_connection_variables(Terminal& terminal);
// Takes the connection's client encoding when a statement changed it (SET
// client_encoding in a script, a dump's first lines): the terminal reads the
// input that follows in it, and ENCODING names it.
void follow_client_encoding(Terminal& terminal);
// The console's content charset for the encoding (a connection made, \encoding).
void tell_console_client_encoding(int encoding);
