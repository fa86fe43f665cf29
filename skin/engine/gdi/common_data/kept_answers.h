// Answers kept for one paint cycle. While a window's children paint, each asks it the same
// read-only questions (AC_QUERYPREPARING, AC_QUERYPARTLYCOVERED, AC_GETSKININDEX, and
// AC_GETBGINFO without painting). A window that knows when its answers change keeps them as
// it gives them (KeepAlphaAnswer) and drops them on every change (DropAlphaAnswers);
// SendAlphaCmd then answers from them without sending. The next message the application's
// loop takes ends the paint cycle and with it every kept answer, and so does a change of
// AnimationInProgress.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

namespace qv::skin {

bool KeepsAlphaAnswer(uint16_t Cmd, LPARAM LParam);
class TsCommonData;
// Alive: false once the keeper is gone; Data (when given): the keeper's skin data, which lives
// as long as Alive says. While its background is to be rebuilt (which it does when asked), or
// once its state differs from what it was when the answer was kept (a direct write without
// a message to the keeper), the kept answers do not count.
void KeepAlphaAnswer(HWND Wnd, uint16_t Cmd, LRESULT Result, LPARAM LParam, std::shared_ptr<const bool> Alive,
                     const TsCommonData* Data);
void DropAlphaAnswers(HWND Wnd);
// True when the answer of Wnd to Cmd is kept: Result and the record behind LParam get it.
bool KeptAlphaAnswer(HWND Wnd, uint16_t Cmd, LPARAM LParam, LRESULT& Result);

}  // namespace qv::skin
