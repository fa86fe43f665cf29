// Writing a message into the shared folder: "QUORVEL.TXT" first, then "QUORVEL.INI", so
// that a client that sees the new header finds its text.
//
// Each file is written in full under a fixed temporary name beside it ("QUORVEL.TXT.TMP",
// "QUORVEL.INI.TMP") and moved over it in one step, so a polling client sees the old file
// or the new one, never a part of it; the next send reuses the names, so nothing piles up.
// Where the share refuses that (no right to create, rename or delete files there), the file
// is written in place instead, which needs only the right to write the two files.
// When the header cannot be written after the text was, the previous text is put back (or
// the new one removed when there was none): the folder never pairs an old header with a
// new text.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace admin {

// The names of the temporary files beside the two message files.
inline constexpr const char* kTempSuffix = ".TMP";
// How much of a previous "QUORVEL.TXT" a send keeps to put it back; a larger one (no text
// the admin wrote) is not replaced.
constexpr size_t kMaxPreviousTextBytes = 64u << 20;

// What a send says when the previous "QUORVEL.TXT" cannot be kept (%s = its full path), and
// when the local temporary folder cannot be used (%s = the folder).
inline constexpr const char* SPreviousTextTooLarge = "Datei %s ist zu groß und kann nicht ersetzt werden";
inline constexpr const char* SFileReadError = "Datei %s kann nicht gelesen werden";
inline constexpr const char* STempFolderError = "Der temporäre Ordner %s kann nicht verwendet werden";

// Writes the message into Folder: Text as "QUORVEL.TXT", then the header: the present
// "QUORVEL.INI" (its first MiB, cut after its last complete line) with the keys of section
// "SET" written into it by the system's profile functions, one call each, in their order,
// on a copy in the local temporary folder.
// Raises EFCreateError ("Datei %s kann nicht erstellt werden") when the text cannot be
// written, EIniFileException ("nach %s kann nicht geschrieben werden") when the header
// cannot. A previous text that cannot be kept raises EFCreateError (SPreviousTextTooLarge),
// EFOpenError ("Datei %s kann nicht geöffnet werden") or EReadError (SFileReadError); an
// unusable temporary folder EFCreateError (STempFolderError). Either way the folder holds
// the previous message.
void WriteMessageFiles(const std::string& Folder, const std::vector<std::pair<std::string, std::string>>& Keys,
                       const std::string& Text);

}  // namespace admin
