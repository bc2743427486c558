/*
 * Turns the lines of an exchange file into entities, settings, comments and diagnostics of one
 * drawing. Interpret splits each line into fields and offers them in turn to the header, attribute
 * and entity handlers; the first that knows the key claims the line, even if it then reports it as
 * malformed. Attribute lines change the working state w_, which Add copies into each entity it
 * appends. The host's file has to be interpreted before the program's, since the program's
 * commands start from the attributes in current_, which are learned from the host's lines.
 */
#include "hostsim/Interpreter.h"

#include <algorithm>
#include <cmath>

#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace hostsim {
namespace {

// A text shorter than the prefix simply compares unequal, as substr stops at the end of the text.
bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Below it a length or radius counts as none, as the library counts it.
constexpr double kTolerance = 1e-10;

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool IsHexDigit(char16_t c) {
  return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::string Quoted(std::u16string_view key) {
  std::string out = "\"";
  out += platform::ToUtf8(key);
  out += '"';
  return out;
}

std::string Values(size_t n) {
  return std::to_string(n) + (n == 1 ? " value" : " values");
}

}  // namespace

// There is at least one field, so callers may read fields[0] unchecked. Runs of blanks count as
// one separator, while a trailing blank leaves an empty last field that counts as a value. Control
// characters are dropped. Example: ch 0 0 10 0 "a b gives six fields, the last being a b.
SplitLine Split(std::u16string_view line) {
  SplitLine s;
  s.fields.emplace_back();
  bool splitting = true;
  for (char16_t c : line) {
    if (splitting) {
      if (c == u'"') {
        // The rest of the line stays in one field, blanks and further quotes included; the quote
        // itself is dropped. An empty last field together with this flag tells EntityLine that the
        // text stands on the next line.
        splitting = false;
        s.quoted = true;
        continue;
      }
      if (c == u'=') {
        // The sign is kept and splitting ends, so a file name with blanks after "file=" stays
        // whole inside the key.
        s.fields.back() += c;
        splitting = false;
        continue;
      }
      if (c == u' ' || c == u'\t') {
        if (!s.fields.back().empty()) s.fields.emplace_back();
        continue;
      }
    }
    if (c < 0x20) continue;
    s.fields.back() += c;
  }
  return s;
}

// Checks the spelling first, because the conversion reports failure merely as 0. Leading blanks
// and a sign are accepted, trailing characters are not. On overflow false is returned although
// value has already been set to 0.
bool ParseDecimal(std::u16string_view text, double& value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == u' ') ++i;
  if (i == n) return false;  // empty, or blanks only
  if (text[i] == u'-' || text[i] == u'+') {
    ++i;
    if (i == n) return false;
  }
  // Looks at the digits before the exponent only: 0e5 is a true zero, 1e999 reads as 0 and is
  // refused, and 1e-999 reads as 0 but passes as an underflow.
  bool nonZeroDigit = false;
  while (i < n && IsDigit(text[i])) nonZeroDigit |= text[i++] != u'0';
  if (i < n && text[i] == u'.') {
    ++i;
    while (i < n && IsDigit(text[i])) nonZeroDigit |= text[i++] != u'0';
  }
  bool negativeExponent = false;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negativeExponent = text[i++] == u'-';
    if (i == n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) ++i;
  }
  if (i != n) return false;
  value = MyFunc::TextToFloat(text);
  // A non-zero number that reads as 0 without a negative exponent overflowed.
  return !(value == 0 && nonZeroDigit && !negativeExponent);
}

// Accepts an optional sign and the hexadecimal prefixes $, x and 0x, so $1F gives 31. As in
// ParseDecimal, the spelling is checked here since the conversion answers 0 for a number out of
// range.
bool ParseInteger(std::u16string_view text, int32_t& value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == u' ') ++i;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
  bool hex = false;
  if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Marks where the digits begin, so that a lone sign or prefix such as $ is refused.
  const size_t digits = i;
  bool nonZero = false;
  while (i < n && (hex ? IsHexDigit(text[i]) : IsDigit(text[i]))) nonZero |= text[i++] != u'0';
  if (i == digits || i != n) return false;
  value = MyFunc::TextToInt(text);
  return !(value == 0 && nonZero);  // out of range reads as 0
}

