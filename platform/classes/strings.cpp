// TStrings and TStringList.
#include "classes/strings.h"

#include <utility>

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "classes/streams.h"
#include "classes/update_scope.h"
#include "rtl/string_utils.h"
#include "rtl/sysutils.h"

namespace qv {

QV_SIMPLE_CLASS(TStrings, TPersistent)
QV_SIMPLE_CLASS(TStringList, TStrings)

// ---------------------------------------------------------------------------------------
// TStrings

void TStrings::Error(const char* msg, int data) const {
  throw EStringListError(Format(msg, {data}));
}

// Replaces by deleting and inserting again; the attached object is fetched first, because Delete
// takes it away with the line.
void TStrings::Put(int index, const std::string& s) {
  void* obj = GetObj(index);
  Delete(index);
  InsertObject(index, s, obj);
}

void TStrings::InsertObject(int index, const std::string& s, void* obj) {
  Insert(index, s);
  PutObj(index, obj);
}

int TStrings::Add(const std::string& s) {
  const int index = Count();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const std::string& s, void* obj) {
  const int index = Add(s);
  PutObj(index, obj);
  return index;
}

int TStrings::CompareStrings(const std::string& a, const std::string& b) const {
  return AnsiCompareText(a, b);
}

int TStrings::IndexOf(const std::string& s) const {
  const int n = Count();
  for (int i = 0; i < n; ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const void* obj) const {
  const int n = Count();
  for (int i = 0; i < n; ++i)
    if (GetObj(i) == obj) return i;
  return -1;
}

void TStrings::Exchange(int a, int b) {
  // Line a is saved first, since Put(a, ...) overwrites it before b is written.
  WithinUpdate(*this, [&] {
    std::string sa = Get(a);
    void* oa = GetObj(a);
    Put(a, Get(b));
    PutObj(a, GetObj(b));
    Put(b, sa);
    PutObj(b, oa);
  });
}

// The target counts after the removal: in a, b, c, d, Move(0, 2) first leaves b, c, d and then
// gives b, c, a, d.
void TStrings::Move(int from, int to) {
  if (from == to) return;
  WithinUpdate(*this, [&] {
    std::string s = Get(from);
    void* obj = GetObj(from);
    Delete(from);
    InsertObject(to, s, obj);
  });
}

void TStrings::AddStrings(TStrings* source) {
  if (!source) return;
  WithinUpdate(*this, [&] {
    // The count is read once, so adding an unsorted list to itself appends its original lines and
    // stops.
    const int n = source->Count();
    for (int i = 0; i < n; ++i) AddObject(source->Get(i), source->GetObj(i));
  });
}

std::string TStrings::Text() const {
  std::string r;
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    r += Get(i);
    r += "\r\n";
  }
  return r;
}

void TStrings::SetText(const std::string& text) {
  WithinUpdate(*this, [&] {
    Clear();
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
      size_t start = i;
      while (i < n && !LineBreakAt(text, i)) ++i;
      Add(text.substr(start, i - start));
      // LineBreakAt gives the length of the break, 0 where there is none. In "a\r\n\r\nb" i goes
      // from 1 to 3, the next line is empty, and i goes on to 5 for b.
      i += LineBreakAt(text, i);
    }
  });
}

std::string TStrings::CommaText() const {
  const int n = Count();
  // A single empty line needs quotes, because empty text reads back as no lines at all.
  if (n == 1 && Get(0).empty()) return "\"\"";
  std::string r;
  for (int i = 0; i < n; ++i) {
    std::string s = Get(i);
    bool quote = false;
    // The cast keeps characters above 127 from turning negative where char is signed, which would
    // count them as blanks. The item say "hi" needs quoting and becomes "say ""hi""".
    for (char c : s)
      if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',') quote = true;
    if (quote) {
      std::string q = "\"";
      for (char c : s) {
        q += c;
        if (c == '"') q += '"';
      }
      s = q + "\"";
    }
    if (i > 0) r += ',';
    r += s;
  }
  return r;
}

