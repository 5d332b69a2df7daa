// The console boundary on POSIX terminals. The core writes Shift_JIS; a UTF-8
// terminal would show it as junk, so stdout, stderr and stdin are swapped for
// streams that convert while they are terminals under a UTF-8 locale.

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

#include "platform/console.h"
#include "platform/cp932_table.h"
#include "platform/runtime.h"
#include "platform/system_text.h"

namespace {

bool converting = false;
// The content charset; empty for Shift_JIS.
std::string content_charset;
// Inside a ConsoleContentScope: pagers opened convert from the content charset.
bool content_scope_open = false;

// A converting stream over a descriptor (or over a pipe that owns it).
struct ConvertingStream {
  int fd = -1;
  FILE* pipe = nullptr;
  // Opened at the first text that needs it, so that ASCII output (most of
  // it) costs no conversion and a run that writes none loads no converter.
  iconv_t converter = reinterpret_cast<iconv_t>(-1);
  std::string to, from;
  std::string pending;  // an incomplete character carried to the next call
  std::string ready;    // converted input not yet handed out
};

ConvertingStream* stdout_stream = nullptr;
ConvertingStream* stderr_stream = nullptr;
ConvertingStream* stdin_stream = nullptr;
// The C library's own standard output under a converting one: content bytes
// that must reach a pipe or file unconverted are written through it.
FILE* unconverted_stdout = nullptr;

// Pager streams that convert; they close their pipe themselves.
std::set<FILE*> converting_pagers;

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Converts as much of input as forms whole characters; an incomplete tail stays
// in input. Bytes that are no character of the source charset become '?', or,
// when strict, stop the conversion with *failed set and input at the culprit.
std::string convert(iconv_t converter, std::string& input, bool strict = false,
                    bool* failed = nullptr) {
  std::string output;
  char buffer[4096];
  char* in = input.data();
  size_t in_left = input.size();
  while (in_left > 0) {
    char* out = buffer;
    size_t out_left = sizeof buffer;
    size_t result = iconv(converter, &in, &in_left, &out, &out_left);
    output.append(buffer, static_cast<size_t>(out - buffer));
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    if (strict) {
      *failed = true;
      break;
    }
    if (errno == EINVAL) break;  // incomplete character: wait for its rest
    output.push_back('?');       // EILSEQ
    ++in;
    --in_left;
  }
  input.erase(0, input.size() - in_left);
  return output;
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

iconv_t converter_of(ConvertingStream* stream) {
  if (stream->converter == kNoConverter)
    stream->converter = iconv_open(stream->to.c_str(), stream->from.c_str());
  return stream->converter;
}

bool is_ascii(const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (static_cast<unsigned char>(data[i]) >= 0x80) return false;
  return true;
}

ssize_t converting_write(void* cookie, const char* data, size_t size) {
  auto* stream = static_cast<ConvertingStream*>(cookie);
  // ASCII is the same in every charset the console converts between.
  if (stream->pending.empty() && is_ascii(data, size)) {
    if (!write_all(stream->fd, data, size)) return -1;
    return static_cast<ssize_t>(size);
  }
  if (converter_of(stream) == kNoConverter) {
    if (!write_all(stream->fd, data, size)) return -1;
    return static_cast<ssize_t>(size);
  }
  stream->pending.append(data, size);
  std::string converted = convert(stream->converter, stream->pending);
  if (!write_all(stream->fd, converted.data(), converted.size())) return -1;
  return static_cast<ssize_t>(size);
}

// Bytes of text up to its last whole character in the converter's source
// charset: an incomplete one at the end is left out. A byte that can never
// start a character counts as whole: the strict conversion reports it.
size_t whole_characters_length(iconv_t converter, const std::string& text) {
  std::string input = text;
  char* in = input.data();
  size_t in_left = input.size();
  char buffer[4096];
  size_t whole = text.size();
  while (in_left > 0) {
    char* out = buffer;
    size_t out_left = sizeof buffer;
    if (iconv(converter, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    if (errno == EINVAL) whole = text.size() - in_left;
    break;
  }
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // the stream's next use starts afresh
  return whole;
}

ssize_t converting_read(void* cookie, char* data, size_t size) {
  auto* stream = static_cast<ConvertingStream*>(cookie);
  while (stream->ready.empty()) {
    char buffer[4096];
    ssize_t got = read(stream->fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got;
    std::string typed = stream->pending + std::string(buffer, static_cast<size_t>(got));
    stream->pending.clear();
    if (converter_of(stream) == kNoConverter) {
      stream->ready = typed;
      break;
    }
    // Keep an incomplete character at the end for the next read.
    const size_t whole = whole_characters_length(stream->converter, typed);
    stream->pending = typed.substr(whole);
    typed.resize(whole);
    if (auto converted = console_input_to_content(typed)) stream->ready = *converted;
  }
  size_t count = std::min(size, stream->ready.size());
  std::memcpy(data, stream->ready.data(), count);
  stream->ready.erase(0, count);
  return static_cast<ssize_t>(count);
}

// The exit status of the pager the last converting close waited for.
int converting_pager_status = 0;

int converting_close(void* cookie) {
  auto* stream = static_cast<ConvertingStream*>(cookie);
  int status = 0;
  if (stream->pipe != nullptr) converting_pager_status = status = pipe_close(stream->pipe);
  if (stream->converter != kNoConverter) iconv_close(stream->converter);
  delete stream;
  return status;
}

// The console speaks the system's charset: one rule for every door.
const char* console_charset() { return system_charset().c_str(); }

// Longer than this, a text is worth the filling of cp932_table's table.
constexpr std::size_t kTableWorthIt = 64 * 1024;

bool is_utf8(std::string_view charset) {
  if (charset.size() != 5 && charset.size() != 4) return false;
  std::string folded;
  for (char c : charset)
    if (c != '-') folded.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return folded == "UTF8";
}

// The charsets were tried when the system's charset was chosen; the
// converter opens when first needed.
ConvertingStream* new_stream(int fd, const char* to, const char* from) {
  auto* stream = new ConvertingStream;
  stream->fd = fd;
  stream->to = to;
  stream->from = from;
  return stream;
}

FILE* open_writer(ConvertingStream* stream, int buffering) {
  cookie_io_functions_t functions{nullptr, converting_write, nullptr, converting_close};
  FILE* file = fopencookie(stream, "w", functions);
  if (file != nullptr) setvbuf(file, nullptr, buffering, BUFSIZ);
  return file;
}

// Swaps one standard output stream for a converting one: a terminal, a pipe
// and a file alike get the system's charset. A terminal keeps the buffering
// asked for; a pipe or file is written in blocks, as the C library would.
FILE* convert_output(FILE* original, ConvertingStream*& slot, int buffering) {
  int fd = fileno(original);
  if (fd < 0) return original;
  if (isatty(fd) != 1 && buffering == _IOLBF) buffering = _IOFBF;
  ConvertingStream* stream = new_stream(fd, console_charset(), "CP932");
  if (stream == nullptr) return original;
  FILE* file = open_writer(stream, buffering);
  if (file == nullptr) {
    converting_close(stream);
    return original;
  }
  fflush(original);
  slot = stream;
  return file;
}

FILE* convert_input(FILE* original) {
  int fd = fileno(original);
  if (isatty(fd) != 1) return original;
  ConvertingStream* stream = new_stream(fd, "CP932", console_charset());
  if (stream == nullptr) return original;
  cookie_io_functions_t functions{converting_read, nullptr, nullptr, converting_close};
  FILE* file = fopencookie(stream, "r", functions);
  if (file == nullptr) {
    converting_close(stream);
    return original;
  }
  stdin_stream = stream;
  return file;
}

bool conversion_wanted() {
  const char* setting = std::getenv("KELM_CONSOLE_CONVERSION");
  if (setting != nullptr && (std::strcmp(setting, "off") == 0 || std::strcmp(setting, "0") == 0))
    return false;
  if (!system_text_converts()) return false;
  // The line editor measures what is typed by the locale's characters.
  std::setlocale(LC_CTYPE, "");
  return true;
}

}  // namespace

void console_install() {
  if (!conversion_wanted()) return;
  converting = true;
  // Block-buffered, as a pipe or a file is: every prompt, question and
  // result's end flushes it, and line buffering would convert and write a
  // large table a few lines at a time.
  FILE* original_stdout = stdout;
  stdout = convert_output(stdout, stdout_stream, _IOFBF);
  if (stdout != original_stdout) unconverted_stdout = original_stdout;
  stderr = convert_output(stderr, stderr_stream, _IONBF);
  stdin = convert_input(stdin);
}

bool console_converts() { return converting; }

int console_stream_descriptor(FILE* stream) {
  if (stream == stdout && stdout_stream != nullptr) return stdout_stream->fd;
  if (stream == stderr && stderr_stream != nullptr) return stderr_stream->fd;
  if (stream == stdin && stdin_stream != nullptr) return stdin_stream->fd;
  return fileno(stream);
}

bool stream_is_terminal(FILE* stream) { return isatty(console_stream_descriptor(stream)) == 1; }

FILE* console_content_stream(FILE* stream) {
  if (stream != stdout || unconverted_stdout == nullptr || stream_is_terminal(stream))
    return stream;
  std::fflush(stdout);  // what was written before comes first
  return unconverted_stdout;
}

namespace {

// Strict conversion of console text; on failure `rest` starts at the culprit.
std::optional<std::string> strict_cp932(const std::string& text, std::string& rest) {
  rest = text;
  if (!converting) return text;
  iconv_t converter = iconv_open("CP932", console_charset());
  if (converter == reinterpret_cast<iconv_t>(-1)) return text;
  bool failed = false;
  std::string result = convert(converter, rest, true, &failed);
  iconv_close(converter);
  if (failed) return std::nullopt;
  return result;
}

}  // namespace

std::optional<std::string> console_text_to_cp932(const std::string& text) {
  std::string rest;
  return strict_cp932(text, rest);
}

std::optional<std::string> console_input_to_cp932(const std::string& typed) {
  std::string rest;
  if (std::optional<std::string> result = strict_cp932(typed, rest)) return result;
  const std::string culprit = first_character_without_sjis(rest);
  console_report_without_shift_jis(culprit.empty() ? rest.substr(0, 1) : culprit);
  return std::nullopt;
}

void console_report_without_shift_jis(const std::string& character) {
  // The offending character, shown as it was typed; the rest in the charset of
  // standard error (Shift_JIS unless it is a converting console).
  const auto text = [](const std::string& sjis) {
    return stderr_stream != nullptr ? console_output_from_cp932(sjis) : sjis;
  };
  std::string shown = text("入力の文字 \"") + character +
                      text("\" は Shift_JIS で表せません。その行は無視されます。\n");
  fflush(stdout);
  write_all(console_stream_descriptor(stderr), shown.data(), shown.size());
}

void console_set_content_charset(const char* charset) {
  content_charset.clear();
  system_text_set_content_charset(nullptr);
  if (charset == nullptr) return;
  const std::string name = charset;
  for (const char* sjis : {"CP932", "SJIS", "SHIFT_JIS", "Shift_JIS"})
    if (name == sjis) return;
  content_charset = name;
  system_text_set_content_charset(charset);
}

std::optional<std::string> console_input_to_content(const std::string& typed) {
  if (!converting || content_charset.empty()) return console_input_to_cp932(typed);
  iconv_t converter = iconv_open(content_charset.c_str(), console_charset());
  if (converter == reinterpret_cast<iconv_t>(-1)) return console_input_to_cp932(typed);
  std::string rest = typed;
  bool failed = false;
  std::string result = convert(converter, rest, true, &failed);
  iconv_close(converter);
  if (!failed) return result;
  console_report_without_shift_jis(rest.substr(0, 1));
  return std::nullopt;
}

ConsoleContentScope::ConsoleContentScope() : was_open_(content_scope_open) {
  content_scope_open = true;
  if (was_open_ || stdout_stream == nullptr || content_charset.empty()) return;
  iconv_t content = iconv_open(console_charset(), content_charset.c_str());
  if (content == reinterpret_cast<iconv_t>(-1)) return;
  std::fflush(stdout);
  saved_ = stdout_stream->converter;
  stdout_stream->converter = content;
  swapped_ = true;
}

ConsoleContentScope::~ConsoleContentScope() {
  content_scope_open = was_open_;
  if (!swapped_) return;
  std::fflush(stdout);
  stdout_stream->pending.clear();
  iconv_close(stdout_stream->converter);
  stdout_stream->converter = saved_;
}

std::string console_output_from_cp932(const std::string& text) {
  if (!converting) return text;
  // A long text (the history at start) goes by the table, which costs its
  // filling once: iconv spends about a hundred instructions on every byte.
  if (text.size() >= kTableWorthIt && is_utf8(console_charset()))
    if (std::optional<std::string> converted = cp932_to_utf8_by_table(text)) return *converted;
  iconv_t converter = iconv_open(console_charset(), "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return text;
  std::string input = text;
  std::string result = convert(converter, input);
  result += input;  // an incomplete last character stays as it is
  iconv_close(converter);
  return result;
}

FILE* console_open_pager(const char* command) {
  FILE* pipe = pipe_open(command, "w");
  if (pipe == nullptr || stdout_stream == nullptr) return pipe;
  // The pager shows what it gets on the terminal: feed it the terminal's charset.
  const char* source =
      content_scope_open && !content_charset.empty() ? content_charset.c_str() : "CP932";
  ConvertingStream* stream = new_stream(fileno(pipe), console_charset(), source);
  if (stream == nullptr) return pipe;
  stream->pipe = pipe;
  FILE* file = open_writer(stream, _IOFBF);
  if (file == nullptr) {
    converting_close(stream);
    return nullptr;
  }
  converting_pagers.insert(file);
  return file;
}

int console_close_pager(FILE* pipe) {
  if (converting_pagers.erase(pipe) == 0) return pipe_close(pipe);
  converting_pager_status = -1;
  fclose(pipe);  // closes and waits for the pipe underneath
  return converting_pager_status;
}

namespace {

// The terminal of the ConsoleKeys in force, and its settings before them.
int keys_fd = -1;
int keys_depth = 0;
termios keys_saved{};

// Keys arrive one at a time and unseen; Ctrl-C is a key like the others, as a
// console key read gives it, so the terminal is never left without echo.
bool enter_key_mode(int fd, termios& saved) {
  if (tcgetattr(fd, &saved) != 0) return false;
  termios keys = saved;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  keys.c_iflag &= static_cast<tcflag_t>(~ICRNL);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &keys) == 0;
}

int read_key(int fd) {
  unsigned char key = 13;
  ssize_t got;
  do {
    got = read(fd, &key, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1 || key == '\n') key = 13;
  return key;
}

// Takes the terminal on fd (ours to close) into key mode for the outermost holder.
void hold_keys(int fd) {
  if (keys_depth++ > 0) {
    if (fd >= 0) close(fd);
    return;
  }
  keys_fd = fd;
  if (keys_fd >= 0 && !enter_key_mode(keys_fd, keys_saved)) {
    close(keys_fd);
    keys_fd = -1;
  }
}

}  // namespace

ConsoleKeys::ConsoleKeys() { hold_keys(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)); }

ConsoleKeys::ConsoleKeys(int fd) {
  hold_keys(isatty(fd) == 1 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1);
}

ConsoleKeys::~ConsoleKeys() {
  if (--keys_depth > 0 || keys_fd < 0) return;
  tcsetattr(keys_fd, TCSANOW, &keys_saved);
  close(keys_fd);
  keys_fd = -1;
}

void console_keys_restore() {
  if (keys_fd >= 0) tcsetattr(keys_fd, TCSANOW, &keys_saved);
}

namespace {

// The controlling terminal for one question; closed with the holder.
class TtyHandle {
 public:
  TtyHandle() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~TtyHandle() {
    if (fd_ >= 0) close(fd_);
  }
  TtyHandle(const TtyHandle&) = delete;
  TtyHandle& operator=(const TtyHandle&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool console_tty_present() { return TtyHandle().fd() >= 0; }

bool console_tty_write(const std::string& text) {
  const TtyHandle tty;
  if (tty.fd() < 0) return false;
  const std::string shown = console_output_from_cp932(text);
  return write_all(tty.fd(), shown.data(), shown.size());
}

namespace {

std::optional<std::string> read_tty_line(int fd) {
  std::string typed;
  for (;;) {
    char byte;
    const ssize_t got = read(fd, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) {
      if (typed.empty()) return std::nullopt;
      break;
    }
    if (byte == '\n') break;
    typed.push_back(byte);
  }
  if (!typed.empty() && typed.back() == '\r') typed.pop_back();
  return console_converts() ? console_input_to_cp932(typed) : typed;
}

}  // namespace

std::optional<std::string> console_tty_read_line() {
  const TtyHandle tty;
  if (tty.fd() < 0) return std::nullopt;
  return read_tty_line(tty.fd());
}

std::optional<std::string> console_tty_read_secret(const std::string& question) {
  const TtyHandle tty;
  if (tty.fd() < 0) return std::nullopt;
  termios saved{};
  const bool restore = tcgetattr(tty.fd(), &saved) == 0;
  if (restore) {
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    quiet.c_lflag |= ECHONL;  // the line end still shows, so the next text starts afresh
    tcsetattr(tty.fd(), TCSANOW, &quiet);
  }
  std::optional<std::string> typed;
  if (console_tty_write(question)) typed = read_tty_line(tty.fd());
  if (restore) tcsetattr(tty.fd(), TCSANOW, &saved);
  return typed;
}

int console_getch() {
  if (keys_fd >= 0) return read_key(keys_fd);
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 13;
  termios saved{};
  bool raw = enter_key_mode(fd, saved);
  int key = read_key(fd);
  if (raw) tcsetattr(fd, TCSANOW, &saved);
  close(fd);
  return key;
}

ConsoleEchoOff::ConsoleEchoOff() {
  fd_ = console_stream_descriptor(stdin);
  if (fd_ < 0 || isatty(fd_) != 1 || tcgetattr(fd_, &saved_) != 0) return;
  termios quiet = saved_;
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  // TCSANOW: what was typed ahead is the answer or the next line, not junk.
  restore_ = tcsetattr(fd_, TCSANOW, &quiet) == 0;
}

ConsoleEchoOff::~ConsoleEchoOff() {
  if (restore_) tcsetattr(fd_, TCSANOW, &saved_);
}
