#include "core/skin_ini.h"

#include "core/skin_records.h"
#include "core/skin_utils.h"

namespace qv::skin {

namespace {

// The slot count for `n` entries: a power of two, at most half full.
size_t TableSize(size_t n) {
  size_t size = 16;
  while (size < 2 * n) size *= 2;
  return size;
}

}  // namespace

uint32_t TacSkinIni::Slot(uint32_t hash, uint32_t section) {
  uint32_t h = hash ^ (section * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

void TacSkinIni::SetText(std::string_view text) {
  text_.assign(text);
  lines_.clear();
  sections_.clear();
  parent_.clear();
  first_.clear();
  // One pass over the text: lines at CR LF, LF or CR, views of the own copy.
  const std::string_view all(text_);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = start;
    while (end < all.size() && all[end] != '\r' && all[end] != '\n') ++end;
    const std::string_view line = all.substr(start, end - start);
    start = end + (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n' ? 2 : 1);
    if (line.empty() || line[0] == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      if (!sections_.empty()) sections_.back().End = static_cast<uint32_t>(lines_.size());
      const uint32_t at = static_cast<uint32_t>(lines_.size());
      sections_.push_back({line.substr(1, line.size() - 2), at, at});
      continue;
    }
    if (sections_.empty()) continue;
    const size_t eq = line.find('=');
    Line l;
    l.Key = line.substr(0, eq);
    if (eq != std::string_view::npos) l.Value = line.substr(eq + 1);
    l.Hash = HashName(l.Key);
    l.Section = static_cast<uint32_t>(sections_.size() - 1);
    lines_.push_back(l);
  }
  if (!sections_.empty()) sections_.back().End = static_cast<uint32_t>(lines_.size());

  // The first line of each key per occurrence.
  keySlots_.assign(TableSize(lines_.size()), 0);
  const size_t keyMask = keySlots_.size() - 1;
  for (uint32_t i = 0; i < lines_.size(); ++i) {
    Line& l = lines_[i];
    l.First = i;
    for (size_t s = Slot(l.Hash, l.Section) & keyMask;; s = (s + 1) & keyMask) {
      if (keySlots_[s] == 0) {
        keySlots_[s] = i + 1;
        break;
      }
      const Line& o = lines_[keySlots_[s] - 1];
      if (o.Section == l.Section && o.Hash == l.Hash && SameText(o.Key, l.Key)) {
        l.First = keySlots_[s] - 1;
        break;
      }
    }
  }
  // The first occurrence of each section name.
  sectionSlots_.assign(TableSize(sections_.size()), 0);
  const size_t sectionMask = sectionSlots_.size() - 1;
  first_.resize(sections_.size());
  for (uint32_t i = 0; i < sections_.size(); ++i) {
    const std::string_view name = sections_[i].Name;
    for (size_t s = Slot(HashName(name), 0) & sectionMask;; s = (s + 1) & sectionMask) {
      if (sectionSlots_[s] == 0) {
        sectionSlots_[s] = i + 1;
        first_[i] = static_cast<int>(i);
        break;
      }
      if (SameText(sections_[sectionSlots_[s] - 1].Name, name)) {
        first_[i] = static_cast<int>(sectionSlots_[s] - 1);
        break;
      }
    }
  }
  // Resolve every section's parent once. A parent that is empty, "?" or exactly the
  // section's own name (case-sensitive) ends the chain.
  parent_.assign(sections_.size(), -1);
  static constexpr Key kParentClass("PARENTCLASS");
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Line* pc = Find(static_cast<int>(i), kParentClass);
    if (!pc || pc->Value.empty() || pc->Value == "?" || pc->Value == sections_[i].Name) continue;
    parent_[i] = FindSection(pc->Value);
  }
}

int TacSkinIni::FindSection(std::string_view name) const {
  if (sectionSlots_.empty()) return -1;
  const size_t mask = sectionSlots_.size() - 1;
  for (size_t s = Slot(HashName(name), 0) & mask; sectionSlots_[s] != 0; s = (s + 1) & mask)
    if (SameText(sections_[sectionSlots_[s] - 1].Name, name)) return static_cast<int>(sectionSlots_[s] - 1);
  return -1;
}

const TacSkinIni::Line* TacSkinIni::Find(int section, const Key& key) const {
  const size_t mask = keySlots_.size() - 1;
  const uint32_t sec = static_cast<uint32_t>(section);
  for (size_t s = Slot(key.Hash, sec) & mask; keySlots_[s] != 0; s = (s + 1) & mask) {
    const Line& l = lines_[keySlots_[s] - 1];
    if (l.Section == sec && l.Hash == key.Hash && SameText(l.Key, key.Name)) return &l;
  }
  return nullptr;
}

std::optional<std::string_view> TacSkinIni::ValueAt(int section, const Key& key) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return std::nullopt;
  const Line* l = Find(first_[section], key);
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
  auto v = Value(section, key);
  if (!v) return std::nullopt;
  auto n = TryStrToInt(*v);
  if (!n || *n == -1) return std::nullopt;
  return n;
}

int32_t TacSkinIni::ReadInteger(std::string_view section, const Key& key, int32_t def) const {
  auto n = OwnInteger(section, key);
  return n ? *n : def;
}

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

int32_t TacSkinIni::ReadInheritedIntegerAt(int section, const Key& k, int32_t def) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return def;
  int s = first_[section];
  if (auto own = IntegerOf(Find(s, k))) return *own;
  int p = parent_[s];
  for (int depth = 0; p >= 0 && depth < kMaxInheritanceDepth; ++depth, p = parent_[p])
    if (auto v = IntegerOf(Find(p, k))) return SkinColorToRGB(*v);
  return def;
}

std::string_view TacSkinIni::ReadInheritedString(std::string_view section, const Key& key,
                                                 std::string_view def) const {
  int s = FindSection(section);
  if (s < 0) return def;
  return ReadInheritedStringAt(s, key, def);
}

std::string_view TacSkinIni::ReadInheritedStringAt(int section, const Key& k, std::string_view def) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return def;
  int s = first_[section];
  const Line* own = Find(s, k);
  if (own && own->Value != "?") return own->Value;
  int p = parent_[s];
  for (int depth = 0; p >= 0 && depth < kMaxInheritanceDepth; ++depth, p = parent_[p]) {
    const Line* v = Find(p, k);
    if (v && v->Value != "?") return v->Value;
  }
  return def;
}

bool TacSkinIni::ReadInheritedBool(std::string_view section, const Key& key, std::string_view def) const {
  std::string_view v = ReadInheritedString(section, key, def);
  return v == "1" || SameText(v, "TRUE");
}

}  // namespace qv::skin
