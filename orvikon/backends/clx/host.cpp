/*
 * Ties the framework's controls, event loop, dialogs, cursors and system colours to Qt. NewPeer is
 * the way in for controls: once a QApplication exists it joins the loops and dialogs to Qt a
 * single time, then makes a peer that passes each control's changes on to its Qt widget. Requests
 * to the user run the other way, from the framework through installed handlers into Qt's dialogs,
 * whose answers are translated back. Text crossing the border is converted between Windows-1252
 * and QString. The application object is tested at each use, so the fallbacks apply while there is
 * none.
 */
#include "orvikon/backends/clx/host.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QTimer>
#include <algorithm>
#include <cstdint>

#include "orvikon/backends/clx/clipboard.h"
#include "orvikon/backends/clx/widget.h"
#include "orvikon/backends/raster/fonttext_p.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/dialogs.h"
#include "orvikon/framework/screen.h"

namespace orv::clx {

namespace {

class TQtEventPump : public TEventPump {
public:
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void WaitForEvents(int64_t Timeout) override
    {
        // A single-shot timer is an event of its own: it ends the wait when nothing else does.
        QTimer limit;
        limit.setSingleShot(true);
        // Qt's timer takes an int of milliseconds, so longer waits are cut to INT32_MAX. A
        // negative Timeout starts no timer and waits until some event comes.
        if (Timeout >= 0) limit.start(static_cast<int>(std::min<int64_t>(Timeout, INT32_MAX)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    void Wake() override
    {
        // Asks for the dispatcher of the application's thread, not the caller's, so that a call
        // from another thread still ends the wait in the main loop.
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
            d->wakeUp();
    }
};

// A box with a real display asks the user; under the offscreen and minimal platforms nobody
// could answer, so the recording default stays.
bool HasDisplay()
{
    QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

TModalResult QtMessageBox(const TMessageBoxRequest& r)
{
    QMessageBox box;
    box.setWindowTitle(QStringFromCp1252(r.Caption));
    box.setText(QStringFromCp1252(r.Text));
    switch (r.Type) {
    case mtWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case mtError:
        box.setIcon(QMessageBox::Critical);
        break;
    case mtInformation:
        box.setIcon(QMessageBox::Information);
        break;
    case mtConfirmation:
        box.setIcon(QMessageBox::Question);
        break;
    default:
        break;
    }
    struct TButton {
        TMsgDlgBtn Btn;
        QMessageBox::StandardButton Qt;
        TModalResult Result;
    };
    // Used in both directions: to collect the Qt buttons to show, and to turn the one pressed back
    // into a modal result.
    static constexpr TButton kButtons[] = {
        {mbYes, QMessageBox::Yes, mrYes},
        {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},
        {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbAbort, QMessageBox::Abort, mrAbort},
        {mbRetry, QMessageBox::Retry, mrRetry},
        {mbIgnore, QMessageBox::Ignore, mrIgnore},
        {mbAll, QMessageBox::YesToAll, mrAll},
        {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
        {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    };
    QMessageBox::StandardButtons buttons;
    for (const TButton& b : kButtons)
        if (r.Buttons.Contains(b.Btn)) buttons |= b.Qt;
    box.setStandardButtons(buttons);
    int chosen = box.exec();
    for (const TButton& b : kButtons)
        if (chosen == b.Qt) return b.Result;
    return mrCancel;
}

// Fills a Qt menu with the visible items of Item; Actions maps each action to its item.
void FillMenu(QMenu& Menu, const TMenuItem& Item, std::vector<std::pair<QAction*, TMenuItem*>>& Actions)
{
    // Submenus are filled by recursion into the same Actions list, so one search finds a choice at
    // any depth. Only leaf items are recorded: a separator cannot be chosen, and an item with
    // children just opens its submenu.
    for (int i = 0; i < Item.Count(); ++i) {
        TMenuItem* sub = Item.Items(i);
        if (!sub->Visible()) continue;
        QString caption = QStringFromCp1252(sub->Caption());
        if (sub->Caption() == "-") {
            Menu.addSeparator();
        } else if (sub->Count() > 0) {
            QMenu* child = Menu.addMenu(caption);
            child->setEnabled(sub->Enabled());
            FillMenu(*child, *sub, Actions);
        } else {
            QAction* a = Menu.addAction(caption);
            a->setEnabled(sub->Enabled());
            // Only items that carry a mark become checkable. Nothing here writes back to the item,
            // so toggling its Checked state is left to whoever handles the choice.
            a->setCheckable(sub->Checked());
            a->setChecked(sub->Checked());
            Actions.emplace_back(a, sub);
        }
    }
}

TMenuItem* QtMenuChooser(TPopupMenu& Popup, TPoint ScreenPos)
{
    QMenu menu;
    std::vector<std::pair<QAction*, TMenuItem*>> actions;
    FillMenu(menu, Popup.Items(), actions);
    QAction* chosen = menu.exec(QPoint(ScreenPos.X, ScreenPos.Y));
    // The actions belong to the local menu, so they are matched to their items before it goes. A
    // dismissed menu yields a null action, which matches no entry and gives nullptr.
    for (auto& [action, item] : actions)
        if (action == chosen) return item;
    return nullptr;
}

bool QtColorDialog(TColor& Color)
{
    // System colours are resolved to plain RGB first, since the shifts below need real channels.
    // Red is the low byte and blue the third: red 255, green 128, blue 0 is 0x0080FF.
    TColor rgb = ColorToRGB(Color);
    QColor initial(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    QColor c = QColorDialog::getColor(initial);
    // Qt returns an invalid colour when the user cancels; Color then keeps its value.
    if (!c.isValid()) return false;
    Color = static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
    return true;
}

bool QtOpenDialog(const TOpenDialog& Dialog, std::string& FileName)
{
    QStringList filters;
    for (const auto& [description, patterns] : Dialog.FilterParts()) {
        QString p = QStringFromCp1252(patterns);
        // Qt separates patterns by spaces and filters by ";;", so a description "Images" with
        // "*.bmp;*.png" becomes "Images (*.bmp *.png)".
        p.replace(';', ' ');
        filters << QStringFromCp1252(description) + " (" + p + ")";
    }
    QString name = QFileDialog::getOpenFileName(
        nullptr, QStringFromCp1252(Dialog.Title()), QStringFromCp1252(Dialog.InitialDir()), filters.join(";;"));
    // An empty name means the user cancelled; FileName is left untouched.
    if (name.isEmpty()) return false;
    FileName = Cp1252FromQString(name);
    return true;
}

// Joins the application's loops to Qt's and installs the Qt message box, once a
// QApplication exists.
void ConnectToQt()
{
    static bool connected = false;
    if (connected) return;
    connected = true;
    // Static because the application is given its address and goes on using it after this call
    // returns.
    static TQtEventPump pump;
    Application().SetEventPump(&pump);
    Screen().AddCursorListener(&WidgetSet());
    if (HasDisplay()) {
        // A host's own handlers stay.
        TMessageBoxHandler previous = SetMessageBoxHandler(QtMessageBox);
        if (previous) SetMessageBoxHandler(std::move(previous));
        // The same exchange as above: the setter returns the handler it replaced, and one that was
        // not empty is put back.
        TMenuChooser chooser = SetMenuChooser(QtMenuChooser);
        if (chooser) SetMenuChooser(std::move(chooser));
        TColorDialogHandler colors = SetColorDialogHandler(QtColorDialog);
        if (colors) SetColorDialogHandler(std::move(colors));
        TOpenDialogHandler open = SetOpenDialogHandler(QtOpenDialog);
        if (open) SetOpenDialogHandler(std::move(open));
    }
}

// Forwards a control's changes to its widget and, for popups, to a second widget made on demand.
// Both pointers are plain ones that do not own; Detach clears them, and the notifications test for
// null, so late ones do nothing.
class TWidgetPeer : public TControlPeer {
public:
    // The widget's Qt parent or the widget itself (DetachControl) ends its life.
    explicit TWidgetPeer(TControl& Control) : widget_(std::make_unique<TControlWidget>(Control).release()) {}
    // Detach may already have run; the second call finds null pointers and does nothing.
    ~TWidgetPeer() override { Detach(); }

    TControlWidget* Widget() const { return widget_; }

    void BoundsChanged() override
    {
        if (widget_) widget_->SyncGeometry();
    }
    void VisibleChanged() override
    {
        if (widget_) widget_->SyncVisible();
    }
    void ParentChanged() override
    {
        if (widget_) widget_->SyncParent();
    }
    void PictureChanged() override
    {
        if (widget_) widget_->update();
    }
    void Invalidated() override
    {
        if (widget_) widget_->update();
    }
    void CursorChanged() override
    {
        if (widget_) widget_->SyncCursor();
    }
    void FocusChanged() override {}
    // Placed by Qt below the widget: window frames are Qt's to know.
    void PopupChanged(const orv::TBitmap* Picture) override
    {
        // No picture means the popup closes. It is only hidden, so the next picture reuses the
        // same widget.
        if (Picture == nullptr || widget_ == nullptr) {
            if (popup_) popup_->hide();
            return;
        }
        if (popup_ == nullptr) popup_ = std::make_unique<TPopupWidget>(*widget_->Control()).release();
        // The popup's origin is the widget's lower left corner in screen coordinates: for a widget
        // 24 pixels high, its local point (0, 24).
        popup_->ShowPicture(*Picture, widget_->mapToGlobal(QPoint(0, widget_->height())));
    }
    void Detach() override
    {
        // The widgets delete themselves (at once, or after the event they are handling).
        if (popup_) popup_->DetachControl();
        popup_ = nullptr;
        if (widget_) widget_->DetachControl();
        widget_ = nullptr;
    }

private:
    TControlWidget* widget_;
    TPopupWidget* popup_ = nullptr;
};

// The palette colour of a role in a group: none (the current group, active for a
// picture), normal, disabled, active.
TColor PaletteColor(int Role, int Group)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return ClxClassicColor(Role);
    // Roles from NColorRoles up are not palette entries and must not reach the cast below; they
    // give black, as does NoRole.
    if (Role >= QPalette::NColorRoles || Role == QPalette::NoRole) return clBlack;
    constexpr QPalette::ColorGroup kGroups[] = {
        QPalette::Active, QPalette::Active, QPalette::Disabled, QPalette::Active};
    // The mask keeps the index inside the four entries: group 2 reads the disabled colours, and so
    // would 6, as 6 & 3 is 2.
    const QColor c = QGuiApplication::palette().color(kGroups[Group & 3], static_cast<QPalette::ColorRole>(Role));
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace

const TWidgetSet& WidgetSet()
{
    // One object for the whole process; ConnectToQt registers its address as a cursor listener, so
    // it has to outlive that call.
    static const TWidgetSet set;
    return set;
}

std::unique_ptr<orv::TBitmap> TWidgetSet::NewBitmap() const
{
    return std::make_unique<TBitmap>();
}

std::unique_ptr<orv::TBitmap> TWidgetSet::LoadPictureFile(const std::string& FileName, TPictureFileKind Kind,
                                                          int64_t MaxPixels) const
{
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromPictureFile(FileName, Kind, MaxPixels);
    return picture;
}

orv::TClipboard& TWidgetSet::Clipboard() const
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return orv::Clipboard();
    return QtClipboard();
}

void HostStartup()
{
    // Can run before any application object exists, because PaletteColor looks for one each time
    // it is asked and uses the classic colours until then.
    SetClxColorResolver(PaletteColor);
}

std::unique_ptr<TControlPeer> TWidgetSet::NewPeer(TControl& Control) const
{
    // Widgets need a full QApplication, so a QGuiApplication alone, enough for the clipboard and
    // palette, gives no peer here.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    ConnectToQt();
    return std::make_unique<TWidgetPeer>(Control);
}

void TWidgetSet::CursorChanged() const
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    // Qt keeps override cursors on a stack. Emptying it first leaves at most one entry however
    // often the cursor changes, and with crDefault none, so each widget's own cursor shows again.
    while (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();
    TCursor c = Screen().Cursor();
    if (c != crDefault) QGuiApplication::setOverrideCursor(QCursor(CursorShape(c)));
}

char Cp1252FromUnicode(char32_t Char)
{
    // In these two ranges the code page and Unicode agree, so U+00E9 is simply byte 0xE9. The
    // bytes 0x80 to 0x9F differ and are found by searching the forward table: the euro sign U+20AC
    // gives 0x80.
    if (Char < 0x80 || (Char >= 0xA0 && Char <= 0xFF)) return static_cast<char>(Char);
    for (int c = 0x80; c < 0xA0; ++c)
        if (raster::CharFromCp1252(static_cast<unsigned char>(c), false) == Char) return static_cast<char>(c);
    return '?';
}

QString QStringFromCp1252(const std::string& Text)
{
    QString out;
    out.reserve(static_cast<qsizetype>(Text.size()));
    // The unsigned type matters: as a signed char, a byte from 0x80 up would turn negative before
    // the table lookup.
    for (unsigned char c : Text)
        out.append(QChar(static_cast<char16_t>(raster::CharFromCp1252(c, false))));
    return out;
}

std::string Cp1252FromQString(const QString& Text)
{
    std::string out;
    out.reserve(static_cast<size_t>(Text.size()));
    for (QChar q : Text)
        out.push_back(Cp1252FromUnicode(q.unicode()));
    return out;
}

QWidget* WidgetOf(const TControl& Control)
{
    // The cast gives null both for a control without a peer and for a peer of another kind. A
    // detached peer also yields nullptr, through its cleared widget pointer.
    auto* peer = dynamic_cast<TWidgetPeer*>(Control.Peer());
    return peer != nullptr ? peer->Widget() : nullptr;
}

}  // namespace orv::clx
