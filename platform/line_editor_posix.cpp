// GNU readline in place of the Windows console's own line editing. The library
// is opened with dlopen when editing is turned on, so that a program that only
// runs scripts never loads readline and the terminfo library under it: their
// relocations cost a start-up more than its own work does.

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/line_editor.h"

// Only the declarations: every call goes through the pointers loaded below.
#include <readline/history.h>
#include <readline/readline.h>

#include "platform/console.h"
#include "platform/free_deleter.h"
#include "platform/interrupt.h"

#ifndef KELM_READLINE_LIBRARY
#define KELM_READLINE_LIBRARY "libreadline.so.8"
#endif

namespace {

// The entries of readline this layer uses, found in the loaded library.
struct Readline {
  decltype(&::readline) read_line;
  decltype(&::add_history) add_history;
  decltype(&::history_get) history_get;
  decltype(&::history_set_pos) history_set_pos;
  decltype(&::rl_initialize) initialize;
  decltype(&::rl_variable_bind) variable_bind;
  decltype(&::rl_bind_key) bind_key;
  decltype(&::rl_insert) insert;
  decltype(&::rl_newline) newline;
  decltype(&::rl_rubout) rubout;
  decltype(&::rl_delete) delete_char;
  decltype(&::rl_complete) complete;
  decltype(&::rl_get_keymap) get_keymap;
  decltype(&::rl_display_match_list) display_match_list;
  decltype(&::rl_forced_update_display) forced_update_display;
  decltype(&::rl_readline_name) readline_name;
  decltype(&::rl_instream) instream;
  decltype(&::rl_outstream) outstream;
  decltype(&::rl_line_buffer) line_buffer;
  decltype(&::rl_point) point;
  decltype(&::rl_attempted_completion_function) attempted_completion_function;
  decltype(&::rl_attempted_completion_over) attempted_completion_over;
  decltype(&::rl_completion_append_character) completion_append_character;
  decltype(&::rl_completion_display_matches_hook) display_matches_hook;
  decltype(&::rl_completer_word_break_characters) word_break_characters;
  decltype(&::history_length) history_length;
  decltype(&::history_base) history_base;
  decltype(&::rl_catch_signals) catch_signals;
  decltype(&::rl_getc_function) getc_function;
  decltype(&::rl_prep_terminal) prep_terminal;
  decltype(&::rl_deprep_terminal) deprep_terminal;
};

Readline rl{};
bool load_tried = false;
bool loaded = false;
bool editing_enabled = false;
bool editor_prepared = false;
LineCompleter completer = nullptr;
// The history file's entries until they are first needed, and the entries
// added before that, already in the console's charset.
LineHistoryLoader history_loader;
std::vector<std::string> added_before_load;
// The bytes in front of the completed word, which every match repeats.
std::size_t shown_prefix_length = 0;

// One of readline's functions or variables, looked up by its name.
template <typename Pointer>
bool find_symbol(void* library, const char* name, Pointer& slot) {
  slot = reinterpret_cast<Pointer>(dlsym(library, name));
  return slot != nullptr;
}

bool find_entries(void* library) {
  return find_symbol(library, "readline", rl.read_line) &&
         find_symbol(library, "add_history", rl.add_history) &&
         find_symbol(library, "history_get", rl.history_get) &&
         find_symbol(library, "history_set_pos", rl.history_set_pos) &&
         find_symbol(library, "rl_initialize", rl.initialize) &&
         find_symbol(library, "rl_variable_bind", rl.variable_bind) &&
         find_symbol(library, "rl_bind_key", rl.bind_key) &&
         find_symbol(library, "rl_insert", rl.insert) &&
         find_symbol(library, "rl_newline", rl.newline) &&
         find_symbol(library, "rl_rubout", rl.rubout) &&
         find_symbol(library, "rl_delete", rl.delete_char) &&
         find_symbol(library, "rl_complete", rl.complete) &&
         find_symbol(library, "rl_get_keymap", rl.get_keymap) &&
         find_symbol(library, "rl_display_match_list", rl.display_match_list) &&
         find_symbol(library, "rl_forced_update_display", rl.forced_update_display) &&
         find_symbol(library, "rl_readline_name", rl.readline_name) &&
         find_symbol(library, "rl_instream", rl.instream) &&
         find_symbol(library, "rl_outstream", rl.outstream) &&
         find_symbol(library, "rl_line_buffer", rl.line_buffer) &&
         find_symbol(library, "rl_point", rl.point) &&
         find_symbol(library, "rl_attempted_completion_function",
                     rl.attempted_completion_function) &&
         find_symbol(library, "rl_attempted_completion_over", rl.attempted_completion_over) &&
         find_symbol(library, "rl_completion_append_character", rl.completion_append_character) &&
         find_symbol(library, "rl_completion_display_matches_hook", rl.display_matches_hook) &&
         find_symbol(library, "rl_completer_word_break_characters", rl.word_break_characters) &&
         find_symbol(library, "history_length", rl.history_length) &&
         find_symbol(library, "history_base", rl.history_base) &&
         find_symbol(library, "rl_catch_signals", rl.catch_signals) &&
         find_symbol(library, "rl_getc_function", rl.getc_function) &&
         find_symbol(library, "rl_prep_terminal", rl.prep_terminal) &&
         find_symbol(library, "rl_deprep_terminal", rl.deprep_terminal);
}

// The library and, when it could not be opened, why (dlerror's text is the
// opening thread's own).
struct OpenedLibrary {
  void* library = nullptr;
  std::string reason;
};

OpenedLibrary open_library() {
  OpenedLibrary opened;
  opened.library = dlopen(KELM_READLINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (opened.library == nullptr) {
    const char* reason = dlerror();
    opened.reason = reason != nullptr ? reason : "";
  }
  return opened;
}

std::future<OpenedLibrary> early_library;

bool load_readline() {
  if (load_tried) return loaded;
  load_tried = true;
  const OpenedLibrary opened = early_library.valid() ? early_library.get() : open_library();
  void* library = opened.library;
  loaded = library != nullptr && find_entries(library);
  if (!loaded) {
    std::fflush(stdout);
    std::fprintf(stderr, "行編集のライブラリ %s を読み込めません。行編集なしで続けます。%s\n",
                 KELM_READLINE_LIBRARY, opened.reason.c_str());
  }
  return loaded;
}

char* copy_for_readline(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

std::string common_prefix(const std::vector<std::string>& words) {
  std::string prefix = words.front();
  for (const std::string& word : words) {
    std::size_t same = 0;
    while (same < prefix.size() && same < word.size() && prefix[same] == word[same]) ++same;
    prefix.resize(same);
  }
  return prefix;
}

// readline's match list: the common part first, then each candidate (or the
// one candidate alone), all in the console's charset and each the whole line
// up to the cursor, since the word readline replaces starts at the line start.
// Several candidates whose common part does not continue the typed word (a
// folded or quoted form of it) leave the word as typed.
char** match_list(const std::string& prefix, const std::string& typed,
                  const std::vector<std::string>& shown) {
  const std::size_t count = shown.size() == 1 ? 1 : shown.size() + 1;
  auto** matches = static_cast<char**>(std::calloc(count + 1, sizeof(char*)));
  if (matches == nullptr) return nullptr;
  std::string common = common_prefix(shown);
  if (shown.size() > 1 && common.compare(0, typed.size(), typed) != 0) common = typed;
  matches[0] = copy_for_readline(prefix + common);
  if (shown.size() > 1) {
    for (std::size_t i = 0; i < shown.size(); ++i)
      matches[i + 1] = copy_for_readline(prefix + shown[i]);
  }
  return matches;
}

// A candidate whose console form would not come back as the same Shift_JIS
// bytes is left out: the line must convert back unchanged.
std::optional<std::string> shown_form(const std::string& candidate) {
  std::string shown = console_output_from_cp932(candidate);
  const std::optional<std::string> back = console_text_to_cp932(shown);
  if (!back || *back != candidate) return std::nullopt;
  return shown;
}

char** complete_line(const char* /*text*/, int /*start*/, int end) {
  *rl.attempted_completion_over = 1;
  if (completer == nullptr) return nullptr;
  const std::string typed(*rl.line_buffer);
  const std::optional<std::string> line = console_text_to_cp932(typed);
  const std::optional<std::string> before_cursor =
      console_text_to_cp932(typed.substr(0, static_cast<std::size_t>(end)));
  if (!line || !before_cursor) return nullptr;
  const LineCompletion completion = completer(*line, before_cursor->size());
  std::vector<std::string> shown;
  for (const std::string& candidate : completion.candidates) {
    if (std::optional<std::string> form = shown_form(candidate)) shown.push_back(*form);
  }
  if (shown.empty()) return nullptr;
  const std::size_t word_start = std::min(completion.word_start, before_cursor->size());
  const std::string prefix = console_output_from_cp932(line->substr(0, word_start));
  const std::string typed_word = console_output_from_cp932(before_cursor->substr(word_start));
  shown_prefix_length = prefix.size();
  *rl.completion_append_character = completion.finished && shown.size() == 1 ? ' ' : '\0';
  return match_list(prefix, typed_word, shown);
}

// The list shows the candidates, not the line in front of them.
void display_matches(char** matches, int count, int longest) {
  std::vector<char*> words;
  for (int i = 0; i <= count; ++i) {
    char* match = matches[i];
    words.push_back(std::strlen(match) >= shown_prefix_length ? match + shown_prefix_length
                                                              : match);
  }
  words.push_back(nullptr);
  const int shortened = std::max(1, longest - static_cast<int>(shown_prefix_length));
  rl.display_match_list(words.data(), count, shortened);
  rl.forced_update_display();
}

// On a converting console the standard streams are converting stdio streams;
// readline must talk to the terminal itself, in the terminal's charset.
FILE* raw_stream(int fd, const char* mode) {
  int copy = dup(fd);
  if (copy < 0) return nullptr;
  FILE* stream = fdopen(copy, mode);
  if (stream == nullptr) close(copy);
  return stream;
}

// Ctrl-Z while the editor holds the terminal in its own mode: readline's own
// signal handling is off (the terminal's handlers take the interrupt), so the
// editor gives the terminal back before the program stops and takes it again
// when it goes on.
volatile sig_atomic_t stop_key_came = 0;

void on_stop_key(int) { stop_key_came = 1; }

bool take_stop_key() {
  struct sigaction current {};
  sigaction(SIGTSTP, nullptr, &current);
  // A stop key the process was started to ignore (or that another handles) is left alone.
  if (current.sa_handler != SIG_DFL && current.sa_handler != on_stop_key) return false;
  struct sigaction handling {};
  sigemptyset(&handling.sa_mask);
  handling.sa_handler = on_stop_key;  // no SA_RESTART: the read breaks off
  return sigaction(SIGTSTP, &handling, nullptr) == 0;
}

void leave_stop_key() { std::signal(SIGTSTP, SIG_DFL); }

void stop_with_the_terminal_given_back() {
  rl.deprep_terminal();
  leave_stop_key();
  std::raise(SIGTSTP);  // the program stops here until it is continued
  take_stop_key();
  rl.prep_terminal(1);
  rl.forced_update_display();
}

// The stop key is the editor's while it reads a line.
struct StopKeyWhileEditing {
  StopKeyWhileEditing() : taken(take_stop_key()) {}
  ~StopKeyWhileEditing() {
    if (taken) leave_stop_key();
  }
  StopKeyWhileEditing(const StopKeyWhileEditing&) = delete;
  StopKeyWhileEditing& operator=(const StopKeyWhileEditing&) = delete;
  bool taken;
};

// Adds the entries of a block, each ended by NUL, from where they lie in it
// (readline copies each).
void add_entries_of(const std::string& block) {
  for (std::size_t begin = 0, end = block.find('\0'); end != std::string::npos;
       begin = end + 1, end = block.find('\0', begin))
    rl.add_history(block.c_str() + begin);
}

// The file's entries first, then those added meanwhile.
void load_history() {
  if (!history_loader) return;
  const LineHistoryLoader loader = std::move(history_loader);
  history_loader = nullptr;
  add_entries_of(console_output_from_cp932(loader()));
  for (const std::string& entry : added_before_load) rl.add_history(entry.c_str());
  added_before_load = {};
  // No recall has moved along the list yet: the next one starts after its end.
  rl.history_set_pos(*rl.history_length);
}

// Whether the key, as the editor binds it now, only types text, completes,
// rubs out, deletes (Ctrl-D, also the end of input) or ends the line. Any
// other key might recall (the arrows, Ctrl-R, Meta-., an inputrc's own
// bindings, vi's keys after Escape), so the history is loaded before the
// editor acts on it; the key that starts a sequence of keys is never one of
// these.
bool only_types(unsigned char key) {
  const KEYMAP_ENTRY& entry = rl.get_keymap()[key];
  return entry.type == ISFUNC && (entry.function == rl.insert || entry.function == rl.newline ||
                                  entry.function == rl.complete || entry.function == rl.rubout ||
                                  entry.function == rl.delete_char);
}

// A key for the editor. An interrupt, or a signal that ends the run, breaks
// off the read (the terminal holds no SA_RESTART then): the line is taken as
// entered, and the reader, who sees what came, drops it.
int read_key(FILE* stream) {
  for (;;) {
    unsigned char byte = 0;
    const ssize_t got = read(fileno(stream), &byte, 1);
    if (got == 1) {
      if (history_loader && !only_types(byte)) load_history();
      return byte;
    }
    if (got == 0 || errno != EINTR) return EOF;
    if (interrupt_noted() || ending_signal_pending()) return '\n';
    if (stop_key_came != 0) {
      stop_key_came = 0;
      stop_with_the_terminal_given_back();
    }
  }
}

void prepare_editor() {
  if (editor_prepared) return;
  editor_prepared = true;
  *rl.readline_name = "kelmj";
  FILE* input = nullptr;
  FILE* output = nullptr;
  if (console_converts()) {
    input = raw_stream(0, "r");
    output = raw_stream(1, "w");
  }
  *rl.instream = input != nullptr ? input : stdin;
  *rl.outstream = output != nullptr ? output : stdout;
  // readline takes LC_CTYPE from the environment; the console layer has
  // already chosen the locale the terminal's text is in.
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  const std::string chosen_locale = locale != nullptr ? locale : "C";
  rl.initialize();
  std::setlocale(LC_CTYPE, chosen_locale.c_str());
  // The terminal's own handlers take the interrupt and the ending signals.
  *rl.catch_signals = 0;
  *rl.getc_function = read_key;
  // Shift_JIS bytes pass through as typed, even in the C locale.
  rl.variable_bind("input-meta", "on");
  rl.variable_bind("output-meta", "on");
  rl.variable_bind("convert-meta", "off");
  // A pasted block is read line by line, as the console delivers it.
  rl.variable_bind("enable-bracketed-paste", "off");
  // The terminal's completer finds the word itself: readline hands it the
  // whole line up to the cursor.
  *rl.word_break_characters = "";
  *rl.attempted_completion_function = complete_line;
  *rl.display_matches_hook = display_matches;
  // Without a completer a tab is text in SQL, not a request for file names.
  rl.bind_key('\t', completer != nullptr ? rl.complete : rl.insert);
}

}  // namespace

void line_editor_load_early() {
  if (load_tried || early_library.valid()) return;
  std::packaged_task<OpenedLibrary()> opening(open_library);
  std::future<OpenedLibrary> result = opening.get_future();
  // The thread takes no signal: the terminal's handlers must interrupt the
  // main thread's waits.
  sigset_t all{}, kept{};
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &kept);
  try {
    std::thread(std::move(opening)).detach();
    early_library = std::move(result);
  } catch (const std::system_error&) {
    // No thread: line_editor_enable opens the library itself.
  }
  pthread_sigmask(SIG_SETMASK, &kept, nullptr);
}

bool line_editor_enable(bool on) {
  editing_enabled = on && load_readline();
  return editing_enabled;
}

bool line_editor_enabled() { return editing_enabled; }

void line_editor_set_completer(LineCompleter line_completer) {
  completer = line_completer;
  if (editor_prepared) rl.bind_key('\t', completer != nullptr ? rl.complete : rl.insert);
}

std::optional<std::string> line_editor_read(const char* prompt_cp932) {
  prepare_editor();
  std::fflush(stdout);
  std::fflush(stderr);
  const bool converts = console_converts();
  const std::string prompt =
      converts ? console_output_from_cp932(prompt_cp932) : std::string(prompt_cp932);
  const StopKeyWhileEditing stop_key;
  for (;;) {
    std::unique_ptr<char, FreeDeleter> typed(rl.read_line(prompt.c_str()));
    if (!typed) return std::nullopt;
    std::string line(typed.get());
    if (!converts) return line;
    // A line with a character that has no Shift_JIS form was reported; ask again.
    if (auto converted = console_input_to_content(line)) return converted;
  }
}

void line_editor_history_add(const std::string& entry_cp932) {
  if (!loaded) return;
  std::string shown = console_output_from_cp932(entry_cp932);
  if (history_loader)
    added_before_load.push_back(std::move(shown));
  else
    rl.add_history(shown.c_str());
}

void line_editor_history_load_later(LineHistoryLoader loader) {
  if (loaded) history_loader = std::move(loader);
}

std::vector<std::string> line_editor_history() {
  std::vector<std::string> entries;
  if (!loaded) return entries;
  load_history();
  for (int offset = 0; offset < *rl.history_length; ++offset) {
    const HIST_ENTRY* entry = rl.history_get(*rl.history_base + offset);
    if (entry == nullptr || entry->line == nullptr) continue;
    // Entries were typed (or read as Shift_JIS), so they convert back.
    entries.push_back(console_text_to_cp932(entry->line).value_or(entry->line));
  }
  return entries;
}
