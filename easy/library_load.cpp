// What loading and unloading the library does to the process.
#include "platform/runtime.h"

namespace {

bool sockets_started = false;

// Every connection libpq opens in this process then asks for Shift_JIS.
__attribute__((constructor)) void merrow_load() {
  sockets_started = sockets_start();
  // Without sockets no connection can be made; the environment is left alone.
  if (sockets_started) put_environment("PGCLIENTENCODING=SJIS");
}

__attribute__((destructor)) void merrow_unload() {
  if (sockets_started) sockets_cleanup();
}

}  // namespace
