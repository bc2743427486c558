// One run of a program as the host runs it: a program directory with a copy
// of the program and the exchange file, the program started there and waited
// for, and the exchange file read back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hostsim {

struct RunRequest {
  std::filesystem::path program;
  std::filesystem::path input;  // empty: the built-in sample
  bool keepDirectory = false;
};

// How the program's run ended.
enum class Ending {
  Exited,      // it ran and exited with exitCode
  Crashed,     // a signal ended it, or (under wine) an unhandled exception
  NotStarted,  // it could not start: exec failed, or a shared library or DLL is missing
};

struct RunOutcome {
  std::filesystem::path directory;  // the program directory (removed unless kept)
  std::vector<std::u16string> inputLines;
  Ending ending = Ending::Exited;
  int exitCode = 0;            // the program's exit code (under wine: its low byte)
  int signal = 0;              // the signal that ended it, 0 when none
  std::string message;         // how it crashed or why it did not start, in the words
                               // of the system, the loader or wine; empty otherwise
  // Under wine without a display: wine's words when the program tried to
  // open a window (a message box, a dialog) and wine could not show it, for
  // MessageBoxW then returns at once without an answer; empty otherwise.
  std::string window;
  bool outputPresent = false;  // the exchange file exists after the run
  bool unchanged = false;      // it holds exactly what the host wrote
  std::vector<std::u16string> outputLines;
  std::string outputBytes;  // the file as the program left it
};

// Runs the program; false, with `error` set, when hostsim could not prepare
// the directory or write the input. A program that cannot start is an
// outcome (Ending::NotStarted), not an error.
bool RunProgram(const RunRequest& request, RunOutcome& outcome, std::string& error);

// Reads a text file into lines by its byte-order mark; the raw bytes too.
bool ReadExchangeFile(const std::filesystem::path& path, std::vector<std::u16string>& lines,
                      std::string& bytes);

// The script that runs Windows programs under wine: $HOSTSIM_WINE_RUN when
// set, else wine-run in `programDir` (the build puts it beside hostsim), else
// the installed one, `installed` relative to `programDir`; an empty path
// when none of them exists.
std::filesystem::path FindWineRun(const std::filesystem::path& programDir,
                                  const std::filesystem::path& installed = {});

// What became of a started process.
struct ProcessEnd {
  bool started = false;  // exec succeeded
  int startErrno = 0;    // why not, when it did not
  int exitCode = 0;
  int signal = 0;      // the signal that ended it, 0 when none
  std::string errors;  // what it wrote on stderr (also passed on to hostsim's)
};

// Starts argv[0] with the arguments in `directory`, with the variables of
// `environment` ("NAME=value") set, and waits for it. False, with `error`
// set, only when hostsim could not create a process.
bool RunAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                const std::filesystem::path& directory, ProcessEnd& end, std::string& error);

// Fills the ending, exit code, signal, message and window of `outcome` from a
// process's end; `windows`: the program ran under wine, whose messages on
// stderr tell a missing DLL, an unhandled exception and a window it could
// not show.
void DescribeEnding(const ProcessEnd& end, const std::string& program, bool windows,
                    RunOutcome& outcome);

}  // namespace hostsim
