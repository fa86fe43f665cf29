// Wave sounds of the decorative set: the bytes of a RIFF wave file held in memory, loaded,
// saved and played from memory through the set's system calls (gui/dcr_system_calls.h).
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/dcr_objects.h"
#include "rtl/exceptions.h"
#include "classes/streams.h"

namespace qv::decor {

class EDCRInvalidWave : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EDCRInvalidWave"; }
};
class EDCRErrorCheckingWave : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EDCRErrorCheckingWave"; }
};

// True when the system has a wave output device.
bool WaveDevicePresent();

struct TDCRWaveFormat {
  bool PCM = false, Mono = false, Stereo = false;
  uint32_t SampleRate = 0;
};
// False for nil, an empty stream or one that is not "RIFF" size "WAVE" "fmt "; the format
// fields are read into Format. The stream is rewound in every case. A stream that ends
// inside the header raises EDCRErrorCheckingWave.
bool IsRiffWave(TStream* Stream, TDCRWaveFormat* Format = nullptr);

enum TDCRWavePlayMode { wpmSync = 0, wpmAsync = 1, wpmLoop = 2 };

class TDCRCustomWave : public TDCRObject {
  QV_CLASS(TDCRCustomWave)
 public:
  using TDCRObject::TDCRObject;
};

class TDCRWave : public TDCRCustomWave {
  QV_CLASS(TDCRWave)
 public:
  TDCRWave();
  explicit TDCRWave(const std::string& FileName);
  ~TDCRWave() override;

  bool Empty() const { return !data_ || data_->Size() == 0; }
  int64_t Size() const { return data_ ? data_->Size() : 0; }
  std::vector<uint8_t> Bytes() const;
  TMemoryStream* Data() const { return data_.get(); }

  void LoadFromFile(const std::string& FileName);
  // The rest of the stream from its position.
  void LoadFromStream(TStream* Stream);
  // Count bytes of the stream: cleared when Count is 0; otherwise tested and taken, or
  // EDCRInvalidWave with the current data kept.
  void LoadBytes(TStream* Stream, int64_t Count);
  void SaveToFile(const std::string& FileName) const;
  void SaveToStream(TStream* Stream) const;
  void Clear() { Replace(nullptr); }

  // Mode 0 synchronous, 1 asynchronous, 2 looping; False without data or wave device.
  bool Play(int Mode = wpmSync);
  void Stop();

  void Assign(TPersistent* Source) override;
  // The layout property "Data": a 32-bit size and the bytes.
  void DefineProperties(TFiler& filer) override;

 private:
  void Replace(std::unique_ptr<TMemoryStream> stream);
  std::unique_ptr<TMemoryStream> data_;
};

}  // namespace qv::decor
