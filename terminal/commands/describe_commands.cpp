// The \d rows, \l and \z: routing to the catalog lists.

#include <cstring>
#include <optional>
#include <string>

#include "terminal/catalog/catalog_list.h"
#include "terminal/catalog/list_rows.h"
#include "terminal/catalog/name_pattern.h"
#include "terminal/catalog/object_lists.h"
#include "terminal/catalog/relation_lists.h"
#include "terminal/catalog/table_details.h"
#include "terminal/commands/command_table.h"
#include "terminal/commands/large_objects.h"
#include "terminal/core/terminal_state.h"

namespace {

bool names_verbose_form(const char* name) { return std::strchr(name, '+') != nullptr; }

// The letters typed after the row's name: an exact row's variants.
const char* typed_variants(const CommandCall& call) {
  return call.name + std::strlen(call.entry->name);
}

// The command's pattern read as the server reads names. Objects in schemas take
// a schema part; schemas and roles take the whole text as a name.
std::optional<NamePattern> pattern_of(CommandCall& call, bool qualified) {
  const std::optional<std::string> argument = next_argument(call);
  if (!argument) return std::nullopt;
  return parse_name_pattern(argument->c_str(), qualified, call.terminal.session.client_encoding);
}

const NamePattern* pointer_or_null(const std::optional<NamePattern>& pattern) {
  return pattern ? &*pattern : nullptr;
}

}  // namespace

// \d name describes the relation; \d alone lists tables, views and sequences.
CommandStatus describe_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const bool verbose = names_verbose_form(call.name);
  const std::optional<NamePattern> parsed = pattern_of(call, true);
  if (!parsed) return status_of(list_relations(terminal.catalog, "tvs", nullptr, verbose));
  return status_of(parsed->wildcards
                       ? describe_matching_relations(terminal.catalog, *parsed, verbose)
                       : describe_relation(terminal.catalog, *parsed, verbose));
}

// \dt, \di, \ds, \dv, \dS and any run of their letters: the name after its d.
CommandStatus list_relations_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<NamePattern> parsed = pattern_of(call, true);
  return status_of(list_relations(terminal.catalog, call.name + 1, pointer_or_null(parsed),
                                  names_verbose_form(call.name)));
}

// Every list that is one row of data. An exact row reads "+" and "S" from the
// letters after its name; a prefix row (\df+, \dT+) finds "+" anywhere.
CommandStatus catalog_list_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const CatalogList& list = *call.entry->list;
  const std::optional<NamePattern> parsed = pattern_of(call, in_schemas(list));
  const bool system = call.entry->match == NameMatch::MatchExact &&
                      std::strchr(typed_variants(call), 'S') != nullptr;
  return status_of(run_catalog_list(terminal.catalog, list, pointer_or_null(parsed),
                                    names_verbose_form(call.name), system));
}

// \dl takes a pattern as every member does, and ignores it.
CommandStatus describe_large_objects_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  next_argument(call);
  return status_of(lo_list_command(terminal));
}

CommandStatus list_databases_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return status_of(list_databases(terminal.catalog, names_verbose_form(call.name)));
}

// \z, the other name of \dp.
CommandStatus list_permissions_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return status_of(run_catalog_list(terminal.catalog, list_rows::kPermissions,
                                    pointer_or_null(pattern_of(call, true)), false, false));
}
