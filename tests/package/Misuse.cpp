// Compiled by misuse.cmake, once per CASE, against the installed headers
// alone: case 0 is what a command may do and must compile; every other case
// is a misuse of the output buffer that must not compile.
#include <jwwgaibu/JwwGaibu.h>
#include <jwwgaibu/MyFunc.h>

#include <string>

void Use(JwwGaibu::TJGdata& jg) {
#if CASE == 0
  jg.SendMem(u"lg0");
  std::u16string line = jg.t_Mem[0];
  line += u"1";
  for (const std::u16string& l : jg.t_MemView()) line += l;
  for (JwwGaibu::TJwwEntLine& e : jg.EntLineView()) e.x1 = MyFunc::TextToFloat(line);
  jg.EntLine[0].x2 = 1;
  (void)jg.t_Mem.Bytes(0);
#elif CASE == 1
  jg.t_Mem[0] = u"lg1";
#elif CASE == 2
  jg.t_Mem[0] += u"1";
#elif CASE == 3
  jg.t_Mem[0].append(u"1");
#elif CASE == 4
  for (auto&& l : jg.t_Mem) l = u"lg1";
#elif CASE == 5
  jg.t_MemView()[0] = u"lg1";
#elif CASE == 6
  jg.t_Mem.resize(1);
#elif CASE == 7
  jg.t_Mem.clear();
#endif
}
