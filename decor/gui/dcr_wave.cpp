/*
 * Tests, holds, saves and plays RIFF wave data kept in one memory stream. Loading from a file, a
 * stream or the stored property goes through LoadBytes, which copies and tests the bytes before it
 * hands a finished stream to Replace. Replace is the one place where the held stream is exchanged:
 * it stops the sound, swaps the streams and reports the change. A null stream and one of size 0
 * both count as empty, and playing and saving do nothing then.
 */
#include "gui/dcr_wave.h"

#include <mmsystem.h>

#include <cstring>

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "core/block_stream.h"
#include "gui/dcr_streams.h"
#include "gui/dcr_system_calls.h"
#include "rtl/byte_io.h"
#include "rtl/consts.h"

namespace qv::decor {

QV_SIMPLE_CLASS(TDCRCustomWave, TDCRObject)
QV_SIMPLE_CLASS(TDCRWave, TDCRCustomWave)

bool WaveDevicePresent() { return DecorSystem().WaveDevices() != 0; }

bool IsRiffWave(TStream* Stream, TDCRWaveFormat* Format) {
  if (!Stream || Stream->Size() == 0) return false;
  // The destructor runs on returns and exceptions alike, so no exit below needs a rewind of its
  // own.
  struct Rewind {
    TStream* s;
    ~Rewind() { s->SetPosition(0); }
  } rewind{Stream};
  Stream->SetPosition(0);
  // "RIFF", size, "WAVE", "fmt ", chunk size, format tag, channels, sample rate, average
  // bytes per second, block align: 34 bytes, read in that order; a wrong tag answers False
  // before what follows it is read.
  uint8_t h[34];
  auto read = [&](size_t at, size_t n) {
    if (Stream->Read(h + at, static_cast<int64_t>(n)) != static_cast<int64_t>(n))
      throw EDCRErrorCheckingWave(std::string("GetWaveData: ") + SFOpenError);
  };
  const int64_t got = Stream->Read(h, 4);
  // Four bytes that differ are simply other data, while fewer than four are a cut header: "ABCD"
  // answers False, a stream of three bytes raises.
  if (got == 4 && std::memcmp(h, "RIFF", 4) != 0) return false;
  if (got != 4) throw EDCRErrorCheckingWave(std::string("GetWaveData: ") + SFOpenError);
  read(4, 8);
  if (std::memcmp(h + 8, "WAVE", 4) != 0) return false;
  read(12, 4);
  if (std::memcmp(h + 12, "fmt ", 4) != 0) return false;
  // The 18 bytes fill h from 16 to 33: the tag lands at 20, the channels at 22 and the sample rate
  // at 24.
  read(16, 18);
  if (Format) {
    const unsigned tag = LoadLE16(h + 20), channels = LoadLE16(h + 22);
    Format->PCM = tag == 1;
    // Both flags stay False for other channel counts, such as 6.
    Format->Mono = channels == 1;
    Format->Stereo = channels == 2;
    Format->SampleRate = LoadLE32(h + 24);
  }
  return true;
}

TDCRWave::TDCRWave() = default;

TDCRWave::TDCRWave(const std::string& FileName) { LoadFromFile(FileName); }

TDCRWave::~TDCRWave() {
  // An asynchronous sound plays straight from the memory of data_, so it must end before the
  // stream is freed.
  if (!Empty()) Stop();
}

std::vector<uint8_t> TDCRWave::Bytes() const {
  std::vector<uint8_t> b(static_cast<size_t>(Size()));
  if (!b.empty()) std::memcpy(b.data(), data_->Memory(), b.size());
  return b;
}

void TDCRWave::Replace(std::unique_ptr<TMemoryStream> stream) {
  // The assignment below frees the old stream, which a running sound may still be reading.
  if (!Empty()) Stop();
  data_ = std::move(stream);
  if (data_) data_->SetPosition(0);
  Change();
}

void TDCRWave::LoadFromFile(const std::string& FileName) {
  // Nobody else reads or writes the file while it is loaded.
  TFileStream f(FileName, fmOpenRead | fmShareExclusive);
  LoadBytes(&f, f.Size());
}

void TDCRWave::LoadFromStream(TStream* Stream) { LoadBytes(Stream, Stream->Size() - Stream->Position()); }

void TDCRWave::LoadBytes(TStream* Stream, int64_t Count) {
  // A stream already at its end gives Count 0 through LoadFromStream, so it empties the wave
  // instead of raising.
  if (Count <= 0) {
    Replace(nullptr);
    return;
  }
  // With 100 bytes and position 40, a Count of 60 passes and 61 raises, before anything is copied.
  if (Count > Stream->Size() - Stream->Position() || static_cast<uint64_t>(Count) > kMaxPayload)
    throw EReadError(SReadError);
  auto m = std::make_unique<TMemoryStream>();
  m->CopyFrom(Stream, Count);
  if (!IsRiffWave(m.get())) throw EDCRInvalidWave(std::string(ClassName()) + ": " + SFOpenError);
  Replace(std::move(m));
}

void TDCRWave::SaveToFile(const std::string& FileName) const {
  TFileStream f(FileName, fmCreate);
  SaveToStream(&f);
}

void TDCRWave::SaveToStream(TStream* Stream) const {
  if (!Empty()) Stream->WriteBuffer(data_->Memory(), data_->Size());
}

bool TDCRWave::Play(int Mode) {
  if (Empty() || !WaveDevicePresent()) return false;
  // SND_NODEFAULT keeps Windows from playing its default sound when the data cannot be played.
  UINT flags = SND_MEMORY | SND_NODEFAULT;
  if (Mode == wpmAsync) flags |= SND_ASYNC;
  // SND_LOOP only works together with SND_ASYNC.
  if (Mode == wpmLoop) flags |= SND_ASYNC | SND_LOOP;
  return DecorSystem().PlaySoundMemory(data_->Memory(), flags) != FALSE;
}

void TDCRWave::Stop() { DecorSystem().PlaySoundMemory(nullptr, SND_MEMORY); }

void TDCRWave::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    return;
  }
  if (auto* w = dynamic_cast<TDCRWave*>(Source)) {
    // Copying a wave onto itself would stop its sound and report a change for nothing.
    if (w == this) return;
    if (w->Empty()) {
      Replace(nullptr);
      return;
    }
    auto m = std::make_unique<TMemoryStream>();
    m->WriteBuffer(w->data_->Memory(), w->data_->Size());
    w->data_->SetPosition(0);
    Replace(std::move(m));
    return;
  }
  TDCRCustomWave::Assign(Source);
}

void TDCRWave::DefineProperties(TFiler& filer) {
  filer.DefineProperty("Data", [this](const TLayoutValue& v) {
    if (v.kind != TLayoutValue::Kind::Binary) throw EReadError(SInvalidBinary);
    TMemoryStream m;
    if (!v.Binary.empty()) m.WriteBuffer(v.Binary.data(), static_cast<int64_t>(v.Binary.size()));
    m.SetPosition(0);
    // Reading the size moves the position to the first wave byte, where LoadBytes starts; a size
    // larger than the bytes that follow raises there.
    const int32_t n = ReadInt32(&m);
    LoadBytes(&m, n);
  });
}

}  // namespace qv::decor
