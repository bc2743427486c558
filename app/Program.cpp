// The program's run from start to exit.
#include "app/Program.h"

#include "app/Form1Layout.h"
#include "app/Unit1.h"

namespace k418 {

int RunProgram(ui::Application& app, const std::u16string& programPath) {
  // Memory refused outside the handlers (building the window) ends the run
  // early, with exit code 0 all the same.
  try {
    app.SetMainFormOnTaskBar(true);
    app.SetTitle(kTitle);
    TForm1 form1(app, programPath);
    app.Run();
  } catch (...) {
  }
  return 0;
}

}  // namespace k418
