#pragma once

struct Terminal;
// Switching to another database or user.

// The work behind \connect: true when the new connection is in use. A database
// or user given as "" is the current connection's; none is libpq's default.
bool reconnect(Terminal& terminal, const char* database, const char* user);
// \connect -reuse-previous=on|off with a database name or a connection string
// ("dbname='x' ..."): with reuse, what the argument leaves out (host, port,
// database, user, password) comes from the current connection; without, from
// libpq's defaults. The user, when given, is as for reconnect.
bool reconnect_with(Terminal& terminal, const char* target, const char* user, bool reuse_previous);
