// The in-memory ini text of a skin ("Options.dat"): sections in text order, section and key
// names matched without regard to case, values untrimmed, PARENTCLASS inheritance for the
// reads of a section's keys. No windows.h.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

class TacSkinIni {
 public:
  struct Line {
    std::string Key;    // text before the first "=" (as written)
    std::string Value;  // text after it, untrimmed
  };
  struct Section {
    std::string Name;  // as written between the brackets, untrimmed
    std::vector<Line> Lines;
    std::unordered_map<std::string, size_t> KeyIndex;  // upper-cased key -> first line
  };

  TacSkinIni() = default;
  explicit TacSkinIni(std::string_view text) { SetText(text); }
  // Empty lines and lines beginning with ";" are ignored; "[name]" opens a section; other
  // lines belong to the open section (lines before the first section are dropped); a line
  // without "=" is kept as a key with an empty value.
  void SetText(std::string_view text);

  // Every occurrence of a section, in text order (a repeated name appears twice).
  const std::vector<Section>& Sections() const { return sections_; }
  // The first occurrence of a section name (case-insensitive), -1 when none.
  int FindSection(std::string_view name) const;
  bool SectionExists(std::string_view name) const { return FindSection(name) >= 0; }
  // The keys of the first occurrence of a section, in text order.
  std::vector<std::string> ReadSectionKeys(std::string_view section) const;

  // Direct reads of the first occurrence, no inheritance.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key, const std::string& def) const;
  // Integer rules of the skin text: decimal, "$" or "0x" hexadecimal; a value that does not
  // convert and the value -1 count as absent.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  std::optional<int32_t> OwnInteger(std::string_view section, std::string_view key) const;

  // Inherited reads along "PARENTCLASS". A parent that is empty, "?" or exactly the
  // section's own name ends the chain; so does a section met a second time on the way (a
  // cycle such as A -> B -> A, or a section naming itself in another case), which then
  // gives the default instead of looping.
  // Integer: own value as stored; a value found in a parent passes through ColorToRGB;
  // none found: the default, unchanged.
  int32_t ReadInheritedInteger(std::string_view section, std::string_view key, int32_t def) const;
  // String: an absent value is "?"; none found: the default.
  std::string ReadInheritedString(std::string_view section, std::string_view key, const std::string& def) const;
  // The upper-cased "TRUE" or "1" is true, anything else false (default text as given).
  bool ReadInheritedBool(std::string_view section, std::string_view key, const std::string& def) const;

 private:
  // Section indexes along the PARENTCLASS chain of `section` after the section itself.
  std::vector<int> ParentChain(int first) const;

  std::vector<Section> sections_;
  std::unordered_map<std::string, int> sectionIndex_;  // upper-cased name -> first occurrence
};

}  // namespace qv
