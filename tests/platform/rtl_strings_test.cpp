// TStrings / TStringList: text round trips, sorting, duplicates, events, files, layouts.
#include <windows.h>

#include <gtest/gtest.h>

#include "classes/layout_value.h"
#include "classes/streams.h"
#include "classes/strings.h"
#include "rtl/sysutils.h"
#include "support/temp_dir.h"

using namespace qv;

namespace {

// Pins how TStringList turns text into lines and back, keeps a sorted list in order and reports
// its changes. Text, comma text, files, streams and layouts all end up as the same lines, so this
// helper reads them out through Count and Get and the tests compare the whole result at once. Each
// test builds its own lists, but within a test the later checks often build on the state the
// earlier ones left. Errors are checked by exception type and in several places by their exact
// German text.
std::vector<std::string> Lines(const TStrings& s) {
  std::vector<std::string> r;
  for (int i = 0; i < s.Count(); ++i) r.push_back(s.Get(i));
  return r;
}

using V = std::vector<std::string>;

TEST(RtlStringList, TextSplitsOnEveryLineBreakKind) {
  struct Case {
    const char* text;
    V lines;
  };
  // CR, LF and CRLF each end one line, with CRLF counting once. So LF followed by CR is two breaks
  // with an empty line between them, and CR CR LF is a CR and then a CRLF. A break at the very end
  // starts no further line, which is why "a" with and without it gives the same list.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"  x  \r\n", {"  x  "}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << "text: " << c.text;
  }
}

TEST(RtlStringList, TextGetterEndsEveryLine) {
  TStringList list;
  EXPECT_EQ(list.Text(), "");
  list.Add("a");
  EXPECT_EQ(list.Text(), "a\r\n");
  list.Add("");
  list.Add("b");
  EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
  // A round trip through Text keeps the lines, including a final empty one.
  TStringList copy;
  copy.SetText(list.Text());
  EXPECT_EQ(Lines(copy), (V{"a", "", "b"}));
}

TEST(RtlStringList, IndexErrorsCarryTheIndex) {
  TStringList list;
  list.Add("a");
  // Runs fn, which must raise, and builds the expected text from the index, so a wrong number in
  // the message fails too.
  auto expectError = [](auto fn, int index) {
    try {
      fn();
      ADD_FAILURE() << "no error for index " << index;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), Format("Der Index der Liste überschreitet das Maximum (%d)", {index}));
    }
  };
  expectError([&] { list.Get(1); }, 1);
  expectError([&] { list.Get(-1); }, -1);
  expectError([&] { list.Delete(5); }, 5);
  expectError([&] { list.Put(1, "x"); }, 1);
  // Insert also accepts Count itself, so with one line its first bad index is 2, while for Put it
  // is 1.
  expectError([&] { list.Insert(2, "x"); }, 2);
  expectError([&] { list.GetObj(3); }, 3);
  list.Insert(1, "end");  // inserting at Count appends
  EXPECT_EQ(Lines(list), (V{"a", "end"}));
}

