// `hostsim run` with small shell programs in place of an external command,
// and the command line as a user calls it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SvgElements.h"
#include "hostsim/Sample.h"
#include "hostsim/Session.h"

namespace hostsim {
namespace {

namespace fs = std::filesystem;

const std::string kRectangle =
    "lg0\\r\\nly0\\r\\nlc1\\r\\nlt1\\r\\n-50 -25 50 -25\\r\\n50 -25 50 25\\r\\n"
    "50 25 -50 25\\r\\n-50 25 -50 -25\\r\\n";

class HostsimRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hostsim-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A program: a shell script that runs `body` in its own directory.
  fs::path Program(const std::string& name, const std::string& body) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }
  std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(HostsimRun, RunsTheProgramInItsDirectoryAndReadsTheFileBack) {
  struct Case {
    const char* name;
    std::string body;
    bool present, unchanged;
    size_t outputLines;
    int exitCode;
  } cases[] = {
      // The program must run in its own directory, beside the exchange file.
      {"draws",
       "[ \"$(pwd -P)\" = \"$(cd \"$(dirname \"$0\")\" && pwd -P)\" ] || exit 9\n"
       "printf '" +
           kRectangle + "' > JWC_TEMP.TXT",
       true, false, 8, 0},
      {"cancels", "exit 0", true, true, SampleLines().size(), 0},
      {"fails", "rm JWC_TEMP.TXT; exit 3", false, false, 0, 3},
  };
  for (const Case& c : cases) {
    RunRequest request{Program(c.name, c.body), {}, false};
    RunOutcome outcome;
    std::string error;
    ASSERT_TRUE(RunProgram(request, outcome, error)) << c.name << ": " << error;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(outcome.signal, 0) << c.name;
    EXPECT_EQ(outcome.outputPresent, c.present) << c.name;
    EXPECT_EQ(outcome.unchanged, c.unchanged) << c.name;
    EXPECT_EQ(outcome.outputLines.size(), c.outputLines) << c.name;
    EXPECT_EQ(outcome.inputLines, SampleLines()) << c.name;
    EXPECT_FALSE(fs::exists(outcome.directory)) << c.name;
  }
}

TEST_F(HostsimRun, WritesTheGivenInputUnchangedAndKeepsTheDirectoryOnRequest) {
  const std::string fixture = std::string(K418_FIXTURES) + "/hostsim/every_command_input.txt";
  RunRequest request{Program("copy", "cmp -s JWC_TEMP.TXT '" + fixture + "' || exit 8"), fixture,
                     true};
  RunOutcome outcome;
  std::string error;
  ASSERT_TRUE(RunProgram(request, outcome, error)) << error;
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.unchanged);
  EXPECT_EQ(Slurp(outcome.directory / "JWC_TEMP.TXT"), Slurp(fixture));
  EXPECT_TRUE(fs::exists(outcome.directory / "copy"));
  fs::remove_all(outcome.directory);
}

