// The CLX edition's host: every control is a Qt widget (a form a window, the others child
// widgets) whose paint event shows the control's picture; drawing outside a paint cycle is
// flushed with an update of the widget. The application's loops run Qt's event loop, the
// cursors are Qt's (Screen.Cursor as the override cursor); message boxes, popup menus and
// the colour and open dialogs are Qt's when there is a display (under the offscreen platform the
// headless defaults stay, as nobody could answer). Widgets exist only while a QApplication does; without one the
// controls still draw their pictures.
#pragma once

#include <QString>
#include <Qt>
#include <memory>
#include <string>

#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/framework/controls.h"

class QWidget;

namespace orv::clx {

// The edition's services: Qt images, Qt's clipboard (the process's default one while no
// QGuiApplication exists), no printer and no metafiles, system colours from Qt's palette.
class TWidgetSet : public orv::TWidgetSet {
public:
    TEdition Edition() const override { return edClx; }
    std::string_view Name() const override { return "CLX"; }
    TWidgetSetCapabilities Capabilities() const override { return {}; }
    std::unique_ptr<orv::TBitmap> NewBitmap() const override;
    std::unique_ptr<orv::TBitmap> LoadPictureFile(const std::string& FileName, TPictureFileKind Kind,
                                                  int64_t MaxPixels) const override;
    orv::TClipboard& Clipboard() const override;
    orv::TPrinter* Printer() const override { return nullptr; }
    TBevelColors SystemBevelColors() const override { return {clx::clDark, clx::clActiveLight}; }
    // A Qt widget once a QApplication exists.
    std::unique_ptr<TControlPeer> NewPeer(TControl& Control) const override;
    void CursorChanged() const override;
};

const TWidgetSet& WidgetSet();

// Installs the edition's colour resolver: CLX system colours follow the application's
// palette (the classic values while no QGuiApplication exists).
void HostStartup();

// The widget that shows Control, or nullptr (no QApplication, or not a CLX control).
QWidget* WidgetOf(const TControl& Control);
// The Windows-1252 byte of a character ('?' for characters the code page lacks), and
// Windows-1252 text as Qt's and back.
char Cp1252FromUnicode(char32_t Char);
QString QStringFromCp1252(const std::string& Text);
std::string Cp1252FromQString(const QString& Text);
// Qt's cursor for a cursor identifier.
Qt::CursorShape CursorShape(TCursor Cursor);

}  // namespace orv::clx
