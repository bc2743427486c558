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

struct RunOutcome {
  std::filesystem::path directory;  // the program directory (removed unless kept)
  std::vector<std::u16string> inputLines;
  int exitCode = 0;            // the program's exit code
  int signal = 0;              // the signal that ended it, 0 when none
  bool outputPresent = false;  // the exchange file exists after the run
  bool unchanged = false;      // it holds exactly what the host wrote
  std::vector<std::u16string> outputLines;
};

// Runs the program; false, with `error` set, when hostsim could not prepare
// the directory, write the input or start the program.
bool RunProgram(const RunRequest& request, RunOutcome& outcome, std::string& error);

// Reads a text file into lines by its byte-order mark; the raw bytes too.
bool ReadExchangeFile(const std::filesystem::path& path, std::vector<std::u16string>& lines,
                      std::string& bytes);

// The script that runs Windows programs under wine: $HOSTSIM_WINE_RUN when
// set, else wine-run in `programDir` (the build puts it beside hostsim); an
// empty path when that file does not exist.
std::filesystem::path FindWineRun(const std::filesystem::path& programDir);

// Starts argv[0] with the arguments in `directory` and waits for it.
bool RunAndWait(const std::vector<std::string>& argv, const std::filesystem::path& directory,
                int& exitCode, int& signal, std::string& error);

}  // namespace hostsim
