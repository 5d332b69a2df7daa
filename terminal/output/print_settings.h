#pragma once
// Changing the print options (\pset, -P and the shortcut commands).

#include "terminal/output/print_format.h"

bool apply_print_setting(const char* name, const char* value, QueryFormatOptions& options,
                         bool quiet);
const char* format_name(OutputFormat format);
