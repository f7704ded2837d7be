// The gallery: a short tour of the library, the way a host program uses it.
// Usage: gallery [output-folder]
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/charts/markpaint.h"
#include "orvikon/chemistry/cdata.h"
#include "orvikon/chemistry/cstruct.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/foundation/dstruct.h"
#include "orvikon/foundation/framepaint.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/colors.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"
#include "orvikon/numerics/fourier.h"
#include "orvikon/numerics/kohonen.h"
#include "orvikon/numerics/math2.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/statis.h"
#include "orvikon/numerics/vector.h"
#include "orvikon/package/register.h"
#include "orvikon/rtl/datetime.h"
#include "orvikon/rtl/format.h"
#include "orvikon/rtl/muldiv.h"
#include "orvikon/rtl/random.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/textfile.h"

namespace {

// A small control of the host's own: a lowered frame with a caption and a click counter.
class TFramedSample : public orv::TGraphicControl {
public:
    using orv::TGraphicControl::TGraphicControl;
    int Clicks = 0;

protected:
    void Click() override
    {
        orv::TGraphicControl::Click();
        ++Clicks;
        Invalidate();
    }
    void Paint() override
    {
        orv::TCanvas& c = Canvas();
        c.Brush().SetColor(orv::clWhite);
        c.FillRect(ClientRect());
        c.Brush().SetStyle(orv::bsClear);
        c.Font().SetName("Arial");
        c.TextOut(8, 8, "clicks: " + std::to_string(Clicks));
        const orv::TBevelColors bevel = orv::BevelColors(orv::vcl::WidgetSet(), orv::csBWG);
        orv::ConstructFrame(c, Width(), Height(), orv::fsLowered, orv::clBlack, bevel.Shadow, bevel.Highlight);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : "out";
    std::filesystem::create_directories(out);
    std::printf("Orvikon gallery (pictures and files go to %s/)\n", out.c_str());

    // Math1: numbers scanned from a line of text in turn, then written in fixed shapes.
    const std::string line = "  3.25  -1,5e2  0.0004";
    int32_t pos = 1;
    for (int i = 0; i < 3; ++i) {
        const double x = orv::ScanFPNum(line, true, 3, pos);
        std::printf("scanned %-7g (Pos %2d): strff \"%s\"  FormatData \"%s\"  MakeEFormat \"%s\"\n",
                    x, pos, orv::strff(x, -9, 3).c_str(),
                    orv::FormatData(x, 10, 3).c_str(), orv::MakeEFormat(x, 12, 5).c_str());
    }
    double first = 0, step = 0;
    uint16_t nSub = 0;
    orv::CalcScalePars(10, 0.13, 0.97, first, step, nSub);
    std::printf("axis 0.13..0.97: first tick %s, step %s, %u sub-intervals; colour $%s\n",
                orv::strff(first, 0, 2).c_str(), orv::strff(step, 0, 2).c_str(), nSub,
                orv::Hex(0x00C0FF, 6).c_str());

    orv::RandSeed = 42;
    std::printf("random draws: %d %d %d\n", orv::Random(100), orv::Random(100), orv::Random(100));

    // Vector: normal draws from a tabulated density, their statistics, a sort with progress.
    orv::TRandGen bell;
    bell.LowBound = 0;
    bell.HighBound = 20;
    bell.NormalDistri(10, 2);
    orv::TVector sample(2000);
    for (int32_t i = 1; i <= sample.NrElem(); ++i)
        sample.SetVal(i, bell.GetRandNum());
    double mean = 0, variance = 0, q1 = 0, q2 = 0, q3 = 0;
    sample.MeanVar(1, sample.NrElem(), mean, variance);
    if (sample.Quartiles(1, sample.NrElem(), q1, q2, q3))
        std::printf("2000 draws of N(10, 2): mean %.3f, sd %.3f, quartiles %.2f %.2f %.2f\n",
                    mean, std::sqrt(variance), q1, q2, q3);
    int32_t exchanges = 0;
    sample.OnSortExchange = [&exchanges](orv::TObject*, uint8_t, int32_t, int32_t, int32_t,
                                         int32_t) { ++exchanges; };
    sample.SortElems(true, 1, sample.NrElem());
    std::printf("sorted with %d exchanges; smallest %.3f, largest %.3f\n", exchanges,
                sample.GetVal(1), sample.GetVal(sample.NrElem()));

    // Matrix: a small system inverted, its determinant, the distances of its rows, and the
    // matrix saved as an XML file and read back into a matrix of another size.
    orv::TMatrix a(3, 3);
    const double rows[3][3] = {{0, 2, 1}, {1, 1, 1}, {2, 1, 0}};
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            a.SetVal(c, r, rows[r - 1][c - 1]);
    orv::TMatrix inverse(1, 1), rowDist(3, 3);
    inverse.Clone(&a);
    if (inverse.Invert())
        std::printf("det %.3f, inverse row 1: %.3f %.3f %.3f\n", a.Determinant(),
                    inverse.GetVal(1, 1), inverse.GetVal(2, 1), inverse.GetVal(3, 1));
    if (a.CalcDistMat(orv::dmEuclid, &rowDist) == 0)
        std::printf("row distances: %.3f %.3f %.3f\n", rowDist.GetVal(2, 1),
                    rowDist.GetVal(3, 1), rowDist.GetVal(3, 2));
    a.SaveAsXMLFile(out + "/matrix.xml", "system");
    orv::TMatrix matrixBack(1, 1);
    if (matrixBack.LoadFromXMLFile(out + "/matrix.xml", "SYSTEM"))
        std::printf("matrix.xml read back: %d x %d, trace %g\n", matrixBack.NrCols(),
                    matrixBack.NrRows(), matrixBack.Trace());

    // Math2 and Statis: principal components of three correlated variables, a regression,
    // a dendrogram of the same objects, and a t quantile for the regression's interval.
    orv::TMatrix objects(3, 40);
    for (int32_t r = 1; r <= 40; ++r) {
        const double t = orv::GRandom();
        objects.SetVal(1, r, t);
        objects.SetVal(2, r, 0.8 * t + 0.2 * orv::GRandom());
        objects.SetVal(3, r, 2 + 0.1 * orv::GRandom());
    }
    if (orv::CalcPrincComp(&objects, 1, 3, 1, 40, 1))
        std::printf("principal components: shares %.3f %.3f %.3f, first axis (%.2f, %.2f, %.2f)\n",
                    orv::GetEigenResult(1, 0), orv::GetEigenResult(2, 0), orv::GetEigenResult(3, 0),
                    orv::GetEigenResult(1, 1), orv::GetEigenResult(1, 2), orv::GetEigenResult(1, 3));
    orv::RemoveEigenMatrix();
    orv::TMatrix design(2, 40);
    orv::TVector response(40), coeff(2), deltaCoeff(2);
    for (int32_t r = 1; r <= 40; ++r) {
        design.SetVal(1, r, 1);
        design.SetVal(2, r, objects.GetVal(1, r));
        response.SetVal(r, objects.GetVal(2, r));
    }
    if (orv::MultiLinReg(&design, &response, &coeff, &deltaCoeff))
        std::printf("regression of variable 2 on 1: slope %.3f (deviation %.3f per unit error of y; t(0.975, 38) = %.4f)\n",
                    coeff.GetVal(2), deltaCoeff.GetVal(2), orv::tDistriQuantile(0.975, 38));
    orv::TIntMatrix merges(3, 1);
    orv::TVector heights(1), dendroX(1);
    if (orv::AgglomClustering(&objects, orv::dmEuclid, orv::cmWard, 0.5, &merges, &heights, &dendroX) == 0)
        std::printf("Ward clustering of the 40 objects: last merge %d + %d at %.3f\n",
                    merges.GetVal(1, 39), merges.GetVal(2, 39), heights.GetVal(39));

    // Dstruct: checksums, a bit field and the run-length coder.
    const char check[] = "123456789";
    std::printf("CRC-32 of \"%s\": %08X, CRC-16/XMODEM: %04X\n", check,
                orv::CRC32ofBuffer(check, 9), orv::CRC16ofBuffer(check, 9, orv::crcZModem));
    orv::TBitFld marks(99);
    marks.RandomFill(30);
    std::printf("bit field of 100 bits, 30%% filled: %d bits set\n", marks.CountTrueBits());
    orv::TRLEncoder rle(nullptr);
    const std::string text(40, '-');
    (void)rle.Encode({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, 40);
    uint8_t code[256];
    std::printf("40 dashes run-length coded into %d bytes\n", rle.Finish(code));

    // Stringl, Streams and the string array: text routines, a line and a number read from
    // a stream, a sorted table saved as an XML file and read back.
    std::printf("\"%s\" \"%s\" %s, UU line \"%s\"\n", orv::CenterString("ORV", 9).c_str(),
                orv::ExpandDiphtongs("Gr\xFC\xDF" "e").c_str(), orv::TimeString(3725.5, 0).c_str(),
                orv::UUEncodeStr("Orvikon").c_str());
    orv::TMemoryStream input;
    orv::WriteLnStream(input, "header line");
    orv::WriteStringStream(input, " 6.02E23 mol");
    input.SetPosition(0);
    bool atEnd = false;
    const std::string header = orv::ReadLnStream(input, atEnd, 4);
    std::printf("stream: line \"%s\", then %g\n", header.c_str(),
                orv::ScanStreamFPNum(input, true, 1));
    orv::TStringArray table(1, 3, 16);
    const char* elements[][2] = {{"Fe", "iron"}, {"Au", "gold"}, {"Cu", "copper & more"}};
    for (int32_t r = 1; r <= 3; ++r) {
        table.SetString(0, r, elements[r - 1][0]);
        table.SetString(1, r, elements[r - 1][1]);
    }
    table.Sort(0, true);
    table.SaveAsXMLFile(out + "/elements.xml", "elements");
    orv::TStringArray back(1, 1, 16);
    if (back.LoadFromXMLFile(out + "/elements.xml", "ELEMENTS"))
        std::printf("%s/elements.xml read back: %s %s, %s %s, %s %s\n", out.c_str(),
                    back.GetString(0, 1).c_str(), back.GetString(1, 1).c_str(),
                    back.GetString(0, 2).c_str(), back.GetString(1, 2).c_str(),
                    back.GetString(0, 3).c_str(), back.GetString(1, 3).c_str());

    // Cdata: element data, CAS registry numbers and chemical-name compression.
    int32_t col = 0, row = 0;
    orv::PerSysCoord(26, col, row);
    std::printf("%s (%s): mass %d, exact %.6f, average %.3f; periodic table column %d, row %d\n",
                orv::CElemName(26).c_str(), orv::CElemSymb(26).c_str(), orv::IntAtWeight(26),
                orv::ExactAtWeight(26), orv::ChemAtWeight(26), col, row);
    int32_t cas = 0;
    const bool casOk = orv::ConvertStrToCASNr(" 64-17-5 ", cas);
    std::printf("CAS \"64-17-5\" %s: held as %d, written %s\n", casOk ? "valid" : "invalid", cas,
                orv::FormatCASNr(cas).c_str());
    const std::string packed = orv::CompressChemName("2,4-Dinitrotoluene");
    std::printf("\"2,4-Dinitrotoluene\" compressed to %zu bytes, expanded \"%s\"\n", packed.size(),
                orv::DeCompressChemName(packed).c_str());

    // Cstruct: a connection table (aspirin's skeleton, hydrogens implicit), its formula,
    // weight, rings and groups, and a substructure search for the carboxylic acid.
    orv::TCTab aspirin;
    const uint8_t aspirinAtoms[] = {6, 6, 8, 8, 6, 6, 6, 6, 6, 6, 6, 8, 8};
    for (const uint8_t z : aspirinAtoms) {
        orv::CTElem atom;
        atom.AtNum = z;
        atom.AtWeight = static_cast<uint8_t>(orv::IntAtWeight(z));
        (void)aspirin.AddAtom(atom);
    }
    const int aspirinBonds[][3] = {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}, {5, 6, 4},
                                   {6, 7, 4}, {7, 8, 4}, {8, 9, 4}, {9, 10, 4}, {10, 5, 4},
                                   {6, 11, 1}, {11, 12, 2}, {11, 13, 1}};
    for (const auto& b : aspirinBonds)
        (void)aspirin.MakeConnection(b[0], b[1], static_cast<uint8_t>(b[2]));
    orv::TFormulaRec formula;
    std::string formulaText;
    if (aspirin.CalcMolecularFormula(formula))
        for (int32_t p = 1; p <= formula.NumAtoms; ++p)
            formulaText += orv::CElemSymb(formula.AtNum[p]) + std::to_string(formula.AtCnt[p]);
    std::printf("aspirin: %s, %.3f g/mol, %d ring(s), COOH %d, COO %d\n", formulaText.c_str(),
                aspirin.CalcChemMolWeight(), aspirin.CalcAttributes(),
                aspirin.FragmentCount(orv::COOH), aspirin.FragmentCount(orv::COO));
    orv::TCTab acid;
    for (const uint8_t z : {6, 8, 8}) {
        orv::CTElem atom;
        atom.AtNum = z;
        (void)acid.AddAtom(atom);
    }
    (void)acid.MakeConnection(1, 2, 2);
    (void)acid.MakeConnection(1, 3, 1);
    std::array<uint8_t, orv::MaxAtoms> hit;
    const bool found = aspirin.SearchSubStruc(acid, hit, true);
    std::printf("C(=O)O in aspirin: %s, first atoms marked: %d%d%d%d%d%d%d%d%d%d%d%d%d\n",
                found ? "found" : "not found", hit[0], hit[1], hit[2], hit[3], hit[4], hit[5],
                hit[6], hit[7], hit[8], hit[9], hit[10], hit[11], hit[12]);
    // Cstruct file forms: aspirin as an MDL molfile and a CONTAB text, read back.
    aspirin.MolName = "aspirin";
    {
        orv::TextFile mol;
        mol.Assign(out + "/aspirin.mol");
        mol.Rewrite();
        aspirin.WriteToMDLMolFile(mol, "OV", "Orvikon", 1, "written by the gallery");
        mol.Close();
        mol.Reset();
        orv::TCTab fromMol;
        const bool molRead = fromMol.ReadFromMDLMolFile(mol);
        mol.Close();
        orv::TextFile contab;
        contab.Assign(out + "/aspirin_contab.txt");
        contab.Rewrite();
        aspirin.WriteToClearTextFile(contab);
        contab.Close();
        contab.Reset();
        orv::TCTab fromContab;
        const bool contabRead = fromContab.ReadFromClearTextFile(contab);
        contab.Close();
        std::printf("aspirin.mol read back: %s, %d atoms; CONTAB read back: %s, differences %u\n",
                    molRead ? "yes" : "no", fromMol.NAtoms(), contabRead ? "yes" : "no",
                    static_cast<unsigned>(fromContab.CompareWith(aspirin)));
    }

    // Run-time services: date-time values and their text, Format, FloatToStr, MulDiv and
    // the colour names of form files.
    const orv::TDateTime when = orv::EncodeDate(2004, 3, 5) + orv::EncodeTime(15, 5, 30, 250);
    std::printf("date-time %s is \"%s\", \"%s\"; -1.25 is \"%s\"\n", orv::FloatToStr(when).c_str(),
                orv::FormatDateTime("dddd, mmmm d, yyyy hh:nn:ss.zzz", when).c_str(),
                orv::FormatDateTime("h:nn am/pm", when).c_str(),
                orv::FormatDateTime("c", -1.25).c_str());
    std::printf("Format: \"%s\"; MulDiv(5, 1, 2) = %d\n",
                orv::Format("%*.*f|%*.*e|%*.*g|%*.*x", {1, 2, 0.125, 1, 3, 12345.678, 1, 4, 1e-5, 1, 4, 255}).c_str(),
                orv::MulDiv(5, 1, 2));
    std::printf("colours: %s = $%06X, %s, $00FF8000 reads %s\n", orv::ColorToString(orv::clBtnFace).c_str(),
                static_cast<unsigned>(orv::ColorToRGB(orv::clBtnFace)),
                orv::ColorToString(orv::clx::clBtnFace, orv::ceClx).c_str(),
                orv::ColorToString(orv::StringToColor("$00FF8000")).c_str());

    // Fourier: a 50 Hz tone sampled at 1 kHz, weighted by the Hamming window; its peak line.
    orv::TFastFourier fft(nullptr);
    fft.SetSpectrumSize(1024);
    for (int32_t i = 1; i <= fft.SpectrumSize(); ++i)
        fft.SetRealVal(i, std::sin(2 * 3.141592653589793 * 50 * (i - 1) / 1000.0));
    fft.SetWeightingWindow(orv::fwHamming);
    fft.Transform();
    int32_t peak = 1;
    for (int32_t k = 1; k <= fft.SpectrumSize() / 2; ++k)
        if (fft.GetMagnitude(k) > fft.GetMagnitude(peak))
            peak = k;
    std::printf("FFT of a 50 Hz tone: peak on line %d at %s Hz, magnitude %s\n", peak,
                orv::strff(fft.FreqOfLine(peak, 0.001), 0, 2).c_str(),
                orv::strff(fft.GetMagnitude(peak), 0, 3).c_str());

    // Kohonen: a 4 x 4 map trained on two clusters of points classifies a new point; the map
    // is saved as XML.
    orv::TMatrix points(2, 40);
    for (int32_t r = 1; r <= points.NrRows(); ++r) {
        const double centre = r <= 20 ? 1.0 : 5.0;
        points.SetVal(1, r, centre + orv::Random() * 0.5);
        points.SetVal(2, r, centre + orv::Random() * 0.5);
    }
    orv::TKohonen map(nullptr);
    map.SetSizeX(4);
    map.SetSizeY(4);
    map.SetDataMat(points);
    map.StandardizeData();
    map.SetNrOfTrnSteps(50);
    map.Trainit();
    orv::TVector probe(2);
    probe.SetVal(1, 5.2);
    probe.SetVal(2, 5.1);
    int32_t winX = 0, winY = 0;
    double winDist = 0;
    map.ApplyIt(probe, winX, winY, winDist);
    map.SaveAsXMLFile(out + "/kohonen.xml", "clusters");
    std::printf("Kohonen map: (5.2, 5.1) falls on node (%d, %d), weights there (%s, %s); saved to %s/kohonen.xml\n",
                winX, winY, orv::strff(map.GetWeight(winX, winY, 1), 0, 2).c_str(),
                orv::strff(map.GetWeight(winX, winY, 2), 0, 2).c_str(), out.c_str());

    // Markpaint: the 48 mark types and the character mark 'A', as the charts draw them.
    orv::vcl::TBitmap sheet(7 * 18, 7 * 18);
    sheet.Canvas().Pen().SetColor(orv::clNavy);
    for (int type = 0; type <= 48; ++type)
        orv::DrawMark(sheet.Canvas(), static_cast<uint8_t>(type < 48 ? type : 'A'), (type % 7) * 18 + 9,
                      (type / 7) * 18 + 9, nullptr);
    sheet.SaveToFile(out + "/marks.bmp");
    std::printf("mark types 0..47 and 'A' drawn to %s/marks.bmp\n", out.c_str());

    // Component model: the palette page "ORV", a component made by its class name, stored in
    // a form file and read back.
    std::string onPage;
    for (const orv::TClassInfo* info : orv::PaletteClasses(orv::PackagePalettePage))
        onPage += " " + info->Name();
    std::printf("palette page \"ORV\":%s\n", onPage.c_str());
    std::unique_ptr<orv::TComponent> coder = orv::FindClass("TRLEncoder")->Create(nullptr);
    coder->SetName("Coder1");
    orv::SetPropText(*coder, *coder->ClassInfo().FindProperty("BufLeng"), "1024");
    orv::WriteComponentFile(out + "/coder1.txt", *coder);
    std::unique_ptr<orv::TComponent> loaded = orv::ReadComponentFile(out + "/coder1.txt");
    std::printf("form file %s/coder1.txt read back: %s: %s, BufLeng %s\n", out.c_str(),
                loaded->Name().c_str(), loaded->ClassName().c_str(),
                orv::GetPropText(*loaded, *loaded->ClassInfo().FindProperty("BufLeng")).c_str());

    // Canvas: a small picture drawn on a VCL bitmap, framed by the frame painter, saved as BMP.
    orv::vcl::TBitmap picture(160, 100);
    orv::TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(orv::clBtnFace);
    canvas.FillRect(orv::Rect(0, 0, 160, 100));
    canvas.Pen().SetColor(orv::clNavy);
    canvas.Brush().SetColor(orv::clYellow);
    canvas.Ellipse(10, 10, 70, 60);
    const orv::TPoint wave[] = {{80, 60}, {95, 20}, {110, 70}, {125, 30}, {140, 55}};
    canvas.Pen().SetWidth(2);
    canvas.Polyline(wave);
    canvas.Brush().SetStyle(orv::bsClear);
    canvas.Font().SetName("Arial");
    canvas.TextOut(12, 72, "Orvikon canvas");
    const orv::TBevelColors bevel = orv::BevelColors(orv::vcl::WidgetSet(), orv::csBWG);
    orv::ConstructFrame(canvas, 160, 100, orv::fsLowered, orv::clBlack, bevel.Shadow, bevel.Highlight);
    picture.SaveToFile(out + "/canvas.bmp");
    std::printf("canvas: %s/canvas.bmp, 160 x 100, text \"Orvikon canvas\" %d x %d pixels\n", out.c_str(),
                canvas.TextWidth("Orvikon canvas"), canvas.TextHeight("Orvikon canvas"));

    // Controls: a form with the sample control in each edition, clicked through the
    // application's queue as a user would. The VCL form is composed in memory; the CLX form
    // is a Qt window (offscreen when there is no display), grabbed after it painted.
    orv::vcl::TForm vclForm(nullptr);
    vclForm.SetBounds(0, 0, 160, 80);
    auto& vclSample = orv::MakeOwned<TFramedSample>(vclForm);
    vclSample.SetParent(&vclForm);
    vclSample.SetBounds(10, 10, 140, 60);
    orv::Application().PostClick(vclForm, 50, 30);
    orv::Application().ProcessMessages();
    orv::vcl::ComposePicture(vclForm)->SaveToFile(out + "/form-vcl.bmp");
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    {
        orv::clx::TForm clxForm(nullptr);
        clxForm.SetCaption("Orvikon controls");
        clxForm.SetBounds(0, 0, 160, 80);
        auto& clxSample = orv::MakeOwned<TFramedSample>(clxForm);
        clxSample.SetParent(&clxForm);
        clxSample.SetBounds(10, 10, 140, 60);
        clxForm.Show();
        orv::Application().PostClick(clxForm, 50, 30);
        orv::Application().ProcessMessages();
        orv::clx::WidgetOf(clxForm)->grab().toImage().save(QString::fromStdString(out + "/form-clx.bmp"), "BMP");
        std::printf("controls: %s/form-vcl.bmp and %s/form-clx.bmp (%d and %d clicks, Qt platform %s)\n",
                    out.c_str(), out.c_str(), vclSample.Clicks, clxSample.Clicks,
                    QGuiApplication::platformName().toStdString().c_str());
    }
    return 0;
}
