// The message header "QUORVEL.INI" as the client reads it: the whole file in one read, so
// that every value of a poll comes from the same version of the file, then each value
// looked up as the system's profile functions look it up in that text.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace quorvel {

// The two files of a message in the shared folder: the header and the text.
constexpr const char* kMessageHeaderFile = "QUORVEL.INI";
constexpr const char* kMessageTextFile = "QUORVEL.TXT";

// The two files' paths in the shared folder Folder.
inline std::string MessageHeaderPath(const std::string& Folder) { return Folder + "\\" + kMessageHeaderFile; }
inline std::string MessageTextPath(const std::string& Folder) { return Folder + "\\" + kMessageTextFile; }

// The header's keys, all in one section.
constexpr const char* kHeaderSection = "SET";
constexpr const char* kHeaderTime = "TIME";                       // the clients' poll interval
constexpr const char* kDefaultPollSeconds = "10";  // its value where a header has none
constexpr const char* kHeaderSender = "SENDER";
constexpr const char* kHeaderDateTime = "DATETIME";               // when the message was sent
constexpr const char* kHeaderReceiveAll = "RECEIVE_ALL";
constexpr const char* kHeaderReceiveMachine = "RECEIVE_MACHINE";
constexpr const char* kHeaderReceiveUser = "RECEIVE_USER";
constexpr const char* kHeaderSelection = "SELECTION";

// How much of the header a poll reads, and how much of the present header a send copies.
constexpr size_t kMaxHeaderBytes = 1 << 20;

// One version of the header: its text in the system's ANSI code page (a file that starts
// with a UTF-8 or UTF-16 byte-order mark is converted, as the profile functions do).
struct TMessageHeader {
  std::string Text;
};

// The header's first kMaxHeaderBytes in one read; null when the file cannot be opened or
// read just now (held by another program, a network hiccup, or missing).
std::unique_ptr<TMessageHeader> ReadMessageHeader(const std::string& FileName);

// The header of the given file bytes (a byte-order mark converted).
TMessageHeader MessageHeaderFromBytes(const std::string& Bytes);

// One value of section "SET" as GetPrivateProfileStringA gives it with a buffer of 2048
// bytes (the rules are those of qv::ProfileTextValue); the time taken grows with the
// header's length only, whatever lines it holds.
std::string MessageHeaderValue(const TMessageHeader& Header, const std::string& Key, const std::string& Default);

}  // namespace quorvel
