/*
 * Decides whether a list file fits a list kind, and reads a single item by seeking to its offset,
 * without loading the rest of the list.
 */
#include "gui/lists/dcr_list_files.h"

#include "core/list_format.h"
#include "gui/dcr_streams.h"
#include "gui/lists/dcr_list_item.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/sysutils.h"

namespace qv::decor {

void RaiseWrongListFile(const std::string& FileName) {
  throw Exception(Format("%s: %s", {SFOpenError, FileName}));
}

bool IsListFileOfKind(int FoundKind, int Kind) {
  // The signature texts are compared, not the kind numbers, so kinds that share a signature accept
  // each other's files.
  return FoundKind != lkUnknown && std::string(ListSignature(FoundKind)) == ListSignature(Kind);
}

bool LoadListItemFromFile(const std::string& FileName, int Kind, const std::vector<uint32_t>* Offsets,
                          TDCRListItem* Item, int Index) {
  if (!Item) return false;
  // One opening of the file: its header (when no offsets are given), then the item.
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  std::vector<uint32_t> own;
  // The kind is checked only on this path; offsets passed in must come from this same file.
  if (!Offsets) {
    int32_t count = 0;
    const int kind = ListFileKind(&f, count, &own);
    if (!IsListFileOfKind(kind, Kind)) RaiseWrongListFile(FileName);
    Offsets = &own;
  }
  if (Index < 0 || static_cast<size_t>(Index) >= Offsets->size()) throw EListError(Format(SListIndexError, {Index}));
  // An offset equal to the file size is refused too, since no byte is left there.
  if ((*Offsets)[static_cast<size_t>(Index)] >= f.Size()) throw EReadError(SReadError);
  f.SetPosition((*Offsets)[static_cast<size_t>(Index)]);
  Item->LoadFromStream(&f);
  return true;
}

}  // namespace qv::decor
