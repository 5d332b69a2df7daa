#pragma once
// Changing the print options (\pset, -P and the shortcut commands).

#include <string>

#include "terminal/output/print_format.h"

// Whether a setting was applied; when it was refused for a reason the user must
// see, the message (with its newline) for the caller to report.
struct PrintSettingResult {
  bool applied = false;
  std::string error;
};

// Confirms on standard output unless quiet.
PrintSettingResult apply_print_setting(const char* name, const char* value,
                                       QueryFormatOptions& options, bool quiet);
const char* format_name(OutputFormat format);
