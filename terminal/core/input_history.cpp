// The history file: one entry per line, Shift_JIS as typed; the line breaks
// inside an entry are stored as the byte 0x01, which no typed text holds (it
// is no Shift_JIS trail byte either), so an entry reads back whole.

#include "terminal/core/input_history.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/line_editor.h"
#include "platform/runtime.h"
#include "platform/system_text.h"
#include "terminal/core/terminal_state.h"

namespace {

constexpr long kDefaultHistorySize = 500;
constexpr char kLineBreakMark = '\x01';

bool history_kept = false;
std::string pending_entry;  // the lines of a statement not yet complete

// Where the history lives, as the core's text; none without a home. HOME is
// the system's text, HISTFILE the core's.
std::optional<std::string> history_file_name(const Terminal& terminal) {
  std::string name;
  const char* chosen = terminal_variable(terminal, "HISTFILE");
  const char* home_variable = std::getenv("HOME");
  const std::optional<std::string> home =
      home_variable != nullptr ? std::optional(sjis_or_marks(home_variable)) : std::nullopt;
  if (chosen != nullptr && *chosen != '\0') {
    name = chosen;
    if (name[0] == '~' && (name.size() == 1 || name[1] == '/')) {
      if (!home) return std::nullopt;
      name.replace(0, 1, *home);
    }
  } else {
    if (!home) return std::nullopt;
    name = *home + "/.kelmj_history";
  }
  return name;
}

// HISTSIZE as a count of entries: 500 when unset or not a number; a negative
// value keeps every entry.
std::size_t history_size(const Terminal& terminal) {
  const char* value = terminal_variable(terminal, "HISTSIZE");
  if (value == nullptr || *value == '\0') return kDefaultHistorySize;
  char* end = nullptr;
  const long size = std::strtol(value, &end, 10);
  if (*end != '\0') return kDefaultHistorySize;
  return size < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(size);
}

// The last entries that HISTSIZE keeps.
std::vector<std::string> kept_entries(const Terminal& terminal, std::vector<std::string> entries) {
  const std::size_t size = history_size(terminal);
  if (entries.size() > size)
    entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(size));
  return entries;
}

std::vector<std::string> read_history_file(const std::string& name) {
  std::vector<std::string> entries;
  FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return entries;
  char* block = nullptr;
  std::size_t capacity = 0;
  ssize_t got;
  while ((got = getline(&block, &capacity, file)) > 0) {
    std::string entry(block, static_cast<std::size_t>(got));
    if (entry.back() == '\n') entry.pop_back();
    for (char& c : entry)
      if (c == kLineBreakMark) c = '\n';
    if (!entry.empty()) entries.push_back(std::move(entry));
  }
  std::free(block);
  std::fclose(file);
  return entries;
}

// Writes each entry with its line breaks marked (stored) or as they are (shown).
bool write_entries(FILE* file, const std::vector<std::string>& entries, bool stored) {
  for (const std::string& entry : entries) {
    std::string line = entry;
    if (stored)
      for (char& c : line)
        if (c == '\n') c = kLineBreakMark;
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) return false;
  }
  return true;
}

bool close_written(FILE* file, bool written) {
  const int error = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) errno = error != 0 ? error : EIO;
  return written && closed;
}

void add_pending_entry() {
  if (pending_entry.find_first_not_of(" \t\n\r") != std::string::npos)
    line_editor_history_add(pending_entry);
  pending_entry.clear();
}

}  // namespace

bool input_history_kept() { return history_kept; }

void input_history_start(const Terminal& terminal) {
  history_kept = line_editor_enabled();
  if (!history_kept) return;
  if (const std::optional<std::string> name = history_file_name(terminal)) {
    for (const std::string& entry :
         kept_entries(terminal, read_history_file(system_text_or_bytes(*name))))
      line_editor_history_add(entry);
  }
}

void input_history_note_line(const std::string& line, bool entry_complete) {
  if (!history_kept) return;
  if (!pending_entry.empty()) pending_entry.push_back('\n');
  pending_entry += line;
  if (entry_complete) add_pending_entry();
}

void input_history_drop_pending() { pending_entry.clear(); }

void input_history_finish(const Terminal& terminal) {
  if (!history_kept) return;
  add_pending_entry();
  const std::optional<std::string> name = history_file_name(terminal);
  if (!name) return;
  FILE* file = open_private_file(system_text_or_bytes(*name).c_str());
  if (file != nullptr) errno = 0;  // a failed open keeps its reason
  if (file == nullptr ||
      !close_written(file, write_entries(file, input_history_entries(terminal), true))) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: コマンド履歴を %s に書き込めません: %s\n",
                 terminal.run.program_name.c_str(), name->c_str(), std::strerror(errno));
  }
}

std::vector<std::string> input_history_entries(const Terminal& terminal) {
  if (!history_kept) return {};
  return kept_entries(terminal, line_editor_history());
}

bool input_history_write_shown(const Terminal& terminal, const char* file_name) {
  const std::optional<std::string> name = system_text_from_sjis(file_name);
  if (!name) {
    errno = EILSEQ;
    return false;
  }
  FILE* file = std::fopen(name->c_str(), "wb");
  if (file == nullptr) return false;
  errno = 0;
  return close_written(file, write_entries(file, input_history_entries(terminal), false));
}
