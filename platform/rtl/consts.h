// The class library's German message texts. Where the programs show a text unformatted,
// its placeholder stays in it.
#pragma once

namespace qv {

// Keeps message texts as compile-time constants, one shared object each for all units that include
// them. Placeholders follow printf: arguments must match them in number, order and type, so a
// changed text means checking its callers. The bytes of the umlauts depend on the encodings the
// compiler reads and writes with.
inline constexpr const char* SInvalidInteger = "'%s' ist kein gültiger Integerwert";
inline constexpr const char* SInvalidFloat = "'%s' ist kein gültiger Gleitkommawert";
inline constexpr const char* SInvalidFormat = "Format '%s' ungültig oder nicht kompatibel mit Argument";
inline constexpr const char* SArgumentMissing = "Kein Argument für Format '%s'";
inline constexpr const char* SFOpenError = "Datei %s kann nicht geöffnet werden";
inline constexpr const char* SFCreateError = "Datei %s kann nicht erstellt werden";
inline constexpr const char* SIniFileWriteError = "nach %s kann nicht geschrieben werden";
// Raised by RaiseReadError, which is also a ByteReader's default answer to a request for more
// bytes than are left.
inline constexpr const char* SReadError = "Stream-Read-Fehler";
inline constexpr const char* SWriteError = "Stream-Write-Fehler";
// Despite its name the text speaks of a stream format, not a picture. RaiseFormatError throws it
// as EReadError, so a handler for read errors catches it too.
inline constexpr const char* SInvalidImage = "Ungültiges Stream-Format";
inline constexpr const char* SCantWriteResourceStream = "In einen Ressourcen-Stream kann nicht geschrieben werden";
inline constexpr const char* SResNotFound = "Ressource %s wurde nicht gefunden";
inline constexpr const char* SInvalidBitmap = "Bitmap ist ungültig";
inline constexpr const char* SInvalidGraphic = "Ungültiges Grafikformat";
inline constexpr const char* SInvalidImageSize = "Ungültige Bildgröße";
inline constexpr const char* STooManyImages = "Zu viele Bilder";
inline constexpr const char* SListIndexError = "Der Index der Liste überschreitet das Maximum (%d)";
inline constexpr const char* SDuplicateString = "Stringliste erlaubt keine Duplikate";
inline constexpr const char* SSortedListError = "Operation bei sortierten Stringlisten nicht zulässig";
inline constexpr const char* SNoTimers = "Nicht genügend Timer verfügbar";
inline constexpr const char* SUnknown = "(Unbekannt)";
// The order matters: first what is being assigned, then the target.
inline constexpr const char* SAssignError = "%s kann nicht zu %s zugewiesen werden";
inline constexpr const char* SClassNotFound = "Klasse %s nicht gefunden";
inline constexpr const char* SDuplicateName = "Eine Komponente mit der Bezeichnung %s existiert bereits";
inline constexpr const char* SInvalidName = "'%s' ist kein gültiger Komponentenname";
inline constexpr const char* SUnknownProperty = "Eigenschaft %s existiert nicht";
inline constexpr const char* SInvalidPropertyValue = "Ungültiger Eigenschaftswert";
// Wraps another message and adds the line: "Zahl erwartet" and 12 give "Zahl erwartet in Zeile
// 12".
inline constexpr const char* SParseError = "%s in Zeile %d";
inline constexpr const char* SIdentifierExpected = "Bezeichner erwartet";
inline constexpr const char* SStringExpected = "String erwartet";
inline constexpr const char* SNumberExpected = "Zahl erwartet";
// The quotes belong to the text, and %s needs a string even for a single character: "=" gives '='
// erwartet.
inline constexpr const char* SCharExpected = "'%s' erwartet";
inline constexpr const char* SInvalidBinary = "Ungültiger Binärwert";
inline constexpr const char* SInvalidString = "Ungültige String-Konstante";
inline constexpr const char* SCannotFocus = "Ein deaktiviertes oder unsichtbares Fenster kann nicht den Fokus erhalten";
inline constexpr const char* SParentRequired = "Element '%s' hat kein übergeordnetes Fenster";
inline constexpr const char* SWindowClass = "Fehler beim Erzeugen der Fensterklasse";
inline constexpr const char* SNoCanvasHandle = "Leinwand/Bild erlaubt kein Zeichnen";
inline constexpr const char* SOutOfResources = "Nicht genügend Systemressourcen";
inline constexpr const char* SMenuIndexError = "Menüindex außerhalb des gültigen Bereichs";
// The code comes first as a number, then the description, which starts on a new line.
inline constexpr const char* SOSError = "Systemfehler. Code: %d.\r\n%s";
inline constexpr const char* SDateEncodeError = "Ungültiges Argument für Datumskodierung";
inline constexpr const char* STimeEncodeError = "Ungültiges Argument für Zeitkodierung";
// Takes no arguments, unlike SOSError, so it also fits where neither a code nor a description is
// at hand.
inline constexpr const char* SUnkOSError = "Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen";

}  // namespace qv
