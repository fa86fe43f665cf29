// The in-memory ini text of a skin ("Options.dat"): sections in text order, section and key
// names matched without regard to case, values untrimmed, PARENTCLASS inheritance for the
// reads of a section's keys. The text is read once into views of the reader's own copy of
// it: no string per line, key or read. No windows.h.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_slots.h"
#include "core/skin_utils.h"

namespace qv::skin {

class TacSkinIni {
 public:
  struct Line {
    std::string_view Key;    // text before the first "=" (as written)
    std::string_view Value;  // text after it, untrimmed
    uint32_t Hash = 0;       // of the key without regard to case
    uint32_t Section = 0;    // the occurrence of a section it belongs to
    uint32_t First = 0;      // the first line of the same key in that occurrence (the one reads find)
  };
  struct Section {
    std::string_view Name;  // as written between the brackets, untrimmed
    uint32_t Begin = 0, End = 0;  // its lines in Lines()
    int First = 0;    // the first occurrence of its name
    int Parent = -1;  // the first occurrence of its PARENTCLASS, -1 none
  };
  // A key name with its hash, worked out once for the fixed keys of the loader.
  struct Key {
    constexpr Key(std::string_view name) : Name(name), Hash(HashName(name)) {}
    constexpr Key(const char* name) : Key(std::string_view(name)) {}
    Key(const std::string& name) : Key(std::string_view(name)) {}
    std::string_view Name;
    uint32_t Hash;
  };
  // Without regard to the case of letters (skin_utils.h).
  static constexpr uint32_t HashName(std::string_view s) { return skin::HashName(s, 0xDF); }

  TacSkinIni() = default;
  explicit TacSkinIni(std::string_view text) { SetText(text); }
  // The lines are views of the reader's own text.
  TacSkinIni(const TacSkinIni&) = delete;
  TacSkinIni& operator=(const TacSkinIni&) = delete;

  // Empty lines and lines beginning with ";" are ignored; "[name]" opens a section; other
  // lines belong to the open section (lines before the first section are dropped); a line
  // without "=" is kept as a key with an empty value.
  void SetText(std::string_view text);

  // Every occurrence of a section, in text order (a repeated name appears twice).
  const std::vector<Section>& Sections() const { return sections_; }
  // The lines of one occurrence, in text order; a line's value as a read finds it is
  // ValueOf(line) (the first of its key).
  std::span<const Line> LinesOf(int section) const {
    const Section& s = sections_[static_cast<size_t>(section)];
    return {lines_.data() + s.Begin, s.End - s.Begin};
  }
  std::string_view ValueOf(const Line& line) const { return lines_[line.First].Value; }
  // The first occurrence of a section name (case-insensitive), -1 when none.
  int FindSection(std::string_view name) const;
  bool SectionExists(std::string_view name) const { return FindSection(name) >= 0; }
  // The first occurrence of the name of occurrence `section` (reads use that one).
  int FirstOccurrence(int section) const { return sections_[static_cast<size_t>(section)].First; }

  // Direct reads of the first occurrence, no inheritance. The texts returned are views of
  // the reader's text (or the default given).
  std::optional<std::string_view> Value(std::string_view section, const Key& key) const;
  std::optional<std::string_view> ValueAt(int section, const Key& key) const;
  std::string_view ReadString(std::string_view section, const Key& key, std::string_view def) const;
  // Integer rules of the skin text: decimal, "$" or "0x" hexadecimal; a value that does not
  // convert and the value -1 count as absent.
  int32_t ReadInteger(std::string_view section, const Key& key, int32_t def) const;
  std::optional<int32_t> OwnInteger(std::string_view section, const Key& key) const;
  std::optional<int32_t> OwnIntegerAt(int section, const Key& key) const;

  // Inherited reads along "PARENTCLASS". A parent that is empty, "?" or exactly the
  // section's own name ends the chain. A cycle (A -> B -> A, or a section naming itself in
  // another case) cannot loop: the walk stops after kMaxInheritanceDepth parents, and as a
  // cycle only revisits sections already read, the result is the same as stopping at the
  // first revisit (the default when no section on the way has the key).
  // Integer: own value as stored; a value found in a parent passes through ColorToRGB;
  // none found: the default, unchanged.
  int32_t ReadInheritedInteger(std::string_view section, const Key& key, int32_t def) const;
  // String: an absent value is "?"; none found: the default.
  std::string_view ReadInheritedString(std::string_view section, const Key& key, std::string_view def) const;
  // The same reads for a section given by its index in Sections() (reads then use the
  // first occurrence of its name).
  int32_t ReadInheritedIntegerAt(int section, const Key& key, int32_t def) const;
  std::string_view ReadInheritedStringAt(int section, const Key& key, std::string_view def) const;
  // The upper-cased "TRUE" or "1" is true, anything else false (default text as given).
  bool ReadInheritedBool(std::string_view section, const Key& key, std::string_view def) const;

  // A fixed set of keys read from every section (the loader's section keys): IndexKeys finds
  // each section's own line of every key of the set in one pass over the lines, and a read
  // of key `k` of the set (its index in `keys`) is then one indexed look-up for the section
  // and one for each parent on its chain. The reads return exactly what the reads by name
  // above return; a key index outside the set reads as absent. Setting the text again drops
  // the set.
  void IndexKeys(std::span<const Key> keys);
  std::optional<std::string_view> ValueIndexed(int section, size_t k) const;
  // A key of the set that no section has reads as the default without a walk.
  int32_t ReadInheritedIntegerIndexed(int section, size_t k, int32_t def) const {
    return k < indexedKeys_ && keyFound_[k] ? InheritedIntegerIndexed(section, k, def) : def;
  }
  std::string_view ReadInheritedStringIndexed(int section, size_t k, std::string_view def) const {
    return k < indexedKeys_ && keyFound_[k] ? InheritedStringIndexed(section, k, def) : def;
  }

 private:
  static constexpr int kMaxInheritanceDepth = 100;
  // The value of a section's own line, else of the nearest parent's ("?" passes the read on).
  template <class FindLine>
  std::string_view InheritedValue(int section, FindLine find, std::string_view def) const;
  // The same walk for a number; a parent's number is read as a skin colour.
  template <class FindLine>
  int32_t InheritedInteger(int section, FindLine find, int32_t def) const;
  // The line of `key` in occurrence `section` (the first of that key), null when none.
  const Line* Find(int section, const Key& key) const;
  static uint32_t Slot(uint32_t hash, uint32_t section);
  static std::optional<int32_t> IntegerOf(const Line* line);
  // The indexed reads of a key that some section has.
  int32_t InheritedIntegerIndexed(int section, size_t k, int32_t def) const;
  std::string_view InheritedStringIndexed(int section, size_t k, std::string_view def) const;
  // The first line of indexed key `k` in occurrence `section`, null when none.
  const Line* IndexedLine(int section, size_t k) const {
    const uint32_t at = ownLines_[static_cast<size_t>(section) * indexedKeys_ + k];
    return at ? &lines_[at - 1] : nullptr;
  }

  std::string text_;
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  // The first line of each key per occurrence, and the first occurrence of each section name.
  NameSlots keySlots_, sectionSlots_;
  // IndexKeys: per occurrence and key of the set, its first line + 1 (0 none).
  std::vector<uint32_t> ownLines_;
  std::vector<uint8_t> keyFound_;  // per key of the set: 1 when some section has it
  size_t indexedKeys_ = 0;
};

}  // namespace qv::skin
