// Track bars drawn from the skin's channel, slider and tick images.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "windows/base/adapter_base.h"

namespace qv::skin {

class TacTrackWnd : public TacMainWnd {
 public:
  TacTrackWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
              bool Repaint);
  void WndProc(TMessage& Message) override;
  // The window has TBS_VERT.
  virtual bool Vertical() const;

  bool MouseDown = false;
  int32_t TrackSection = -1;  // section "TRACKBAR" of the skin, -1 without
  int32_t TickLength = 4;
  int32_t Reserved = 0;
  double TickStep = 0;  // pixels between ticks at the last paint

  // What the last paint drew (window coordinates): the narrowed channel, the thumb
  // rectangle and the positions of the ticks along the bar.
  RECT PaintedChannel{};
  RECT PaintedThumb{};
  std::vector<int32_t> PaintedTicks;

 private:
  void Paint(TMessage& Message);
  void Compose(TBitmap* Cache);
};

// The channel rectangle of TBM_GETCHANNELRECT standing along the bar: a vertical bar's
// channel reported lying (longer than high) has its coordinates swapped (Left with Top,
// Right with Bottom).
void UprightTrackChannel(RECT& Channel, bool Vertical);
// The start and end (exclusive) of a channel Extent pixels long narrowed to C pixels of
// an image, centred: offset (Extent - C + 1) div 2, end one short of start + C.
void NarrowTrackChannel(int32_t& Start, int32_t& End, int32_t C);
// Positions of Count ticks spread evenly over a channel from ChannelStart, ChannelLength
// long, under a thumb ThumbLength long: the first at half a thumb in, every Step further
// (Step = (ChannelLength - ThumbLength) / (Count - 1), rounded half to even). A single
// tick stands at the first place; a count larger than the pixels between first and last
// place gives one tick per pixel.
std::vector<int32_t> TrackTickPositions(int32_t ChannelStart, int32_t ChannelLength, int32_t ThumbLength,
                                        int32_t Count, double& Step);

}  // namespace qv::skin
