// SQL syntax help (\h) and the distribution terms (\copyright).

#include "terminal/output/help_texts.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/output/copyright_notice.h"
#include "terminal/output/sql_help_table.h"

namespace {

// Above the server's synopsis of today, after a command's first text.
constexpr char kCurrentSynopsisHeading[] = "現在のサーバでの書式 (追加分を含む):";

// ASCII only: the topic may hold Shift_JIS bytes, which must never fold.
char fold_case(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The length is an upper limit, as with strncmp: strings that end together earlier are equal.
// Neither is read past its end, since a terminator facing any other byte is a mismatch and returns
// at once.
bool equal_ignoring_case(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (fold_case(a[i]) != fold_case(b[i])) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

// Counting the terminator turns the limited comparison into one of whole strings: "select" and
// "SELECT INTO" agree for six bytes, then differ where one ends and the other has a blank.
bool equal_ignoring_case(const char* a, const char* b) {
  return equal_ignoring_case(a, b, std::strlen(a) + 1);
}

void print_sql_help_names() {
  std::vector<const char*> names;
  for (const SqlHelpEntry* entry = kSqlHelpTable; entry->name != nullptr; ++entry) {
    names.push_back(entry->name);
  }
  std::fputs(sql_help_listing(names).c_str(), stdout);
}

// Trailing blanks are not part of the prefix; tabs are.
std::size_t topic_prefix_length(const char* topic) {
  // A topic of blanks alone comes down to length 0, which matches every entry.
  std::size_t length = std::strlen(topic);
  while (length > 0 && topic[length - 1] == ' ') --length;
  return length;
}

}  // namespace

std::string sql_help_listing(std::span<const char* const> names) {
  // Three columns of 26 fill the 80 columns of a console; a longer name widens
  // them, and then fewer of them fit.
  constexpr std::size_t kLineWidth = 80, kIndent = 2, kNarrowest = 26, kMostColumns = 3;
  std::size_t width = kNarrowest;
  for (const char* name : names) width = std::max(width, std::strlen(name) + 1);
  const std::size_t columns =
      std::clamp<std::size_t>((kLineWidth - kIndent) / width, 1, kMostColumns);
  const std::size_t rows = (names.size() + columns - 1) / columns;
  std::string listing = "Available help:\n";
  for (std::size_t row = 0; row < rows; ++row) {
    listing += "  ";
    // Filled column by column. The first two columns are always padded, a
    // later one only where it has a name.
    for (std::size_t column = 0; column < columns; ++column) {
      const std::size_t index = row + column * rows;
      if (index >= names.size() && column > 1) break;
      const std::string name = index < names.size() ? names[index] : "";
      listing += name + std::string(width - name.size(), ' ');
    }
    listing += "\n";
  }
  return listing;
}

void print_sql_help(const char* topic) {
  if (topic == nullptr || *topic == '\0') {
    print_sql_help_names();
    return;
  }
  const std::size_t prefix_length = topic_prefix_length(topic);
  const bool show_all = std::strcmp(topic, "*") == 0;
  bool found = false;
  for (const SqlHelpEntry* entry = kSqlHelpTable; entry->name != nullptr; ++entry) {
    if (!show_all && !equal_ignoring_case(entry->name, topic, prefix_length)) continue;
    found = true;
    std::printf("コマンド: %s\n説明: %s\n書式:\n%s\n", entry->name, entry->description,
                entry->synopsis);
    if (entry->current_synopsis != nullptr) {
      std::printf("\n%s\n%s\n", kCurrentSynopsisHeading, entry->current_synopsis);
    }
    std::putchar('\n');
    // A topic naming a command exactly shows only that one ("select", not SELECT INTO);
    // a trailing blank in the topic lets the longer names through.
    if (equal_ignoring_case(entry->name, topic)) break;
  }
  if (!found) {
    std::printf(
        "No help available for '%-.*s'.\nTry \\h with no arguments to see available help.\n",
        static_cast<int>(prefix_length), topic);
  }
}

// The text is a printf format whose two %s take the shared notice lines; a percent sign added to
// the wording would have to be doubled.
void print_distribution_terms() {
  std::printf(
      "PostgreSQL Data Base Management System\n"
      "\n"
      "%s\n"
      "\n"
      "This software grew out of Postgres, the research database system developed\n"
      "at the University of California at Berkeley; it is still distributed under\n"
      "the University's terms.\n"
      "\n"
      "%s\n"
      "\n"
      "Anyone may use, copy, modify and distribute this software and its\n"
      "documentation for any purpose, without fee and without a written agreement,\n"
      "provided that the copyright notices above, this paragraph and the two\n"
      "paragraphs that follow appear in every copy.\n"
      "\n"
      "THE UNIVERSITY OF CALIFORNIA IS NOT LIABLE TO ANYONE FOR DIRECT, INDIRECT,\n"
      "SPECIAL, INCIDENTAL OR CONSEQUENTIAL DAMAGES, LOST PROFITS INCLUDED, THAT\n"
      "ARISE FROM THE USE OF THIS SOFTWARE AND ITS DOCUMENTATION, EVEN WHERE THE\n"
      "UNIVERSITY OF CALIFORNIA WAS TOLD THAT SUCH DAMAGE MIGHT OCCUR.\n"
      "\n"
      "THE UNIVERSITY OF CALIFORNIA GIVES NO WARRANTY OF ANY KIND, NEITHER OF\n"
      "MERCHANTABILITY NOR OF FITNESS FOR A PARTICULAR PURPOSE, NOR ANY OTHER.\n"
      "THE SOFTWARE IS PROVIDED \"AS IS\", AND THE UNIVERSITY OF CALIFORNIA OWES NO\n"
      "MAINTENANCE, SUPPORT, UPDATES, ENHANCEMENTS OR MODIFICATIONS.\n",
      kCopyrightNoticeLines[0], kCopyrightNoticeLines[1]);
}
