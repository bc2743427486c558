// The rectangle dialog's form: show, OK, Cancel and close handlers and the
// settings file. Toolkit-neutral; the window comes from a ui::Application.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "jwwgaibu/JwwGaibu.h"
#include "ui/Toolkit.h"

namespace k418 {

class TForm1 final : public ui::FormEvents {
 public:
  // Builds the window, hidden. `programPath` is the program file's full path;
  // the program's directory and the settings file are derived from it.
  TForm1(ui::Application& app, std::u16string programPath);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Settings file beside the program: window position, both size texts and
  // the placement mode.
  void OpenDatFile();
  void SaveDatFile();

  // Event handlers.
  void FormShow();
  void Button1Click();
  void Button2Click();
  void FormClose();

 private:
  void ApplyDatFile();  // the stored settings, over the defaults
  // The beep and the message about a size, then the focus on its edit box
  // with the text selected, so that the next keys replace it.
  void RefuseSize(std::string_view edit, std::u16string_view message);

  // Toolkit events. A failure inside a handler (memory refused) ends that
  // handler's work, never the program.
  void Show() override;
  void Click(std::string_view button) override;
  void Close() override;

  ui::Window& window_;
  std::u16string programPath_;
  std::u16string tempFile_;  // JWC_TEMP.TXT in the program directory

  std::u16string AppPath;  // program directory, with its final separator
  std::u16string DatFile;  // settings file
  bool OKflag = false;     // OK accepted the sizes; cleared by Cancel

 public:
  std::unique_ptr<JwwGaibu::TJGdata> JG;  // exists from show to close
};

// Directory part of a path, final separator included ("" when none).
std::u16string ExtractFilePath(std::u16string_view path);
// The path with its extension replaced by `ext` (appended when it has none).
std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view ext);

}  // namespace k418
