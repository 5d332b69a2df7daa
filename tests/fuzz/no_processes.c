/* Linked into every fuzz target: the ways a program starts another program
 * fail here, as if the system refused, so that no input can run a shell or a
 * command (back quotes, pagers, \! are reached with this failure instead). */

#include <errno.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  (void)pid, (void)path, (void)actions, (void)attributes, (void)argv, (void)envp;
  return EPERM;
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  (void)pid, (void)file, (void)actions, (void)attributes, (void)argv, (void)envp;
  return EPERM;
}

FILE* popen(const char* command, const char* mode) {
  (void)command, (void)mode;
  errno = EPERM;
  return NULL;
}

int system(const char* command) {
  /* Null asks whether a shell exists: none here. */
  (void)command;
  return command == NULL ? 0 : -1;
}

pid_t fork(void) {
  errno = EPERM;
  return -1;
}
