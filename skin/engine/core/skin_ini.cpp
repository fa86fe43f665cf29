#include "core/skin_ini.h"

#include "core/skin_records.h"
#include "core/skin_utils.h"

namespace qv::skin {

void TacSkinIni::SetText(std::string_view text) {
  sections_.clear();
  sectionIndex_.clear();
  parent_.clear();
  first_.clear();
  Section* current = nullptr;
  for (std::string& line : SplitLines(text)) {
    if (line.empty() || line[0] == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections_.push_back({line.substr(1, line.size() - 2), {}, {}});
      current = &sections_.back();
      sectionIndex_.emplace(UpperCase(current->Name), static_cast<int>(sections_.size()) - 1);
      continue;
    }
    if (!current) continue;
    size_t eq = line.find('=');
    Line l;
    if (eq == std::string::npos) {
      l.Key = line;
    } else {
      l.Key = line.substr(0, eq);
      l.Value = line.substr(eq + 1);
    }
    current->KeyIndex.emplace(UpperCase(l.Key), current->Lines.size());
    current->Lines.push_back(std::move(l));
  }
  // Resolve every section's parent once. A parent that is empty, "?" or exactly the
  // section's own name (case-sensitive) ends the chain.
  parent_.assign(sections_.size(), -1);
  first_.resize(sections_.size());
  for (size_t i = 0; i < sections_.size(); ++i) first_[i] = FindSection(sections_[i].Name);
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Line* pc = Find(static_cast<int>(i), "PARENTCLASS");
    if (!pc || pc->Value.empty() || pc->Value == "?" || pc->Value == sections_[i].Name) continue;
    parent_[i] = FindSection(pc->Value);
  }
}

int TacSkinIni::FindSection(std::string_view name) const {
  auto it = sectionIndex_.find(UpperCase(name));
  return it == sectionIndex_.end() ? -1 : it->second;
}

std::vector<std::string> TacSkinIni::ReadSectionKeys(std::string_view section) const {
  std::vector<std::string> keys;
  int s = FindSection(section);
  if (s < 0) return keys;
  for (const auto& l : sections_[s].Lines) keys.push_back(l.Key);
  return keys;
}

std::optional<std::string> TacSkinIni::Value(std::string_view section, std::string_view key) const {
  int s = FindSection(section);
  if (s < 0) return std::nullopt;
  const Section& sec = sections_[s];
  auto it = sec.KeyIndex.find(UpperCase(key));
  if (it == sec.KeyIndex.end()) return std::nullopt;
  return sec.Lines[it->second].Value;
}

std::string TacSkinIni::ReadString(std::string_view section, std::string_view key, const std::string& def) const {
  auto v = Value(section, key);
  return v ? *v : def;
}

std::optional<int32_t> TacSkinIni::OwnInteger(std::string_view section, std::string_view key) const {
  auto v = Value(section, key);
  if (!v) return std::nullopt;
  auto n = TryStrToInt(*v);
  if (!n || *n == -1) return std::nullopt;
  return n;
}

int32_t TacSkinIni::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  auto n = OwnInteger(section, key);
  return n ? *n : def;
}

const TacSkinIni::Line* TacSkinIni::Find(int section, const std::string& upperKey) const {
  const Section& sec = sections_[section];
  auto it = sec.KeyIndex.find(upperKey);
  return it == sec.KeyIndex.end() ? nullptr : &sec.Lines[it->second];
}

std::optional<int32_t> TacSkinIni::IntegerOf(const Line* line) {
  if (!line) return std::nullopt;
  auto n = TryStrToInt(line->Value);
  if (!n || *n == -1) return std::nullopt;
  return n;
}

int32_t TacSkinIni::ReadInheritedInteger(std::string_view section, std::string_view key, int32_t def) const {
  int s = FindSection(section);
  if (s < 0) return def;
  return ReadInheritedIntegerAt(s, UpperCase(key), def);
}

int32_t TacSkinIni::ReadInheritedIntegerAt(int section, const std::string& k, int32_t def) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return def;
  int s = first_[section];
  if (auto own = IntegerOf(Find(s, k))) return *own;
  int p = parent_[s];
  for (int depth = 0; p >= 0 && depth < kMaxInheritanceDepth; ++depth, p = parent_[p])
    if (auto v = IntegerOf(Find(p, k))) return SkinColorToRGB(*v);
  return def;
}

std::string TacSkinIni::ReadInheritedString(std::string_view section, std::string_view key,
                                            const std::string& def) const {
  int s = FindSection(section);
  if (s < 0) return def;
  return ReadInheritedStringAt(s, UpperCase(key), def);
}

std::string TacSkinIni::ReadInheritedStringAt(int section, const std::string& k, const std::string& def) const {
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

bool TacSkinIni::ReadInheritedBool(std::string_view section, std::string_view key, const std::string& def) const {
  std::string v = UpperCase(ReadInheritedString(section, key, def));
  return v == "1" || v == "TRUE";
}

}  // namespace qv::skin