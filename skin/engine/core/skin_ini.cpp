/*
 * Parses skin text into sections and key lines and answers lookups by section and key, either by
 * name through hash slots or by position in a key set indexed beforehand. Setting the text comes
 * first: it rebuilds the tables, links each section to its parent and drops an earlier key index,
 * so the keys must be indexed again after it. Both ways of reading share the same inheritance
 * walks, which differ only in how they find a line.
 */
#include "core/skin_ini.h"

#include <algorithm>
#include <cstring>

#include "core/skin_records.h"
#include "core/skin_utils.h"

namespace qv::skin {

// Mixes the section number into the key's hash so that the same key in different sections starts
// from different values. Lookups by name alone pass section 0. Different pairs may still give the
// same result, so every lookup also compares the names.
uint32_t TacSkinIni::Slot(uint32_t hash, uint32_t section) {
  uint32_t h = hash ^ (section * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

void TacSkinIni::SetText(std::string_view text) {
  // The copy must be in place before parsing, because names, keys and values are views into it;
  // changing it later would leave them dangling.
  text_.assign(text);
  lines_.clear();
  sections_.clear();
  ownLines_.clear();
  keyFound_.clear();
  indexedKeys_ = 0;
  // Room guessed from the length (skin texts have lines of about twenty characters and
  // sections of about seven lines), so that the tables seldom grow on the way.
  lines_.reserve(text.size() / 16 + 8);
  sections_.reserve(text.size() / 128 + 4);
  // Lines (ForEachLine's) as views of the own copy.
  ForEachLine(text_, [&](std::string_view line) {
    if (line.empty() || line[0] == ';') return;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // A section ends where the next header stands: if 5 lines are stored by then, the previous
      // section ends at 5 and the new one starts there. The last section is closed after the loop.
      if (!sections_.empty()) sections_.back().End = static_cast<uint32_t>(lines_.size());
      const uint32_t at = static_cast<uint32_t>(lines_.size());
      sections_.push_back({line.substr(1, line.size() - 2), at, at});
      return;
    }
    // Lines before the first header belong to no section and are dropped; without this the section
    // index below would wrap around.
    if (sections_.empty()) return;
    const size_t eq = line.find('=');
    Line l;
    l.Key = line.substr(0, eq);
    // Only the first equals sign splits, so "A=B=C" gives key "A" and value "B=C". A line without
    // one is a key with an empty value.
    if (eq != std::string_view::npos) l.Value = line.substr(eq + 1);
    l.Hash = HashName(l.Key);
    l.Section = static_cast<uint32_t>(sections_.size() - 1);
    lines_.push_back(l);
  });
  if (!sections_.empty()) sections_.back().End = static_cast<uint32_t>(lines_.size());

  // The first line of each key per occurrence.
  keySlots_.Reset(lines_.size());
  for (uint32_t i = 0; i < lines_.size(); ++i) {
    Line& l = lines_[i];
    // Adding returns the index of an equal earlier line, or i itself when the key is new in its
    // section.
    l.First = keySlots_.Add(Slot(l.Hash, l.Section), i, [&](uint32_t o) {
      const Line& other = lines_[o];
      return other.Section == l.Section && other.Hash == l.Hash && SameName(other.Key, l.Key);
    });
  }
  // The first occurrence of each section name.
  sectionSlots_.Reset(sections_.size());
  for (uint32_t i = 0; i < sections_.size(); ++i) {
    const std::string_view name = sections_[i].Name;
    // Reads go through this index, so the lines of a later section with the same name are not
    // merged into the first one.
    sections_[i].First = static_cast<int>(
        sectionSlots_.Add(Slot(HashName(name), 0), i, [&](uint32_t o) { return SameName(sections_[o].Name, name); }));
  }
  // Resolve every section's parent once. A parent that is empty, "?" or exactly the
  // section's own name (case-sensitive) ends the chain.
  static constexpr Key kParentClass("PARENTCLASS");
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Line* pc = Find(static_cast<int>(i), kParentClass);
    if (!pc || pc->Value.empty() || pc->Value == "?" || pc->Value == sections_[i].Name) continue;
    // A longer cycle, such as A to B and back to A, is kept here; the depth limit of the inherited
    // reads ends it.
    sections_[i].Parent = FindSection(pc->Value);
  }
}

int TacSkinIni::FindSection(std::string_view name) const {
  return sectionSlots_.Find(Slot(HashName(name), 0), [&](uint32_t o) { return SameName(sections_[o].Name, name); });
}

// Searches exactly the section index given. It neither checks the range nor moves to the first
// section of that name, so callers do both where needed.
const TacSkinIni::Line* TacSkinIni::Find(int section, const Key& key) const {
  const uint32_t sec = static_cast<uint32_t>(section);
  const int at = keySlots_.Find(Slot(key.Hash, sec), [&](uint32_t o) {
    const Line& l = lines_[o];
    return l.Section == sec && l.Hash == key.Hash && SameName(l.Key, key.Name);
  });
  return at < 0 ? nullptr : &lines_[static_cast<size_t>(at)];
}

std::optional<std::string_view> TacSkinIni::ValueAt(int section, const Key& key) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return std::nullopt;
  const Line* l = Find(sections_[section].First, key);
  if (!l) return std::nullopt;
  return l->Value;
}