// Resets the state of an open curve or dimension, but not current_ or the first-of-its-kind flags,
// which carry over from one call to the next. The lines are borrowed for the duration of the call.
void Interpreter::Interpret(const std::vector<std::u16string>& lines, Role role,
                            const std::string& source) {
  role_ = role;
  source_ = source;
  lines_ = &lines;
  curve_ = false;
  curveEntity_ = -1;
  dimension_ = false;
  hasDimensionLine_ = false;
  if (role == Role::Output) {
    // The program's commands start from the host's current attributes.
    static_cast<Current&>(w_) = current_;
    // Flags and the indicated point belong to single entities, so none left over from the host's
    // file may reach the program's first one. Points start in the host's line colour until a "pn"
    // line changes it.
    w_.attr.flags = 0;
    w_.attr.indicatedPoint = 0;
    w_.pointColour = current_.attr.colour;
    w_.mbs = 0;
  }
  for (next_ = 0; next_ < lines.size();) {
    lineNumber_ = static_cast<int32_t>(next_ + 1);
    // next_ moves on before the line is handled, because a text command may take the following
    // line as its text and advance next_ again. lineNumber_ counts from 1 and stays at the
    // command.
    rawLine_ = &lines[next_++];
    Line(*rawLine_, Split(*rawLine_));
  }
  // A dimension still open at the end is reported here; this has to precede the clearing of
  // lines_, from which the report quotes the opening line.
  EndDimension();
  EndCurve();
  lines_ = nullptr;
  rawLine_ = nullptr;
}

// Reporting does not stop the run: the caller gives up the line and interpretation goes on with
// the next.
void Interpreter::Report(std::string message) {
  d_.diagnostics.push_back({source_, lineNumber_, std::move(message), rawLine_ ? *rawLine_ : u""});
}

// Host lines are passed over silently. Callers add the entity all the same, so a warning does not
// remove it from the drawing.
void Interpreter::Warn(int32_t lineNumber, const std::u16string& line, const char* what) {
  if (role_ != Role::Output) return;
  d_.warnings.push_back({source_, lineNumber, std::string("warning: ") + what + ", which the host draws as nothing", line});
}

// The caller must have checked the number of fields. Stops at the first bad value, leaving out
// partly filled, so callers parse into a local array and store it only on success. Since the key
// is field 0, the reported position counts values from 1.
bool Interpreter::Decimals(const SplitLine& s, int32_t first, int32_t count, double* out) {
  for (int32_t k = 0; k < count; ++k) {
    if (!ParseDecimal(s.fields[first + k], out[k])) {
      Report("value " + std::to_string(first + k) + " is not a number");
      return false;
    }
  }
  return true;
}

// The entity gets a copy of the attributes in force, so later attribute lines don't affect it. The
// returned reference holds until the next entity is appended, which may move the vector's storage.
Entity& Interpreter::Add(Shape shape) {
  d_.entities.push_back({role_, lineNumber_, w_.attr, std::move(shape)});
  return d_.entities.back();
}

// The "z" flags and the "hhp" point apply to one entity; without this they would leak into the
// next. Layer, colour, line type and width stay in force.
void Interpreter::CloseEntity() {
  w_.attr.flags = 0;
  w_.attr.indicatedPoint = 0;
}

// Does nothing unless a "msg" is waiting for its text. The diagnostic is built by hand because
// Report would name the current line, not the one that opened the dimension; that number counts
// from 1, hence the index less one.
void Interpreter::EndDimension() {
  if (!dimension_) return;
  dimension_ = false;
  d_.diagnostics.push_back({source_, dimensionStart_,
                            "dimension has no \"cs\" text line after its dimension line",
                            (*lines_)[dimensionStart_ - 1]});
}

void Interpreter::Line(const std::u16string& raw, const SplitLine& s) {
  const std::u16string& key = s.fields[0];
  if (s.fields.size() == 1 && key.empty()) return;  // empty line
  if (StartsWith(key, u"h#")) {
    // The comment is cut from the raw line, as splitting has already removed quotes and runs of
    // blanks.
    const size_t at = raw.find(u"h#");
    d_.comments.push_back({role_, raw.substr(at + 2)});
    return;
  }
  if (key.find(u"file=") != std::u16string::npos) {
    d_.settings.fileName = key.substr(key.find(u"file=") + 5);
    return;
  }
  if (Header(key, s) || Attribute(key, s) || EntityLine(key, s)) return;
  Report("unknown command");
}

