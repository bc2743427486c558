// A command that only tells the user something, built as every command is
// (jwwgaibu_add_command: a GUI-subsystem program on Windows). show-message.cmake
// runs it where no window can be shown and reads what reached stderr.
#include <jwwgaibu/JwwGaibu.h>

int main() {
  // Japanese, and an unpaired surrogate, which UTF-8 cannot carry.
  JwwGaibu::ShowMessage(u"指示点 1 がありません。\xD800!");
  JwwGaibu::ShowMessage(u"");
  return 0;
}
