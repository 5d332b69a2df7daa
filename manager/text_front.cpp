// The text front: one screen for the dialog, one for each message box.

#include "manager/text_front.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "manager/manager_session.h"
#include "manager/manager_start.h"
#include "manager/manager_texts.h"
#include "platform/console.h"

namespace {

constexpr int kEscapeKey = 27;
constexpr int kInterruptKey = 3;  // Ctrl+C, the terminal's close box
constexpr int kEndOfInput = -1;
constexpr int kMessageReady = -2;
constexpr std::size_t kDialogWidth = 84;

// The terminal's modes come back also when a signal from outside ends the manager.
void leave_on_signal(int signal_number) {
  console_keys_restore();
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Messages of the supervisor thread, shown by the front's own thread.
struct MessageQueue {
  std::mutex lock;
  std::deque<std::string> messages;
  int wake[2] = {-1, -1};

  void post(const char* message) {
    {
      std::lock_guard<std::mutex> guard(lock);
      messages.emplace_back(message);
    }
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(wake[1], &byte, 1);
  }
  bool take(std::string& message) {
    char byte;
    [[maybe_unused]] ssize_t got = read(wake[0], &byte, 1);
    std::lock_guard<std::mutex> guard(lock);
    if (messages.empty()) return false;
    message = std::move(messages.front());
    messages.pop_front();
    return true;
  }
};

MessageQueue queue;

bool byte_waiting(int milliseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, milliseconds) > 0;
}

// The next key, or kMessageReady when the supervisor has something to say (only
// when asked to listen for it). A lone Escape is Escape; the sequences of cursor
// and function keys, which also begin with it, are read and ignored.
int next_key(bool listen_for_messages) {
  while (true) {
    pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {queue.wake[0], POLLIN, 0}};
    if (poll(sources, listen_for_messages ? 2 : 1, -1) < 0) continue;
    if (sources[1].revents & POLLIN) return kMessageReady;
    if (!(sources[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    unsigned char byte;
    if (read(STDIN_FILENO, &byte, 1) != 1) return kEndOfInput;
    if (byte != kEscapeKey || !byte_waiting(30)) return byte;
    while (byte_waiting(30) && read(STDIN_FILENO, &byte, 1) == 1) {
    }
  }
}

std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// "+- caption ---+" across the width.
std::string top_border(const std::string& caption, std::size_t width) {
  std::string line = "+- " + caption + " ";
  if (line.size() < width - 1) line += std::string(width - 1 - line.size(), '-');
  return line + "+";
}

std::string bottom_border(std::size_t width) { return "+" + std::string(width - 2, '-') + "+"; }

std::string framed(const std::string& text, std::size_t width) {
  return "| " + padded(text, width - 4) + " |";
}

// "&Startup" as "[(S)tartup]" when enabled, " -Startup- " when not.
std::string button(const char* label, bool enabled) {
  std::string text;
  for (const char* c = label; *c != '\0'; ++c) {
    if (*c != '&') {
      text.push_back(*c);
    } else if (c[1] != '\0') {
      text += enabled ? std::string("(") + c[1] + ")" : std::string(1, c[1]);
      ++c;
    }
  }
  return enabled ? "[" + text + "]" : " -" + text + "- ";
}

void clear_screen() {
  if (isatty(STDOUT_FILENO)) std::fputs("\033[H\033[2J", stdout);
}

void show_lines(const std::string& lines) {
  clear_screen();
  std::fputs(lines.c_str(), stdout);
  std::fflush(stdout);
}

std::string dialog_screen(ManagerState state) {
  namespace t = manager_texts;
  ButtonStates buttons = buttons_for(state);
  std::size_t inner = kDialogWidth - 4;
  std::string version(t::kVersionText);
  std::size_t newline = version.find('\n');
  std::string screen = top_border(t::kDialogCaption, kDialogWidth) + "\n";
  screen += framed("", kDialogWidth) + "\n";
  screen += framed(" /PG\\  " + version.substr(0, newline), kDialogWidth) + "\n";
  screen += framed(" \\__/  " + version.substr(newline + 1), kDialogWidth) + "\n";
  screen += framed("", kDialogWidth) + "\n";
  screen += framed(top_border(t::kPrecautionTitle, inner), kDialogWidth) + "\n";
  for (const char* line : t::kPrecautionLines) {
    screen += framed(framed(line, inner), kDialogWidth) + "\n";
  }
  screen += framed(bottom_border(inner), kDialogWidth) + "\n";
  screen += framed("", kDialogWidth) + "\n";
  screen += framed("  " + button(t::kStartupLabel, buttons.startup) + "   " +
                       button(t::kCancelLabel, buttons.cancel) + "   " +
                       button(t::kResetLabel, buttons.reset),
                   kDialogWidth) + "\n";
  screen += bottom_border(kDialogWidth) + "\n";
  screen += " Keys: S, C, R; Escape is Cancel.\n";
  return screen;
}

std::string message_screen(const std::string& caption, const std::string& text,
                           const std::string& buttons) {
  std::size_t width = std::max(caption.size(), text.size()) + 10;
  std::string centred = std::string((width - 4 - buttons.size()) / 2, ' ') + buttons;
  return top_border(caption, width) + "\n" + framed(text, width) + "\n" +
         framed(centred, width) + "\n" + bottom_border(width) + "\n";
}

// A message box with an OK button; Enter, Space, O or Escape closes it.
void show_message(const std::string& text) {
  show_lines(message_screen(manager_texts::kProgramName, text, "[(O)K]"));
  while (true) {
    int key = next_key(false);
    if (key == kEndOfInput || key == '\r' || key == '\n' || key == ' ' || key == kEscapeKey ||
        std::tolower(key) == 'o') {
      return;
    }
  }
}

// The Yes/No question, answered with y or n.
bool ask_reset() {
  show_lines(message_screen(manager_texts::kResetQuestionCaption,
                            std::string("? ") + manager_texts::kResetQuestion, "[(Y)es]  [(N)o]"));
  while (true) {
    int key = next_key(false);
    if (key == kEndOfInput || std::tolower(key) == 'n') return false;
    if (std::tolower(key) == 'y') return true;
  }
}

[[noreturn]] void cancel(ManagerSession& session) {
  console_keys_restore();
  std::fputs("\n", stdout);
  session.cancel();
}

// Startup, in the dialog's steps; minimizing has no meaning on a terminal.
void startup(ManagerSession& session) {
  session.prepare_startup();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  if (!session.start_supervision()) show_message(manager_texts::kThreadError);
}

void show_pending_messages() {
  std::string message;
  while (queue.take(message)) show_message(message);
}

}  // namespace

int run_text_front() {
  std::string reason;
  switch (take_single_instance_lock(reason)) {
    case InstanceCheck::Alone:
      break;
    case InstanceCheck::AnotherRuns:
      return 0;
    case InstanceCheck::Failed:
      std::fprintf(stderr, "%s: %s\n", manager_texts::kProgramName, reason.c_str());
      return 1;
  }
  default_pgdata();
  if (pipe2(queue.wake, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  ManagerSession session([](const char* message) { queue.post(message); });

  ConsoleKeys keys(STDIN_FILENO);  // keys one at a time, unseen, until the manager ends
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    std::signal(signal_number, leave_on_signal);
  }
  // As the dialog opens: an old server's leftover process-id file goes.
  session.prepare_startup();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));

  while (true) {
    show_lines(dialog_screen(session.state()));
    ButtonStates buttons = buttons_for(session.state());
    int key = next_key(true);
    if (key == kMessageReady) {
      show_pending_messages();
    } else if (key == kEndOfInput || key == kEscapeKey || key == kInterruptKey ||
               std::tolower(key) == 'c') {
      cancel(session);
    } else if (std::tolower(key) == 's' && buttons.startup) {
      startup(session);
    } else if (std::tolower(key) == 'r' && buttons.reset) {
      if (ask_reset()) session.reset_transaction_log();
    }
  }
}
