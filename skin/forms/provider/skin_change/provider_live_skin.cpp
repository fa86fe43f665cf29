// The skin editor's live preview of a skinned form: the handshake that announces the form's
// window to a running skin editor, the skin blocks the editor pushes to that window, and the
// editor's own commands to the form; the preview switch on the command line.
#include <string>
#include <vector>

#include "core/live_skin_block.h"
#include "forms/provider/skin_change/provider_live_skin.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/skin_manager.h"
#include "rtl/command_line.h"

namespace qv::skin {

bool PreviewMode = false;
HWND PreviewWnd = nullptr;

namespace {

std::vector<std::string> ProcessParams() {
  std::vector<std::string> out;
  for (int i = 1; i <= ParamCount(); ++i) out.push_back(ParamStr(i));
  return out;
}

}  // namespace

std::vector<std::string> (*&ProviderParamsSource())() {
  static std::vector<std::string> (*source)() = &ProcessParams;
  return source;
}

// ---------------------------------------------------------------- preview protocol

void TsSkinProvider::PreviewHandshake(HWND Wnd) {
  if (!PreviewMode || PreviewWnd || !Wnd) return;
  if (Application && Application->MainForm()) {
    TCustomForm* main = Application->MainForm();
    if (!main->HandleAllocated() || main->Handle() != Wnd) return;
  }
  PreviewWnd = Wnd;
  PreviewMode = false;  // once per process
  for (int i = 0; i < kPreviewTries; ++i) {
    HWND editor = FindWindowA(nullptr, kSkinEditorTitle);
    if (!editor) return;
    // The editor is another program: a hung or slow one must not hold the form's show.
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(editor, SM_PREVIEWCMD, 3, reinterpret_cast<LPARAM>(Wnd),
                             SMTO_ABORTIFHUNG | SMTO_NORMAL, kPreviewSendTimeout, &answer))
      return;
    if (answer == 1) return;
  }
}

void TsSkinProvider::LiveSkinPush(TMessage& Message) {
  const TacCallOutWatch still(*this);
  CallSaved(Message);
  // The form's own handler may have freed the provider (or the form).
  if (!still.Form()) return;
  if (Message.Result != 0 || !ownerForm_->HandleAllocated() || ownerForm_->Handle() != PreviewWnd || CopyDataBusy)
    return;
  if (!Message.LParam) return;
  TsSkinManager* m = SkinManager();
  if (!m) return;
  auto* data = reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam);
  if (!data->lpData || !ParseLiveSkinBlock(data->lpData, data->cbData)) return;  // not a skin block
  // The block is copied and the sender answered (1, the answer to every skin block) before
  // the skin is applied: the editor does not wait while the skin loads (an error in it is
  // shown in a modal message box), and its copy of the block is not read after the answer.
  // A longer block is taken too: its known part only.
  const auto* bytes = static_cast<const uint8_t*>(data->lpData);
  std::vector<uint8_t> block(bytes, bytes + kLiveSkinBlockSize);
  COPYDATASTRUCT local = *data;
  local.lpData = block.data();
  local.cbData = static_cast<DWORD>(block.size());
  Message.Result = 1;
  ReplyMessage(1);
  CopyDataBusy = true;
  try {
    Message.Result = LoadSkinFromCopyData(&local, m, Message.Result);
  } catch (...) {
    if (still.Provider()) CopyDataBusy = false;
    throw;
  }
  if (still.Provider()) CopyDataBusy = false;
}

// ---------------------------------------------------------------- the messages

bool TsSkinProvider::SmPreviewCmd(TMessage& Message) {
  switch (Message.WParam) {
    case 1:
      Message.Result = 0;
      ownerForm_->Close();
      return true;
    case 3:
      return false;
    case 4:
      Message.Result = 1;
      return true;
    default:
      Message.Result = 0;
      return true;
  }
}

}  // namespace qv::skin
