#include "terminal/commands/command_table.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "terminal/core/diagnostics.h"

namespace {

// The order matters only where rows could both match; no two do.
constexpr CommandEntry kCommandTable[] = {
    {"a", MatchExact, NoArguments, toggle_aligned_command},
    {"C", MatchExact, PlainArguments, title_command},
    {"c", MatchExact, PlainArguments, connect_command},
    {"connect", MatchExact, PlainArguments, connect_command},
    {"copy", MatchIgnoreCase, RawArguments, client_copy_command},
    {"copyright", MatchExact, NoArguments, copyright_command},
    {"d", MatchPrefix, IdentifierArguments, describe_family_command},
    {"e", MatchExact, PlainArguments, edit_buffer_command},
    {"edit", MatchExact, PlainArguments, edit_buffer_command},
    {"echo", MatchExact, PlainArguments, echo_command},
    {"qecho", MatchExact, PlainArguments, query_echo_command},
    {"encoding", MatchExact, PlainArguments, encoding_command},
    {"f", MatchExact, PlainArguments, field_separator_command},
    {"g", MatchExact, TargetArguments, send_buffer_command},
    {"h", MatchExact, RawArguments, sql_help_command},
    {"help", MatchExact, RawArguments, sql_help_command},
    {"H", MatchExact, NoArguments, toggle_html_command},
    {"html", MatchExact, NoArguments, toggle_html_command},
    {"i", MatchExact, PlainArguments, include_command},
    {"include", MatchExact, PlainArguments, include_command},
    {"l", MatchExact, NoArguments, list_databases_command},
    {"list", MatchExact, NoArguments, list_databases_command},
    {"l+", MatchExact, NoArguments, list_databases_command},
    {"list+", MatchExact, NoArguments, list_databases_command},
    {"lo_", MatchPrefix, PlainArguments, large_object_family_command},
    {"o", MatchExact, TargetArguments, output_command},
    {"out", MatchExact, TargetArguments, output_command},
    {"p", MatchExact, NoArguments, print_buffer_command},
    {"print", MatchExact, NoArguments, print_buffer_command},
    {"pset", MatchExact, PlainArguments, pset_command},
    {"q", MatchExact, NoArguments, quit_command},
    {"quit", MatchExact, NoArguments, quit_command},
    {"r", MatchExact, NoArguments, reset_buffer_command},
    {"reset", MatchExact, NoArguments, reset_buffer_command},
    // pg_dump writes these around every dump; the key is read unscanned.
    {"restrict", MatchExact, RawArguments, restrict_command},
    {"unrestrict", MatchExact, RawArguments, unrestrict_command},
    {"s", MatchExact, PlainArguments, save_history_command},
    {"set", MatchExact, PlainArguments, set_command},
    {"t", MatchExact, NoArguments, tuples_only_command},
    {"T", MatchExact, PlainArguments, table_attributes_command},
    {"unset", MatchExact, PlainArguments, unset_command},
    {"w", MatchExact, TargetArguments, write_buffer_command},
    {"write", MatchExact, TargetArguments, write_buffer_command},
    {"x", MatchExact, NoArguments, expanded_command},
    {"z", MatchExact, IdentifierArguments, list_permissions_command},
    {"!", MatchExact, RawArguments, shell_command},
    {"?", MatchExact, NoArguments, command_help_command},
};

bool row_matches(const CommandEntry& entry, const char* name) {
  switch (entry.match) {
    case MatchExact:
      return std::strcmp(entry.name, name) == 0;
    case MatchIgnoreCase:
      return strcasecmp(entry.name, name) == 0;
    case MatchPrefix:
      return std::strncmp(entry.name, name, std::strlen(entry.name)) == 0;
  }
  return false;
}

ScanMode scan_mode_of(const CommandEntry* entry) {
  switch (entry != nullptr ? entry->mode : PlainArguments) {
    case IdentifierArguments:
      return ScanIdentifier;
    case TargetArguments:
      return ScanTarget;
    default:
      return ScanPlain;
  }
}

}  // namespace

const CommandEntry* find_command(const char* name) {
  for (const CommandEntry& entry : kCommandTable) {
    if (row_matches(entry, name)) return &entry;
  }
  return nullptr;
}

bool scan_arguments(CommandCall& call) {
  ScanMode mode = scan_mode_of(call.entry);
  char quote_kind = 0;
  while (std::optional<std::string> argument = scan_argument(call.cursor, mode, &quote_kind)) {
    call.scanned.push_back({std::move(*argument), quote_kind});
    mode = ScanPlain;
  }
  return !last_scan_hit_parse_error();
}

std::optional<std::string> next_argument(CommandCall& call, char* quote_kind) {
  if (quote_kind != nullptr) *quote_kind = 0;
  if (call.taken >= call.scanned.size()) return std::nullopt;
  const ScannedArgument& argument = call.scanned[call.taken++];
  if (quote_kind != nullptr) *quote_kind = argument.quote_kind;
  return argument.value;
}

CommandStatus report_missing_argument(const CommandCall& call) {
  report_error("\\%s: 必要な引数がありません。\n", call.name);
  return CommandFailed;
}
