/*
 * Peels the outer quotes and skips the second of each doubled inner quote, so "a""b" yields a"b;
 * unquoted arguments return early.
 */
#include "terminal/commands/name_argument.h"

std::string name_from_argument(const std::string& argument, char quote_kind) {
  if (quote_kind != '"' || argument.size() < 2 || argument.front() != '"' || argument.back() != '"')
    return argument;
  std::string name;
  for (std::size_t i = 1; i + 1 < argument.size(); ++i) {
    name.push_back(argument[i]);
    if (argument[i] == '"' && argument[i + 1] == '"') ++i;
  }
  return name;
}
