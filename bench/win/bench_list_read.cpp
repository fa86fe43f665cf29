// Reading a container stream of string-list items: the whole list at once, and every item on
// its own from the offset table (as a reader of single items does), for 2,500, 5,000 and
// 10,000 items. Reading one item takes the same time however long the list: each read takes
// only the bytes of its record from the stream, never the rest of the stream. The whole list's
// figure also holds making and freeing its items; the list's items do not hear of each other
// (the class library passes them over when it announces a newcomer), so the whole list, too,
// takes time in proportion to its length.
// Timed with QueryPerformanceCounter (medians of 9 runs); run by hand under Wine:
//   wine build/bench/bench_list_read.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/lists/dcr_string_list.h"
#include "gui/dcr_streams.h"

namespace {

using namespace qv;
using namespace qv::decor;

double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

template <class F>
double Median(F&& run) {
  std::vector<double> times;
  for (int i = 0; i < 9; ++i) {
    const double t0 = Now();
    run();
    times.push_back(Now() - t0);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  std::printf("%8s %10s %14s %14s %14s\n", "items", "bytes", "list ms", "items ms", "us per item");
  for (int n : {2500, 5000, 10000}) {
    TDCRStringList list(nullptr);
    for (int i = 0; i < n; ++i) {
      auto* item = static_cast<TDCRStringListItem*>(list.Add());
      item->SetDescription("Eintrag " + std::to_string(i));
      item->Items()->Add("Zeile eins von " + std::to_string(i));
      item->Items()->Add("Zeile zwei");
    }
    TMemoryStream stream;
    list.SaveToStream(&stream, true);
    std::vector<int32_t> offsets(static_cast<size_t>(n));
    stream.SetPosition(4);
    for (int32_t& o : offsets) o = ReadInt32(&stream);

    const double whole = Median([&] {
      stream.SetPosition(0);
      TDCRStringList back(nullptr);
      back.LoadFromStream(&stream, true);
    });
    const double single = Median([&] {
      TDCRStringListItem item(nullptr);
      for (int32_t o : offsets) {
        stream.SetPosition(o);
        item.LoadFromStream(&stream);
      }
    });
    std::printf("%8d %10lld %14.2f %14.2f %14.2f\n", n, static_cast<long long>(stream.Size()), whole, single,
                single * 1000.0 / n);
  }
  return 0;
}
