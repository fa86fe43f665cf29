/*
 * Helpers for text, files, folder paths and rectangles that keep no state between calls. The word
 * functions share one idea of a word, a run of characters outside a delimiter set, so their counts
 * and positions agree. Failed number conversions are reported by an exception, while a file that
 * cannot be read is reported by a false result. Folder paths are handled purely as text, without
 * asking the disk whether they exist.
 */
#include "core/skin_utils.h"

#include "rtl/file_names.h"
#include "rtl/number_text.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>

#include "core/skin_errors.h"
#include "rtl/consts.h"

namespace qv::skin {

// The cast matters where char is signed: a character above 127 would otherwise give a negative
// index.
TacCharSet MakeCharSet(std::string_view chars) {
  TacCharSet set;
  for (char c : chars) set.set(static_cast<unsigned char>(c));
  return set;
}

bool InCharSet(char ch, const TacCharSet& set) { return set.test(static_cast<unsigned char>(ch)); }

// Returns a position counted from 1, with 0 for "no such word" or an n below 1. Neighbouring
// delimiters act as one, so there are no empty words: in "a,,bc" split at commas, word 2 is at
// position 4.
int NthWordPos(int n, std::string_view s, const TacCharSet& delims) {
  if (n < 1) return 0;
  int count = 0;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && InCharSet(s[i], delims)) ++i;
    if (i >= s.size()) break;
    if (++count == n) return static_cast<int>(i) + 1;
    while (i < s.size() && !InCharSet(s[i], delims)) ++i;
  }
  return 0;
}

std::string NthWord(int n, std::string_view s, const TacCharSet& delims) {
  int pos = NthWordPos(n, s, delims);
  if (pos == 0) return {};
  size_t start = static_cast<size_t>(pos - 1), end = start;
  while (end < s.size() && !InCharSet(s[end], delims)) ++end;
  return std::string(s.substr(start, end - start));
}

// Counts the steps from a delimiter, or the start, into a word: "a,,bc" gives 2 and an empty text
// 0.
int CountWords(std::string_view s, const TacCharSet& delims) {
  int count = 0;
  bool inWord = false;
  for (char c : s) {
    bool d = InCharSet(c, delims);
    if (!d && !inWord) ++count;
    inWord = !d;
  }
  return count;
}

std::string RemoveChar(std::string_view s, char ch) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ch) out += c;
  return out;
}

bool ContainsText(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

void RaiseConvertError(std::string_view s) { throw EacSkinConvertError(ConvertErrorText(s)); }

std::string ConvertErrorText(std::string_view s) {
  std::string text = qv::SInvalidInteger;  // its placeholder takes the text
  // The message must contain "%s", since replace throws when find returns npos. The text is
  // inserted as it is, so percent signs in it do no harm.
  text.replace(text.find("%s"), 2, s);
  return text;
}

// The file is opened at its end so that tellg gives its length. An empty file also takes the
// slower path below and returns true with no bytes.
template <class Allocator>
bool ReadFileBytes(const std::string& path, std::vector<uint8_t, Allocator>& out) {
  out.clear();
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return false;
  const std::streamoff length = f.tellg();
  // A length past 1 GiB is taken as unknown (a folder can report any size).
  if (length > 0 && length <= (std::streamoff(1) << 30) && f.seekg(0)) {
    out.resize(static_cast<size_t>(length));
    f.read(reinterpret_cast<char*>(out.data()), length);
    // Drops the unread tail if fewer bytes arrived than the length promised.
    out.resize(static_cast<size_t>(f.gcount()));
    return true;
  }
  // A file without a length (a device, a pipe): read to its end. What cannot be read at all
  // (a folder) counts as a file that cannot be opened.
  f.clear();
  // The flags are cleared first because seekg does nothing on a failed stream.
  f.seekg(0);
  f.clear();
  try {
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    out.clear();
    return false;
  }
  return true;
}

// The template's body is visible only in this file, so another allocator needs its own line here
// to link.
template bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
template bool ReadFileBytes(const std::string& path, TacUnsetBytes& out);

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string NormalizeFolderPath(const std::string& path) {
  if (path.empty()) return path;
  // A lone letter names a drive.
  if (path.size() == 1 && ExcludeTrailingPathDelimiter(path) == path) return path + ":\\";
  return ExcludeTrailingPathDelimiter(path) + "\\";
}

// With appDir "C:\App\Bin\", "..\Skins" gives "C:\App\Skins", while ".\Skins" and "Skins" give
// "C:\App\Bin\Skins". A path with a colon or a double backslash is returned unchanged. appDir must
// end in a separator, as none is added.
std::string ResolveSkinDirectory(const std::string& dir, const std::string& appDir) {
  if (dir.rfind("..", 0) == 0) {
    // The executable's folder less its last component, the separator kept.
    std::string parent = ExcludeTrailingPathDelimiter(appDir);
    size_t cut = parent.find_last_of("\\/");
    parent = cut == std::string::npos ? std::string() : parent.substr(0, cut + 1);
    // Skips the two dots and the separator. Only one level is resolved, so a second ".." stays in
    // the result.
    return parent + (dir.size() > 3 ? dir.substr(3) : std::string());
  }
  if (dir.rfind(".\\", 0) == 0 || dir.rfind("./", 0) == 0) return appDir + dir.substr(2);
  if (dir.find(':') == std::string::npos && dir.find("\\\\") == std::string::npos) return appDir + dir;
  return dir;
}

int32_t RectWidth(const TacRect& r, bool nonNegative) {
  // Subtracts in 64 bits, because the difference of two 32-bit edges can overflow. Edges 10 and 4
  // give -6, or 0 with nonNegative.
  int64_t w = static_cast<int64_t>(r.Right) - r.Left;
  if (nonNegative && w < 0) w = 0;
  return static_cast<int32_t>(w);
}

int32_t RectHeight(const TacRect& r, bool nonNegative) {
  int64_t h = static_cast<int64_t>(r.Bottom) - r.Top;
  if (nonNegative && h < 0) h = 0;
  return static_cast<int32_t>(h);
}

// Touching edges count as inside. Each edge of the inner rectangle is tested against both bounds,
// so a reversed one is also held within the outer.
bool RectInRect(const TacRect& outer, const TacRect& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Left <= outer.Right &&
         inner.Top <= outer.Bottom && inner.Right >= outer.Left && inner.Bottom >= outer.Top &&
         inner.Right <= outer.Right && inner.Bottom <= outer.Bottom;
}

}  // namespace qv::skin
