// Message boxes and the colour dialog. Every box goes through one replaceable handler, so
// that a host or a test answers it: the VCL edition's default records the text and answers
// OK; the CLX edition installs a handler that shows a Qt message box when there is a display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvikon/framework/colors.h"
#include "orvikon/framework/component.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/sets.h"

namespace orv {

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};

// Results of Application.MessageBox and its flags.
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
inline constexpr uint32_t MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                          MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
                          MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;

// One box as its handler sees it.
struct TMessageBoxRequest {
    std::string Text;
    std::string Caption;
    TMsgDlgType Type = mtInformation;
    TMsgDlgButtons Buttons{mbOK};
};

// Answers a box with the modal result of the button chosen (mrOk, mrYes, ...).
using TMessageBoxHandler = std::function<TModalResult(const TMessageBoxRequest& Request)>;
// Installs Handler (empty: the recording default); returns the previous one.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler Handler);
// The texts the recording default has answered, oldest first; ClearMessageLog empties it.
const std::vector<std::string>& MessageLog();
void ClearMessageLog();

void ShowMessage(const std::string& Msg);
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx = 0);
// The box behind both: the handler's answer, limited to the offered buttons (an answer
// the box does not offer counts as its first button).
TModalResult ShowMessageBox(const TMessageBoxRequest& Request);

// The colour dialog: Execute shows it modally; true when the user confirmed, and Color
// then holds the chosen colour (an RGB value).
class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { color_ = Value; }
    [[nodiscard]] virtual bool Execute();

private:
    TColor color_ = clBlack;
};

// Answers colour dialogs: true with Color changed to confirm, false to cancel. Empty (the
// headless default): every dialog is cancelled.
using TColorDialogHandler = std::function<bool(TColor& Color)>;
TColorDialogHandler SetColorDialogHandler(TColorDialogHandler Handler);

// The open dialog: Execute shows it modally; true when the user chose a file, FileName then
// holds it. Filter is "Description|*.ext|Description|*.ext" as form files store it.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& Value) { fileName_ = Value; }
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& Value) { filter_ = Value; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& Value) { initialDir_ = Value; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value) { title_ = Value; }
    // The filter's (description, patterns) pairs.
    std::vector<std::pair<std::string, std::string>> FilterParts() const;
    [[nodiscard]] virtual bool Execute();

private:
    std::string fileName_;
    std::string filter_;
    std::string initialDir_;
    std::string title_;
};

// Answers open dialogs: true with FileName set to choose, false to cancel. Empty (the
// headless default): every dialog is cancelled.
using TOpenDialogHandler = std::function<bool(const TOpenDialog& Dialog, std::string& FileName)>;
TOpenDialogHandler SetOpenDialogHandler(TOpenDialogHandler Handler);

}  // namespace orv
