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

namespace qv::skin {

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
  // section's own name ends the chain. A cycle (A -> B -> A, or a section naming itself in
  // another case) cannot loop: the walk stops after kMaxInheritanceDepth parents, and as a
  // cycle only revisits sections already read, the result is the same as stopping at the
  // first revisit (the default when no section on the way has the key).
  // Integer: own value as stored; a value found in a parent passes through ColorToRGB;
  // none found: the default, unchanged.
  int32_t ReadInheritedInteger(std::string_view section, std::string_view key, int32_t def) const;
  // String: an absent value is "?"; none found: the default.
  std::string ReadInheritedString(std::string_view section, std::string_view key, const std::string& def) const;
  // The same reads for a section given by its index in Sections() (reads then use the
  // first occurrence of its name) and a key already in upper case; no allocation for keys
  // of up to 15 characters.
  int32_t ReadInheritedIntegerAt(int section, const std::string& upperKey, int32_t def) const;
  std::string ReadInheritedStringAt(int section, const std::string& upperKey, const std::string& def) const;
  // The upper-cased "TRUE" or "1" is true, anything else false (default text as given).
  bool ReadInheritedBool(std::string_view section, std::string_view key, const std::string& def) const;

 private:
  static constexpr int kMaxInheritanceDepth = 100;
  const Line* Find(int section, const std::string& upperKey) const;
  static std::optional<int32_t> IntegerOf(const Line* line);

  std::vector<Section> sections_;
  std::vector<int> parent_;  // per occurrence: the first occurrence of its PARENTCLASS, -1 none
  std::vector<int> first_;   // per occurrence: the first occurrence of its name
  std::unordered_map<std::string, int> sectionIndex_;  // upper-cased name -> first occurrence
};

}  // namespace qv::skin