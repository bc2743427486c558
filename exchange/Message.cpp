// Telling the user: a message box where there is a desktop, else a line on
// stderr.
#include <string>
#include <string_view>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

namespace JwwGaibu {

namespace {

// The program's file name without its folder and without ".exe".
std::u16string ProgramName() {
  const std::u16string path = platform::ProgramPath();
  size_t begin = path.size();
  while (begin > 0 && !platform::IsPathDelimiter(path[begin - 1])) --begin;
  std::u16string name = path.substr(begin);
  constexpr std::u16string_view kExe = u".exe";
  if (name.size() > kExe.size()) {
    bool exe = true;
    for (size_t i = 0; i < kExe.size(); ++i) {
      char16_t c = name[name.size() - kExe.size() + i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      exe = exe && c == kExe[i];
    }
    if (exe) name.resize(name.size() - kExe.size());
  }
  return name;
}

}  // namespace

void ShowMessage(std::u16string_view text) try {
  const std::u16string name = ProgramName();
  if (platform::ShowMessageBox(name, text)) return;
  std::string line = platform::ToUtf8(name);
  line += ": ";
  platform::AppendToUtf8(line, text);
  line += '\n';
  platform::WriteStandardError(line);
} catch (...) {
  // No memory for the message: nothing can be shown.
}

}  // namespace JwwGaibu