// Returns true for a known key even when its values were refused, so that Line doesn't add
// "unknown command" to the specific message. Refused values leave the earlier setting as it was.
bool Interpreter::Header(const std::u16string& key, const SplitLine& s) {
  const size_t n = s.fields.size() - 1;  // values after the key
  Settings& st = d_.settings;
  // Checks a minimum; surplus values are ignored.
  auto need = [&](size_t count, const char* what) {
    if (n >= count) return true;
    Report(Quoted(key) + " needs " + what + ", found " + Values(n));
    return false;
  };
  if (key == u"hq") {
    if (n != 0) Report("\"hq\" takes no values");
    // The same line in the host's file has no effect on the drawing.
    if (role_ == Role::Output) d_.noOperation = true;
  } else if (key == u"hk") {
    double angle = 0;
    if (need(1, "the axis angle") && Decimals(s, 1, 1, &angle)) st.axisAngle = angle;
  } else if (key == u"hs") {
    double v[16];
    if (need(16, "16 scales") && Decimals(s, 1, 16, v)) std::copy(v, v + 16, st.scales.begin());
  } else if (key == u"hzs") {
    double v[2];
    if (need(2, "width and height") && Decimals(s, 1, 2, v)) {
      st.sheetWidth = v[0];
      st.sheetHeight = v[1];
    }
  } else if (key == u"hcw" || key == u"hch" || key == u"hcd") {
    double v[10];
    if (!need(10, "10 values") || !Decimals(s, 1, 10, v)) return true;
    for (int k = 1; k <= 10; ++k) {
      TextKind& kind = st.textKinds[k];
      (key == u"hcw" ? kind.width : key == u"hch" ? kind.height : kind.spacing) = v[k - 1];
    }
  } else if (key == u"hcc") {
    if (!need(10, "10 colours")) return true;
    int32_t v[10];
    for (int k = 1; k <= 10; ++k) {
      if (!ParseInteger(s.fields[k], v[k - 1])) {
        Report("value " + std::to_string(k) + " is not an integer");
        return true;
      }
    }
    // A second loop, so that a bad value among the ten leaves all the colours unchanged.
    for (int k = 1; k <= 10; ++k) st.textKinds[k].colour = v[k - 1];
  } else if (key == u"bz") {
    st.paperUnits = true;
  } else if (key == u"hn") {
    double v[4];
    if (need(4, "two corners") && Decimals(s, 1, 4, v)) {
      std::copy(v, v + 4, st.area);
      st.hasArea = true;
    }
  } else if (key == u"hrgb") {
    if (!need(8, "at least 8 values")) return true;
    // Values beyond the 356th are neither checked nor stored: a line with 400 keeps its first 356.
    std::vector<int32_t> v(std::min<size_t>(n, 356));
    for (size_t k = 0; k < v.size(); ++k) {
      if (!ParseInteger(s.fields[k + 1], v[k])) {
        Report("value " + std::to_string(k + 1) + " is not an integer");
        return true;
      }
    }
    st.rgbTable = std::move(v);
  } else if (StartsWith(key, u"hhp") || StartsWith(key, u"hp")) {
    // "hp" defines a numbered point with coordinates, while "hhp" ties a number to the next
    // entity.
    const bool attached = key[1] == u'h';
    std::u16string_view rest = std::u16string_view(key).substr(attached ? 3 : 2);
    size_t cut = rest.size();
    for (std::u16string_view suffix : {u"-", u"ln", u"ci", u"ch"}) {
      if (attached && suffix == u"-") continue;
      // Cuts at the earliest suffix. A suffix that isn't found gives npos, which never wins the
      // minimum. Example: hp12ln leaves 12ln, is cut at 2 and gives number 12.
      cut = std::min(cut, rest.find(suffix));
    }
    int32_t number = 0;
    if (!ParseInteger(rest.substr(0, cut), number) || number < 1 || number > 99) {
      Report("indicated point number must be 1..99");
      return true;
    }
    if (attached) {
      // Stays pending until the next CloseEntity.
      w_.attr.indicatedPoint = number;
    } else {
      double v[2];
      if (need(2, "x and y") && Decimals(s, 1, 2, v)) {
        st.indicatedPoints.push_back({number, {v[0], v[1]}});
      }
    }
  } else {
    return false;
  }
  return true;
}

