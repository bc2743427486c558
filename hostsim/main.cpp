// hostsim: plays the host CAD application's part for an external command.
// It writes JWC_TEMP.TXT into a program directory, runs the program, carries
// out the command lines the program leaves there and draws the result as SVG.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hostsim/Interpreter.h"
#include "hostsim/Report.h"
#include "hostsim/Sample.h"
#include "hostsim/Session.h"
#include "hostsim/Svg.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;
using namespace hostsim;

namespace {

// Exit statuses; the program's own failure (3 to 5) comes first, then a file
// other than the expected one (6), then 2.
constexpr int kDone = 0, kFailed = 1, kProblems = 2, kProgramFailed = 3, kProgramCrashed = 4,
              kProgramNotStarted = 5, kNotExpected = 6;

// Printed by Usage. The option names and status numbers are written out by hand, so a change in
// Parse, in the status constants or in Run's kWhy table has to be repeated here.
const char kUsage[] =
    "usage:\n"
    "  hostsim run PROGRAM [--input FILE] [--svg OUT.svg] [--sheet] [--keep]\n"
    "                      [--expect EXPECTED]\n"
    "      Writes FILE (default: the built-in sample drawing) as JWC_TEMP.TXT into a\n"
    "      temporary program directory holding PROGRAM, runs PROGRAM there (a .exe\n"
    "      through the wine-run script installed with hostsim, or $HOSTSIM_WINE_RUN),\n"
    "      then carries out the file it leaves.\n"
    "      --keep keeps the program directory.\n"
    "      --expect compares the file the program leaves with EXPECTED, byte for\n"
    "      byte, and shows the first lines that differ.\n"
    "  hostsim render FILE --svg OUT.svg [--input ORIGINAL] [--sheet]\n"
    "      Carries out FILE as the program's output; ORIGINAL is the file the host\n"
    "      wrote before the run. Its entities are drawn grey, FILE's in colour.\n"
    "  hostsim sample FILE\n"
    "      Writes the built-in sample drawing to FILE, as the host writes it.\n"
    "The SVG shows what was drawn (input, output, indicated points); --sheet shows\n"
    "the whole sheet at the host's scale. Its legend says what grey and colour\n"
    "mean, and how the run ended when it did not just end (cancelled, failed,\n"
    "crashed, could not start, a window that could not be shown).\n"
    "Lines that cannot be interpreted are reported on stderr with their numbers,\n"
    "and so are warnings about the program's lines that the host draws as nothing\n"
    "(a line of zero length, a circle or arc of radius 0, a text with nothing in\n"
    "it); what the program writes on stdout or stderr is passed on to stderr.\n"
    "Exit status, the first that applies:\n"
    "  5  the program could not start: it cannot be executed, or a shared library\n"
    "     or (under wine) a DLL it needs is missing; the message says which\n"
    "  4  the program crashed: a signal ended it, or under wine an unhandled\n"
    "     exception (wine's message is quoted)\n"
    "  3  the program exited with an error: an exit code other than 0 (under wine\n"
    "     abort() in a MinGW program gives 3)\n"
    "  6  (--expect) the program left another file than EXPECTED, or none\n"
    "  2  some lines could not be interpreted, or the program left no JWC_TEMP.TXT\n"
    "  1  hostsim could not do its work\n"
    "  0  done, a cancelled run (the file left unchanged) included; warnings\n"
    "     do not change the status\n";

// A null problem means that help was asked for: the text goes to stdout with status 0. Otherwise
// the problem and the text go to stderr with status 1, which keeps stdout free for results.
int Usage(const char* problem) {
  if (problem) fprintf(stderr, "hostsim: %s\n", problem);
  fputs(kUsage, problem ? stderr : stdout);
  return problem ? kFailed : kDone;
}

// An empty string stands for an option that was not given, so --svg "" has the same effect as
// leaving --svg out.
struct Arguments {
  std::string command;
  std::string file;  // PROGRAM or FILE
  std::string input, svg, expect;
  bool keep = false, sheet = false;
};

// Options and positional arguments may come in any order, and an option given twice keeps its last
// value. On false, problem holds the message for Usage and a may be partly filled, so the caller
// must not use it.
bool Parse(int argc, char** argv, Arguments& a, std::string& problem) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the option and moves the loop's own i past it, so the value is not
    // parsed again. The value is taken as it stands, even with a leading dash: "--svg --keep"
    // names a file "--keep" and does not set keep.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        problem = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    if (arg == "--input") {
      if (!value(a.input)) return false;
    } else if (arg == "--svg") {
      if (!value(a.svg)) return false;
    } else if (arg == "--expect") {
      if (!value(a.expect)) return false;
    } else if (arg == "--keep") {
      a.keep = true;
    } else if (arg == "--sheet") {
      a.sheet = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option " + arg;
      return false;
    } else {
      // A lone "-" lands here too, because the option test asks for more than one character.
      positional.push_back(arg);
    }
  }
  // The size is tested first, so positional[0] is not read when no positional argument was given.
  if (positional.size() != 2 ||
      (positional[0] != "run" && positional[0] != "render" && positional[0] != "sample")) {
    problem = "expected \"run PROGRAM\", \"render FILE\" or \"sample FILE\"";
    return false;
  }
  a.command = positional[0];
  a.file = positional[1];
  if (a.command == "sample" &&
      (!a.input.empty() || !a.svg.empty() || !a.expect.empty() || a.keep || a.sheet)) {
    problem = "sample takes only the file to write";
    return false;
  }
  if (a.command == "render" && !a.expect.empty()) {
    problem = "--expect belongs to run";
    return false;
  }
  // Unlike run, which also reports on a program, render is refused without a picture to write; an
  // empty path would make WriteSvg do nothing.
  if (a.command == "render" && a.svg.empty()) {
    problem = "render needs --svg OUT.svg";
    return false;
  }
  if (a.command == "render" && a.keep) {
    problem = "--keep belongs to run";
    return false;
  }
  return true;
}

