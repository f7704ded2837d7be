// Drawing 10^3 molecules read from an SD file into a 300 x 300 structure display (one
// Paint each: fitting, bonds, labels, the bitmap copied to the control), against RDKit's
// own 2D drawer (MolDraw2DSVG, 300 x 300) on the same molecules in the same run.
#include "orvikon/editions/vcl/chemgrph.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QGuiApplication>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvikon/rtl/textfile.h"

#include "bench/bench_util.h"

#if ORV_HAVE_RDKIT_DRAW
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/MolDraw2D/MolDraw2DSVG.h>
#include <GraphMol/ROMol.h>
#endif

namespace {

constexpr int kMolecules = 1000;

void EnsureGuiApplication()
{
    // Qt allows one application object per process, so a second call returns here.
    if (QCoreApplication::instance()) return;
    // The 0 keeps a platform already set in the environment. The call must come before the
    // application object is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps referring to argc and argv after its constructor returns, so they are
    // static.
    static int argc = 1;
    static char name[] = "chemgrph-bench";
    static char* argv[] = {name, nullptr};
    // Released from its owner, the object is not destroyed at exit and so outlasts the other
    // static objects.
    static QGuiApplication* app = std::make_unique<QGuiApplication>(argc, argv).release();
    (void)app;
}

// Molecules of 6 to 40 atoms that any reader sanitises: a tree grown atom by atom on a
// hexagonal grid (bond length 1.5, so the coordinates look drawn), C with up to 4 bonds,
// N up to 3, O up to 2, a double bond now and then between atoms with room for it.
const std::string& SDFile()
{
    static const std::string path = [] {
        // The process id in the name keeps benchmarks running side by side from writing to the
        // same file.
        const std::string p =
            (std::filesystem::temp_directory_path() / ("orv_chemgrph_bench_" + std::to_string(::getpid()) + ".sdf"))
                .string();
        // The fixed seed produces the same molecules in every run, so times can be compared
        // between runs.
        std::mt19937 rng(46);
        std::ofstream out(p, std::ios::binary);
        struct TAtom {
            const char* Symbol;
            // Used is the sum of the bond orders so far; Valence - Used is the room left for
            // further bonds.
            int Valence, Used;
            double X, Y;
        };
        char line[96];
        for (int r = 0; r < kMolecules; ++r) {
            // The remainder is 0 to 34, hence 6 to 40 atoms.
            const int n = 6 + static_cast<int>(rng() % 35);
            std::vector<TAtom> atoms = {{"C", 4, 0, 0.0, 0.0}};
            std::vector<std::array<int, 3>> bonds;
            while (static_cast<int>(atoms.size()) < n) {
                const int parent = static_cast<int>(rng() % atoms.size());
                TAtom& a = atoms[parent];
                // An atom with no room is passed over and another parent is drawn.
                if (a.Used >= a.Valence) continue;
                // 0 to 6 give carbon, 7 and 8 nitrogen and 9 oxygen, a ratio of 7 : 2 : 1.
                const int kind = static_cast<int>(rng() % 10);
                TAtom child = kind < 7   ? TAtom{"C", 4, 0, 0, 0}
                              : kind < 9 ? TAtom{"N", 3, 0, 0, 0}
                                         : TAtom{"O", 2, 0, 0, 0};
                // One of six directions 60 degrees apart, turned by 30 degrees: a remainder of 1
                // gives 90 degrees, straight up from the parent.
                const double angle = (rng() % 6) * 3.14159265358979 / 3 + 0.5236;
                child.X = a.X + 1.5 * std::cos(angle);
                child.Y = a.Y + 1.5 * std::sin(angle);
                // A double bond needs two free places on the parent and then comes up once in six
                // draws. The child has room for it in any case, as the smallest valence here is 2.
                const int order = a.Valence - a.Used >= 2 && rng() % 6 == 0 ? 2 : 1;
                // Must happen before push_back, which may move the vector's elements and leave the
                // reference a dangling.
                a.Used += order;
                child.Used = order;
                atoms.push_back(child);
                // The file counts atoms from 1. The parent's index is shifted by one, and the size
                // after push_back is already the child's number: the first bond is always 1 to 2.
                bonds.push_back({parent + 1, static_cast<int>(atoms.size()), order});
            }
            // The three header lines of a molfile: the name, a program line and an empty comment
            // line.
            out << "mol" << r + 1 << "\n  bench\n\n";
            // The counts stand in columns three characters wide, enough for at most 40 atoms and,
            // in a tree, 39 bonds.
            std::snprintf(
                line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, static_cast<int>(bonds.size()));
            out << line;
            for (const TAtom& a : atoms) {
                std::snprintf(line,
                              sizeof line,
                              "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n",
                              a.X,
                              a.Y,
                              0.0,
                              a.Symbol);
                out << line;
            }
            for (const auto& b : bonds) {
                std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", b[0], b[1], b[2]);
                out << line;
            }
            out << "M  END\n$$$$\n";
        }
        // std::atexit takes a plain function pointer, so the lambda cannot capture p and builds
        // the same path again from the process id.
        std::atexit([] {
            std::filesystem::remove(std::filesystem::temp_directory_path() /
                                    ("orv_chemgrph_bench_" + std::to_string(::getpid()) + ".sdf"));
        });
        return p;
    }();
    return path;
}

// The file's molecules as connection tables, read once.
const std::vector<std::unique_ptr<orv::TCTab>>& Tables()
{
    static const std::vector<std::unique_ptr<orv::TCTab>> tables = [] {
        std::vector<std::unique_ptr<orv::TCTab>> v;
        orv::TextFile f;
        f.Assign(SDFile());
        f.Reset();
        orv::TPropList props;
        while (!f.Eof()) {
            auto t = std::make_unique<orv::TCTab>();
            // A record that cannot be read is left out, so the list may be shorter than
            // kMolecules. That is why the benchmarks report and compare its size.
            if (t->ReadFromMDLSDFile(f, props)) v.push_back(std::move(t));
        }
        return v;
    }();
    return tables;
}

// Each molecule into the display with one repaint.
void DrawAll(orv::TCustomChemGraph& View)
{
    for (const auto& t : Tables()) {
        // Painting stays off while the structure is replaced, so the display does not draw in the
        // middle of the copy.
        View.SetSuppressPaint(true);
        View.Structure().CopyFrom(*t);
        View.SetSuppressPaint(false);
    }
}

void BM_DrawMolecules(benchmark::State& state)
{
    EnsureGuiApplication();
    orv::vcl::TChemGraph view(nullptr);
    view.SetBounds(0, 0, 300, 300);
    view.SetDisplayMode(orv::dmHeteroOnly);
    for (auto _ : state)
        DrawAll(view);
    state.counters["molecules"] = static_cast<double>(Tables().size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Tables().size()));
}
BENCHMARK(BM_DrawMolecules)->Unit(benchmark::kMillisecond);

