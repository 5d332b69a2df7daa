#pragma once
// Small stand-ins for the server's programs: shell scripts in a temporary folder
// that write one line per start into a log and then wait (or end at once).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "manager-test.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

inline void write_program(const std::string& path, const std::string& text) {
  write_file(path, text);
  chmod(path.c_str(), 0755);
}

inline void write_script(const std::string& path, const std::string& body) {
  write_program(path, "#!/bin/bash\n" + body);
}

inline std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Lines of the log that begin with the word.
inline std::vector<std::string> lines_starting(const std::string& path, const std::string& word) {
  std::vector<std::string> found;
  for (const std::string& line : read_lines(path)) {
    if (line.rfind(word + " ", 0) == 0) found.push_back(line);
  }
  return found;
}

// Waits until the log has count lines beginning with word; a minute at most, so
// that a fault ends the test instead of hanging it.
inline bool wait_for_lines(const std::string& path, const std::string& word, std::size_t count) {
  for (int tries = 0; tries < 6000; ++tries) {
    if (lines_starting(path, word).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The n-th whitespace-separated field of a log line.
inline std::string field(const std::string& line, std::size_t n) {
  std::istringstream words(line);
  std::string word;
  for (std::size_t i = 0; i <= n && words >> word; ++i) {
  }
  return word;
}

// A server (needing no PATH) that logs "start PID NANOSECONDS PIDFILE-STATE ARGS..." and waits; on
// SIGINT it logs "interrupt PID" and ends; SIGQUIT ends it at once. A whole
// program, in Python, because bash ignores SIGQUIT, and an interrupt sent in
// the very moment after the spawn can be lost: the immediate shutdown that
// follows must then end it, as it ends the real server.
inline std::string waiting_server_program(const std::string& log, const std::string& pid_file) {
  return "#!/usr/bin/python3\n"
         "import os, signal, sys, time\n"
         "def log(line):\n"
         "    with open('" +
         log +
         "', 'a') as f:\n"
         "        f.write(line + '\\n')\n"
         "def interrupted(signum, frame):\n"
         "    log(f'interrupt {os.getpid()}')\n"
         "    os._exit(0)\n"
         "signal.signal(signal.SIGINT, interrupted)\n"
         "state = 'present' if os.path.exists('" +
         pid_file +
         "') else 'absent'\n"
         "log(' '.join(['start', str(os.getpid()), str(time.time_ns()), state] + sys.argv[1:]))\n"
         "while True:\n"
         "    signal.pause()\n";
}

// A server that logs its start the same way, says why on its error stream and
// ends at once, as one with a bad configuration does.
inline std::string failing_server_body(const std::string& log) {
  return "echo \"start $$ $(/bin/date +%s%N) - $*\" >>" + log +
         "\n"
         "echo \"FATAL:  cannot use this data folder ($$)\" >&2\nexit 1\n";
}

// A server whose fast shutdown takes its time: it logs "start PID" and waits; on
// SIGINT it logs "interrupt PID", and ends delay seconds later ("ended PID"),
// "never" leaving it running. SIGQUIT logs "quit PID" and ends it at once.
inline std::string slow_server_body(const std::string& log, const std::string& delay) {
  return "trap 'echo \"quit $$\" >>" + log +
         "; exit 3' QUIT\n"
         "trap 'echo \"interrupt $$\" >>" +
         log +
         "; stopping=1' INT\n"
         "echo \"start $$\" >>" +
         log +
         "\n"
         "waited=0\n"
         "while :; do\n"
         "  /bin/sleep 0.05\n"
         "  if [ -n \"$stopping\" ] && [ " +
         delay +
         " != never ]; then\n"
         "    waited=$((waited + 1))\n"
         "    [ $waited -ge $((" +
         delay +
         " * 20)) ] &&\n"
         "      { echo \"ended $$\" >>" +
         log +
         "; exit 0; }\n"
         "  fi\n"
         "done\n";
}
