// The settings file on arbitrary bytes: the program opens with whatever the
// file holds and saves it back on close.
#include <cstdint>

#include "FuzzFile.h"
#include "app/Program.h"
#include "ui/memory/MemoryToolkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string program = fuzz::ScratchPath("k418");
  if (!fuzz::PutFile(fuzz::ScratchName("k418.dat"), fuzz::WithMark(data, size))) return 0;
  ui::memory::MemoryApplication app;
  // Typing into the boxes and OK exercise the texts and the index as read.
  app.SetScript([](ui::memory::MemoryWindow& w) {
    w.Type("Edit1", u"7");
    w.Click("Button1");
    w.CloseBox();
  });
  k418::RunProgram(app, program);
  return 0;
}
