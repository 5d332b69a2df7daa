#include "platform/system_text.h"

std::optional<std::string> system_text_from_sjis(std::string_view text) {
  return std::string(text);
}

std::optional<std::string> sjis_from_system_text(std::string_view text) {
  return std::string(text);
}