TEST(RtlStringList, SortFindAndDuplicates) {
  TStringList list;
  for (const char* s : {"pear", "Apple", "banana", "apple", "Cherry"}) list.Add(s);
  list.Sort();
  V sorted = Lines(list);
  // Stops on a wrong count, because the checks below index the vector directly.
  ASSERT_EQ(sorted.size(), 5u);
  // The two spellings are equal without regard to case, so their order between themselves is left
  // open.
  EXPECT_TRUE(SameText(sorted[0], "apple") && SameText(sorted[1], "apple"));
  EXPECT_EQ((V{sorted[2], sorted[3], sorted[4]}), (V{"banana", "Cherry", "pear"}));

  TStringList s;
  s.SetSorted(true);
  // A sorted list returns the place it chose: c goes before m, and x after both.
  EXPECT_EQ(s.Add("m"), 0);
  EXPECT_EQ(s.Add("c"), 0);
  EXPECT_EQ(s.Add("x"), 2);
  EXPECT_EQ(s.Add("M"), 1);  // dupIgnore: the existing index, nothing added
  EXPECT_EQ(s.Count(), 3);
  int index = -1;
  EXPECT_TRUE(s.Find("X", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(s.Find("d", index));
  EXPECT_EQ(index, 1);  // where it would go
  EXPECT_EQ(s.IndexOf("C"), 0);
  EXPECT_EQ(s.IndexOf("zz"), -1);

  s.SetDuplicates(dupError);
  try {
    s.Add("c");
    ADD_FAILURE();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "Stringliste erlaubt keine Duplikate");
  }
  s.SetDuplicates(dupAccept);
  s.Add("c");
  s.Add("c");
  // Accepted duplicates land next to their equals.
  EXPECT_EQ(Lines(s), (V{"c", "c", "c", "m", "x"}));
  // A sorted list chooses the places itself, so a given index is refused even here, where "a"
  // would belong at 0.
  EXPECT_THROW(s.Insert(0, "a"), EStringListError);
  EXPECT_THROW(s.Put(0, "a"), EStringListError);

  // While case was ignored, "C" would have been dropped as a repeat of "c"; now the count goes
  // from 5 to 6.
  s.SetDuplicates(dupIgnore);
  s.SetCaseSensitive(true);
  s.Add("C");  // a new entry now that case counts
  EXPECT_EQ(s.Count(), 6);
}

TEST(RtlStringList, CustomSortSurvivesInconsistentCompare) {
  TStringList list;
  // Each object holds the number its string shows, so both can be checked against each other after
  // the sort.
  for (int i = 0; i < 50; ++i) list.AddObject(IntToStr(i), reinterpret_cast<void*>(static_cast<intptr_t>(i)));
  // By object, descending.
  list.CustomSort([](TStringList* l, int a, int b) {
    // Taking a from b gives the descending order; with values from 0 to 49 the difference fits an
    // int.
    return static_cast<int>(reinterpret_cast<intptr_t>(l->Data(b)) - reinterpret_cast<intptr_t>(l->Data(a)));
  });
  EXPECT_EQ(list.Get(0), "49");
  EXPECT_EQ(list.Get(49), "0");
  EXPECT_EQ(reinterpret_cast<intptr_t>(list.Data(0)), 49);  // objects travel with their strings
  // A compare that always says "less" or always "greater" must neither hang nor run off.
  list.CustomSort([](TStringList*, int, int) { return -1; });
  list.CustomSort([](TStringList*, int, int) { return 1; });
  // The order means nothing after such compares, so only the number of entries is checked.
  EXPECT_EQ(list.Count(), 50);
}

TEST(RtlStringList, CommaText) {
  TStringList list;
  // Blanks around a comma belong to no item, quotes keep the blank in "c d", a doubled quote
  // stands for one, and two commas in a row hold an empty line.
  list.SetCommaText("a, b ,\"c d\",\"e\"\"f\",,g");
  EXPECT_EQ(Lines(list), (V{"a", "b", "c d", "e\"f", "", "g"}));
  // Quotes are written only for the items that need them, so b comes back without its blanks and
  // the empty line as nothing.
  EXPECT_EQ(list.CommaText(), "a,b,\"c d\",\"e\"\"f\",,g");
  list.Clear();
  list.Add("");
  // Written as nothing, a single empty line would look the same as an empty list.
  EXPECT_EQ(list.CommaText(), "\"\"");
  list.SetCommaText("x y\tz");
  // Outside quotes, blanks and tabs part items just as commas do.
  EXPECT_EQ(Lines(list), (V{"x", "y", "z"}));
  list.SetCommaText("\"open");
  // Without a closing quote the item runs to the end of the text.
  EXPECT_EQ(Lines(list), (V{"open"}));
  // A zero byte inside the text neither stalls the split nor swallows the rest.
  list.SetCommaText(std::string("a\0b", 3));
  EXPECT_EQ(Lines(list), (V{"a", "b"}));
}

TEST(RtlStringList, NamesAndValues) {
  TStringList list;
  list.SetText("PATH=c:\\x\r\nTime= 10 \r\nnoequals\r\nempty=\r\n");
  EXPECT_EQ(list.Names(0), "PATH");
  // A line without an equals sign has no name, so it yields an empty one.
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.Values("path"), "c:\\x");
  // Names are matched without regard to case; the value is everything after the sign, blanks
  // included.
  EXPECT_EQ(list.Values("TIME"), " 10 ");
  EXPECT_EQ(list.Values("noequals"), "");
  EXPECT_EQ(list.IndexOfName("EMPTY"), 3);
  list.SetValues("new", "1");
  EXPECT_EQ(list.Get(4), "new=1");
  list.SetValues("Time", "20");
  EXPECT_EQ(list.Get(1), "Time=20");
  // An empty value removes the whole line: four lines, one added, one removed, leaves four.
  list.SetValues("PATH", "");
  EXPECT_EQ(list.IndexOfName("PATH"), -1);
  EXPECT_EQ(list.Count(), 4);
}

// Logs each event with the line count at that moment, which shows whether it came before or after
// the change. The list pointer has to be set before the first event, since both handlers read
// through it.
class Observer : public TObject {
 public:
  std::vector<std::string> log;
  TStringList* list = nullptr;
  void Changing(TObject*) { log.push_back("changing:" + IntToStr(list->Count())); }
  void Change(TObject*) { log.push_back("change:" + IntToStr(list->Count())); }
};

