// Carries out the lines of exchange files as the host would: header lines set
// the drawing's settings, attribute lines the attributes of the entities that
// follow, entity lines add entities to the drawing. Lines that cannot be
// interpreted are recorded in the drawing's diagnostics and skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/Drawing.h"

namespace hostsim {

// One line split into fields the way the host splits them: blanks and tabs
// separate until a quote (dropped) or "=" (kept) ends the splitting; other
// control characters are dropped.
struct SplitLine {
  std::vector<std::u16string> fields;
  bool quoted = false;  // a quote ended the splitting
};
SplitLine Split(std::u16string_view line);

// Number syntax of the exchange file; false when the text is not a number.
bool ParseDecimal(std::u16string_view text, double& value);
bool ParseInteger(std::u16string_view text, int32_t& value);

class Interpreter {
 public:
  explicit Interpreter(Drawing& drawing) : d_(drawing) {}

  // Interprets the lines of one file (the first line is line 1). The host's
  // file is interpreted first, with Role::Input: its first attribute line of
  // each kind gives the host's current attribute. The program's file follows
  // with Role::Output and starts from those current attributes.
  void Interpret(const std::vector<std::u16string>& lines, Role role, const std::string& source);

 private:
  struct Current {
    Attributes attr;
    int32_t textKind = 1;
    double freeWidth = 2, freeHeight = 2, freeSpacing = 0;
    int32_t freeColour = 1;
    std::u16string font = u"<ＭＳ ゴシック>";
  };
  struct Working : Current {
    int32_t pointColour = 1;
    int32_t mbs = 0;
  };

  void Line(const std::u16string& raw, const SplitLine& s);
  bool Header(const std::u16string& key, const SplitLine& s);
  bool Attribute(const std::u16string& key, const SplitLine& s);
  bool EntityLine(const std::u16string& key, const SplitLine& s);
  void Text(const std::u16string& key, const SplitLine& s, std::u16string text);

  void Report(std::string message);
  // A warning about a program's line that draws nothing.
  void Warn(int32_t lineNumber, const std::u16string& line, const char* what);
  bool Decimals(const SplitLine& s, int32_t first, int32_t count, double* out);
  Entity& Add(Shape shape);
  void CloseEntity();
  void EndCurve() { curve_ = false, curveEntity_ = -1; }
  void EndDimension();

  Drawing& d_;
  Role role_ = Role::Input;
  std::string source_;
  int32_t lineNumber_ = 0;
  const std::u16string* rawLine_ = nullptr;
  const std::vector<std::u16string>* lines_ = nullptr;
  size_t next_ = 0;  // index of the next line to read

  Current current_;                                             // the host's current attributes
  bool firstOfKind_[6] = {true, true, true, true, true, true};  // lg ly lc lt lw cn
  bool fontFirst_ = true;
  Working w_;

  bool curve_ = false;
  int32_t curveEntity_ = -1;
  bool dimension_ = false;
  int32_t dimensionStart_ = 0;  // line number of "msg"
  bool hasDimensionLine_ = false;
  LineShape dimensionLine_;
  Attributes dimensionAttr_;
  int32_t dimensionLineNumber_ = 0;
};

}  // namespace hostsim
