// k418: draws a rectangle as an external command of the host CAD program.
// Takes no arguments; the host's data is JWC_TEMP.TXT beside the program.
#include <memory>

#include "app/Program.h"
#include "platform/Platform.h"
#include "ui/Toolkit.h"

namespace {

int Run() {
  try {
    std::unique_ptr<ui::Application> app = ui::CreateNativeApplication();
    if (app) k418::RunProgram(*app, platform::ProgramPath());
  } catch (...) {  // not even the toolkit could start
  }
  return 0;
}

}  // namespace

#ifdef _WIN32
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return Run();
}
#else
int main() {
  return Run();
}
#endif
