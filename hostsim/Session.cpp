#include "hostsim/Session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>

#include "hostsim/Sample.h"
#include "platform/Platform.h"

namespace hostsim {
namespace fs = std::filesystem;

namespace {

std::u16string Native(const fs::path& p) {
  return platform::FromUtf8(p.string());
}

bool MakeDirectory(fs::path& dir, std::string& error) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  base = fs::absolute(base, ec);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    snprintf(name, sizeof name, "hostsim-%08x", static_cast<unsigned>(random()));
    dir = base / name;
    if (fs::create_directory(dir, ec)) return true;
    if (ec) break;
  }
  error = "cannot create a program directory in " + base.string() +
          (ec ? ": " + ec.message() : std::string());
  return false;
}

// A hard link keeps the program's own path inside the directory; copy when
// linking is not possible (another file system).
bool PlaceProgram(const fs::path& program, const fs::path& target, std::string& error) {
  std::error_code ec;
  fs::create_hard_link(program, target, ec);
  if (ec) {
    ec.clear();
    fs::copy_file(program, target, ec);
    if (ec) {
      error = "cannot copy " + program.string() + ": " + ec.message();
      return false;
    }
    fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
  }
  return true;
}

bool IsWindowsProgram(const fs::path& program) {
  std::string ext = program.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".exe";
}

}  // namespace

bool ReadExchangeFile(const fs::path& path, std::vector<std::u16string>& lines,
                      std::string& bytes) {
  platform::TextEncoding encoding;
  lines.clear();
  return platform::ReadFile(Native(path), bytes) &&
         platform::ReadTextFile(Native(path), encoding, lines);
}

void DescribeEnding(const ProcessEnd& end, const std::string& program, bool windows,
                    RunOutcome& outcome) {
  outcome.exitCode = end.exitCode;
  outcome.signal = end.signal;
  outcome.message.clear();
  outcome.window.clear();
  outcome.ending = Ending::Exited;
  if (!end.started) {
    outcome.ending = Ending::NotStarted;
    outcome.message = "cannot start " + program + ": " + strerror(end.startErrno);
    return;
  }
  if (end.signal != 0) {
    outcome.ending = Ending::Crashed;
    const char* name = strsignal(end.signal);
    outcome.message = name != nullptr ? name : "signal " + std::to_string(end.signal);
    return;
  }
  // The first line that tells a failed start or a crash, as written.
  auto line = [&](auto&& matches) {
    size_t at = 0;
    while (at < end.errors.size()) {
      size_t next = end.errors.find('\n', at);
      if (next == std::string::npos) next = end.errors.size();
      std::string text = end.errors.substr(at, next - at);
      while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
      if (matches(text)) return text;
      at = next + 1;
    }
    return std::string();
  };
  auto has = [](const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
  };
  std::string text;
  if (windows) {
    // An unhandled exception ends the program whatever exit code wine then
    // gives (5 for a page fault, at times 0 when its debugger took over).
    text = line([](const std::string& s) { return s.rfind("wine: Unhandled ", 0) == 0; });
    // Without a display wine has no window driver: the window is not created.
    // After a crash wine's crash handler tries windows of its own: then only
    // the crashed thread's count (wine starts a line with its thread's id).
    std::string thread;
    if (const size_t at = text.find("(thread "); at != std::string::npos) {
      thread = text.substr(at + 8, text.find(')', at) - at - 8) + ":";
    }
    outcome.window = line([&](const std::string& s) {
      return has(s, ":err:winediag:nodrv_CreateWindow ") &&
             (text.empty() || (!thread.empty() && s.rfind(thread, 0) == 0));
    });
    if (!text.empty()) {
      outcome.ending = Ending::Crashed;
    } else if (end.exitCode != 0) {
      // Module errors of a program that ran to 0 named DLLs it could do without.
      text = line([&](const std::string& s) { return has(s, ":err:module:import_dll "); });
      if (text.empty()) {
        text =
            line([&](const std::string& s) { return has(s, ":err:module:LdrInitializeThunk "); });
      }
      if (!text.empty()) outcome.ending = Ending::NotStarted;
    }
  } else if (end.exitCode != 0) {
    text =
        line([&](const std::string& s) { return has(s, "error while loading shared libraries"); });
    if (!text.empty()) outcome.ending = Ending::NotStarted;
  }
  outcome.message = text;
}

fs::path FindWineRun(const fs::path& programDir, const fs::path& installed) {
  std::error_code ec;
  auto found = [&](const fs::path& script) {
    return fs::is_regular_file(script, ec) ? fs::absolute(script, ec) : fs::path();
  };
  const char* chosen = std::getenv("HOSTSIM_WINE_RUN");
  if (chosen != nullptr && *chosen != '\0') return found(chosen);
  // Absolute: the program runs in another directory.
  fs::path script = found(programDir / "wine-run");
  if (script.empty() && !installed.empty()) script = found((programDir / installed).lexically_normal());
  return script;
}

bool RunProgram(const RunRequest& request, RunOutcome& outcome, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(request.program, ec)) {
    error = "no program file " + request.program.string();
    return false;
  }
  std::string input;
  if (!request.input.empty()) {
    if (!platform::ReadFile(Native(request.input), input)) {
      error = "cannot read " + request.input.string();
      return false;
    }
  } else {
    input = SampleFileBytes();
  }
  std::vector<std::string> argv;
  const bool windows = IsWindowsProgram(request.program);
  if (windows) {
    const fs::path here = fs::path(platform::ToUtf8(platform::ProgramPath())).parent_path();
    const fs::path wine = FindWineRun(here, HOSTSIM_INSTALLED_WINE_RUN);
    if (wine.empty()) {
      error =
          "cannot find the wine-run script (beside hostsim, in " HOSTSIM_INSTALLED_WINE_RUN
          " from it, or $HOSTSIM_WINE_RUN) to run a Windows program";
      return false;
    }
    argv.push_back(wine.string());
  }
  if (!MakeDirectory(outcome.directory, error)) return false;

  const fs::path exchange = outcome.directory / "JWC_TEMP.TXT";
  const fs::path target = outcome.directory / request.program.filename();
  std::string bytes;
  bool ok = PlaceProgram(fs::absolute(request.program, ec), target, error);
  if (ok && !platform::WriteFile(Native(exchange), input)) {
    error = "cannot write " + exchange.string();
    ok = false;
  }
  if (ok) {
    ReadExchangeFile(exchange, outcome.inputLines, bytes);
    argv.push_back(target.string());
    // Wine's module errors tell a DLL that is missing, its diagnostics a
    // window it cannot show; the rest stays as set.
    std::vector<std::string> environment;
    if (windows) {
      const char* debug = std::getenv("WINEDEBUG");
      environment.push_back(std::string("WINEDEBUG=") +
                            (debug != nullptr && *debug != '\0' ? debug : "-all") +
                            ",err+module,err+winediag");
    }
    ProcessEnd end;
    ok = RunAndWait(argv, environment, outcome.directory, end, error);
    // A failed exec names the script that starts wine, or the program.
    if (ok) DescribeEnding(end, windows ? argv[0] : request.program.string(), windows, outcome);
  }
  if (ok) {
    outcome.outputPresent =
        fs::is_regular_file(exchange, ec) && ReadExchangeFile(exchange, outcome.outputLines, bytes);
    outcome.unchanged = outcome.outputPresent && bytes == input;
    if (outcome.outputPresent) outcome.outputBytes = std::move(bytes);
  }
  if (!request.keepDirectory) fs::remove_all(outcome.directory, ec);
  return ok;
}

}  // namespace hostsim
