// The text front: one screen for the dialog, one for each message box.

#include "manager/text_front.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "manager/manager_session.h"
#include "manager/manager_start.h"
#include "manager/manager_texts.h"
#include "platform/console.h"
#include "platform/key_input.h"

namespace {

constexpr int kEscapeKey = 27;
constexpr int kInterruptKey = 3;  // Ctrl+C, the terminal's close box
constexpr int kEndOfInput = -1;
constexpr int kMessageReady = -2;
constexpr std::size_t kDialogWidth = 84;

// Messages of the supervisor thread, shown by the front's own thread, which
// the waiter wakes for them.
struct MessageQueue {
  std::mutex lock;
  std::deque<std::string> messages;
  KeyWaiter keys;

  void post(const char* message) {
    {
      std::lock_guard<std::mutex> guard(lock);
      messages.emplace_back(message);
    }
    keys.wake();
  }
  bool take_message(std::string& message) {
    std::lock_guard<std::mutex> guard(lock);
    if (messages.empty()) return false;
    message = std::move(messages.front());
    messages.pop_front();
    return true;
  }
};

// Made on first use, so that the dialog's process opens no wake channel.
MessageQueue& queue() {
  static MessageQueue messages;
  return messages;
}

// The next key, or kMessageReady when the supervisor has something to say (only
// when asked to listen for it). A lone Escape is Escape; the sequences of cursor
// and function keys, which also begin with it, are read and ignored.
int next_key(bool listen_for_messages) {
  while (true) {
    unsigned char byte = 0;
    switch (queue().keys.wait(listen_for_messages, byte)) {
      case KeyWaiter::Event::Woken: return kMessageReady;
      case KeyWaiter::Event::End: return kEndOfInput;
      case KeyWaiter::Event::Byte: break;
    }
    unsigned char rest = 0;
    if (byte != kEscapeKey || !queue().keys.byte_within(30, rest)) return byte;
    while (queue().keys.byte_within(30, rest)) {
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
  if (stream_is_terminal(stdout)) std::fputs("\033[H\033[2J", stdout);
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
                   kDialogWidth) +
            "\n";
  screen += bottom_border(kDialogWidth) + "\n";
  screen += " Keys: S, C, R; Escape is Cancel.\n";
  return screen;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (true) {
    const std::size_t newline = text.find('\n', begin);
    lines.push_back(text.substr(begin, newline == std::string::npos ? newline : newline - begin));
    if (newline == std::string::npos) return lines;
    begin = newline + 1;
  }
}

// A box as wide as its caption or its widest line (bytes: a double-byte
// character is two columns wide).
std::string message_screen(const std::string& caption, const std::string& text,
                           const std::string& buttons) {
  const std::vector<std::string> lines = lines_of(text);
  std::size_t widest = caption.size();
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  const std::size_t width = widest + 10;
  std::string centred = std::string((width - 4 - buttons.size()) / 2, ' ') + buttons;
  std::string screen = top_border(caption, width) + "\n";
  for (const std::string& line : lines) screen += framed(line, width) + "\n";
  return screen + framed(centred, width) + "\n" + bottom_border(width) + "\n";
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

[[noreturn]] void press_cancel(ManagerSession& session) {
  console_keys_restore();
  std::fputs("\n", stdout);
  session.cancel();
}

// Startup, in the dialog's steps; minimizing has no meaning on a terminal.
void press_startup(ManagerSession& session) {
  if (!session.startup({})) show_message(manager_texts::kThreadError);
}

void show_pending_messages() {
  std::string message;
  while (queue().take_message(message)) show_message(message);
}

}  // namespace

int run_text_front(const ManagerStart& start) {
  switch (start.instance) {
    case InstanceCheck::Alone: break;
    case InstanceCheck::AnotherRuns: return 0;
    case InstanceCheck::Failed:
      std::fprintf(stderr, "%s: %s\n", manager_texts::kProgramName, start.reason.c_str());
      return 1;
  }
  if (!queue().keys.usable()) return 1;
  ManagerSession session(start.data_folder, [](const char* message) { queue().post(message); });

  ConsoleKeys keys(console_stream_descriptor(stdin));  // keys one at a time, unseen, until the end
  restore_console_on_ending_signals();
  session.open_dialog();

  while (true) {
    show_lines(dialog_screen(session.manager_state()));
    ButtonStates buttons = buttons_for(session.manager_state());
    int key = next_key(true);
    if (key == kMessageReady) {
      show_pending_messages();
    } else if (key == kEndOfInput || key == kEscapeKey || key == kInterruptKey ||
               std::tolower(key) == 'c') {
      press_cancel(session);
    } else if (std::tolower(key) == 's' && buttons.startup) {
      press_startup(session);
    } else if (std::tolower(key) == 'r' && buttons.reset) {
      if (ask_reset()) session.reset_transaction_log();
    }
  }
}
