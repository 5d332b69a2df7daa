#pragma once
// What a backslash command tells the input loop.

enum class CommandStatus {
  NotACommand = 0,
  SendBuffer = 1,
  CommandDone = 2,
  QuitLoop = 3,
  BufferEdited = 4,
  CommandFailed = 5,
};