// Interprets the host's file and, unless the run was cancelled, the
// program's; prints what could not be interpreted. Returns the drawing.
Drawing Build(const std::vector<std::u16string>* input, const std::string& inputName,
              const std::vector<std::u16string>* output, const std::string& outputName,
              bool unchanged, const std::string& note) {
  // Both files go through one Interpreter into one Drawing, the input first, and are told apart by
  // their Role. Either pointer may be null: no original was given, or the program left no file.
  Drawing drawing;
  Interpreter interpreter(drawing);
  if (input) interpreter.Interpret(*input, Role::Input, inputName);
  drawing.cancelled = unchanged;
  drawing.note = note;
  // An unchanged output holds the same lines as the input, so interpreting it would enter each
  // entity a second time, as Role::Output, over the grey one.
  if (output && !unchanged) interpreter.Interpret(*output, Role::Output, outputName);
  for (const Diagnostic& d : drawing.diagnostics) {
    fprintf(stderr, "hostsim: %s\n", FormatDiagnostic(d).c_str());
  }
  // Warnings are printed in the same form as diagnostics, but Run and Render look at diagnostics
  // alone when they choose the exit status.
  for (const Diagnostic& d : drawing.warnings) {
    fprintf(stderr, "hostsim: %s\n", FormatDiagnostic(d).c_str());
  }
  return drawing;
}

// lines is the line count of the output file. An "hq" counts as "no commands" when it is the
// file's one line; among other lines the entity count is printed instead. why is used just for an
// unchanged file.
void PrintOutput(const Drawing& drawing, size_t lines, bool unchanged, const char* why) {
  if (unchanged) {
    printf("output: unchanged: %s; drawn grey\n", why);
  } else if (drawing.noOperation && lines == 1) {
    printf("output: \"hq\": the program sent no commands\n");
  } else {
    printf("output: %zu lines: %s\n", lines, CountEntities(drawing, Role::Output).c_str());
  }
  for (const Comment& c : drawing.comments) {
    if (c.role == Role::Output) printf("  comment: %s\n", platform::ToUtf8(c.text).c_str());
  }
}

