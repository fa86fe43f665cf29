// String lists: the abstract TStrings (text, comma text, name=value pairs, stream and file
// I/O, layout reading) and the stored TStringList (sorting, duplicates, change events).
#pragma once
#include <string>
#include <vector>

#include "classes/events.h"
#include "classes/object.h"

namespace qv {

class TStream;

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
  QV_CLASS(TStrings)
 public:
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Put(int index, const std::string& s);
  virtual void* GetObj(int index) const { return nullptr; }
  virtual void PutObj(int index, void* obj) {}
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void InsertObject(int index, const std::string& s, void* obj);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual int Add(const std::string& s);
  virtual int AddObject(const std::string& s, void* obj);
  virtual int IndexOf(const std::string& s) const;
  virtual void Exchange(int a, int b);
  void Move(int from, int to);
  void AddStrings(TStrings* source);
  int IndexOfObject(const void* obj) const;

  std::string Strings(int index) const { return Get(index); }
  void SetStrings(int index, const std::string& s) { Put(index, s); }
  // Objects as the caller stored them; Objects() is for lists that hold TObject pointers.
  TObject* Objects(int index) const { return static_cast<TObject*>(GetObj(index)); }
  void* Data(int index) const { return GetObj(index); }
  void SetObjects(int index, void* obj) { PutObj(index, obj); }

  // Every line followed by CR LF, also the last.
  virtual std::string Text() const;
  // Lines end at CR LF, LF or CR; a final line break adds no empty line.
  virtual void SetText(const std::string& text);
  std::string CommaText() const;
  void SetCommaText(const std::string& text);

  // name=value lines.
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  std::string Values(const std::string& name) const;
  // An empty value removes the line.
  void SetValues(const std::string& name, const std::string& value);
  virtual int IndexOfName(const std::string& name) const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  bool Equals(TStrings* other) const;
  void Assign(TPersistent* source) override;

  void LoadFromStream(TStream* stream);  // the rest of the stream from its position
  void SaveToStream(TStream* stream) const;
  void LoadFromFile(const std::string& fileName);  // EFOpenError
  void SaveToFile(const std::string& fileName) const;  // EFCreateError

  // Layouts store a list as "Strings = ('a' 'b')".
  void DefineProperties(TFiler& filer) override;

 protected:
  // Called with true when the first BeginUpdate starts, with false when the last ends.
  virtual void SetUpdateState(bool updating) {}
  // Comparison used by IndexOf and IndexOfName: without case by default.
  virtual int CompareStrings(const std::string& a, const std::string& b) const;
  [[noreturn]] void Error(const char* msg, int data) const;
  void AssignTo(TPersistent* dest) override;

 private:
  int updateCount_ = 0;
};

class TStringList;
using TStringListSortCompare = int (*)(TStringList* list, int index1, int index2);

class TStringList : public TStrings {
  QV_CLASS(TStringList)
 public:
  TStringList() = default;
  ~TStringList() override;

  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;  // not in a sorted list
  void* GetObj(int index) const override;
  void PutObj(int index, void* obj) override;
  int Add(const std::string& s) override;
  int AddObject(const std::string& s, void* obj) override;
  void Insert(int index, const std::string& s) override;  // not in a sorted list
  void InsertObject(int index, const std::string& s, void* obj) override;
  void Delete(int index) override;
  void Clear() override;
  void Exchange(int a, int b) override;
  int IndexOf(const std::string& s) const override;

  // Binary search in a sorted list: true when found; index is the match (the first one
  // unless duplicates are accepted) or the place to insert.
  virtual bool Find(const std::string& s, int& index) const;
  virtual void Sort();
  virtual void CustomSort(TStringListSortCompare compare);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates value) { duplicates_ = value; }
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool value);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool updating) override;
  int CompareStrings(const std::string& a, const std::string& b) const override;

 private:
  struct Item {
    std::string Str;
    void* Obj = nullptr;
  };
  void CheckIndex(int index) const;
  void InsertItem(int index, const std::string& s, void* obj);
  void ExchangeItems(int a, int b);
  void QuickSort(int l, int r, TStringListSortCompare compare);
  static int SortCompare(TStringList* list, int a, int b);  // by CompareStrings

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
};

}  // namespace qv
