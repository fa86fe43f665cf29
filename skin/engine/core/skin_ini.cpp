#include "core/skin_ini.h"

#include "core/skin_records.h"
#include "core/skin_utils.h"

namespace qv {

void TacSkinIni::SetText(std::string_view text) {
  sections_.clear();
  sectionIndex_.clear();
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

std::vector<int> TacSkinIni::ParentChain(int first) const {
  std::vector<int> chain;
  std::vector<bool> seen(sections_.size(), false);
  seen[first] = true;
  int cur = first;
  while (true) {
    const Section& sec = sections_[cur];
    auto it = sec.KeyIndex.find("PARENTCLASS");
    if (it == sec.KeyIndex.end()) break;
    const std::string& parent = sec.Lines[it->second].Value;
    if (parent.empty() || parent == "?" || parent == sec.Name) break;
    int p = FindSection(parent);
    if (p < 0 || seen[p]) break;
    seen[p] = true;
    chain.push_back(p);
    cur = p;
  }
  return chain;
}

int32_t TacSkinIni::ReadInheritedInteger(std::string_view section, std::string_view key, int32_t def) const {
  int s = FindSection(section);
  if (s < 0) return def;
  if (auto own = OwnInteger(sections_[s].Name, key)) return *own;
  for (int p : ParentChain(s))
    if (auto v = OwnInteger(sections_[p].Name, key)) return SkinColorToRGB(*v);
  return def;
}

std::string TacSkinIni::ReadInheritedString(std::string_view section, std::string_view key,
                                            const std::string& def) const {
  int s = FindSection(section);
  if (s < 0) return def;
  auto own = Value(sections_[s].Name, key);
  if (own && *own != "?") return *own;
  for (int p : ParentChain(s)) {
    auto v = Value(sections_[p].Name, key);
    if (v && *v != "?") return *v;
  }
  return def;
}

bool TacSkinIni::ReadInheritedBool(std::string_view section, std::string_view key, const std::string& def) const {
  std::string v = UpperCase(ReadInheritedString(section, key, def));
  return v == "1" || v == "TRUE";
}

}  // namespace qv
