#pragma once
// The variables that describe the current connection: DBNAME, USER, HOST, PORT
// and ENCODING.

struct Terminal;

// Sets them from the connection; a parameter the connection lacks (or no
// connection at all) leaves its variable removed.
void publish_connection_variables(Terminal& terminal);
// Removes all five, and what the terminal knew of the old connection.
void forget_connection_variables(Terminal& terminal);
