// List files: the check of a file's kind and one item read from a file by its offset.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv::decor {

class TDCRListItem;

// A list file of another kind (or with a signature that no list knows) is refused with the
// open-error text, followed by the file name.
void RaiseWrongListFile(const std::string& FileName);
bool IsListFileOfKind(int FoundKind, int Kind);

// Reads the item at Index of a list file into Item. Without Offsets the file's header is
// read first and a file of another kind raises Exception "<name>: Datei <name> kann nicht
// geöffnet werden". False when Item is nil.
bool LoadListItemFromFile(const std::string& FileName, int Kind, const std::vector<uint32_t>* Offsets,
                          TDCRListItem* Item, int Index);

}  // namespace qv::decor