TEST_F(HostsimRun, ReportsWhatKeepsItFromRunning) {
  struct Case {
    RunRequest request;
    std::string error;
  } cases[] = {
      {{dir_ / "missing", {}, false}, "no program file"},
      {{Program("p", "exit 0"), dir_ / "no-input.txt", false}, "cannot read"},
  };
  for (Case& c : cases) {
    RunOutcome outcome;
    std::string error;
    EXPECT_FALSE(RunProgram(c.request, outcome, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// A copy of the probe under a name that says how it ends.
fs::path Probe(const fs::path& dir, const std::string& name) {
  fs::copy_file(HOSTSIM_PROBE, dir / name, fs::copy_options::overwrite_existing);
  return dir / name;
}

// A crash, an error exit and a failed start are told apart from a cancel,
// with the signal, the exit code or the system's or loader's words.
TEST_F(HostsimRun, TellsHowTheProgramEnded) {
  Program("noexec", "exit 0");
  fs::permissions(dir_ / "noexec", fs::perms::owner_read | fs::perms::owner_write);
  std::ofstream(dir_ / "nointerpreter") << "#!/no/such/interpreter\n";
  fs::permissions(dir_ / "nointerpreter", fs::perms::owner_all);
  fs::copy_file(HOSTSIM_PROBE_NEEDS_LIB, dir_ / "needs-lib");
  struct Case {
    fs::path program;
    Ending ending;
    int exitCode, signal;
    std::string message;  // a part of it
  } cases[] = {
      {Probe(dir_, "cancels"), Ending::Exited, 0, 0, ""},
      {Probe(dir_, "exits-3"), Ending::Exited, 3, 0, ""},
      {Probe(dir_, "aborts"), Ending::Crashed, 0, SIGABRT, "Aborted"},
      {Program("killed", "kill -KILL $$"), Ending::Crashed, 0, SIGKILL, "Killed"},
      {dir_ / "noexec", Ending::NotStarted, 127, 0,
       "cannot start " + (dir_ / "noexec").string() + ": Permission denied"},
      {dir_ / "nointerpreter", Ending::NotStarted, 127, 0, "No such file or directory"},
      {dir_ / "needs-lib", Ending::NotStarted, 127, 0,
       "error while loading shared libraries: libhostsim_probe_lib.so"},
  };
  for (const Case& c : cases) {
    RunRequest request{c.program, {}, false};
    RunOutcome outcome;
    std::string error;
    ASSERT_TRUE(RunProgram(request, outcome, error)) << c.program << ": " << error;
    EXPECT_EQ(outcome.ending, c.ending) << c.program;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.program;
    EXPECT_EQ(outcome.signal, c.signal) << c.program;
    EXPECT_NE(outcome.message.find(c.message), std::string::npos)
        << c.program << ": " << outcome.message;
    if (c.message.empty()) {
      EXPECT_EQ(outcome.message, "") << c.program;
    }
    EXPECT_TRUE(outcome.unchanged) << c.program;
  }
}

// Under wine, the messages on stderr tell a missing DLL and a crash from an
// exit code (these are wine 8's words).
TEST(HostsimEnding, WineMessages) {
  struct Case {
    int exitCode;
    std::string errors;
    bool windows;
    Ending ending;
    std::string message;
  } cases[] = {
      {53,
       "0024:err:module:import_dll Library foo.dll (which is needed by "
       "L\"Z:\\\\tmp\\\\needs.exe\") not found\r\n"
       "0024:err:module:LdrInitializeThunk Importing dlls for L\"Z:\\\\tmp\\\\needs.exe\" "
       "failed, status c0000135\r\n",
       true, Ending::NotStarted,
       "0024:err:module:import_dll Library foo.dll (which is needed by "
       "L\"Z:\\\\tmp\\\\needs.exe\") not found"},
      {53, "0024:err:module:LdrInitializeThunk Importing dlls for L\"x.exe\" failed\n", true,
       Ending::NotStarted,
       "0024:err:module:LdrInitializeThunk Importing dlls for L\"x.exe\" failed"},
      {5,
       "wine: Unhandled page fault on write access to 0000000000000000 at address "
       "0000000140001549 (thread 0110), starting debugger...\nUnhandled exception: page fault\n",
       true, Ending::Crashed,
       "wine: Unhandled page fault on write access to 0000000000000000 at address "
       "0000000140001549 (thread 0110), starting debugger..."},
      // Under load wine at times gives exit code 0 for a crash.
      {0, "wine: Unhandled page fault on write access to 0000000000000000\nRegister dump:\n", true,
       Ending::Crashed, "wine: Unhandled page fault on write access to 0000000000000000"},
      {3, "some text of the program's own\n", true, Ending::Exited, ""},
      // The same words from a Linux program are its own, not wine's.
      {5, "wine: Unhandled page fault\n", false, Ending::Exited, ""},
      // Module errors of a program that exits with 0 did not keep it from running.
      {0, "0024:err:module:import_dll Library x.dll not found\n", true, Ending::Exited, ""},
  };
  for (const Case& c : cases) {
    ProcessEnd end;
    end.started = true;
    end.exitCode = c.exitCode;
    end.errors = c.errors;
    RunOutcome outcome;
    DescribeEnding(end, "p.exe", c.windows, outcome);
    EXPECT_EQ(outcome.ending, c.ending) << c.errors;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.errors;
    EXPECT_EQ(outcome.message, c.message) << c.errors;
  }
}

// Without a display wine cannot create a window: the program's attempt is
// reported in wine's words, a crash handler's windows after a crash are not
// the program's (these are wine 8's words).
TEST(HostsimEnding, WindowsWineCouldNotShow) {
  const std::string noWindow =
      "011c:err:winediag:nodrv_CreateWindow Application tried to create a window, but no driver "
      "could be loaded.";
  const std::string crash =
      "wine: Unhandled illegal instruction at address 000000014000165A (thread 0024), starting "
      "debugger...";
  struct Case {
    const char* what;
    std::string errors;
    bool windows;
    Ending ending;
    std::string window;
  } cases[] = {
      {"a message box", noWindow + "\r\n011c:err:winediag:nodrv_CreateWindow L\"Make sure\"\r\n",
       true, Ending::Exited, noWindow},
      {"the crash handler's, before the crash line",
       "0050" + noWindow.substr(4) + "\n" + crash + "\n", true, Ending::Crashed, ""},
      {"the crashed thread's", "0024" + noWindow.substr(4) + "\n" + crash + "\n", true,
       Ending::Crashed, "0024" + noWindow.substr(4)},
      {"a Linux program's words", noWindow + "\n", false, Ending::Exited, ""},
      {"none", "some text of the program's own\n", true, Ending::Exited, ""},
  };
  for (const Case& c : cases) {
    ProcessEnd end;
    end.started = true;
    end.errors = c.errors;
    RunOutcome outcome;
    DescribeEnding(end, "p.exe", c.windows, outcome);
    EXPECT_EQ(outcome.ending, c.ending) << c.what;
    EXPECT_EQ(outcome.window, c.window) << c.what;
  }
}

// A Windows program runs through the wine-run script: the one the build puts
// beside hostsim, or the one $HOSTSIM_WINE_RUN names.
TEST_F(HostsimRun, RunsWindowsProgramsThroughWineRun) {
  const fs::path built = fs::path(HOSTSIM_BINARY).parent_path();
  EXPECT_EQ(FindWineRun(built), built / "wine-run");
  EXPECT_EQ(Slurp(built / "wine-run"), Slurp(fs::path(K418_FIXTURES) / "../../scripts/wine-run"));
  EXPECT_EQ(FindWineRun(dir_), fs::path());
  // Installed: bin/hostsim, libexec/jwwgaibu/wine-run.
  fs::create_directories(dir_ / "bin");
  fs::create_directories(dir_ / "libexec/jwwgaibu");
  std::ofstream(dir_ / "libexec/jwwgaibu/wine-run") << "#!/bin/sh\n";
  EXPECT_EQ(FindWineRun(dir_ / "bin", "../libexec/jwwgaibu/wine-run"),
            dir_ / "libexec/jwwgaibu/wine-run");
  EXPECT_EQ(FindWineRun(dir_ / "bin", "../libexec/other/wine-run"), fs::path());

  // A stand-in for wine runs the "Windows program", a shell script.
  Program("fake-wine-run", "echo wine > \"$0.ran\"; exec /bin/sh \"$@\"");
  Program("draws.exe", "printf '" + kRectangle + "' > JWC_TEMP.TXT");
  const std::string command = "cd '" + dir_.string() +
                              "' && HOSTSIM_WINE_RUN=fake-wine-run '" HOSTSIM_BINARY
                              "' run ./draws.exe > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(dir_ / "err.txt");
  EXPECT_NE(Slurp(dir_ / "out.txt").find("output: 8 lines: 4 lines\n"), std::string::npos)
      << Slurp(dir_ / "out.txt");
  EXPECT_EQ(Slurp(dir_ / "fake-wine-run.ran"), "wine\n");
  // A named script that is not there is not used.
  const std::string missing = "cd '" + dir_.string() +
                              "' && HOSTSIM_WINE_RUN=no-such-script '" HOSTSIM_BINARY
                              "' run ./draws.exe > out.txt 2> err.txt";
  const int failed = std::system(missing.c_str());
  ASSERT_TRUE(WIFEXITED(failed));
  EXPECT_EQ(WEXITSTATUS(failed), 1);
  EXPECT_NE(Slurp(dir_ / "err.txt").find("cannot find the wine-run script"), std::string::npos);
}

// hostsim sample writes the built-in sample; run --expect compares the file
// the program leaves with the expected one, byte for byte.
TEST_F(HostsimRun, SampleAndExpect) {
  const std::string sample = "cd '" + dir_.string() + "' && '" HOSTSIM_BINARY "' sample s.txt";
  ASSERT_EQ(std::system(sample.c_str()), 0);
  EXPECT_EQ(Slurp(dir_ / "s.txt"), SampleFileBytes());

  const std::string rectangle =
      "lg0\r\nly0\r\nlc1\r\nlt1\r\n-50 -25 50 -25\r\n50 -25 50 25\r\n50 25 -50 25\r\n"
      "-50 25 -50 -25\r\n";
  std::ofstream(dir_ / "rectangle.txt", std::ios::binary) << rectangle;
  std::string other = rectangle;
  other.replace(other.find("50 25 -50 25"), 12, "50 25 -50 26");
  std::ofstream(dir_ / "other.txt", std::ios::binary) << other;
  std::string lf = rectangle;
  for (size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
  std::ofstream(dir_ / "lf.txt", std::ios::binary) << lf;
  std::ofstream(dir_ / "input.txt", std::ios::binary) << "hk 0\r\n";
  Program("draws", "printf '" + kRectangle + "' > JWC_TEMP.TXT");
  Program("removes", "rm JWC_TEMP.TXT");
  Program("cancels", "exit 0");
  Program("draws-then-aborts", "printf '" + kRectangle + "' > JWC_TEMP.TXT; kill -ABRT $$");
  struct Case {
    std::string args;
    int status;
    std::vector<std::string> out;
  } cases[] = {
      {"run ./draws --expect rectangle.txt",
       0,
       {"expected: met: the file is rectangle.txt byte for byte\n", "result: as expected\n"}},
      {"run ./draws --expect other.txt",
       6,
       {"expected: not met: the file differs from other.txt; 8 lines, expected 8\n"
        "  line 7, expected: 50 25 -50 26\n"
        "  line 7, found:    50 25 -50 25\n",
        "result: not as expected: not the expected file (status 6)\n"}},
      {"run ./draws --expect lf.txt",
       6,
       {"  the same lines in other bytes (byte-order mark, encoding or line ends), from byte 3 "
        "on\n"}},
      {"run ./removes --expect rectangle.txt",
       6,
       {"expected: not met: the program left no JWC_TEMP.TXT, rectangle.txt is 8 lines\n"}},
      // A cancel passes when the input is what is expected, and only then.
      {"run ./cancels --input input.txt --expect input.txt", 0, {"result: as expected\n"}},
      {"run ./cancels --input input.txt --expect rectangle.txt",
       6,
       {"differs from rectangle.txt (the program left it as the host wrote it); 1 lines, "
        "expected 8\n  line 1, expected: lg0\n  line 1, found:    hk 0\n"
        "  line 2, expected: ly0\n  line 2, found:    (none: the file ends)\n"}},
      // The expected file after a crash is still a failure, with the crash's status.
      {"run ./draws-then-aborts --expect rectangle.txt",
       4,
       {"expected: met", "result: not as expected: the program crashed (status 4)\n"}},
      {"run ./draws --expect missing.txt", 1, {}},
      {"render rectangle.txt --svg x.svg --expect rectangle.txt", 1, {}},
      {"sample s.txt --svg x.svg", 1, {}},
  };
  for (const Case& c : cases) {
    const std::string command =
        "cd '" + dir_.string() + "' && '" HOSTSIM_BINARY "' " + c.args + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args << "\n" << Slurp(dir_ / "err.txt");
    const std::string out = Slurp(dir_ / "out.txt");
    for (const std::string& text : c.out) {
      EXPECT_NE(out.find(text), std::string::npos) << c.args << "\n" << out;
    }
  }
}

// Warnings about lines that draw nothing go to stderr with their line
// numbers and leave the exit status as it is.
TEST_F(HostsimRun, WarningsLeaveTheStatus) {
  std::ofstream(dir_ / "nothing.txt") << "0 0 10 0\r\nci 1 1 0\r\nch 0 0 1 0 \"\r\n\r\n";
  const std::string command = "cd '" + dir_.string() + "' && '" HOSTSIM_BINARY
                              "' render nothing.txt --svg n.svg > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Slurp(dir_ / "err.txt"),
            "hostsim: nothing.txt:2: warning: a circle of radius 0, which the host draws as "
            "nothing: ci 1 1 0\n"
            "hostsim: nothing.txt:3: warning: a text with nothing in it, which the host draws as "
            "nothing: ch 0 0 1 0 \"\n");
}

// The command line: summary on stdout, uninterpretable lines on stderr with
// their numbers, the exit status.
TEST_F(HostsimRun, CommandLine) {
  std::ofstream(dir_ / "bad.txt") << "lc2\r\nhello\r\n0 0 1 1\r\nci 0 0\r\n";
  std::ofstream(dir_ / "rect.txt") << "lg0\r\n0 0 10 0\r\n";
  Program("draws", "printf '" + kRectangle + "' > JWC_TEMP.TXT");
  Program("draws-then-aborts", "printf '" + kRectangle + "' > JWC_TEMP.TXT; kill -ABRT $$");
  Probe(dir_, "exits-3");
  Probe(dir_, "aborts");
  Program("noexec", "exit 0");
  fs::permissions(dir_ / "noexec", fs::perms::owner_read | fs::perms::owner_write);
  fs::copy_file(HOSTSIM_PROBE_NEEDS_LIB, dir_ / "needs-lib");
  struct Case {
    std::string args;
    int status;
    std::vector<std::string> out, err;
  } cases[] = {
      {"render bad.txt --svg bad.svg",
       2,
       {"output: 4 lines: 1 line", "svg: bad.svg"},
       {"hostsim: bad.txt:2: unknown command: hello\n",
        "hostsim: bad.txt:4: \"ci\" needs 3 values (circle) or 7 (arc), found 2 values: ci 0 0\n"}},
      {"render rect.txt --svg same.svg --input rect.txt",
       0,
       {"output: unchanged: the run was cancelled; drawn grey"},
       {}},
      {"run ./draws --svg run.svg",
       0,
       {"program: ./draws (exit code 0)", "input: built-in sample, ", "output: 8 lines: 4 lines\n",
        "svg: run.svg"},
       {}},
      // A program that cannot start, crashes or fails is named so, with a
      // status of its own; its file, changed or not, is drawn as it left it.
      {"run ./exits-3",
       3,
       {"program: ./exits-3 failed: exit code 3\n",
        "output: unchanged: the program failed; drawn grey"},
       {}},
      {"run ./aborts --svg aborts.svg",
       4,
       {"program: ./aborts crashed: signal 6 (Aborted)\n",
        "output: unchanged: the program crashed; drawn grey"},
       {}},
      {"run ./draws-then-aborts",
       4,
       {"program: ./draws-then-aborts crashed: signal 6 (Aborted)\n", "output: 8 lines: 4 lines\n"},
       {}},
      {"run ./noexec",
       5,
       {"program: ./noexec could not start: cannot start ./noexec: Permission denied\n",
        "output: none: the program did not start; drawn grey"},
       {}},
      {"run ./needs-lib",
       5,
       {"program: ./needs-lib could not start: ", "error while loading shared libraries: ",
        "output: none: the program did not start; drawn grey"},
       {"error while loading shared libraries: libhostsim_probe_lib.so"}},
      {"render rect.txt", 1, {}, {"hostsim: render needs --svg OUT.svg"}},
      {"render nothing.txt --svg x.svg", 1, {}, {"hostsim: cannot read nothing.txt"}},
  };
  for (const Case& c : cases) {
    const std::string command =
        "cd '" + dir_.string() + "' && '" HOSTSIM_BINARY "' " + c.args + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
    const std::string out = Slurp(dir_ / "out.txt"), err = Slurp(dir_ / "err.txt");
    for (const std::string& s : c.out) {
      EXPECT_NE(out.find(s), std::string::npos) << c.args << "\n" << out;
    }
    for (const std::string& s : c.err) {
      EXPECT_NE(err.find(s), std::string::npos) << c.args << "\n" << err;
    }
    if (c.err.empty()) {
      EXPECT_EQ(err, "") << c.args;
    }
  }
  // The crashed run's picture says so.
  EXPECT_NE(Slurp(dir_ / "aborts.svg").find("(crashed: signal 6 (Aborted))</title>"),
            std::string::npos);
  // The run's picture: the sample in grey, the rectangle in colour.
  const std::string svg = Slurp(dir_ / "run.svg");
  const auto lines = hostsim_test::Elements(svg, "line");
  size_t coloured = 0;
  for (const auto& l : lines) coloured += l.at("stroke") == "#00c0c0";
  EXPECT_EQ(coloured, 4u);
  EXPECT_GT(lines.size(), coloured);
}

}  // namespace
}  // namespace hostsim
