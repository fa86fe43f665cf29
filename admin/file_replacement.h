// A file that replaces another in one step: written in full under a temporary name in the
// target's folder, then moved over the target, so that a reader sees either the old file
// or the new one, never a part of it.
#pragma once
#include <string>

namespace admin {

class TFileReplacement {
 public:
  // Creates the temporary file (empty) beside Target; Created() tells whether that worked.
  explicit TFileReplacement(std::string Target);
  // Removes the temporary file unless it was moved over the target.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  bool Created() const { return !temp_.empty(); }
  const std::string& Target() const { return target_; }
  const std::string& TempName() const { return temp_; }

  // Moves the temporary file over the target. A target that another program holds open
  // for a moment is tried again for about a second; false when the move did not happen.
  bool Commit();

  // Reads the whole file, tried again for about a second while another program holds it
  // locked; false when it cannot be read. A missing file reads as empty.
  static bool ReadExisting(const std::string& FileName, std::string& Bytes);
  // Writes Bytes as the whole content of FileName; false on failure.
  static bool WriteAll(const std::string& FileName, const std::string& Bytes);

 private:
  std::string target_;
  std::string temp_;
  bool committed_ = false;
};

}  // namespace admin
