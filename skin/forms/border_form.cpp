/*
 * A border form without geometry or painting: updates do nothing, sizes are zero and there is no
 * region or owner window. Only the skin manager lookup reads state.
 */
#include "forms/border_form.h"

#include "forms/skin_provider.h"

namespace qv::skin {

// Provider is null when AOwner is not a TsSkinProvider.
TacBorderForm::TacBorderForm(TObject* AOwner) : Owner(AOwner), Provider(dynamic_cast<TsSkinProvider*>(AOwner)) {}

TacBorderForm::~TacBorderForm() = default;

void TacBorderForm::UpdateBorderWindow(bool, uint8_t) {}

// -1 equals HTTRANSPARENT.
int32_t TacBorderForm::HitTest(TMessage&) { return -1; }

HRGN TacBorderForm::BuildRegion(int32_t, int32_t) { return nullptr; }

RECT TacBorderForm::ShadowMargins() const { return RECT{}; }

int32_t TacBorderForm::OwnerLeft() const { return 0; }
int32_t TacBorderForm::OwnerTop() const { return 0; }

TsSkinManager* TacBorderForm::SkinManager() const { return SkinData ? SkinData->GetSkinManager() : nullptr; }

HWND TacBorderForm::OwnerWnd() const { return nullptr; }

int32_t TacBorderForm::OwnerCaptionHeight(bool) const { return 0; }

}  // namespace qv::skin