// An empty path means that no picture was asked for and counts as success, so callers need no test
// of their own.
bool WriteSvg(const Drawing& drawing, const std::string& path, bool sheet) {
  if (path.empty()) return true;
  SvgOptions options;
  options.sheet = sheet;
  if (!platform::WriteFile(platform::FromUtf8(path), RenderSvg(drawing, options))) {
    fprintf(stderr, "hostsim: cannot write %s\n", path.c_str());
    return false;
  }
  printf("svg: %s\n", path.c_str());
  return true;
}

// Tells whether the program left the expected file and, when not, where it
// differs: the first lines that differ, decoded.
bool MeetsExpectation(const RunOutcome& outcome, const std::string& path,
                      const std::vector<std::u16string>& expected, const std::string& bytes) {
  // A program that did not start is treated as having left no file, whatever outputPresent says.
  if (outcome.ending == Ending::NotStarted || !outcome.outputPresent) {
    printf("expected: not met: the program left no JWC_TEMP.TXT, %s is %zu lines\n",
           path.c_str(), expected.size());
    return false;
  }
  // The comparison is made on bytes, so a file with the same text in another encoding does not
  // pass. A file left unchanged passes when EXPECTED holds those same bytes.
  if (outcome.outputBytes == bytes) {
    printf("expected: met: the file is %s byte for byte\n", path.c_str());
    return true;
  }
  const std::vector<std::u16string>& found = outcome.outputLines;
  printf("expected: not met: the file differs from %s%s; %zu lines, expected %zu\n", path.c_str(),
         outcome.unchanged ? " (the program left it as the host wrote it)" : "", found.size(),
         expected.size());
  // Becomes the 0-based index of the first differing line, or the length of the shorter file when
  // that one is a prefix of the other.
  size_t first = 0;
  while (first < found.size() && first < expected.size() && found[first] == expected[first]) {
    ++first;
  }
  // The decoded lines agree to the end although the bytes do not, so the difference is sought byte
  // by byte. With "hq\r\n" against "hq\n", at stops at 2, counted from 0.
  if (first == found.size() && first == expected.size()) {
    size_t at = 0;
    while (at < bytes.size() && at < outcome.outputBytes.size() &&
           bytes[at] == outcome.outputBytes[at]) {
      ++at;
    }
    printf("  the same lines in other bytes (byte-order mark, encoding or line ends), from byte "
           "%zu on\n",
           at);
    return false;
  }
  // A few lines from the first difference on, each file's where they differ.
  for (size_t i = first; i < first + 3 && (i < found.size() || i < expected.size()); ++i) {
    const bool hasFound = i < found.size(), hasExpected = i < expected.size();
    if (hasFound && hasExpected && found[i] == expected[i]) continue;
    printf("  line %zu, expected: %s\n", i + 1,
           hasExpected ? platform::ToUtf8(expected[i]).c_str() : "(none: the file ends)");
    printf("  line %zu, found:    %s\n", i + 1,
           hasFound ? platform::ToUtf8(found[i]).c_str() : "(none: the file ends)");
  }
  return false;
}

