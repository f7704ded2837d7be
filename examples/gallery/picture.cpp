// The gallery's pictures: each one as BMP and, through Qt's writer, as PNG, with one line
// printed per picture.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvikon/framework/canvas.h"
#include "orvikon/framework/controls.h"
#include "orvikon/framework/widgetset.h"

#include "gallery.h"

void SavePicture(const orv::TBitmap& Picture, const std::string& Path)
{
    Picture.SaveToFile(Path + ".bmp");
    SavePicture(Path);
}

void SavePicture(const QImage& Picture, const std::string& Path)
{
    if (!Picture.save(QString::fromStdString(Path + ".bmp"), "BMP")) {
        std::fprintf(stderr, "gallery: cannot write %s.bmp\n", Path.c_str());
        std::exit(1);
    }
    SavePicture(Path);
}

void SavePicture(orv::TControl& Control, const std::string& Path)
{
    auto sheet = Control.WidgetSet().NewBitmap();
    sheet->SetSize(Control.Width(), Control.Height());
    Control.PaintTo(sheet->Canvas(), 0, 0, orv::Rect(0, 0, Control.Width(), Control.Height()));
    SavePicture(*sheet, Path);
}

void SavePicture(const std::string& Path)
{
    // The PNG is made from the BMP as written, so both hold the same pixels.
    const QImage image(QString::fromStdString(Path + ".bmp"));
    if (image.isNull() || !image.save(QString::fromStdString(Path + ".png"), "PNG")) {
        std::fprintf(stderr, "gallery: cannot turn %s.bmp into %s.png\n", Path.c_str(), Path.c_str());
        std::exit(1);
    }
    std::printf("picture: %s.bmp %s.png (%d x %d)\n", Path.c_str(), Path.c_str(), image.width(), image.height());
}
