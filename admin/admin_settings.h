// The admin's own settings file "ADMIN.INI" in its start folder, kept by the settings form.
#pragma once

namespace admin {

constexpr const char* kAdminSettingsFile = "ADMIN.INI";
// Its keys, all in section "SET".
constexpr const char* kAdminSettingsSection = "SET";
constexpr const char* kAdminSharedDirKey = "PATH";     // the shared folder of the messages
constexpr const char* kAdminPollTimeKey = "TIME";      // the clients' poll interval to send
constexpr const char* kAdminLogKey = "LOG";            // "1": sends are written to the log
constexpr const char* kAdminClientCloseKey = "CCLOSE"; // what "CLIENT.INI erzeugen" writes
constexpr const char* kAdminClientSoundKey = "CSOUND";

}  // namespace admin