// Runs the program, turns its ending into a status and a note, builds the drawing, then reports,
// compares and writes the SVG. The drawing has to exist before the input and output lines are
// printed, since their entity counts come from it.
int Run(const Arguments& a) {
  std::vector<std::u16string> expected;
  std::string expectedBytes;
  // EXPECTED is read before the program runs, so an unreadable file ends the command without a
  // run.
  if (!a.expect.empty() && !ReadExchangeFile(a.expect, expected, expectedBytes)) {
    fprintf(stderr, "hostsim: cannot read %s\n", a.expect.c_str());
    return kFailed;
  }
  RunRequest request{a.file, a.input, a.keep};
  RunOutcome outcome;
  std::string error;
  // False stands for a failure of hostsim's own work. A program that crashes, fails or cannot
  // start comes back through outcome.ending instead.
  if (!RunProgram(request, outcome, error)) {
    fprintf(stderr, "hostsim: %s\n", error.c_str());
    return kFailed;
  }
  // The program line, the note for the picture, why a file came back
  // unchanged, and the status the program's end gives.
  const std::string program = a.file;
  // These defaults fit a program that exits with 0: if its file is unchanged, the run counts as
  // cancelled. The switch below replaces them for other endings.
  std::string note, why = "the run was cancelled";
  int status = kDone;
  const std::string code = "exit code " + std::to_string(outcome.exitCode);
  switch (outcome.ending) {
    case Ending::NotStarted:
      printf("program: %s could not start: %s\n", program.c_str(), outcome.message.c_str());
      note = "could not start";
      status = kProgramNotStarted;
      break;
    case Ending::Crashed:
      // A signal gives "crashed: signal 11 (message)". Without one the exit code goes into the
      // note, and the message is added just to the printed line.
      note = outcome.signal != 0 ? "crashed: signal " + std::to_string(outcome.signal) + " (" +
                                       outcome.message + ")"
                                 : "crashed: " + code;
      // The temporary string behind c_str() lives until the whole printf call has finished, so the
      // pointer stays valid.
      printf("program: %s %s%s\n", program.c_str(), note.c_str(),
             outcome.signal != 0 ? "" : ("; " + outcome.message).c_str());
      why = "the program crashed";
      status = kProgramCrashed;
      break;
    case Ending::Exited:
      if (outcome.exitCode == 0) {
        printf("program: %s (exit code 0)\n", program.c_str());
      } else {
        note = "failed: " + code;
        printf("program: %s %s\n", program.c_str(), note.c_str());
        why = "the program failed";
        status = kProgramFailed;
      }
      break;
  }
  if (!outcome.window.empty()) {
    // MessageBoxW returns -1 at once, unanswered, and a dialog fails: the
    // program went on as if the user had not been asked.
    printf("window: not shown: the program tried to open a window (a message box or a dialog) "
           "and wine, without a display, could not create it, so the call returned at once "
           "without an answer (MessageBoxW gives -1): %s\n",
           outcome.window.c_str());
    // The window is added to an earlier note, as in "failed: exit code 3; window not shown". It
    // leaves the status alone, and a crash or failure remains the reason given for an unchanged
    // file.
    note = note.empty() ? "window not shown: no display" : note + "; window not shown";
    if (status == kDone) why = "the program's window could not be shown (no display)";
  }
  if (a.keep) printf("program directory: %s\n", outcome.directory.string().c_str());

  const bool started = outcome.ending != Ending::NotStarted;
  // A program that did not start cannot have changed the file, so its run is drawn like a
  // cancelled one, with the input alone.
  const bool unchanged = !started || outcome.unchanged;
  // An earlier note is more specific than "cancelled" and is kept.
  if (unchanged && note.empty()) note = "cancelled: unchanged";
  const Drawing drawing = Build(&outcome.inputLines, "input",
                                started && outcome.outputPresent ? &outcome.outputLines : nullptr,
                                "output", unchanged, note);
  printf("input: %s, %zu lines: %s\n", a.input.empty() ? "built-in sample" : a.input.c_str(),
         outcome.inputLines.size(), CountEntities(drawing, Role::Input).c_str());
  bool problems = !drawing.diagnostics.empty();
  if (!started) {
    printf("output: none: the program did not start; drawn grey\n");
  } else if (outcome.outputPresent) {
    PrintOutput(drawing, outcome.outputLines.size(), outcome.unchanged, why.c_str());
  } else {
    printf("output: the program left no JWC_TEMP.TXT; the host draws nothing\n");
    // A missing file has no lines to diagnose, so it is counted as a problem here and gives status
    // 2 unless a stronger status applies.
    problems = true;
  }
  // Without --expect the run counts as met and nothing is printed. The comparison comes before
  // WriteSvg, so its result is shown even when the picture cannot be written.
  const bool met = a.expect.empty() || MeetsExpectation(outcome, a.expect, expected, expectedBytes);
  if (!WriteSvg(drawing, a.svg, a.sheet)) return kFailed;
  // The program's own failure stands. After a clean exit a wrong file outranks uninterpreted
  // lines: with --expect and no output file, met is false and problems is true, and the status is
  // 6.
  if (status == kDone) status = !met ? kNotExpected : problems ? kProblems : kDone;
  if (!a.expect.empty()) {
    // Indexed by status, so the order must follow the constants. Entries 0 and 1 are empty because
    // 0 takes the other branch below and 1 has already returned.
    static const char* const kWhy[] = {"",
                                       "",
                                       "lines that could not be interpreted",
                                       "the program failed",
                                       "the program crashed",
                                       "the program could not start",
                                       "not the expected file"};
    // A matching file is not enough: if the program exits with 3 after writing it, the result is
    // "not as expected: the program failed (status 3)".
    if (status == kDone) {
      printf("result: as expected\n");
    } else {
      printf("result: not as expected: %s (status %d)\n", kWhy[status], status);
    }
  }
  return status;
}

