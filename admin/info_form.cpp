/*
 * Publishes the picture form's controls under the names its stored layout uses; the only behaviour
 * is that a click on the button closes the form.
 */
#include "info_form.h"

#include "classes/publish.h"

namespace admin {

TForm4* Form4 = nullptr;

QV_BEGIN_CLASS(TForm4, TForm)
  p.Field("Panel1", &TForm4::Panel1);
  p.Field("Image1", &TForm4::Image1);
  p.Field("DCRSimpleLabel1", &TForm4::DCRSimpleLabel1);
  p.Field("DCRSimpleLabel2", &TForm4::DCRSimpleLabel2);
  p.Field("DCRSimpleLabel3", &TForm4::DCRSimpleLabel3);
  p.Field("sButton1", &TForm4::sButton1);
  p.Method("sButton1Click", &TForm4::sButton1Click);
QV_END_CLASS

TForm4::TForm4(TComponent* AOwner) : TForm(AOwner) {}

void TForm4::sButton1Click(TObject*) { Close(); }

}  // namespace admin