// Longer prefixes are tested before the shorter ones they contain: "lgn" before "lg", and "cn$"
// before "cn", because $3 would otherwise parse as a hexadecimal text kind. As in Header, true
// means the key was recognised, not that the line was valid.
bool Interpreter::Attribute(const std::u16string& key, const SplitLine& s) {
  const size_t n = s.fields.size() - 1;
  auto rest = [&](size_t keyLength) { return std::u16string_view(key).substr(keyLength); };
  auto noValues = [&](std::u16string_view k) {
    if (n == 0) return true;
    Report(Quoted(k) + " takes no values after its number");
    return false;
  };
  auto integer = [&](std::u16string_view k, int32_t& value) {
    if (ParseInteger(rest(k.size()), value)) return true;
    Report(Quoted(k) + " must be followed by an integer");
    return false;
  };
  // Applies to the host's current attribute too when it is the first line of its kind.
  auto first = [&](int index) {
    // Asking uses up the flag, so this is called only once the line has proved valid; a malformed
    // line does not count as the first. Example: after lg3 and lg5 from the host, current_ keeps 3
    // while w_ has 5.
    const bool is = role_ == Role::Input && firstOfKind_[index];
    firstOfKind_[index] = false;
    return is;
  };

  if (StartsWith(key, u"lgn") || StartsWith(key, u"lyn")) {
    std::u16string name(rest(3));
    // A name that was split at blanks is joined again with single ones. When the name starts after
    // a blank, the key holds nothing of it, and the leading blank this adds is removed below.
    for (size_t k = 1; k <= n; ++k) name += u' ' + s.fields[k];
    if (!name.empty() && name[0] == u' ') name.erase(0, 1);
    if (key[1] == u'g') {
      d_.settings.layerGroupNames[w_.attr.layerGroup & 15] = name;
    } else {
      // The masks keep the index within the 256 names; group 2, layer 3 is entry 35.
      d_.settings.layerNames[(w_.attr.layerGroup & 15) * 16 + (w_.attr.layer & 15)] = name;
    }
    return true;
  }
  if (StartsWith(key, u"lg") || StartsWith(key, u"ly")) {
    const bool group = key[1] == u'g';
    // Comes before the checks, here and in the attribute branches below, so even a malformed
    // attribute line ends an open curve.
    EndCurve();
    const std::u16string_view digit = rest(2);
    if (digit.size() != 1 || !IsHexDigit(digit[0])) {
      Report(std::string(group ? "layer group" : "layer") + " must be one hexadecimal digit 0..F");
      return true;
    }
    int32_t status = 0;
    // The status is checked for its form but not kept.
    if (n > 1 || (n == 1 && !ParseInteger(s.fields[1], status))) {
      Report(Quoted(key.substr(0, 2)) + " takes at most one integer, the status");
      return true;
    }
    // The $ makes the conversion read the digit as hexadecimal: A gives 10.
    const int32_t value = MyFunc::TextToInt(u"$" + std::u16string(digit));
    (group ? w_.attr.layerGroup : w_.attr.layer) = value;
    if (first(group ? 0 : 1)) {
      (group ? current_.attr.layerGroup : current_.attr.layer) = value;
      if (group) d_.settings.hostLayerGroup = value;
    }
    return true;
  }
  if (StartsWith(key, u"lc")) {
    EndCurve();
    int32_t colour = 0;
    if (!integer(u"lc", colour)) return true;
    // Starts from the RGB value in force, so a bare "lc10" reuses the last one given, and other
    // colours leave it in place.
    int32_t rgb = w_.attr.rgb;
    if (n == 1 && colour == 10) {
      if (!ParseInteger(s.fields[1], rgb) || rgb < 0 || rgb > 16777215) {
        Report("RGB value must be an integer 0..16777215");
        return true;
      }
    } else if (n != 0) {
      Report(colour == 10 ? "\"lc10\" takes one RGB value" : "only \"lc10\" takes an RGB value");
      return true;
    }
    w_.attr.colour = colour;
    w_.attr.rgb = rgb;
    if (first(2)) current_.attr.colour = colour, current_.attr.rgb = rgb;
    return true;
  }
  if (StartsWith(key, u"lt") || StartsWith(key, u"lw")) {
    const bool type = key[1] == u't';
    EndCurve();
    int32_t value = 0;
    if (!integer(key.substr(0, 2), value) || !noValues(key.substr(0, 2))) return true;
    (type ? w_.attr.lineType : w_.attr.width) = value;
    if (first(type ? 3 : 4)) (type ? current_.attr.lineType : current_.attr.width) = value;
    return true;
  }
  if (StartsWith(key, u"cn$")) {
    EndCurve();
    if (n != 0) {
      Report("font name with blanks must follow a quote: cn\"$<name>");
      return true;
    }
    w_.font = rest(3);
    // The font has its own flag because an empty name clears the working font without counting as
    // the host's first.
    if (role_ == Role::Input && fontFirst_ && !w_.font.empty()) {
      current_.font = w_.font;
      fontFirst_ = false;
    }
    return true;
  }
  if (StartsWith(key, u"cn")) {
    EndCurve();
    int32_t kind = 0;
    if (!integer(u"cn", kind)) return true;
    if (kind < 0 || kind > 10) {
      Report("text kind must be 0..10");
      return true;
    }
    // Starts from the free size in force, so kinds 1 to 10 leave it untouched and a bare "cn0"
    // returns to it.
    double size[3] = {w_.freeWidth, w_.freeHeight, w_.freeSpacing};
    int32_t colour = w_.freeColour;
    if (kind == 0 && n == 4) {
      if (!Decimals(s, 1, 3, size)) return true;
      if (!ParseInteger(s.fields[4], colour)) {
        Report("value 4 is not an integer");
        return true;
      }
    } else if (n != 0) {
      Report(kind == 0 ? "\"cn0\" takes width, height, spacing and colour"
                       : "only \"cn0\" takes values");
      return true;
    }
    w_.textKind = kind;
    w_.freeWidth = size[0], w_.freeHeight = size[1], w_.freeSpacing = size[2];
    w_.freeColour = colour;
    if (first(5)) {
      current_.textKind = kind;
      current_.freeWidth = size[0], current_.freeHeight = size[1], current_.freeSpacing = size[2];
      current_.freeColour = colour;
    }
    return true;
  }
  if (StartsWith(key, u"cc")) {
    EndCurve();
    const std::u16string_view digit = rest(2);
    if (digit.size() != 1 || digit[0] < u'0' || digit[0] > u'8' || n != 0) {
      Report("\"cc\" must be followed by one digit 0..8");
      return true;
    }
    w_.mbs = digit[0] - u'0';
    return true;
  }
  if (key.size() == 2 && key[0] == u'z' && key[1] >= u'1' && key[1] <= u'5') {
    // Flags add up until an entity takes them: z1 and z3 give 1 + 4 = 5. Unlike the other
    // attributes they don't end a curve.
    if (noValues(key)) w_.attr.flags |= 1 << (key[1] - u'1');
    return true;
  }
  if (StartsWith(key, u"pn")) {
    EndCurve();
    int32_t colour = 0;
    // Kept apart from the line colour; it is applied to points and marks alone.
    if (integer(u"pn", colour) && noValues(u"pn")) w_.pointColour = colour;
    return true;
  }
  return false;
}

