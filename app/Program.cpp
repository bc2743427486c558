// The program's run from start to exit.
#include "app/Program.h"

#include "app/Unit1.h"

namespace k418 {

int RunProgram(ui::Application& app, const std::u16string& programPath) {
  app.SetMainFormOnTaskBar(true);
  app.SetTitle(kApplicationTitle);
  TForm1 form1(app, programPath);
  app.Run();
  return 0;
}

}  // namespace k418
