#pragma once
// The end of the run decided below main (a connection lost while the input is
// not interactive). Thrown there and caught only in main, so that every owner
// on the way is released; everything else travels up as values.

struct TerminalExit {
  int code;
};
