// apply_print_setting: the print options by name, for \pset, -P and the shortcuts.

#include "terminal/output/print_settings.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "terminal/output/print_formats.h"

namespace {

// An absent text becomes "", as printf's %s needs a real pointer. The pointer returned belongs to
// the optional's string, so it holds only until that string is changed.
const char* text_or_empty(const std::optional<std::string>& text) {
  return text ? text->c_str() : "";
}

// Success with an empty message, which leaves the caller nothing to report.
PrintSettingResult applied() { return {true, {}}; }

// The first format whose name begins with the value, in any letter case.
const PrintFormatRow* format_named(const char* value) {
  const std::size_t length = std::strlen(value);
  for (const PrintFormatRow& row : print_format_rows()) {
    // The length test drops a value longer than the name, which cannot be a prefix of it: "A" and
    // "ali" both give aligned, "alignedx" gives nothing. The rows' order decides as soon as two
    // names share a beginning.
    if (length <= std::strlen(row.name) && strncasecmp(value, row.name, length) == 0) return &row;
  }
  return nullptr;
}

// The names are read from the format rows, so a format added to the list shows up here by itself.
// FormatNone has no row and is not offered.
std::string unknown_format_message() {
  std::string names;
  for (const PrintFormatRow& row : print_format_rows()) {
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return "\\pset: 指定できるフォーマットは " + names + " のいずれかです。\n";
}

// Without a value the format stays and is only reported. A refused value returns before the
// assignment, so the old format remains in force and nothing is printed.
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
  if (value) options.table.border = static_cast<std::uint16_t>(std::atoi(value));
  // The 16-bit border is promoted to int when passed to printf, which is why %d fits it.
  if (!quiet) std::printf("境界線スタイルは %d です。\n", options.table.border);
  return applied();
}

// The values an on/off setting takes, in any letter case; none for another word.
std::optional<bool> switch_value(const char* value) {
  // Whole words are compared, not prefixes as for the formats: "ON" is true, "o" is no state at
  // all. The callers deal with a null value first, as strcasecmp needs a string.
  static constexpr const char* kOn[] = {"on", "true", "yes", "1"};
  static constexpr const char* kOff[] = {"off", "false", "no", "0"};
  for (const char* word : kOn) {
    if (strcasecmp(value, word) == 0) return true;
  }
  for (const char* word : kOff) {
    if (strcasecmp(value, word) == 0) return false;
  }
  return std::nullopt;
}

// The name is the one the setter passes, not the one typed: a bad value for "x" is reported under
// "expanded".
PrintSettingResult refused_value(const char* name, const char* values) {
  return {false,
          std::string("\\pset: ") + name + " に指定できる値は " + values + " のいずれかです。\n"};
}

// Without a value a toggle, as ever (auto counts as on); with one, that state.
PrintSettingResult set_expanded(const char* value, QueryFormatOptions& options, bool quiet) {
  TableFormatOptions& table = options.table;
  if (value == nullptr) {
    // Traced: off turns on, on turns off, and auto (expanded false, expanded_auto true) turns off.
    table.expanded = !(table.expanded || table.expanded_auto);
    table.expanded_auto = false;
  } else if (strcasecmp(value, "auto") == 0) {
    // The two flags are not set together: each accepted branch writes both. expanded_text looks at
    // expanded_auto first, so one left over would hide the new state.
    table.expanded = false;
    table.expanded_auto = true;
  } else if (const std::optional<bool> on = switch_value(value)) {
    table.expanded = *on;
    table.expanded_auto = false;
  } else {
    // Refused before either flag is written, so a bad word changes nothing.
    return refused_value("expanded", "on, off, auto");
  }
  if (!quiet) std::printf("拡張表示は %s です。\n", expanded_text(table));
  return applied();
}

PrintSettingResult set_null_display(const char* value, QueryFormatOptions& options, bool quiet) {
  // No value means "show the present text", not "clear it" as for the title.
  if (value) options.null_display = value;
  if (!quiet) std::printf("Null は '%s' と表示します。\n", text_or_empty(options.null_display));
  return applied();
}

PrintSettingResult set_field_separator(const char* value, QueryFormatOptions& options, bool quiet) {
  if (value) options.table.field_separator = value;
  if (!quiet) {
    std::printf("フィールド区切り文字は '%s' です。\n",
                text_or_empty(options.table.field_separator));
  }
  return applied();
}

// One byte that cannot be taken for a quote or a line end in a field.
PrintSettingResult set_csv_field_separator(const char* value, QueryFormatOptions& options,
                                           bool quiet) {
  if (value) {
    // The length is tested first because strchr also finds the terminating zero, which an empty
    // value would offer as its first byte. A character of several bytes is refused by the same
    // test.
    if (std::strlen(value) != 1 || std::strchr("\"\r\n", value[0]) != nullptr)
      return {false,
              "\\pset: csv_fieldsep に指定できるのは引用符と改行以外の 1 バイトの文字です。\n"};
    options.table.csv_field_separator = value;
  }
  if (!quiet) {
    std::printf("CSV のフィールド区切り文字は '%s' です。\n",
                options.table.csv_field_separator.c_str());
  }
  return applied();
}

PrintSettingResult set_record_separator(const char* value, QueryFormatOptions& options,
                                        bool quiet) {
  if (value) options.table.record_separator = value;
  if (quiet) return applied();
  const char* separator = text_or_empty(options.table.record_separator);
  // A bare newline is named, since printed as it stands it would split the message over two lines.
  if (std::strcmp(separator, "\n") == 0) {
    std::puts("レコード区切り文字は <newline> です。");
  } else {
    std::printf("レコード区切り文字は '%s' です。\n", separator);
  }
  return applied();
}

PrintSettingResult set_tuples_only(const char* value, QueryFormatOptions& options, bool quiet) {
  // A reference into the options, so the toggle and the assignment below change the caller's
  // setting directly.
  bool& tuples_only = options.table.tuples_only;
  if (value == nullptr) {
    tuples_only = !tuples_only;
  } else if (const std::optional<bool> on = switch_value(value)) {
    tuples_only = *on;
  } else {
    return refused_value("tuples_only", "on, off");
  }
  if (!quiet) std::puts(tuples_only ? "Showing only tuples." : "Tuples only is off.");
  return applied();
}

PrintSettingResult set_title(const char* value, QueryFormatOptions& options, bool quiet) {
  if (value) {
    options.title = value;
  } else {
    // Without a value the title is removed, where the separators and the null text would keep
    // theirs.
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

PrintSettingResult set_table_attributes(const char* value, QueryFormatOptions& options,
                                        bool quiet) {
  std::optional<std::string>& attributes = options.table.table_attributes;
  if (value) {
    attributes = value;
  } else {
    // Cleared without a value, as the title is; a null value therefore cannot be used just to ask
    // for the attributes.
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

// On pages what does not fit the terminal, always every table; without a
// value a toggle (always counts as on).
PrintSettingResult set_pager(const char* value, QueryFormatOptions& options, bool quiet) {
  TableFormatOptions& table = options.table;
  if (value == nullptr) {
    // From "always" pager is true, so the toggle gives off; pager_always must be cleared with it,
    // or the report below would still say always.
    table.pager = !table.pager;
    table.pager_always = false;
  } else if (strcasecmp(value, "always") == 0) {
    // Set along with pager_always, so that "always" implies on and a later toggle starts from on.
    table.pager = true;
    table.pager_always = true;
  } else if (const std::optional<bool> on = switch_value(value)) {
    table.pager = *on;
    table.pager_always = false;
  } else {
    return refused_value("pager", "on, off, always");
  }
  if (quiet) return applied();
  if (table.pager_always) {
    std::puts("Using pager is always.");
  } else {
    std::puts(table.pager ? "Using pager is on." : "Using pager is off.");
  }
  return applied();
}

// One name and its setter. Several names may share a setter, as "x", "expanded" and "vertical" do;
// a null value reaches the setter unchanged and each decides what it means.
struct PrintSetting {
  const char* name;
  PrintSettingResult (*apply)(const char* value, QueryFormatOptions& options, bool quiet);
};

// Names are exact and case-sensitive ("T" is not "t"); the first match decides.
const PrintSetting kPrintSettings[] = {
    {"format", set_format},
    {"border", set_border},
    {"x", set_expanded},
    {"expanded", set_expanded},
    {"vertical", set_expanded},
    {"null", set_null_display},
    {"fieldsep", set_field_separator},
    {"recordsep", set_record_separator},
    {"t", set_tuples_only},
    {"tuples_only", set_tuples_only},
    {"title", set_title},
    {"T", set_table_attributes},
    {"tableattr", set_table_attributes},
    {"pager", set_pager},
    {"csv_fieldsep", set_csv_field_separator},
};

}  // namespace

const char* format_name(OutputFormat format) {
  // Answered before the search because FormatNone has no row. The names are string literals, so
  // the caller need not free or copy them.
  if (format == OutputFormat::FormatNone) return "nothing";
  for (const PrintFormatRow& row : print_format_rows()) {
    if (row.format == format) return row.name;
  }
  return "unknown";
}

PrintSettingResult apply_print_setting(const char* name, const char* value,
                                       QueryFormatOptions& options, bool quiet) {
  // Without a name the result is not applied and carries no message, which tells it apart from a
  // refusal with something to report.
  if (!name) return {};
  for (const PrintSetting& setting : kPrintSettings) {
    if (std::strcmp(name, setting.name) == 0) return setting.apply(value, options, quiet);
  }
  // Reached only when no row has the name; the options are untouched.
  return {false, std::string("\\pset: unknown option: ") + name + "\n"};
}
