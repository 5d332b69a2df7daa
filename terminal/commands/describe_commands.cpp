// The \d family, \dn, \du, \l and \z: routing to the catalog lists.

#include <cstring>
#include <optional>
#include <string>

#include "terminal/catalog/name_pattern.h"
#include "terminal/catalog/object_lists.h"
#include "terminal/catalog/relation_lists.h"
#include "terminal/catalog/table_details.h"
#include "terminal/commands/command_table.h"
#include "terminal/commands/large_objects.h"
#include "terminal/core/terminal_state.h"

namespace {

bool names_verbose_form(const char* name) { return std::strchr(name, '+') != nullptr; }

// The command's pattern read as the server reads names. Objects in schemas take
// a schema part; schemas and roles take the whole text as a name.
std::optional<NamePattern> pattern_of(CommandCall& call, bool qualified) {
  const std::optional<std::string> argument = next_argument(call);
  if (!argument) return std::nullopt;
  return parse_name_pattern(argument->c_str(), qualified, call.terminal.session.client_encoding);
}

const char* name_or_null(const std::optional<NamePattern>& pattern) {
  return pattern ? pattern->name_match.c_str() : nullptr;
}

const NamePattern* pointer_or_null(const std::optional<NamePattern>& pattern) {
  return pattern ? &*pattern : nullptr;
}

}  // namespace

// The second letter of the name selects the list; "+" anywhere asks for the verbose form.
CommandStatus describe_family_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const bool verbose = names_verbose_form(call.name);
  const char* letters = call.name + 1;
  const std::optional<NamePattern> parsed = pattern_of(call, true);
  const NamePattern* pattern = pointer_or_null(parsed);

  switch (letters[0]) {
    case '\0':
    case '+':
      return status_of(parsed ? describe_relation(terminal, *parsed, verbose)
                              : list_relations(terminal, "tvs", nullptr, verbose));
    case 'S':
    case 'i':
    case 's':
    case 't':
    case 'v': return status_of(list_relations(terminal, letters, pattern, verbose));
    case 'T': return status_of(list_types(terminal, pattern, verbose));
    case 'a': return status_of(list_aggregates(terminal, pattern));
    case 'd': return status_of(list_comments(terminal, pattern));
    case 'f': return status_of(list_functions(terminal, pattern, verbose));
    case 'l': return status_of(lo_list_command(terminal));
    case 'o': return status_of(list_operators(terminal, pattern));
    case 'p': return status_of(list_permissions(terminal, pattern));
    default:
      // The one-letter retry then describes the relation named by the rest.
      return CommandStatus::NotACommand;
  }
}

CommandStatus list_databases_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return status_of(list_databases(terminal, names_verbose_form(call.name)));
}

CommandStatus list_permissions_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return status_of(list_permissions(terminal, pointer_or_null(pattern_of(call, true))));
}

CommandStatus list_schemas_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return status_of(
      list_schemas(terminal, name_or_null(pattern_of(call, false)), names_verbose_form(call.name)));
}

CommandStatus list_roles_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return status_of(
      list_roles(terminal, name_or_null(pattern_of(call, false)), names_verbose_form(call.name)));
}
