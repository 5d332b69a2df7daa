#pragma once
// A database or user name as a backslash command takes it.

#include <string>

// The name an argument gives: a double-quoted one (as pg_dump writes every name
// with capitals or quotes) without its quotes and with each "" inside as one
// ", used as it is; any other argument unchanged.
std::string name_from_argument(const std::string& argument, char quote_kind);
