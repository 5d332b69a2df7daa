#pragma once
// Which typed entries carry a password, so that the history file never holds
// one: they stay in the session's recall but are not written.

#include <string>

// True for a statement that sets a role's password (CREATE or ALTER, ROLE or
// USER, with PASSWORD after it; also a user mapping's password option) and for
// \c or \connect with "password=" or a URI that holds a password. Shift_JIS
// text: the second byte of a double-byte character is never read as a letter.
bool carries_password(const std::string& entry);