void BM_DrawMoleculesVsRDKit(benchmark::State& state)
{
#if ORV_HAVE_RDKIT_DRAW
    EnsureGuiApplication();
    orv::vcl::TChemGraph view(nullptr);
    view.SetBounds(0, 0, 300, 300);
    view.SetDisplayMode(orv::dmHeteroOnly);
    std::vector<std::unique_ptr<RDKit::ROMol>> mols;
    // The two flags turn sanitising on and the removal of hydrogens off.
    RDKit::SDMolSupplier sup(SDFile(), true, false);
    while (!sup.atEnd()) {
        std::unique_ptr<RDKit::ROMol> m(sup.next());
        // next() returns null for a record that RDKit cannot parse or sanitise.
        if (m) mols.push_back(std::move(m));
    }
    // Both sides must draw the same number of molecules for the ratio to mean anything. The check
    // also makes Tables() write and read the file before the clock starts.
    if (mols.size() != Tables().size()) {
        state.SkipWithError("RDKit and ReadFromMDLSDFile read different numbers of molecules");
        return;
    }
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = orv::bench::Clock::now();
        DrawAll(view);
        const auto t1 = orv::bench::Clock::now();
        for (const auto& m : mols) {
            // The SVG text collects inside the drawer, so each molecule gets a new one, and its
            // construction is part of the reference time.
            RDKit::MolDraw2DSVG drawer(300, 300);
            drawer.drawMolecule(*m);
            drawer.finishDrawing();
            benchmark::DoNotOptimize(drawer.getDrawingText());
        }
        const auto t2 = orv::bench::Clock::now();
        ours += orv::bench::Milliseconds(t0, t1);
        ref += orv::bench::Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "rdkit_ms");
#else
    orv::bench::SkipAll(state,
                        "RDKit's MolDraw2D was not found when configuring: reference skipped "
                        "(tools/install-deps --bench installs librdkit-dev)");
#endif
}
BENCHMARK(BM_DrawMoleculesVsRDKit)->Unit(benchmark::kMillisecond);

}  // namespace