int Sample(const Arguments& a) {
  if (!platform::WriteFile(platform::FromUtf8(a.file), SampleFileBytes())) {
    fprintf(stderr, "hostsim: cannot write %s\n", a.file.c_str());
    return kFailed;
  }
  printf("sample: %s, %zu lines in code page 932, as the host writes them\n", a.file.c_str(),
         SampleLines().size());
  return kDone;
}

// Carries out a file without running a program, so there is no ending to report; an unreadable
// FILE or ORIGINAL gives status 1.
int Render(const Arguments& a) {
  std::vector<std::u16string> output, input;
  std::string outputBytes, inputBytes;
  if (!ReadExchangeFile(a.file, output, outputBytes)) {
    fprintf(stderr, "hostsim: cannot read %s\n", a.file.c_str());
    return kFailed;
  }
  if (!a.input.empty() && !ReadExchangeFile(a.input, input, inputBytes)) {
    fprintf(stderr, "hostsim: cannot read %s\n", a.input.c_str());
    return kFailed;
  }
  // With no run to ask, a cancel is recognised by equal bytes. The same lines with other line ends
  // count as a changed file and are drawn as output.
  const bool unchanged = !a.input.empty() && inputBytes == outputBytes;
  const Drawing drawing = Build(a.input.empty() ? nullptr : &input, a.input, &output, a.file,
                                unchanged, unchanged ? "cancelled: unchanged" : "");
  if (!a.input.empty()) {
    printf("input: %s, %zu lines: %s\n", a.input.c_str(), input.size(),
           CountEntities(drawing, Role::Input).c_str());
  }
  PrintOutput(drawing, output.size(), unchanged, "the run was cancelled");
  if (!WriteSvg(drawing, a.svg, a.sheet)) return kFailed;
  return drawing.diagnostics.empty() ? kDone : kProblems;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is recognised just as the sole argument; next to others, Parse rejects it as an unknown
  // option.
  if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) return Usage(nullptr);
  Arguments a;
  std::string problem;
  if (!Parse(argc, argv, a, problem)) return Usage(problem.c_str());
  // Parse lets through three commands, so what is neither run nor render is sample.
  const int status = a.command == "run"      ? Run(a)
                     : a.command == "render" ? Render(a)
                                             : Sample(a);
  fflush(stdout);
  return status;
}