// Entities are validated before plain() runs, so a refused entity line leaves an open curve or
// dimension as it was. Returning false here makes the line an unknown command.
bool Interpreter::EntityLine(const std::u16string& key, const SplitLine& s) {
  const size_t n = s.fields.size() - 1;
  auto wrongCount = [&](const char* expected) {
    Report(Quoted(key) + " needs " + expected + ", found " + Values(n));
  };
  // Every entity but a line ends a curve and an unfinished dimension.
  auto plain = [&] {
    EndCurve();
    EndDimension();
  };

  if (key == u"pl" || key == u"msg" || key == u"#") {
    if (n != 0) {
      Report(Quoted(key) + " takes no values");
      return true;
    }
    EndCurve();
    // Must run before dimensionStart_ is overwritten, or an unfinished dimension followed by
    // another "msg" would be reported at the wrong line.
    EndDimension();
    if (key == u"pl") {
      curve_ = true;
    } else if (key == u"msg") {
      dimension_ = true;
      dimensionStart_ = lineNumber_;
      hasDimensionLine_ = false;
    }
    return true;
  }
  if (key == u"ci") {
    double v[7];
    if (n != 3 && n != 7) {
      wrongCount("3 values (circle) or 7 (arc)");
    } else if (Decimals(s, 1, static_cast<int32_t>(n), v)) {
      plain();
      // Only reports; the shape is still added below.
      if (std::fabs(v[2]) <= kTolerance) {
        Warn(lineNumber_, *rawLine_, n == 3 ? "a circle of radius 0" : "an arc of radius 0");
      }
      if (n == 3) {
        Add(CircleShape{{v[0], v[1]}, v[2]});
      } else {
        Add(ArcShape{{v[0], v[1]}, v[2], v[3], v[4], v[5], v[6]});
      }
      CloseEntity();
    }
    return true;
  }
  static const std::u16string_view kTextKeys[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                  u"cp", u"ct", u"ck", u"cz", u"c2"};
  if (std::find(std::begin(kTextKeys), std::end(kTextKeys), key) != std::end(kTextKeys)) {
    std::u16string text = s.fields.back();
    if (s.quoted && text.empty()) {
      // The program sends the text on the line after the one ending in a quote.
      if (next_ >= lines_->size()) {
        Report("the file ends where the text of this line should follow");
        return true;
      }
      // Taken raw, without splitting. This happens before the count check, so that the text of a
      // refused command isn't interpreted as a command itself.
      text = (*lines_)[next_++];
    }
    if (n != 5) {
      wrongCount("4 values and a quoted text");
    } else {
      Text(key, s, std::move(text));
    }
    return true;
  }
  if (key == u"pt") {
    double v[4];
    int32_t code = 0;
    if (n != 2 && n != 5) {
      wrongCount("2 values (point) or 5 (mark)");
    } else if (Decimals(s, 1, n == 2 ? 2 : 4, v)) {
      if (n == 5 && !ParseInteger(s.fields[5], code)) {
        Report("value 5 is not an integer");
        return true;
      }
      plain();
      Entity& e =
          n == 2 ? Add(PointShape{{v[0], v[1]}}) : Add(MarkShape{{v[0], v[1]}, v[2], v[3], code});
      // Add has copied the line colour; points and marks are drawn in the "pn" colour instead.
      e.attr.colour = w_.pointColour;
      CloseEntity();
    }
    return true;
  }
  if (key == u"BL") {
    double v[2];
    if (n < 3) {
      wrongCount("x, y and a name");
    } else if (Decimals(s, 1, 2, v)) {
      plain();
      std::u16string name = s.fields[3];
      // Splitting broke the name at blanks; runs of them come back as one.
      for (size_t k = 4; k <= n; ++k) name += u' ' + s.fields[k];
      Add(BlockShape{{v[0], v[1]}, name});
      CloseEntity();
    }
    return true;
  }
  if (key == u"sl") {
    double v[8];
    if (n != 4 && n != 6 && n != 8) {
      wrongCount("4, 6 or 8 values");
    } else if (Decimals(s, 1, static_cast<int32_t>(n), v)) {
      plain();
      SolidShape solid;
      for (size_t k = 0; k < n; k += 2) solid.points.push_back({v[k], v[k + 1]});
      Add(std::move(solid));
      CloseEntity();
    }
    return true;
  }
  if (key == u"sc" || key == u"se" || key == u"so" || key == u"sg") {
    // The eighth value differs by key: a decimal inner radius for "so" and "sg", an integer code
    // for "sc" and "se".
    const bool ring = key == u"so" || key == u"sg";
    double v[8];
    int32_t code = 0;
    if (n != 8) {
      wrongCount("8 values");
    } else if (Decimals(s, 1, ring ? 8 : 7, v)) {
      if (!ring && !ParseInteger(s.fields[8], code)) {
        Report("value 8 is not an integer");
        return true;
      }
      plain();
      Add(RoundSolidShape{
          key[1], {v[0], v[1]}, v[2], v[3], v[4], v[5], v[6], code, ring ? v[7] : 0});
      CloseEntity();
    }
    return true;
  }
  // A line has no keyword: its first coordinate sits in the key, which leaves three values. For 0
  // 0 10 5 the key is 0 and the line runs from (0, 0) to (10, 5).
  double first = 0;
  if (n == 3 && ParseDecimal(key, first)) {
    double v[3];
    if (!Decimals(s, 1, 3, v)) return true;
    const LineShape line{{first, v[0]}, {v[1], v[2]}};
    if (!dimension_ && std::fabs(line.a.x - line.b.x) < kTolerance &&
        std::fabs(line.a.y - line.b.y) < kTolerance) {
      Warn(lineNumber_, *rawLine_, "a line of zero length");
    }
    if (dimension_) {
      // Held back until the "cs" text arrives; a second line before it replaces the first. The
      // attributes are copied now because CloseEntity below clears the flags.
      dimensionLine_ = line;
      dimensionAttr_ = w_.attr;
      hasDimensionLine_ = true;
    } else if (curve_) {
      // The polyline is created with its first segment, so "pl" directly followed by "#" adds no
      // entity. It keeps that segment's line number and attributes; flags set before later
      // segments are dropped.
      if (curveEntity_ < 0) {
        Add(PolylineShape{});
        // An index rather than a reference, since a growing vector moves its elements.
        curveEntity_ = static_cast<int32_t>(d_.entities.size() - 1);
      }
      std::get<PolylineShape>(d_.entities[curveEntity_].shape).segments.push_back(line);
    } else {
      Add(line);
    }
    CloseEntity();
    return true;
  }
  return false;
}