TEST(RtlStringList, ChangeEventsAndUpdates) {
  TStringList list;
  Observer o;
  o.list = &list;
  list.OnChanging = TNotifyEvent(&o, &Observer::Changing);
  list.OnChange = TNotifyEvent(&o, &Observer::Change);
  list.Add("a");
  EXPECT_EQ(o.log, (V{"changing:0", "change:1"}));
  o.log.clear();
  // The count runs 1, 2, 3, 2 inside the update, but only its first and last state may reach the
  // log.
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(o.log, (V{"changing:1", "change:2"}));  // one pair around the whole update
  o.log.clear();
  list.SetText("x\r\ny\r\nz");
  EXPECT_EQ(o.log, (V{"changing:2", "change:3"}));
  o.log.clear();
  list.EndUpdate();  // unbalanced: ignored
  EXPECT_TRUE(o.log.empty());
  // The extra EndUpdate must not leave the list in a state that holds events back.
  list.Clear();
  EXPECT_EQ(o.log, (V{"changing:3", "change:0"}));
}

TEST(RtlStringList, AssignCopiesStringsAndObjects) {
  TStringList a, b;
  int marker = 0;
  a.AddObject("one", &marker);
  a.Add("two");
  b.Add("old");
  b.Assign(&a);
  EXPECT_EQ(Lines(b), (V{"one", "two"}));
  // The object's address is copied, not the thing it points to.
  EXPECT_EQ(b.Data(0), &marker);
  // Clearing the target before reading the source would lose everything here.
  b.Assign(&b);
  EXPECT_EQ(b.Count(), 2);
  EXPECT_THROW(b.Assign(nullptr), EConvertError);
  EXPECT_EQ(b.Count(), 2);
}

TEST(RtlStringList, FilesKeepBytesAndReportFullNames) {
  qv_test::TempDir dir;
  const std::string file = dir.File("QUORVEL.TXT");
  TStringList list;
  list.SetText("Hallo Müller\r\n\r\nzweite Zeile");
  list.SaveToFile(file);
  // Saving writes what Text returns, so the last line gains the break it did not have.
  EXPECT_EQ(qv_test::TempDir::ReadAll(file), "Hallo Müller\r\n\r\nzweite Zeile\r\n");
  TStringList back;
  back.Add("stale");
  back.LoadFromFile(file);
  EXPECT_EQ(Lines(back), (V{"Hallo Müller", "", "zweite Zeile"}));

  qv_test::TempDir::WriteAll(file, "lf\nonly\n");
  back.LoadFromFile(file);
  EXPECT_EQ(Lines(back), (V{"lf", "only"}));

  // The folder itself is missing, so opening and creating both fail.
  const std::string missing = dir.File("missing\\QUORVEL.TXT");
  try {
    back.LoadFromFile(missing);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Datei " + missing + " kann nicht geöffnet werden");
  }
  EXPECT_EQ(Lines(back), (V{"lf", "only"}));  // unchanged after the failure
  try {
    list.SaveToFile(missing);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Datei " + missing + " kann nicht erstellt werden");
  }
}

TEST(RtlStringList, StreamsReadFromThePosition) {
  TStringStream stream("skip|a\r\nb");
  // Position 5 lies just after the bar, so "skip|" must not show up in the lines.
  stream.SetPosition(5);
  TStringList list;
  list.LoadFromStream(&stream);
  EXPECT_EQ(Lines(list), (V{"a", "b"}));
  TStringStream out;
  list.SaveToStream(&out);
  EXPECT_EQ(out.DataString(), "a\r\nb\r\n");
}

TEST(RtlStringList, LayoutStringsProperty) {
  TStringList list;
  list.Add("old");
  TFiler filer;
  list.DefineProperties(filer);
  // DefineProperties registers a reader under this name; the test then calls it by hand with a
  // value it built.
  const TFiler::Reader* reader = filer.Find("Strings");
  ASSERT_NE(reader, nullptr);
  TLayoutValue value;
  value.kind = TLayoutValue::Kind::List;
  for (const char* s : {"5", "10", ""}) {
    TLayoutValue item;
    item.kind = TLayoutValue::Kind::String;
    item.Str = s;
    value.List.push_back(item);
  }
  (*reader)(value);
  EXPECT_EQ(Lines(list), (V{"5", "10", ""}));
  TLayoutValue wrong;
  wrong.kind = TLayoutValue::Kind::Integer;
  // The property takes a list, so an integer must raise.
  EXPECT_THROW((*reader)(wrong), EReadError);
}

TEST(RtlStringList, ClassInformation) {
  TStringList list;
  EXPECT_EQ(list.ClassName(), "TStringList");
  EXPECT_TRUE(list.InheritsFrom(TStrings::StaticClass()));
  EXPECT_TRUE(list.InheritsFrom(TPersistent::StaticClass()));
}

}  // namespace
