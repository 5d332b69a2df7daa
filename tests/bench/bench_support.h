#pragma once
// What every benchmark program here measures with: a monotonic clock, the
// median of paired ratios, and children run and timed as whole processes.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

inline double now_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// What a child cost.
struct ChildCost {
  double wall = 0;      // seconds
  double cpu = 0;       // user and system seconds of the child and of what it waited for
  double peak_kib = 0;  // its peak resident size
};

inline std::vector<char*> argv_of(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Waits for the child started at `start`; one that failed ends the benchmark,
// whose figures would mean nothing.
inline ChildCost child_finished(pid_t pid, double start, const char* program) {
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  ChildCost cost;
  cost.wall = now_seconds() - start;
  cost.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  cost.peak_kib = static_cast<double>(usage.ru_maxrss);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", program, status);
    std::exit(1);
  }
  return cost;
}

// A child's standard streams: the files named, /dev/null where none is.
struct ChildStreams {
  const char* input = nullptr;
  const char* output = nullptr;  // emptied, or made readable by its owner only
  bool quiet = false;            // the error stream to /dev/null as well
};

// Runs arguments[0] with the streams; `prepare` runs in the child before it
// starts the program (to set its environment).
inline ChildCost run_program(const std::vector<std::string>& arguments, const ChildStreams& streams,
                             const std::function<void()>& prepare = nullptr) {
  std::vector<char*> argv = argv_of(arguments);
  const double start = now_seconds();
  const pid_t pid = fork();
  if (pid == 0) {
    if (prepare) prepare();
    const int in = open(streams.input != nullptr ? streams.input : "/dev/null", O_RDONLY);
    const int out = streams.output != nullptr
                        ? open(streams.output, O_WRONLY | O_CREAT | O_TRUNC, 0600)
                        : open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    if (streams.quiet) dup2(open("/dev/null", O_WRONLY), 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child_finished(pid, start, argv[0]);
}

// A new temporary file, /tmp/<prefix>_XXXXXX, holding the text; its path.
inline std::string temporary_file(const std::string& text, const char* prefix) {
  std::string path = std::string("/tmp/") + prefix + "_XXXXXX";
  const int fd = mkstemp(path.data());
  FILE* file = fdopen(fd, "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return path;
}

// The value of an environment variable, empty when it is unset.
inline std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// kelmj with the connection of the environment (PGHOST, PGPORT, PGUSER,
// PGDATABASE) spelled out as its options.
inline std::vector<std::string> kelmj_connected(const std::string& kelmj) {
  return {kelmj,
          "-h",
          environment_value("PGHOST"),
          "-p",
          environment_value("PGPORT"),
          "-U",
          environment_value("PGUSER"),
          "-d",
          environment_value("PGDATABASE")};
}

// This program's own path, to start its baseline half (empty when unknown).
inline std::string own_program_path() {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  return length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
}

// The lowest and highest of a set of ratios.
struct Spread {
  double low = 0;
  double high = 0;
};

inline Spread spread_of(const std::vector<double>& values) {
  if (values.empty()) return {};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return {*low, *high};
}

// The machine's load averages over 1, 5 and 15 minutes and its processors,
// as a line for the figures: what else ran bears on every ratio.
inline std::string machine_load() {
  char text[128] = "";
  if (FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fgets(text, sizeof text, file) == nullptr) text[0] = '\0';
    std::fclose(file);
  }
  double one = 0, five = 0, fifteen = 0;
  if (std::sscanf(text, "%lf %lf %lf", &one, &five, &fifteen) != 3) return "unknown";
  char line[128];
  std::snprintf(line, sizeof line, "%.2f %.2f %.2f on %ld processors", one, five, fifteen,
                sysconf(_SC_NPROCESSORS_ONLN));
  return line;
}
