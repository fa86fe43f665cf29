// Status bars on the system "msctls_statusbar32" class: panels laid out by their widths
// (the last one takes what is left), or one simple panel with SimpleText.
#pragma once
#include <windows.h>

#include <memory>

#include "classes/collection.h"
#include "gui/controls/controls.h"

namespace qv {

class TStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TCollectionItem {
  QV_CLASS(TStatusPanel)
 public:
  explicit TStatusPanel(TCollection* Collection);
  std::string Text() const { return text_; }
  void SetText(const std::string& v);
  int Width() const { return width_; }
  void SetWidth(int v);
  TStatusPanelStyle Style() const { return style_; }
  void SetStyle(TStatusPanelStyle v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel v);

 private:
  std::string text_;
  int width_ = 50;
  TStatusPanelStyle style_ = psText;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusPanels : public TCollection {
  QV_CLASS(TStatusPanels)
 public:
  explicit TStatusPanels(TStatusBar* Bar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(TCollection::Items(Index)); }
  void Update(TCollectionItem* Item) override;

 private:
  TStatusBar* bar_;
};

using TDrawPanelEvent = TEvent<void(TStatusBar* StatusBar, TStatusPanel* Panel, const RECT& Rect)>;

class TStatusBar : public TWinControl {
  QV_CLASS(TStatusBar)
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;

  TStatusPanels* Panels() const { return panels_.get(); }
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool v);
  std::string SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& v);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool v);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v);
  // The canvas OnDrawPanel paints on (it holds the device context only while the event runs).
  TCanvas* Canvas() const { return canvas_.get(); }

  // Sends the panels (parts, texts and looks) to the window.
  void UpdatePanels();
  void Dispatch(TMessage& Message) override;

  TDrawPanelEvent OnDrawPanel;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializeWindow() override;

 private:
  std::unique_ptr<TStatusPanels> panels_;
  std::unique_ptr<TCanvas> canvas_;
  bool simplePanel_ = false;
  std::string simpleText_;
  bool sizeGrip_ = true;
  int borderWidth_ = 0;
};

}  // namespace qv