// Handles both free texts and the label of a dimension. Nothing changes if a coordinate is
// refused.
void Interpreter::Text(const std::u16string& key, const SplitLine& s, std::u16string text) {
  double v[4];
  if (!Decimals(s, 1, 4, v)) return;
  TextShape t;
  t.key = key;
  t.at = {v[0], v[1]};
  t.direction = {v[2], v[3]};
  t.kind = w_.textKind;
  int32_t colour = w_.freeColour;
  if (w_.textKind >= 1 && w_.textKind <= 10) {
    // Sizes and colour are copied from the header as read so far, so a later "hcw" or "hcc" does
    // not alter this text.
    const TextKind& kind = d_.settings.textKinds[w_.textKind];
    t.width = kind.width, t.height = kind.height, t.spacing = kind.spacing;
    colour = kind.colour;
  } else {
    t.width = w_.freeWidth, t.height = w_.freeHeight, t.spacing = w_.freeSpacing;
  }
  t.mbs = w_.mbs;
  t.font = w_.font;
  t.text = std::move(text);

  EndCurve();
  // A "cs" text completes the open dimension. Without a line before it, it is reported and then
  // added as an ordinary text; any other text key leaves the dimension to EndDimension, which
  // reports it.
  if (dimension_ && key == u"cs") {
    dimension_ = false;
    if (hasDimensionLine_) {
      // Built without Add, because the entity takes the line number of "msg" and the attributes
      // saved with the dimension line. The text's own colour goes into the label.
      Entity e{role_, dimensionStart_, dimensionAttr_,
               DimensionShape{dimensionLine_, std::move(t), colour}};
      d_.entities.push_back(std::move(e));
      CloseEntity();
      return;
    }
    Report("dimension text without a dimension line before it");
  }
  EndDimension();
  // Tested before t is moved into the entity.
  if (MyFunc::TextStripSpaces(t.text).empty()) {
    Warn(lineNumber_, *rawLine_, "a text with nothing in it");
  }
  Entity& e = Add(std::move(t));
  // Texts take the colour of their kind, not the line colour that Add copied.
  e.attr.colour = colour;
  CloseEntity();
}

}  // namespace hostsim