std::optional<std::string_view> TacSkinIni::Value(std::string_view section, const Key& key) const {
  return ValueAt(FindSection(section), key);
}

std::string_view TacSkinIni::ReadString(std::string_view section, const Key& key, std::string_view def) const {
  auto v = Value(section, key);
  return v ? *v : def;
}

std::optional<int32_t> TacSkinIni::OwnInteger(std::string_view section, const Key& key) const {
  return OwnIntegerAt(FindSection(section), key);
}

std::optional<int32_t> TacSkinIni::OwnIntegerAt(int section, const Key& key) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return std::nullopt;
  return IntegerOf(Find(sections_[section].First, key));
}

int32_t TacSkinIni::ReadInteger(std::string_view section, const Key& key, int32_t def) const {
  auto n = OwnInteger(section, key);
  return n ? *n : def;
}

// A value of -1 counts as not set, just like a missing line or text that is no integer: plain
// reads then give the default and inherited reads go on to the parent.
std::optional<int32_t> TacSkinIni::IntegerOf(const Line* line) {
  if (!line) return std::nullopt;
  auto n = TryStrToInt(line->Value);
  if (!n || *n == -1) return std::nullopt;
  return n;
}

int32_t TacSkinIni::ReadInheritedInteger(std::string_view section, const Key& key, int32_t def) const {
  int s = FindSection(section);
  if (s < 0) return def;
  return ReadInheritedIntegerAt(s, key, def);
}

// The section's own number is returned as it stands, while one found in a parent goes through
// SkinColorToRGB first. The default is not converted.
template <class FindLine>
int32_t TacSkinIni::InheritedInteger(int section, FindLine find, int32_t def) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return def;
  int s = sections_[section].First;
  if (auto own = IntegerOf(find(s))) return *own;
  int p = sections_[s].Parent;
  // The depth limit bounds the number of parents visited, so a cycle ends with the default.
  for (int depth = 0; p >= 0 && depth < kMaxInheritanceDepth; ++depth, p = sections_[p].Parent)
    if (auto v = IntegerOf(find(p))) return SkinColorToRGB(*v);
  return def;
}

int32_t TacSkinIni::ReadInheritedIntegerAt(int section, const Key& k, int32_t def) const {
  return InheritedInteger(section, [&](int s) { return Find(s, k); }, def);
}

std::string_view TacSkinIni::ReadInheritedString(std::string_view section, const Key& key,
                                                 std::string_view def) const {
  int s = FindSection(section);
  if (s < 0) return def;
  return ReadInheritedStringAt(s, key, def);
}

