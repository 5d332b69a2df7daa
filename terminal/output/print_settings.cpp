// apply_print_setting: the print options by name, for \pset, -P and the shortcuts.

#include "terminal/output/print_settings.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terminal/output/print_formats.h"

namespace {

const char* on_off(bool on) { return on ? "on" : "off"; }

// An absent option and an empty one look the same in the messages. The pointer leads into the
// option's own string and is good only until that option changes.
const char* text_or_empty(const std::optional<std::string>& text) {
  return text ? text->c_str() : "";
}

// Success has an empty error, so the caller has nothing to report.
PrintSettingResult applied() { return {true, {}}; }

// The first format whose name begins with the value, in any letter case.
const PrintFormatRow* format_named(const char* value) {
  // Only as many bytes as the value has are compared: "H" finds html, while "htmlx" is longer than
  // the name and finds nothing. An empty value matches the first row, unaligned.
  const std::size_t length = std::strlen(value);
  for (const PrintFormatRow& row : print_format_rows()) {
    if (length <= std::strlen(row.name) && strncasecmp(value, row.name, length) == 0) return &row;
  }
  return nullptr;
}

// The names come from the same rows that format_named searches, so the message lists exactly what
// would be accepted.
std::string unknown_format_message() {
  std::string names;
  for (const PrintFormatRow& row : print_format_rows()) {
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return "\\pset: 指定できるフォーマットは " + names + " のいずれかです。\n";
}

// Without a value the format stays and is only reported. An unknown name returns before the
// assignment, so a refused setting leaves the old format in force.
PrintSettingResult set_format(const char* value, QueryFormatOptions& options, bool quiet) {
  if (value) {
    const PrintFormatRow* chosen = format_named(value);
    if (!chosen) return {false, unknown_format_message()};
    options.table.format = chosen->format;
  }
  if (!quiet) std::printf("出力フォーマットは %s です。\n", format_name(options.table.format));
  return applied();
}

PrintSettingResult set_border(const char* value, QueryFormatOptions& options, bool quiet) {
  // Without a value the border keeps its number, and the message below shows the current one.
  if (value) options.table.border = static_cast<std::uint16_t>(std::atoi(value));
  if (!quiet) std::printf("境界線スタイルは %d です。\n", options.table.border);
  return applied();
}

// The value is ignored: each call flips the flag, so the result depends on the state before it.
PrintSettingResult toggle_expanded(const char*, QueryFormatOptions& options, bool quiet) {
  options.table.expanded = !options.table.expanded;
  if (!quiet) std::printf("拡張表示は %s です。\n", on_off(options.table.expanded));
  return applied();
}

// A null value means "show the current text", not "clear it"; an empty string is a value and
// replaces the old text.
PrintSettingResult set_null_display(const char* value, QueryFormatOptions& options, bool quiet) {
  if (value) options.null_display = value;
  if (!quiet) std::printf("Null は '%s' と表示します。\n", text_or_empty(options.null_display));
  return applied();
}

// As with the null text, a null value leaves the separator alone, and one never set is shown as
// empty.
PrintSettingResult set_field_separator(const char* value, QueryFormatOptions& options, bool quiet) {
  if (value) options.table.field_separator = value;
  if (!quiet) {
    std::printf("フィールド区切り文字は '%s' です。\n",
                text_or_empty(options.table.field_separator));
  }
  return applied();
}

PrintSettingResult set_record_separator(const char* value, QueryFormatOptions& options,
                                        bool quiet) {
  if (value) options.table.record_separator = value;
  if (quiet) return applied();
  const char* separator = text_or_empty(options.table.record_separator);
  // A lone newline is shown by name, since printed raw it would break the message in two. Other
  // separators are shown as they are, even those that merely contain a newline.
  if (std::strcmp(separator, "\n") == 0) {
    std::puts("レコード区切り文字は <newline> です。");
  } else {
    std::printf("レコード区切り文字は '%s' です。\n", separator);
  }
  return applied();
}

PrintSettingResult toggle_tuples_only(const char*, QueryFormatOptions& options, bool quiet) {
  options.table.tuples_only = !options.table.tuples_only;
  if (!quiet) std::puts(options.table.tuples_only ? "Showing only tuples." : "Tuples only is off.");
  return applied();
}

// Here a null value clears the title, unlike the separators, where it only reports. An empty
// string still counts as a title that is set.
PrintSettingResult set_title(const char* value, QueryFormatOptions& options, bool quiet) {
  if (value) {
    options.title = value;
  } else {
    options.title.reset();
  }
  if (quiet) return applied();
  if (options.title) {
    std::printf("タイトルは \"%s\" です。\n", options.title->c_str());
  } else {
    std::printf("タイトルは設定されていません。\n");
  }
  return applied();
}

// Follows the rule of the title: no value removes the attributes, so they cannot be looked at
// through this setting without being cleared.
PrintSettingResult set_table_attributes(const char* value, QueryFormatOptions& options,
                                        bool quiet) {
  std::optional<std::string>& attributes = options.table.table_attributes;
  if (value) {
    attributes = value;
  } else {
    attributes.reset();
  }
  if (quiet) return applied();
  if (attributes) {
    std::printf("テーブル属性は \"%s\" です。\n", attributes->c_str());
  } else {
    std::printf("テーブル属性は設定されていません。\n");
  }
  return applied();
}

PrintSettingResult toggle_pager(const char*, QueryFormatOptions& options, bool quiet) {
  options.table.pager = !options.table.pager;
  if (!quiet) std::puts(options.table.pager ? "Using pager is on." : "Using pager is off.");
  return applied();
}

// All setters share one signature so that the table can hold them; the toggles take the value but
// leave it unnamed.
struct PrintSetting {
  const char* name;
  PrintSettingResult (*apply)(const char* value, QueryFormatOptions& options, bool quiet);
};

// Names are exact and case-sensitive ("T" is not "t"); the first match decides.
const PrintSetting kPrintSettings[] = {
    {"format", set_format},
    {"border", set_border},
    {"x", toggle_expanded},
    {"expanded", toggle_expanded},
    {"vertical", toggle_expanded},
    {"null", set_null_display},
    {"fieldsep", set_field_separator},
    {"recordsep", set_record_separator},
    {"t", toggle_tuples_only},
    {"tuples_only", toggle_tuples_only},
    {"title", set_title},
    {"T", set_table_attributes},
    {"tableattr", set_table_attributes},
    {"pager", toggle_pager},
};

}  // namespace

// FormatNone has no row in the format table, so it is answered before the search. The names are
// string constants and need no freeing.
const char* format_name(OutputFormat format) {
  if (format == OutputFormat::FormatNone) return "nothing";
  for (const PrintFormatRow& row : print_format_rows()) {
    if (row.format == format) return row.name;
  }
  return "unknown";
}

PrintSettingResult apply_print_setting(const char* name, const char* value,
                                       QueryFormatOptions& options, bool quiet) {
  // A missing name is refused with an empty error: applied is false, yet there is no message for
  // the user.
  if (!name) return {};
  for (const PrintSetting& setting : kPrintSettings) {
    if (std::strcmp(name, setting.name) == 0) return setting.apply(value, options, quiet);
  }
  // Reached only when no name in the table is equal to the one given; the options are then
  // untouched.
  return {false, std::string("\\pset: unknown option: ") + name + "\n"};
}
