#pragma once
// The connection string as a failure message shows it: every password that
// libpq could read from the text (keyword "password" in any spelling and
// quoting, the password of a URI's user part or its query, percent escapes,
// a URI standing in a value such as dbname or preceded by blanks) is masked,
// so that it never reaches the error stream in the clear; so is one written
// with an '@' or a '/' of its own, which libpq cuts short. A string that libpq
// cannot read is not shown at all, only a note that says why.

#include <string>

std::string conninfo_for_display(const char* conninfo);

// libpq's message about a failed connection with the same passwords masked:
// libpq repeats pieces of the connection string in its messages (a URI it
// could not read, a query parameter, a percent escape), and the server the
// database name. Where the password is part of another field's value (the
// host "localhost" for the password "local") that value shows whole: masking
// the part would tell the password.
std::string connection_error_for_display(const char* conninfo, const char* message);
