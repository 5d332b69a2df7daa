// libmerrow's connection string as a failure message shows it. Beside not
// crashing, the password libpq reads from the text must not be shown: when it
// appears literally in the text, the display holds it fewer times than the text.
// A password that is also part of another field's value (the host "localhost"
// for the password "local") rightly shows there, so such inputs prove nothing.

#include <libpq-fe.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "easy/conninfo_display.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The password as libpq parses it from the text, or empty; also empty when it
// is part of another field's value.
std::string parsed_password(const char* conninfo) {
  std::string password;
  std::vector<std::string> others;
  char* error = nullptr;
  if (PQconninfoOption* options = PQconninfoParse(conninfo, &error)) {
    for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
      if (option->val == nullptr) continue;
      if (std::strcmp(option->keyword, "password") == 0) {
        password = option->val;
      } else {
        others.emplace_back(option->val);
      }
    }
    PQconninfoFree(options);
  }
  PQfreemem(error);
  for (const std::string& other : others) {
    if (!password.empty() && other.find(password) != std::string::npos) return std::string();
  }
  return password;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string shown = conninfo_for_display(text.c_str());
  const std::string password = parsed_password(text.c_str());
  // Short passwords and ones made of the mask's own stars are too likely to
  // appear by chance elsewhere in the text.
  if (password.size() >= 4 && password.find('*') == std::string::npos) {
    const std::size_t in_text = occurrences(text.c_str(), password);
    if (in_text > 0 && occurrences(shown, password) >= in_text) __builtin_trap();
  }
  return 0;
}
