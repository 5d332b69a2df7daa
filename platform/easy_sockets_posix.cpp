// POSIX sockets need no start or clean-up: both are successes that do nothing.
#include "easy/easy_sockets.h"

bool easy_sockets_start() { return true; }

void easy_sockets_cleanup() {}
