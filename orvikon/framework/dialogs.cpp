/*
 * Carries out message boxes and the colour and file dialogs by handing each request to a
 * replaceable handler; nothing here draws a window itself. Each kind of dialog has its own
 * process-wide handler slot, and the setters return the previous handler so a caller can put it
 * back. With no handler, message texts go to a shared log and get a default answer, while the
 * colour and file dialogs report a cancel. ShowMessage and MessageDlg only fill in a request and
 * pass it to ShowMessageBox.
 */
#include "orvikon/framework/dialogs.h"

#include <array>
#include <utility>

#include "orvikon/framework/application.h"

namespace orv {

namespace {

TMessageBoxHandler& Handler()
{
    static TMessageBoxHandler handler;
    return handler;
}

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

TColorDialogHandler& ColorHandler()
{
    static TColorDialogHandler handler;
    return handler;
}

// Buttons in the order a box offers them, with the result each gives.
constexpr std::array<std::pair<TMsgDlgBtn, TModalResult>, 10> kButtonResults = {{
    {mbYes, mrYes},
    {mbNo, mrNo},
    {mbOK, mrOk},
    {mbCancel, mrCancel},
    {mbAbort, mrAbort},
    {mbRetry, mrRetry},
    {mbIgnore, mrIgnore},
    {mbAll, mrAll},
    {mbNoToAll, mrNoToAll},
    {mbYesToAll, mrYesToAll},
}};

TOpenDialogHandler& OpenHandler()
{
    static TOpenDialogHandler handler;
    return handler;
}

}  // namespace

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler NewHandler)
{
    // The slot is moved from and then assigned at once, so the unspecified state a moved-from
    // function is left in is never used. An empty NewHandler removes the handler.
    TMessageBoxHandler old = std::move(Handler());
    Handler() = std::move(NewHandler);
    return old;
}

const std::vector<std::string>& MessageLog()
{
    // Returns the live log, not a snapshot: later messages appear in it and ClearMessageLog
    // empties it for every holder of the reference.
    return Log();
}

void ClearMessageLog()
{
    Log().clear();
}

TModalResult ShowMessageBox(const TMessageBoxRequest& Request)
{
    // Works on a copy because an empty button set is replaced by OK, so the handler always sees at
    // least one button.
    TMessageBoxRequest r = Request;
    if (r.Buttons.Empty()) r.Buttons = {mbOK};
    TModalResult first = mrOk;
    for (auto [button, result] : kButtonResults)
        if (r.Buttons.Contains(button)) {
            // The fallback is the first offered button in table order, not in the order the caller
            // named them: a set of Cancel and No gives mrNo.
            first = result;
            break;
        }
    TModalResult answer;
    if (Handler()) {
        answer = Handler()(r);
    } else {
        // Only unhandled messages are logged; an installed handler receives the request instead.
        Log().push_back(r.Text);
        answer = mrOk;
    }
    // An answer counts only if its button was offered. With Yes and No and no handler, the assumed
    // mrOk matches neither, so the result is mrYes.
    for (auto [button, result] : kButtonResults)
        if (result == answer && r.Buttons.Contains(button)) return answer;
    return first;
}

void ShowMessage(const std::string& Msg)
{
    TMessageBoxRequest r;
    r.Text = Msg;
    r.Caption = Application().Title();
    r.Type = mtCustom;
    (void)ShowMessageBox(r);
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx)
{
    (void)HelpCtx;
    TMessageBoxRequest r;
    r.Text = Msg;
    r.Type = DlgType;
    r.Buttons = Buttons;
    // Indexed by DlgType, so the order must follow that enumeration. The application title
    // replaces the entry for mtCustom.
    static constexpr std::array<const char*, 5> kCaptions = {"Warning", "Error", "Information", "Confirm", ""};
    r.Caption = DlgType == mtCustom ? Application().Title() : kCaptions[DlgType];
    return ShowMessageBox(r);
}

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

const TClassInfo& TColorDialog::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TColorDialog>("TColorDialog", TComponent::StaticClassInfo())
        .Color("Color", &TColorDialog::Color, &TColorDialog::SetColor).Default(clBlack));
    // clang-format on
    return info;
}

bool TColorDialog::Execute()
{
    if (!ColorHandler()) return false;
    // The handler works on a copy, so a cancelled dialog leaves the stored colour as it was even
    // if the handler changed its argument.
    TColor c = color_;
    if (!ColorHandler()(c)) return false;
    color_ = c;
    return true;
}

TColorDialogHandler SetColorDialogHandler(TColorDialogHandler NewHandler)
{
    TColorDialogHandler old = std::move(ColorHandler());
    ColorHandler() = std::move(NewHandler);
    return old;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

const TClassInfo& TOpenDialog::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TOpenDialog>("TOpenDialog", TComponent::StaticClassInfo())
        .Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName)
        .Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
        .Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir)
        .Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle));
    // clang-format on
    return info;
}

// Splits the filter at each bar and pairs the fields as description and patterns. "Text|*.txt|All"
// yields three fields and one pair, as the loop needs a second field for each pair. An empty
// filter yields one empty field and so no pairs.
std::vector<std::pair<std::string, std::string>> TOpenDialog::FilterParts() const
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t bar = filter_.find('|', start);
        // The last field has no closing bar, so it takes the rest of the string and ends the loop.
        fields.push_back(filter_.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> parts;
    // A description without patterns is left out.
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        parts.emplace_back(fields[i], fields[i + 1]);
    return parts;
}

bool TOpenDialog::Execute()
{
    if (!OpenHandler()) return false;
    std::string name = fileName_;
    // The handler also gets the dialog itself, so it can read the filter, title and starting
    // directory. The chosen name is stored only when it returns true.
    if (!OpenHandler()(*this, name)) return false;
    fileName_ = name;
    return true;
}

TOpenDialogHandler SetOpenDialogHandler(TOpenDialogHandler NewHandler)
{
    return std::exchange(OpenHandler(), std::move(NewHandler));
}

}  // namespace orv
