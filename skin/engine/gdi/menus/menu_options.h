// The options of the menu skinning engine (the icon line's skin section, the extra line
// beside the items and its font), published as the skin manager's MenuSupport.
#pragma once
#include <memory>
#include <string>

#include "classes/object.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

class TacMenuSupport : public TPersistent {
  QV_CLASS(TacMenuSupport)
 public:
  TacMenuSupport();
  ~TacMenuSupport() override;
  std::string IcoLineSkin() const { return icoLineSkin_; }
  void SetIcoLineSkin(const std::string& v) { icoLineSkin_ = v; }
  bool UseExtraLine() const { return useExtraLine_; }
  void SetUseExtraLine(bool v) { useExtraLine_ = v; }
  int ExtraLineWidth() const { return extraLineWidth_; }
  void SetExtraLineWidth(int v) { extraLineWidth_ = v; }
  TFont* ExtraLineFont() const { return extraLineFont_.get(); }
  void SetExtraLineFont(TFont* v) { extraLineFont_->Assign(v); }

 private:
  std::string icoLineSkin_;
  bool useExtraLine_ = false;
  int extraLineWidth_ = 32;
  std::unique_ptr<TFont> extraLineFont_;
};

}  // namespace qv::skin
