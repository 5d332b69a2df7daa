#pragma once
// What a \copy's options say about the layout of its data, read from the
// options as written (`with (format csv, quote '|')`, `csv header`), for the
// pumps that must know where a CSV row ends. (A query's own COPY statements
// are read by copy_statements.h.)

#include <optional>
#include <string>
#include <string_view>

#include "terminal/core/copy_statements.h"

enum class CopyDataFormat { Text, Csv, Binary };

// "csv" or "binary" as a word, or the value of "format"; text otherwise.
CopyDataFormat copy_options_format(std::string_view options);
// How the data ends: CSV or not, and CSV's quote and escape bytes ('"' both
// unless the options say otherwise; the escape follows the quote).
CopyDataRule copy_options_rule(std::string_view options);
