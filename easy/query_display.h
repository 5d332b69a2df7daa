#pragma once
// A failed query as the stop mode shows it: the string literal after the
// keyword PASSWORD (CREATE/ALTER ROLE ... PASSWORD '...', a user mapping's
// password option) is masked, as the connection messages mask a password, in
// the query and wherever the server's message repeats it.

#include <string>
#include <vector>

// The contents of the literals that follow PASSWORD ('...', E'...', $$...$$).
std::vector<std::string> password_literals(const std::string& query);

// The text with every occurrence of those secrets masked.
std::string masked_for_display(const std::string& text, const std::vector<std::string>& secrets);
