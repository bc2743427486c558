// A command for the tests of jwwgaibu_add_command_test. The first text of
// the selection says what it does: "cancel" leaves the file, "fail" exits
// with 3, "crash" crashes; anything else draws two lines.
#include <jwwgaibu/JwwGaibu.h>

int main() {
  const std::u16string file = JwwGaibu::TempFilePath();
  JwwGaibu::TJGdata jg;
  jg.OpenTempFile(file);
  const std::u16string what = jg.EntTextN > 0 ? jg.EntTextView()[0].st : u"";
  if (what == u"cancel") return 0;
  if (what == u"fail") return 3;
  if (what == u"crash") __builtin_trap();
  jg.S_Init();
  jg.S_Line(0, 0, 10, 0);
  jg.S_Line(10, 0, 10, 5);
  jg.SaveTempFile(file);
  return 0;
}
