#include "terminal/commands/command_table.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "terminal/core/diagnostics.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

namespace {

constexpr const char* kDescribeMembers[] = {
    "d",  "d+",  "da", "dd",  "df", "df+", "di", "di+", "dl", "dn", "dn+", "do",   "dp",
    "ds", "ds+", "dS", "dS+", "dt", "dt+", "dT", "dT+", "du", "dv", "dv+", nullptr};
constexpr const char* kLargeObjectMembers[] = {"lo_export", "lo_import", "lo_list", "lo_unlink",
                                               nullptr};

// The order matters only where rows could both match: the exact rows of \dn
// and \du come before the \d family, which would take their names as well.
constexpr CommandEntry kCommandTable[] = {
    {"a", NameMatch::MatchExact, ArgumentMode::NoArguments, toggle_aligned_command},
    {"C", NameMatch::MatchExact, ArgumentMode::PlainArguments, title_command},
    {"c", NameMatch::MatchExact, ArgumentMode::PlainArguments, connect_command},
    {"connect", NameMatch::MatchExact, ArgumentMode::PlainArguments, connect_command},
    {"conninfo", NameMatch::MatchExact, ArgumentMode::NoArguments, conninfo_command},
    {"copy", NameMatch::MatchIgnoreCase, ArgumentMode::RawArguments, client_copy_command},
    {"copyright", NameMatch::MatchExact, ArgumentMode::NoArguments, copyright_command},
    {"dn", NameMatch::MatchExact, ArgumentMode::PatternArguments, list_schemas_command},
    {"dn+", NameMatch::MatchExact, ArgumentMode::PatternArguments, list_schemas_command},
    {"du", NameMatch::MatchExact, ArgumentMode::PatternArguments, list_roles_command},
    {"du+", NameMatch::MatchExact, ArgumentMode::PatternArguments, list_roles_command},
    {"d", NameMatch::MatchPrefix, ArgumentMode::PatternArguments, describe_family_command,
     kDescribeMembers},
    {"e", NameMatch::MatchExact, ArgumentMode::PlainArguments, edit_buffer_command},
    {"edit", NameMatch::MatchExact, ArgumentMode::PlainArguments, edit_buffer_command},
    {"echo", NameMatch::MatchExact, ArgumentMode::PlainArguments, echo_command},
    {"qecho", NameMatch::MatchExact, ArgumentMode::PlainArguments, query_echo_command},
    {"encoding", NameMatch::MatchExact, ArgumentMode::PlainArguments, encoding_command},
    {"f", NameMatch::MatchExact, ArgumentMode::PlainArguments, field_separator_command},
    {"g", NameMatch::MatchExact, ArgumentMode::TargetArguments, send_buffer_command},
    {"h", NameMatch::MatchExact, ArgumentMode::RawArguments, sql_help_command},
    {"help", NameMatch::MatchExact, ArgumentMode::RawArguments, sql_help_command},
    {"H", NameMatch::MatchExact, ArgumentMode::NoArguments, toggle_html_command},
    {"html", NameMatch::MatchExact, ArgumentMode::NoArguments, toggle_html_command},
    {"i", NameMatch::MatchExact, ArgumentMode::PlainArguments, include_command},
    {"include", NameMatch::MatchExact, ArgumentMode::PlainArguments, include_command},
    {"l", NameMatch::MatchExact, ArgumentMode::NoArguments, list_databases_command},
    {"list", NameMatch::MatchExact, ArgumentMode::NoArguments, list_databases_command},
    {"l+", NameMatch::MatchExact, ArgumentMode::NoArguments, list_databases_command},
    {"list+", NameMatch::MatchExact, ArgumentMode::NoArguments, list_databases_command},
    {"lo_", NameMatch::MatchPrefix, ArgumentMode::PlainArguments, large_object_family_command,
     kLargeObjectMembers},
    {"o", NameMatch::MatchExact, ArgumentMode::TargetArguments, output_command},
    {"out", NameMatch::MatchExact, ArgumentMode::TargetArguments, output_command},
    {"p", NameMatch::MatchExact, ArgumentMode::NoArguments, print_buffer_command},
    {"print", NameMatch::MatchExact, ArgumentMode::NoArguments, print_buffer_command},
    {"pset", NameMatch::MatchExact, ArgumentMode::PlainArguments, pset_command},
    {"q", NameMatch::MatchExact, ArgumentMode::NoArguments, quit_command},
    {"quit", NameMatch::MatchExact, ArgumentMode::NoArguments, quit_command},
    {"r", NameMatch::MatchExact, ArgumentMode::NoArguments, reset_buffer_command},
    {"reset", NameMatch::MatchExact, ArgumentMode::NoArguments, reset_buffer_command},
    // pg_dump writes these around every dump; the key is read unscanned.
    {"restrict", NameMatch::MatchExact, ArgumentMode::RawArguments, restrict_command},
    {"unrestrict", NameMatch::MatchExact, ArgumentMode::RawArguments, unrestrict_command},
    {"s", NameMatch::MatchExact, ArgumentMode::PlainArguments, save_history_command},
    {"set", NameMatch::MatchExact, ArgumentMode::PlainArguments, set_command},
    {"t", NameMatch::MatchExact, ArgumentMode::PlainArguments, tuples_only_command},
    {"T", NameMatch::MatchExact, ArgumentMode::PlainArguments, table_attributes_command},
    {"timing", NameMatch::MatchExact, ArgumentMode::PlainArguments, timing_command},
    {"unset", NameMatch::MatchExact, ArgumentMode::PlainArguments, unset_command},
    {"w", NameMatch::MatchExact, ArgumentMode::TargetArguments, write_buffer_command},
    {"write", NameMatch::MatchExact, ArgumentMode::TargetArguments, write_buffer_command},
    {"x", NameMatch::MatchExact, ArgumentMode::PlainArguments, expanded_command},
    {"z", NameMatch::MatchExact, ArgumentMode::PatternArguments, list_permissions_command},
    {"!", NameMatch::MatchExact, ArgumentMode::RawArguments, shell_command},
    {"?", NameMatch::MatchExact, ArgumentMode::NoArguments, command_help_command},
};

bool row_matches(const CommandEntry& entry, const char* name) {
  switch (entry.match) {
    case NameMatch::MatchExact: return std::strcmp(entry.name, name) == 0;
    case NameMatch::MatchIgnoreCase: return strcasecmp(entry.name, name) == 0;
    case NameMatch::MatchPrefix:
      return std::strncmp(entry.name, name, std::strlen(entry.name)) == 0;
  }
  return false;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A pattern typed as a word: up to the first blank outside double quotes, the
// quotes kept for the catalog to read. Absent for what the scanner reads itself:
// the end, a backslash, a single-quoted text, a variable, a back-quote, an
// unterminated double quote; their value stands for a name as it is.
std::optional<std::string> typed_pattern(const char*& cursor, int encoding) {
  const char* p = cursor;
  while (is_blank(*p)) ++p;
  if (std::strchr("\\'`:", *p) != nullptr) return std::nullopt;  // the NUL included
  bool quoted = false;
  const char* end = p;
  while (*end != '\0' && (quoted || !is_blank(*end))) {
    if (*end == '"') quoted = !quoted;
    end += character_length(end, encoding);
  }
  if (quoted) return std::nullopt;
  cursor = end;
  return std::string(p, end);
}

ScanMode scan_mode_of(const CommandEntry* entry) {
  switch (entry != nullptr ? entry->mode : ArgumentMode::PlainArguments) {
    case ArgumentMode::TargetArguments: return ScanMode::ScanTarget;
    // Its first argument is read by typed_pattern; later ones are plain.
    case ArgumentMode::PatternArguments:
    case ArgumentMode::NoArguments:
    case ArgumentMode::PlainArguments:
    case ArgumentMode::RawArguments: return ScanMode::ScanPlain;
  }
  return ScanMode::ScanPlain;
}

}  // namespace

const CommandEntry* find_command(const char* name) {
  for (const CommandEntry& entry : kCommandTable) {
    if (row_matches(entry, name)) return &entry;
  }
  return nullptr;
}

std::span<const CommandEntry> command_table_rows() { return kCommandTable; }

bool scan_arguments(CommandCall& call) {
  ScanMode mode = scan_mode_of(call.entry);
  char quote_kind = 0;
  if (call.entry != nullptr && call.entry->mode == ArgumentMode::PatternArguments &&
      call.cursor != nullptr) {
    if (std::optional<std::string> typed =
            typed_pattern(call.cursor, call.terminal.session.client_encoding)) {
      call.scanned.push_back({std::move(*typed), 0});
    } else {
      std::optional<std::string> value =
          scan_argument(call.terminal, call.cursor, mode, &quote_kind);
      if (last_scan_hit_parse_error()) return false;
      // The value the scanner gives, quoted so that the catalog reads it whole.
      if (value) call.scanned.push_back({sql_quoted_name(*value), quote_kind});
    }
  }
  while (std::optional<std::string> argument =
             scan_argument(call.terminal, call.cursor, mode, &quote_kind)) {
    call.scanned.push_back({std::move(*argument), quote_kind});
    mode = ScanMode::ScanPlain;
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
  report_error(call.terminal, "\\%s: 必要な引数がありません。\n", call.name);
  return CommandStatus::CommandFailed;
}
