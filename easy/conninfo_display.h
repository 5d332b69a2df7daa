#pragma once
// The connection string as a failure message shows it: the value of a password
// (keyword "password", or the password of a URI's user part or its query) is
// masked, so that it never reaches the error stream in the clear.

#include <string>

std::string conninfo_for_display(const char* conninfo);
