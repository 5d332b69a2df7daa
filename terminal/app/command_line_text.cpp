/*
 * Converts argv into Shift_JIS strings and a null-terminated pointer array over them, giving up at
 * the first argument without such a form.
 */
#include "terminal/app/command_line_text.h"

#include "platform/console.h"
#include "platform/system_text.h"

std::optional<SjisArguments> sjis_arguments(int argc, char** argv) {
  SjisArguments arguments;
  arguments.texts_.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    if (i == 0) {
      arguments.texts_.emplace_back(argv[0]);
      continue;
    }
    std::optional<std::string> text = sjis_from_system_text(argv[i]);
    if (!text) {
      console_report_without_shift_jis(first_character_without_sjis(argv[i]));
      return std::nullopt;
    }
    arguments.texts_.push_back(std::move(*text));
  }
  // Taken only when the strings are all in place, because a growing vector could move them and
  // leave these pointers dangling.
  for (std::string& text : arguments.texts_) arguments.pointers_.push_back(text.data());
  arguments.pointers_.push_back(nullptr);
  return arguments;
}
