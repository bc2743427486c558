/*
 * Holds a fixed exchange file as UTF-16 lines and encodes those same lines into the bytes that
 * RunProgram writes when the request names no input.
 */
#include "hostsim/Sample.h"

#include "platform/Platform.h"

namespace hostsim {

const std::vector<std::u16string>& SampleLines() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Order matters, as attribute lines apply to the entities after them: lc2 is set again
  // after lc10 so that the points are not drawn with lc10.
  static const std::vector<std::u16string> kLines = {
      u"file=C:\\jww\\サンプル\\部品図 A-100.jww",
      u"hk 0",
      u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
      u"hzs 420 297",
      u"hcw 2 2.5 3 4 5 6 7 8 9 10",
      u"hch 2 2.5 3 4 5 6 7 8 9 10",
      u"hcd 0 0 0.5 0.5 0.5 1 1 1 1 1",
      u"hcc 1 1 2 3 4 5 6 7 8 9",
      u"hn -200 -140 200 140",
      u"lg0",
      u"lgn 部品図",
      u"ly0",
      u"lyn 外形線",
      u"lc6",
      u"lt1",
      u"lw0",
      u"cn3",
      u"cn\"$<ＭＳ ゴシック>",
      u"hp1 -150 -90",
      u"hp2ln 150 90",
      u"pl",
      u"-180 -120 180 -120",
      u"180 -120 180 120",
      u"180 120 -180 120",
      u"-180 120 -180 -120",
      u"#",
      u"ci -120 60 25",
      u"ci -120 60 12",
      u"ly1",
      u"lyn 中心線",
      u"lc1",
      u"lt5",
      u"-160 60 -80 60",
      u"-120 20 -120 100",
      u"ly2",
      u"lyn 加工",
      u"lc2",
      u"lt1",
      u"ci 120 -60 40 0 180 1 0",
      u"ci 120 -60 30 200 340 0.5 20",
      u"sl -170 -110 -130 -110 -130 -80 -170 -80",
      u"lc10 12632256",
      u"sc 60 60 20 1 0 0 90 5",
      u"lc2",
      u"pn3",
      u"pt 0 100",
      u"pt 30 100 1 0 1",
      u"ly3",
      u"lyn 文字",
      u"cn5",
      u"ch -170 -138 1 0 \"部品図 A-100  縮尺 1:1",
      u"cn3",
      u"msg",
      u"-180 130 180 130",
      u"cs -8 131 1 0 \"360",
  };
  return kLines;
}

// Encodes afresh on each call; RunProgram keeps its result to compare with the file after the run.
std::string SampleFileBytes() {
  std::string bytes;
  for (const std::u16string& line : SampleLines()) {
    platform::AppendToCodePage(bytes, line);
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace hostsim
