// Message headers for the header tests and for the seeds of the profile-text fuzz target:
// ordinary headers of the shapes the profile functions meet, and the two hostile kinds whose
// lines a parser that searches beyond a line would search to the file's ends.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace qv_test {

inline std::vector<std::string> SampleHeaders() {
  const std::string longValue(3000, 'v');
  return {
      "[SET]\r\nTIME=5\r\nSENDER=chef\r\nDATETIME=12.12.2026 10:00:00\r\nRECEIVE_ALL=1\r\nRECEIVE_MACHINE=0\r\n"
      "RECEIVE_USER=0\r\nSELECTION=PC1 PC2\r\n",
      "[set]\r\ntime = 7 \r\nSender=  'chef'  \r\ndatetime=\t\"d 1\"\t\r\nselection='a\r\n",
      "[OTHER]\r\nTIME=9\r\n[SET]\r\nTIME=1\r\nTIME=2\r\nSELECTION=a=b\r\n[SET]\r\nSENDER=zweiter\r\n",
      "[SET]\nTIME=3\nSENDER=lf\nRECEIVE_USER=\n",
      "  [ SET ]  \r\n  TIME=4\r\nSELECTION=" + longValue + "\r\n",
      "[SET]\r\nSENDER=\"\"\r\nSELECTION=\"abc'\r\n",
      "",
      "kein ini\r\n",
      // A note after the section's bracket; control characters at the ends of values.
      "[SET] ; Notiz\r\nTIME=5\r\nSENDER=chef\x01\r\nDATETIME=\x02d\x7f\r\nSELECTION=pc1\x1b\x1c\x1f\xa0\r\n",
      "[SET]\r\nSENDER=a\x0b\x0c\x1a\t \r\nDATETIME=\x0b\x1a d\r\nTIME\r\nTIME=3\r\n",
      "[SET]x]y\r\nTIME=1\r\n[SET\r\nSENDER=x\r\n",
      "[Set]]\r\nTIME=1\r\n[SET]\r\nTIME=2\r\n",
      "[SET]\rTIME=6\rSENDER=nur CR\r",
      "[SET]\r\nSENDER=a\rb\r\nTIME = = 4\r\n;SELECTION=x\r\n SELECTION =y \r\n",
      "x=1\r\n[SET]\r\nSENDER='\r\nDATETIME=\"\"\"\r\nSELECTION=''\r\n",
      std::string("[SET]\r\nSENDER=vor\0nach\r\nTI\0X=8\r\n", 33),
      "\xef\xbb\xbf[SET]\r\nSENDER=M\xc3\xbcller\r\n",
      "[SET]\r\nSELECTION=\"" + std::string(2046, 'q') + "\"\r\nSENDER=\"" + std::string(2047, 's') +
          "\"\r\nDATETIME='" + std::string(2048, 'd') + "'\r\n",
      // "[" lines with their "]" on other lines, and "=" only on other lines.
      "]\r\n[\r\n[SET\r\n[SET]\r\nx\r\n[ab\r\nTIME=1\r\n[\r\n]\r\nSENDER=s\r\n",
  };
}

// The hostile kinds: lines that start with "[" (and hold no "]") before the section, or
// lines without "=" inside it.
enum class HostileLines { Brackets, NoEquals };

// What comes before the repeated lines, and the line.
inline std::string HostileHead(HostileLines kind) { return kind == HostileLines::Brackets ? "" : "[SET]\r\n"; }
inline std::string HostileLine(HostileLines kind) { return kind == HostileLines::Brackets ? "[\r\n" : "x\r\n"; }

// A header of at most Size bytes: the head, the repeated line as often as fits, then Keys
// ("NAME=value" lines) in section "SET".
inline std::string HostileHeader(HostileLines kind, size_t size, const std::string& keys) {
  const std::string head = HostileHead(kind), line = HostileLine(kind);
  const std::string tail = (kind == HostileLines::Brackets ? "[SET]\r\n" : "") + keys;
  std::string h = head;
  h.reserve(size);
  const size_t room = size > head.size() + tail.size() ? size - head.size() - tail.size() : 0;
  for (size_t i = 0; i < room / line.size(); ++i) h += line;
  return h + tail;
}

}  // namespace qv_test
