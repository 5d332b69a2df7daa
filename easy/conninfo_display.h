#pragma once
// The connection string as a failure message shows it: every password that
// libpq could read from the text (keyword "password" in any spelling and
// quoting, the password of a URI's user part or its query, percent escapes,
// a URI standing in a value such as dbname or preceded by blanks) is masked,
// so that it never reaches the error stream in the clear.

#include <string>

std::string conninfo_for_display(const char* conninfo);

// libpq's message about a failed connection with the same passwords masked:
// libpq repeats pieces of the connection string in its messages (a URI it
// could not read, a query parameter, a percent escape), and the server the
// database name.
std::string connection_error_for_display(const char* conninfo, const char* message);
