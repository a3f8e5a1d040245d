// The exit statuses of the authoring tool. 64 and up follow the usual
// meanings of sysexits: usage, bad data, cannot create, input/output.
#pragma once

#include "tools/diagnostics/outcome.h"

namespace scenario::tool {

inline constexpr int kExitClean = 0;          // done; no error recorded
inline constexpr int kExitCompileError = 1;   // a compile error was recorded (or a check code does not match)
inline constexpr int kExitFatal = 2;          // a final check failed, or there is nothing to write
inline constexpr int kExitUsage = 64;         // the command line is wrong
inline constexpr int kExitDataError = 65;     // a binary file is malformed
inline constexpr int kExitCannotCreate = 73;  // init or decompile would replace a file that differs
inline constexpr int kExitIoError = 74;       // a file cannot be read or written
// scenario lsp: the editor sent "exit", or closed the input, without asking
// for "shutdown" first (as the protocol has it).
inline constexpr int kExitNotShutDown = 1;

// The exit status of a failure of the rooms below the command line.
[[nodiscard]] constexpr int exit_status_of(FailureKind kind) {
  switch (kind) {
    case FailureKind::kUsage:
      return kExitUsage;
    case FailureKind::kUnreadable:
      return kExitIoError;
    case FailureKind::kMalformed:
      return kExitDataError;
    case FailureKind::kNothingToDo:
      return kExitFatal;
    case FailureKind::kWouldReplace:
      return kExitCannotCreate;
  }
  return kExitIoError;
}

}  // namespace scenario::tool
