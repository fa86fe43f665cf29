// The client's settings file "CLIENT.INI" in the client's start folder: the admin writes it
// ("CLIENT.INI erzeugen"), the client reads it at start-up.
#pragma once

namespace quorvel {

constexpr const char* kClientSettingsFile = "CLIENT.INI";
// Its keys, all in section "SET".
constexpr const char* kClientSettingsSection = "SET";
constexpr const char* kClientSharedDirKey = "PATH";  // the shared folder of the messages
constexpr const char* kClientCloseKey = "CCLOSE";    // "1": the user may end the client
constexpr const char* kClientSoundKey = "CSOUND";    // "1": a new message plays the sound

}  // namespace quorvel