// Here only a missing line or "?" passes the question to the parent. An empty value is an answer
// and stops the walk.
template <class FindLine>
std::string_view TacSkinIni::InheritedValue(int section, FindLine find, std::string_view def) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return def;
  int s = sections_[section].First;
  const Line* own = find(s);
  if (own && own->Value != "?") return own->Value;
  int p = sections_[s].Parent;
  for (int depth = 0; p >= 0 && depth < kMaxInheritanceDepth; ++depth, p = sections_[p].Parent) {
    const Line* v = find(p);
    if (v && v->Value != "?") return v->Value;
  }
  return def;
}

std::string_view TacSkinIni::ReadInheritedStringAt(int section, const Key& k, std::string_view def) const {
  return InheritedValue(section, [&](int s) { return Find(s, k); }, def);
}

void TacSkinIni::IndexKeys(std::span<const Key> keys) {
  indexedKeys_ = keys.size();
  ownLines_.assign(sections_.size() * keys.size(), 0);
  keyFound_.assign(keys.size(), 0);
  if (keys.empty()) return;
  // The set's keys by name; every line is matched against it.
  NameSlots set;
  set.Reset(keys.size());
  auto sameKey = [&](const Key& key) {
    return [&](uint32_t o) { return keys[o].Hash == key.Hash && SameName(keys[o].Name, key.Name); };
  };
  bool repeated = false;  // a name twice in the set
  // Every key has to be added even once a repeat is known, and the compound assignment does not
  // short-circuit.
  for (uint32_t k = 0; k < keys.size(); ++k) repeated |= set.Add(Slot(keys[k].Hash, 0), k, sameKey(keys[k])) != k;
  for (uint32_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    if (l.First != i) continue;  // a repeated key: reads find its first line
    const int k = set.Find(Slot(l.Hash, 0), [&](uint32_t o) { return keys[o].Hash == l.Hash && SameName(keys[o].Name, l.Key); });
    if (k < 0) continue;
    ownLines_[static_cast<size_t>(l.Section) * indexedKeys_ + static_cast<size_t>(k)] = i + 1;
    // Set when a line in some section has the key, even in a later section of a repeated name that
    // reads do not reach.
    keyFound_[static_cast<size_t>(k)] = 1;
  }
  // A name given again in the set reads as its first index does.
  if (repeated)
    for (size_t k = 0; k < keys.size(); ++k)
      if (const int first = set.Find(Slot(keys[k].Hash, 0), sameKey(keys[k])); first != static_cast<int>(k)) {
        // Lines were matched to the first index only, so the repeat's column is still empty. For
        // keys A, B, A, column 2 is copied from column 0.
        for (size_t s = 0; s < sections_.size(); ++s)
          ownLines_[s * indexedKeys_ + k] = ownLines_[s * indexedKeys_ + static_cast<size_t>(first)];
        keyFound_[k] = keyFound_[static_cast<size_t>(first)];
      }
}

std::optional<std::string_view> TacSkinIni::ValueIndexed(int section, size_t k) const {
  // Until keys are indexed, and again after new text is set, the key count is 0 and every position
  // is refused here.
  if (section < 0 || section >= static_cast<int>(sections_.size()) || k >= indexedKeys_) return std::nullopt;
  const Line* l = IndexedLine(sections_[section].First, k);
  if (!l) return std::nullopt;
  return l->Value;
}

int32_t TacSkinIni::InheritedIntegerIndexed(int section, size_t k, int32_t def) const {
  return InheritedInteger(section, [&](int s) { return IndexedLine(s, k); }, def);
}

std::string_view TacSkinIni::InheritedStringIndexed(int section, size_t k, std::string_view def) const {
  return InheritedValue(section, [&](int s) { return IndexedLine(s, k); }, def);
}

// The default passes through the same test as a found value, so it must be "1" or "TRUE" to give
// true; any other text reads as false.
bool TacSkinIni::ReadInheritedBool(std::string_view section, const Key& key, std::string_view def) const {
  std::string_view v = ReadInheritedString(section, key, def);
  return v == "1" || SameText(v, "TRUE");
}

}  // namespace qv::skin
