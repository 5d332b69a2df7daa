// Spotting passwords in typed entries by their words, not by parsing SQL: a
// false alarm costs one entry of the history file, a miss a password in it.

#include "terminal/core/history_secrets.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "terminal/text/shift_jis.h"

namespace {

bool is_keyword_byte(unsigned char byte) { return std::isalnum(byte) || byte == '_'; }

// The entry's ASCII words, upper-cased, with a backslash kept in front of a
// backslash command's name; double-byte characters end a word.
std::vector<std::string> words_of(const std::string& entry) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < entry.size();) {
    const std::size_t length = shift_jis_character_length(entry.data() + i, entry.size() - i);
    const auto byte = static_cast<unsigned char>(entry[i]);
    if (length == 1 && (is_keyword_byte(byte) || (byte == '\\' && word.empty()))) {
      word.push_back(static_cast<char>(std::toupper(byte)));
    } else {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      if (length == 1 && byte == '\\') word.push_back('\\');
    }
    i += length;
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool sets_role_password(const std::vector<std::string>& words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const bool verb = words[i] == "CREATE" || words[i] == "ALTER";
    const bool object = words[i + 1] == "ROLE" || words[i + 1] == "USER";
    if (!verb || !object) continue;
    for (std::size_t j = i + 2; j < words.size(); ++j)
      if (words[j] == "PASSWORD") return true;
  }
  return false;
}

// "password" followed, after blanks, by '=' (a keyword=value string).
bool has_password_keyword(std::string_view text) {
  for (std::size_t at = 0; at + 8 <= text.size(); ++at) {
    bool same = true;
    for (std::size_t k = 0; k < 8 && same; ++k)
      same = std::tolower(static_cast<unsigned char>(text[at + k])) == "password"[k];
    if (!same) continue;
    std::size_t next = at + 8;
    while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
    if (next < text.size() && text[next] == '=') return true;
  }
  return false;
}

// "scheme://user:password@": a colon in the part before '@' of the authority.
bool has_uri_password(std::string_view text) {
  for (std::size_t at = text.find("://"); at != std::string_view::npos;
       at = text.find("://", at + 3)) {
    const std::size_t start = at + 3;
    const std::size_t end = text.find_first_of("/@ \t\n?", start);
    if (end == std::string_view::npos || text[end] != '@') continue;
    if (text.substr(start, end - start).find(':') != std::string_view::npos) return true;
  }
  return false;
}

bool connects_with_password(const std::string& entry, const std::vector<std::string>& words) {
  bool connect_command = false;
  for (const std::string& word : words) connect_command |= word == "\\C" || word == "\\CONNECT";
  return connect_command && (has_password_keyword(entry) || has_uri_password(entry));
}

}  // namespace

bool carries_password(const std::string& entry) {
  const std::vector<std::string> words = words_of(entry);
  return sets_role_password(words) || connects_with_password(entry, words);
}
