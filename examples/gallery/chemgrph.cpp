// Chemgrph: the structure display in each edition. Phenylalanine is built atom by atom with
// rough coordinates, laid out by random moves, then the ring and the chain next to two
// points are looked up.
#include "orvikon/editions/vcl/chemgrph.h"

#include <QImage>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <string>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qchemgrph.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"
#include "orvikon/rtl/random.h"

#include "gallery.h"

namespace {

// The ring as a hexagon of bond length 30, the side chain roughly beside it.
void BuildPhenylalanine(orv::TCTab& T)
{
    auto add = [&T](uint8_t Z, float X, float Y) {
        orv::CTElem e;
        e.AtNum = Z;
        e.Coords[1] = X;
        e.Coords[2] = Y;
        (void)T.AddAtom(e);
    };
    for (int i = 0; i < 6; ++i)
        add(6,
            100 + 30 * static_cast<float>(std::cos(i * M_PI / 3)),
            100 + 30 * static_cast<float>(std::sin(i * M_PI / 3)));
    add(6, 160, 100);  // 7: CH2
    add(6, 180, 120);  // 8: CH(NH2)
    add(7, 180, 150);  // 9: N
    add(6, 210, 110);  // 10: COOH
    add(8, 230, 90);   // 11
    add(8, 230, 130);  // 12
    for (int i = 1; i <= 6; ++i)
        (void)T.MakeConnection(i, i % 6 + 1, i % 2 == 1 ? 2 : 1);
    (void)T.MakeConnection(1, 7, 1);
    (void)T.MakeConnection(7, 8, 1);
    (void)T.MakeConnection(8, 9, 1);
    (void)T.MakeConnection(8, 10, 1);
    (void)T.MakeConnection(10, 11, 2);
    (void)T.MakeConnection(10, 12, 1);
}

}  // namespace

void ShowChemGraph(const std::string& out)
{
    orv::vcl::TForm vclForm(nullptr);
    vclForm.SetBounds(0, 0, 320, 220);
    auto& view = orv::MakeOwned<orv::vcl::TChemGraph>(vclForm);
    view.SetParent(&vclForm);
    view.SetBounds(10, 10, 300, 200);
    view.SetColorBkg(orv::clWhite);
    view.SetDisplayMode(orv::dmHeteroOnly);

    // Every table change repaints: build and lay out without painting, then paint once.
    view.SetSuppressPaint(true);
    BuildPhenylalanine(view.Structure());
    const double before = view.ShapeEnergy(30);
    orv::RandSeed = 2026;
    view.OptimizeMolShape(30);
    view.SetSuppressPaint(false);
    std::printf("chemgrph: layout score %.0f -> %.0f\n", before, view.ShapeEnergy(30));

    orv::RingType ring;
    view.FindRingNextToCursor(100, 100, ring);
    orv::AtListType chain;
    const int32_t n = view.FindChainNexttoCursor(200, 120, chain);
    std::printf("chemgrph: the ring near (100, 100) has %d atoms, the chain near (200, 120) %d\n", ring.Size, n);
    orv::Application().ProcessMessages();
    SavePicture(*orv::vcl::ComposePicture(vclForm), out + "/chemgrph-vcl");

    orv::clx::TForm clxForm(nullptr);
    clxForm.SetBounds(0, 0, 320, 220);
    auto& clxView = orv::MakeOwned<orv::clx::TChemGraph>(clxForm);
    clxView.SetParent(&clxForm);
    clxView.SetBounds(10, 10, 300, 200);
    clxView.SetDisplayMode(orv::dmAllAtoms);
    clxView.SetFrameStyle(orv::fsLowered);
    clxView.Structure().CopyFrom(view.Structure());  // fires: the CLX display repaints
    clxForm.Show();
    orv::Application().ProcessMessages();
    SavePicture(orv::clx::WidgetOf(clxForm)->grab().toImage(), out + "/chemgrph-clx");
}
