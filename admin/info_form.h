// The Info form: a picture with the program's name, opened from the settings form.
#pragma once
#include "gui/buttons/button.h"
#include "gui/dcr_simple_label.h"
#include "gui/forms/forms.h"
#include "gui/statics/image.h"
#include "gui/statics/panel.h"

namespace admin {

using namespace qv;

class TForm4 : public TForm {
  QV_CLASS(TForm4)
 public:
  explicit TForm4(TComponent* AOwner);

  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  qv::decor::TDCRSimpleLabel* DCRSimpleLabel1 = nullptr;
  qv::decor::TDCRSimpleLabel* DCRSimpleLabel2 = nullptr;
  qv::decor::TDCRSimpleLabel* DCRSimpleLabel3 = nullptr;
  TButton* sButton1 = nullptr;

  void sButton1Click(TObject* Sender);  // "OK"
};

extern TForm4* Form4;

}  // namespace admin
