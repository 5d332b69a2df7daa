// The history file: one entry per line, Shift_JIS as typed; the line breaks
// inside an entry are stored as the byte 0x01, which no typed text holds (it
// is no Shift_JIS trail byte either), so an entry reads back whole.

#include "terminal/core/input_history.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/folder_files.h"
#include "platform/line_editor.h"
#include "platform/runtime.h"
#include "platform/system_text.h"
#include "terminal/core/history_secrets.h"
#include "terminal/core/terminal_state.h"
#include "terminal/core/variable_store.h"

namespace {

constexpr long kDefaultHistorySize = 500;
constexpr char kLineBreakMark = '\x01';

// Where the history lives, as the core's text; none without a home. HOME is
// the system's text, HISTFILE the core's.
std::optional<std::string> history_file_name(const VariableStore* variables) {
  std::string name;
  const char* chosen = variable_get(variables, "HISTFILE");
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
std::size_t history_size(const VariableStore* variables) {
  const char* value = variable_get(variables, "HISTSIZE");
  if (value == nullptr || *value == '\0') return kDefaultHistorySize;
  char* end = nullptr;
  const long size = std::strtol(value, &end, 10);
  if (*end != '\0') return kDefaultHistorySize;
  return size < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(size);
}

// The last entries that HISTSIZE keeps.
std::vector<std::string> kept_entries(const VariableStore* variables,
                                      std::vector<std::string> entries) {
  const std::size_t size = history_size(variables);
  if (entries.size() > size)
    entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(size));
  return entries;
}

// Why a history file is not used, for the one warning; none when it is.
const char* refusal_of(PrivateFileCheck check) {
  switch (check) {
    case PrivateFileCheck::Usable:
    case PrivateFileCheck::Missing: return nullptr;
    case PrivateFileCheck::Link: return "シンボリックリンクです";
    case PrivateFileCheck::NotRegular: return "通常のファイルではありません";
    case PrivateFileCheck::OtherOwner: return "持ち主が別のユーザーです";
    case PrivateFileCheck::OpenToOthers: return "ほかのユーザーも書き込めます";
    case PrivateFileCheck::Failed: break;
  }
  return std::strerror(errno);
}

// Where the last `count` entries (non-empty lines) of a file begin, found by
// reading it backwards from `end`, and whether any entry comes before them.
struct LastEntries {
  off_t begin = 0;
  bool more_before = false;
};

std::optional<LastEntries> last_entries(int fd, off_t end, std::size_t count) {
  LastEntries found{end, false};
  std::size_t entries = 0;
  bool in_entry = false;  // a byte of an entry seen since the last line end passed
  std::string block;
  // A small block first: at start only the last entry is looked for.
  for (std::size_t block_size = 4 * 1024; end > 0;
       block_size = std::min<std::size_t>(block_size * 2, 64 * 1024)) {
    const auto length =
        static_cast<std::size_t>(std::min<off_t>(end, static_cast<off_t>(block_size)));
    end -= static_cast<off_t>(length);
    if (!read_file_part(fd, end, length, block) || block.size() != length) return std::nullopt;
    // From line end to line end, backwards; the bytes before `at` are still to be looked at.
    for (std::size_t at = length; at > 0;) {
      const auto* line_end = static_cast<const char*>(memrchr(block.data(), '\n', at));
      const std::size_t line_start = line_end != nullptr ? line_end - block.data() + 1 : 0;
      if (line_start < at) {
        if (entries == count) {
          found.more_before = true;
          return found;
        }
        in_entry = true;
      }
      if (line_end == nullptr) break;  // the entry may go on in the block before
      if (in_entry && ++entries == count) found.begin = end + static_cast<off_t>(line_start);
      in_entry = false;
      at = line_start - 1;
    }
  }
  if (in_entry) ++entries;
  if (entries < count || in_entry) found.begin = 0;
  return found;
}

using FileUse = InputHistory::FileUse;

void warn_refused(const std::string& program_name, const std::string& name, const char* why) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: コマンド履歴のファイル %s は使いません (%s)。\n", program_name.c_str(),
               name.c_str(), why);
}

// The history file, opened and checked; none when it is missing or refused.
Descriptor open_history_file(InputHistory& history, const std::string& program_name,
                             const std::string& name) {
  FileUse& file_use = history.file_use;
  PrivateFile opened = open_private_file_checked(system_text_or_bytes(name), false);
  if (opened.check == PrivateFileCheck::Missing) {
    file_use = FileUse::Missing;
    return {};
  }
  errno = opened.error_number;
  if (const char* why = refusal_of(opened.check)) {
    file_use = FileUse::Refused;
    // HISTFILE=/dev/null is the usual way to keep no history: no warning for it.
    if (name != "/dev/null") warn_refused(program_name, name, why);
    return {};
  }
  file_use = FileUse::Usable;
  return std::move(opened.file);
}

// The file's last `count` entries as the line editor takes them: Shift_JIS,
// line breaks unmarked, each ended by NUL. They are read under a shared lock,
// so that no other session's rewrite is seen half done, and only from where
// the entries kept begin.
std::string entries_for_editor(int fd, std::size_t count) {
  std::string entries;
  lock_file(fd, false);
  const std::optional<off_t> end = descriptor_size(fd);
  const std::optional<LastEntries> kept = end ? last_entries(fd, *end, count) : std::nullopt;
  const bool read = kept && read_file_part(fd, kept->begin,
                                           static_cast<std::size_t>(*end - kept->begin), entries);
  unlock_file(fd);
  if (!read) return {};
  // In place: what is written never passes what is still to be read.
  std::size_t length = 0;
  bool in_entry = false;
  for (const char c : entries) {
    if (c == '\n') {
      if (in_entry) entries[length++] = '\0';
      in_entry = false;
    } else {
      entries[length++] = c == kLineBreakMark ? '\n' : c;
      in_entry = true;
    }
  }
  if (in_entry) entries[length++] = '\0';
  entries.resize(length);
  return entries;
}