// Items are separated by a comma, by blanks or by both. The text a "b ""c""" , d gives the three
// items a, b "c" and d; in a,,b the second comma ends an empty item. A quoted item without a
// closing quote runs to the end of the text.
void TStrings::SetCommaText(const std::string& text) {
  WithinUpdate(*this, [&] {
    Clear();
    size_t i = 0;
    const size_t n = text.size();
    auto isBlank = [&](size_t k) { return k < n && text[k] != '\0' && static_cast<unsigned char>(text[k]) <= ' '; };
    while (isBlank(i)) ++i;
    while (i < n) {
      std::string s;
      if (text[i] == '"') {
        // A quoted item: "" stands for one quote; it ends at the closing quote.
        ++i;
        while (i < n) {
          if (text[i] == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              s += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          s += text[i++];
        }
      } else {
        size_t start = i;
        while (i < n && static_cast<unsigned char>(text[i]) > ' ' && text[i] != ',') ++i;
        s = text.substr(start, i - start);
      }
      Add(s);
      while (isBlank(i)) ++i;
      if (i < n && text[i] == ',') {
        do ++i;
        while (isBlank(i));
      } else if (i < n && static_cast<unsigned char>(text[i]) <= ' ') {
        ++i;  // a control character that is no separator: skip it rather than stall
      }
    }
  });
}

// Splits at the first '=': for a=b=c the name is a and ValueFromIndex gives b=c. A line without
// '=' gives an empty string from both.
std::string TStrings::Names(int index) const {
  std::string s = Get(index);
  size_t p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStrings::ValueFromIndex(int index) const {
  std::string s = Get(index);
  size_t p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

// Lines without '=' are passed over, so they do not match even an empty name.
int TStrings::IndexOfName(const std::string& name) const {
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    std::string s = Get(i);
    size_t p = s.find('=');
    if (p != std::string::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

std::string TStrings::Values(const std::string& name) const {
  const int i = IndexOfName(name);
  return i >= 0 ? ValueFromIndex(i) : std::string();
}

void TStrings::SetValues(const std::string& name, const std::string& value) {
  int i = IndexOfName(name);
  if (!value.empty()) {
    if (i < 0)
      Add(name + "=" + value);
    else
      Put(i, name + "=" + value);
  } else if (i >= 0) {
    Delete(i);
  }
}

void TStrings::BeginUpdate() {
  // SetUpdateState runs while the count is still 0, because TStringList::Changing stays silent
  // once it is above 0.
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  if (updateCount_ <= 0) return;
  --updateCount_;
  // The count is back at 0 before this call, so that TStringList::Changed does fire.
  if (updateCount_ == 0) SetUpdateState(false);
}

// Compares the text exactly, with case, whatever CompareStrings does; attached objects are not
// compared.
bool TStrings::Equals(TStrings* other) const {
  if (!other || other->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other->Get(i)) return false;
  return true;
}

void TStrings::Assign(TPersistent* source) {
  if (auto* src = dynamic_cast<TStrings*>(source)) {
    // Clear would empty the source as well when a list is assigned to itself.
    if (src == this) return;
    WithinUpdate(*this, [&] {
      Clear();
      AddStrings(src);
    });
    return;
  }
  TPersistent::Assign(source);
}

void TStrings::AssignTo(TPersistent* dest) { TPersistent::AssignTo(dest); }

void TStrings::LoadFromStream(TStream* stream) {
  WithinUpdate(*this, [&] {
    // A position at or past the end gives empty text, which just clears the list. ReadBuffer
    // raises on a short read before SetText runs, so the old lines are still there in that case.
    const int64_t size = stream->Size() - stream->Position();
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (!text.empty()) stream->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    SetText(text);
  });
}

void TStrings::SaveToStream(TStream* stream) const {
  const std::string text = Text();
  stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStrings::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

void TStrings::SaveToFile(const std::string& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(&file);
}

void TStrings::DefineProperties(TFiler& filer) {
  filer.DefineProperty("Strings", [this](const TLayoutValue& value) {
    // The kind is checked before Clear, so a value that is no list leaves the present lines alone.
    if (value.kind != TLayoutValue::Kind::List) throw EReadError(SInvalidPropertyValue);
    WithinUpdate(*this, [&] {
      Clear();
      for (const TLayoutValue& item : value.List) {
        if (item.kind != TLayoutValue::Kind::String && item.kind != TLayoutValue::Kind::Ident)
          throw EReadError(SInvalidPropertyValue);
        Add(item.Str);
      }
    });
  });
}

// ---------------------------------------------------------------------------------------
// TStringList

TStringList::~TStringList() {
  OnChange = TNotifyEvent();
  OnChanging = TNotifyEvent();
}

void TStringList::Changed() {
  // Inside an update single changes are not reported; SetUpdateState reports the whole batch, once
  // before and once after it.
  if (UpdateCount() == 0) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0) OnChanging(this);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error(SListIndexError, index);
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
  return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

std::string TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].Str;
}

void* TStringList::GetObj(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].Obj;
}

void TStringList::Put(int index, const std::string& s) {
  if (sorted_) Error(SSortedListError, 0);
  CheckIndex(index);
  Changing();
  items_[static_cast<size_t>(index)].Str = s;
  Changed();
}

// Allowed in a sorted list too, since objects play no part in the order.
void TStringList::PutObj(int index, void* obj) {
  CheckIndex(index);
  Changing();
  items_[static_cast<size_t>(index)].Obj = obj;
  Changed();
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

// An unsorted list appends and ignores the duplicate setting. In a sorted list Find supplies the
// insert position even when nothing matched.
int TStringList::AddObject(const std::string& s, void* obj) {
  int index;
  if (!sorted_) {
    index = Count();
  } else if (Find(s, index)) {
    switch (duplicates_) {
      case dupIgnore: return index;
      // Error is [[noreturn]], so this does not run on into dupAccept.
      case dupError: Error(SDuplicateString, 0);
      case dupAccept: break;
    }
  }
  InsertItem(index, s, obj);
  return index;
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, void* obj) {
  if (sorted_) Error(SSortedListError, 0);
  if (index < 0 || index > Count()) Error(SListIndexError, index);
  InsertItem(index, s, obj);
}

void TStringList::InsertItem(int index, const std::string& s, void* obj) {
  Changing();
  items_.insert(items_.begin() + index, Item{s, obj});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(int a, int b) {
  CheckIndex(a);
  CheckIndex(b);
  Changing();
  ExchangeItems(a, b);
  Changed();
}

// Has no checks or events, so that a sort can swap many times between one Changing and one
// Changed.
void TStringList::ExchangeItems(int a, int b) {
  std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
}

int TStringList::IndexOf(const std::string& s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

// Needs items_ in CompareStrings order. Without a match l ends at the first larger line: looking
// for d in a, c, e moves l to 2, where d belongs.
bool TStringList::Find(const std::string& s, int& index) const {
  bool found = false;
  int l = 0, h = Count() - 1;
  while (l <= h) {
    const int i = (l + h) >> 1;
    const int c = CompareStrings(items_[static_cast<size_t>(i)].Str, s);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        found = true;
        // With dupAccept the search goes on to the left and ends at the first equal line;
        // otherwise l = i ends it at this hit. For b in b, b, b the index is 0 with dupAccept and
        // 1 without.
        if (duplicates_ != dupAccept) l = i;
      }
    }
  }
  index = l;
  return found;
}

int TStringList::SortCompare(TStringList* list, int a, int b) {
  return list->CompareStrings(list->items_[static_cast<size_t>(a)].Str, list->items_[static_cast<size_t>(b)].Str);
}

void TStringList::Sort() { CustomSort(&TStringList::SortCompare); }

void TStringList::CustomSort(TStringListSortCompare compare) {
  // A sorted list must keep the CompareStrings order that Find relies on, so a custom order is not
  // applied to it.
  if (sorted_ || Count() <= 1) return;
  Changing();
  QuickSort(0, Count() - 1, compare);
  Changed();
}

void TStringList::QuickSort(int l, int r, TStringListSortCompare compare) {
  // The index-based quick sort the compare functions expect; the scans stay inside [l, r]
  // even when a compare function is inconsistent.
  int i;
  do {
    i = l;
    int j = r;
    // The pivot is tracked by position, because compare takes indexes. When a swap moves the pivot
    // line, p must follow: c, a, b starts with p = 1 (a); swapping 0 and 1 gives a, c, b, and p
    // becomes 0.
    int p = (l + r) >> 1;
    do {
      while (i < r && compare(this, i, p) < 0) ++i;
      while (j > l && compare(this, j, p) > 0) --j;
      if (i <= j) {
        if (i != j) ExchangeItems(i, j);
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    // Recurses into the left part only; the outer loop goes on with the right part by moving l up
    // to i.
    if (l < j) QuickSort(l, j, compare);
    l = i;
  } while (i < r);
}

void TStringList::SetSorted(bool value) {
  if (sorted_ == value) return;
  // Sort comes before the flag is set, because CustomSort returns at once on a sorted list.
  // Duplicates already present stay in the list.
  if (value) Sort();
  sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (caseSensitive_ == value) return;
  caseSensitive_ = value;
  if (sorted_) {
    // The old order may be wrong under the new comparison. The flag is lowered for the moment so
    // that CustomSort does not skip the work.
    sorted_ = false;
    Sort();
    sorted_ = true;
  }
}

}  // namespace qv
