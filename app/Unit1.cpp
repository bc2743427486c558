// The rectangle dialog's handlers and its settings file.
#include "app/Unit1.h"

#include <string>
#include <vector>

#include "app/Form1Layout.h"
#include "app/Rectangle.h"
#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace k418 {

using namespace form1;

namespace {

constexpr double kMinSize = 1e-10;
constexpr std::u16string_view kTempFile = u"JWC_TEMP.TXT";
constexpr std::u16string_view kWidthMessage =
    u"横サイズがゼロ以下の数値になっています。再入力して下さい。";
constexpr std::u16string_view kHeightMessage =
    u"縦サイズがゼロ以下の数値になっています。再入力して下さい。";

}  // namespace

std::u16string ExtractFilePath(std::u16string_view path) {
  size_t i = path.size();
  while (i > 0 && !platform::IsPathDelimiter(path[i - 1])) --i;
  return std::u16string(path.substr(0, i));
}

std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view ext) {
  size_t i = path.size();
  while (i > 0 && path[i - 1] != u'.' && !platform::IsPathDelimiter(path[i - 1])) --i;
  std::u16string out(path);
  if (i > 0 && path[i - 1] == u'.') out.resize(i - 1);
  out += ext;
  return out;
}

TForm1::TForm1(ui::Application& app, std::u16string programPath)
    : window_(app.CreateForm(Form1Layout(), *this)), programPath_(std::move(programPath)) {}

void TForm1::Show() {
  try {
    FormShow();
  } catch (...) {  // what could not be set up stays undone (FormClose copes)
  }
}

void TForm1::Click(std::string_view button) {
  try {
    if (button == kButton1) Button1Click();
    if (button == kButton2) Button2Click();
  } catch (...) {
  }
}

void TForm1::Close() {
  try {
    FormClose();
  } catch (...) {
  }
}

void TForm1::FormShow() {
  AppPath = ExtractFilePath(programPath_);
  DatFile = ChangeFileExt(programPath_, u".dat");
  tempFile_ = AppPath + std::u16string(kTempFile);
  OpenDatFile();
  OKflag = false;
  JG = std::make_unique<JwwGaibu::TJGdata>();
  JG->OpenTempFile(tempFile_);
  JG->S_Init();
}

void TForm1::Button1Click() {
  const double w = MyFunc::TextToFloat(window_.Text(kEdit1));
  const double h = MyFunc::TextToFloat(window_.Text(kEdit2));
  if (!(w >= kMinSize)) return RefuseSize(kEdit1, kWidthMessage);
  if (!(h >= kMinSize)) return RefuseSize(kEdit2, kHeightMessage);
  // Sizes whose turned corners overflow are refused like invalid ones; the
  // larger size is named, the horizontal one when they are equal.
  if (!RectangleFits(w, h, window_.ItemIndex(kRadioGroup1), JG ? JG->Jikukaku : 0.0)) {
    return w >= h ? RefuseSize(kEdit1, kWidthMessage) : RefuseSize(kEdit2, kHeightMessage);
  }
  OKflag = true;
  window_.Close();
}

void TForm1::RefuseSize(std::string_view edit, std::u16string_view message) {
  window_.ShowMessage(message);
  window_.FocusControl(edit);
}

void TForm1::Button2Click() {
  OKflag = false;
  window_.Close();
}

void TForm1::FormClose() {
  if (OKflag) {
    bool saved = false;
    try {
      if (JG) {
        SendRectangle(*JG, MyFunc::TextToFloat(window_.Text(kEdit1)),
                      MyFunc::TextToFloat(window_.Text(kEdit2)), window_.ItemIndex(kRadioGroup1));
        JG->SaveTempFile(tempFile_);  // deletes the file itself when it cannot write it
        saved = true;
      }
    } catch (...) {
    }
    // The rectangle could not even be sent: the host must not carry out its
    // own file either.
    if (!saved && MyFunc::FileExistsSafe(tempFile_)) MyFunc::DeleteFileSafe(tempFile_);
  }
  JG.reset();
  SaveDatFile();
}

void TForm1::OpenDatFile() {
  auto defaults = [this] {
    window_.SetLeft(50);
    window_.SetTop(50);
    window_.SetText(kEdit1, u"");
    window_.SetText(kEdit2, u"");
    window_.SetItemIndex(kRadioGroup1, 2);
  };
  try {
    defaults();
    ApplyDatFile();
  } catch (...) {
    // A file that does not fit in memory is one that cannot be read.
    try {
      defaults();
    } catch (...) {
    }
  }
}

void TForm1::ApplyDatFile() {
  if (!platform::FileExists(DatFile)) return;
  platform::TextEncoding encoding;
  std::vector<std::u16string> lines;
  if (!platform::ReadTextFile(DatFile, encoding, lines)) return;
  for (size_t i = 0; i < lines.size() && i < 5; ++i) {
    const std::u16string& line = lines[i];
    switch (i) {
      case 0:
        window_.SetLeft(MyFunc::TextToInt(line));
        break;
      case 1:
        window_.SetTop(MyFunc::TextToInt(line));
        break;
      case 2:
        window_.SetText(kEdit1, line);
        break;
      case 3:
        window_.SetText(kEdit2, line);
        break;
      case 4:
        window_.SetItemIndex(kRadioGroup1, MyFunc::TextToInt(line));
        break;
    }
  }
}

void TForm1::SaveDatFile() try {
  const std::u16string lines[] = {
      MyFunc::IntToText(window_.Left()),
      MyFunc::IntToText(window_.Top()),
      window_.Text(kEdit1),
      window_.Text(kEdit2),
      MyFunc::IntToText(window_.ItemIndex(kRadioGroup1)),
  };
  std::string bytes = "\xEF\xBB\xBF";
  for (const std::u16string& line : lines) {
    platform::AppendToUtf8(bytes, line);
    bytes += "\r\n";
  }
  // The new file replaces the old one only once it is whole: a save that
  // fails leaves the old settings as they were.
  platform::WriteFile(DatFile, bytes);
} catch (...) {
}

}  // namespace k418
