#pragma once
// What a COPY's options say about the layout of its data, read from the
// options as written (`with (format csv, quote '|')`, `csv header`), for the
// pumps that must know where a CSV row ends.

#include <optional>
#include <string>
#include <string_view>

#include "terminal/core/copy_pumps.h"

enum class CopyDataFormat { Text, Csv, Binary };

// "csv" or "binary" as a word, or the value of "format"; text otherwise.
CopyDataFormat copy_options_format(std::string_view options);
// The quote and escape bytes of CSV data ('"' both unless the options say
// otherwise; the escape follows the quote).
CsvQuoting copy_options_quoting(std::string_view options);
// The options of a query that is one COPY ... FROM STDIN statement (what
// follows STDIN); none for any other query, also for a query of several
// statements, whose COPY options are not looked for.
std::optional<std::string> copy_from_stdin_options(std::string_view query);