std::string stored_form(const std::vector<std::string>& entries) {
  std::string bytes;
  for (const std::string& entry : entries) {
    for (char c : entry) bytes.push_back(c == '\n' ? kLineBreakMark : c);
    bytes.push_back('\n');
  }
  return bytes;
}

// Adds this session's entries to what the file holds now (another session may
// have added its own meanwhile), under an exclusive lock: appended, then cut to
// the last HISTSIZE entries. The older lines keep their bytes. False, with
// errno, when the file cannot be written.
bool merge_into_file(const VariableStore* variables, const std::string& program_name,
                     const std::string& name, const std::vector<std::string>& entries) {
  PrivateFile opened = open_private_file_checked(system_text_or_bytes(name), true);
  if (opened.check != PrivateFileCheck::Usable) {
    errno = opened.error_number;
    if (const char* why = refusal_of(opened.check)) warn_refused(program_name, name, why);
    return opened.check != PrivateFileCheck::Failed && opened.check != PrivateFileCheck::Missing
               ? true  // warned instead
               : false;
  }
  const int fd = opened.file.get();
  if (!lock_file(fd, true)) return false;
  if (!entries.empty() && !append_to_file(fd, stored_form(entries))) return false;
  const std::optional<off_t> end = descriptor_size(fd);
  const std::optional<LastEntries> kept =
      end ? last_entries(fd, *end, history_size(variables)) : std::nullopt;
  if (!kept) return false;
  return !kept->more_before || move_to_start(fd, kept->begin);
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

// HISTCONTROL: ignorespace (an entry that starts with a blank is not kept),
// ignoredups (nor one equal to the entry before it), ignoreboth (both).
bool histcontrol_has(const VariableStore* variables, const char* word) {
  const char* value = variable_get(variables, "HISTCONTROL");
  if (value == nullptr) return false;
  return std::strcmp(value, word) == 0 || std::strcmp(value, "ignoreboth") == 0;
}

void add_pending_entry(InputHistory& history, const VariableStore* variables) {
  std::string entry = std::move(history.pending_entry);
  history.pending_entry.clear();
  if (entry.find_first_not_of(" \t\n\r") == std::string::npos) return;
  if (histcontrol_has(variables, "ignorespace") && (entry[0] == ' ' || entry[0] == '\t')) return;
  if (histcontrol_has(variables, "ignoredups") && history.last_recalled == entry) return;
  line_editor_history_add(entry);
  if (!carries_password(entry)) history.session_entries.push_back(entry);
  history.last_recalled = std::move(entry);
}

}  // namespace

bool input_history_kept(const InputHistory& history) { return history.kept; }

void input_history_start(InputHistory& history, const VariableStore* variables,
                         const std::string& program_name) {
  history.kept = line_editor_enabled();
  if (!history.kept) return;
  const std::optional<std::string> name = history_file_name(variables);
  if (!name) return;
  auto file = std::make_shared<Descriptor>(open_history_file(history, program_name, *name));
  if (!file->is_open()) return;
  // HISTSIZE as it is at start. Only the last entry is read now, for
  // ignoredups; the rest waits until it is first recalled, from the file
  // still open (entries another session added in between come with it).
  const std::size_t size = history_size(variables);
  std::string last = entries_for_editor(file->get(), std::min<std::size_t>(size, 1));
  if (!last.empty()) {
    last.pop_back();
    history.last_recalled = std::move(last);
  }
  line_editor_history_load_later([file, size] { return entries_for_editor(file->get(), size); });
}

void input_history_note_line(InputHistory& history, const VariableStore* variables,
                             const std::string& line, bool entry_complete) {
  if (!history.kept) return;
  if (!history.pending_entry.empty()) history.pending_entry.push_back('\n');
  history.pending_entry += line;
  if (entry_complete) add_pending_entry(history, variables);
}

void input_history_drop_pending(InputHistory& history) { history.pending_entry.clear(); }

void input_history_finish(InputHistory& history, const VariableStore* variables,
                          const std::string& program_name) {
  if (!history.kept) return;
  add_pending_entry(history, variables);
  const std::optional<std::string> name = history_file_name(variables);
  // A session that typed nothing leaves the file as it is, byte for byte.
  if (!name || history.file_use == FileUse::Refused || history.session_entries.empty()) return;
  std::vector<std::string> entries = std::move(history.session_entries);
  history.session_entries.clear();
  errno = 0;
  if (!merge_into_file(variables, program_name, *name, entries)) {
    if (errno == 0) errno = EIO;
    std::fflush(stdout);
    std::fprintf(stderr, "%s: コマンド履歴を %s に書き込めません: %s\n", program_name.c_str(),
                 name->c_str(), std::strerror(errno));
  }
}

std::vector<std::string> input_history_entries(const InputHistory& history,
                                               const VariableStore* variables) {
  if (!history.kept) return {};
  return kept_entries(variables, line_editor_history());
}

bool input_history_write_shown(const InputHistory& history, const VariableStore* variables,
                               const char* file_name) {
  const std::optional<std::string> name = system_text_from_sjis(file_name);
  if (!name) {
    errno = EILSEQ;
    return false;
  }
  FILE* file = std::fopen(name->c_str(), "wb");
  if (file == nullptr) return false;
  errno = 0;
  return close_written(file, write_entries(file, input_history_entries(history, variables), false));
}
