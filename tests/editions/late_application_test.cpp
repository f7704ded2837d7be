// A CLX form made before the QApplication exists: it draws its picture meanwhile and gets
// its widget when it is shown. Its own program, as the application must come after the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <memory>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qforms.h"

namespace {

using namespace orv;

class TSwatch : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override
    {
        Canvas().Brush().SetColor(clBlue);
        Canvas().FillRect(ClientRect());
    }
};

TEST(ClxLateApplication, FormMadeBeforeTheApplicationShows)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // The application outlives the form, as in a host's main.
    int argc = 1;
    char name[] = "orvikon-late-test";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    clx::TForm form(nullptr);
    form.SetBounds(0, 0, 50, 40);
    form.SetColor(clWhite);
    auto& swatch = MakeOwned<TSwatch>(form);
    swatch.SetParent(&form);
    swatch.SetBounds(20, 10, 10, 10);
    form.Show();  // nothing can show it yet
    EXPECT_EQ(clx::WidgetOf(form), nullptr);
    swatch.Repaint();  // the picture is there all the same
    EXPECT_EQ(swatch.Canvas().Pixel(5, 5), clBlue);

    app = std::make_unique<QApplication>(argc, argv);
    form.Show();
    QWidget* window = clx::WidgetOf(form);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(clx::WidgetOf(swatch), nullptr);
    EXPECT_EQ(clx::WidgetOf(swatch)->parentWidget(), window);
    EXPECT_TRUE(window->isVisible());
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.pixel(25, 15) & 0xFFFFFF, 0x0000FFu);  // QRgb: blue in the low byte
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
