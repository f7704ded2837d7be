// Reading an SD file of 10^4 records (ReadFromMDLSDFile until the end of the file), against
// RDKit's SDMolSupplier over the same file in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "orvikon/chemistry/cstruct.h"
#include "orvikon/rtl/textfile.h"

#include "bench/bench_util.h"

#if ORV_HAVE_RDKIT_FILEPARSERS
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/ROMol.h>
#endif

namespace {

constexpr int kRecords = 10000;

// Records of 8 to 40 heavy atoms (C, N, O, S): a random tree with a few ring closures,
// random 2D coordinates, "M  END", a CAS item and a property item.
// The generated file, removed when the program ends so that no run leaves it behind.
struct TTempFile {
    std::string Path;
    ~TTempFile()
    {
        std::error_code ec;
        std::filesystem::remove(Path, ec);
    }
};

const std::string& SDFile()
{
    static const TTempFile file{[] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("orv_sdfile_bench_" + std::to_string(::getpid()) + ".sdf"))
                .string();
        std::mt19937 rng(2026);
        std::ofstream out(p, std::ios::binary);
        const char* symbols[] = {"C", "C", "C", "C", "C", "C", "N", "N", "O", "S"};
        char line[96];
        for (int r = 0; r < kRecords; ++r) {
            const int n = 8 + static_cast<int>(rng() % 33);
            std::vector<int> degree(n + 1, 0);
            std::vector<std::array<int, 3>> bonds;
            for (int i = 2; i <= n; ++i) {
                int p2 = 1 + static_cast<int>(rng() % (i - 1));
                while (degree[p2] >= 4)
                    p2 = p2 % (i - 1) + 1;
                ++degree[p2];
                ++degree[i];
                bonds.push_back({p2, i, rng() % 8 == 0 ? 2 : 1});
            }
            for (int k = 0; k < n / 8; ++k) {
                const int a = 1 + static_cast<int>(rng() % n), b = 1 + static_cast<int>(rng() % n);
                bool ok = a != b && degree[a] < 3 && degree[b] < 3;
                for (const auto& e : bonds)
                    ok = ok && !((e[0] == a && e[1] == b) || (e[0] == b && e[1] == a));
                if (!ok) continue;
                ++degree[a];
                ++degree[b];
                bonds.push_back({a, b, 1});
            }
            out << "mol" << r + 1 << "\n  bench\n\n";
            std::snprintf(
                line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, static_cast<int>(bonds.size()));
            out << line;
            for (int i = 1; i <= n; ++i) {
                std::snprintf(line,
                              sizeof line,
                              "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n",
                              (rng() % 20000) / 1000.0 - 10,
                              (rng() % 20000) / 1000.0 - 10,
                              0.0,
                              symbols[rng() % 10]);
                out << line;
            }
            for (const auto& e : bonds) {
                std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", e[0], e[1], e[2]);
                out << line;
            }
            out << "M  END\n> <CAS_RN>\n50-00-0\n\n> <MELTP>\n" << r % 300 << ".5\n\n$$$$\n";
        }
        return p;
    }()};
    return file.Path;
}

int64_t OurRead(int64_t& Atoms)
{
    orv::TextFile f;
    f.Assign(SDFile());
    f.Reset();
    orv::TCTab t;
    orv::TPropList props;
    int64_t records = 0;
    Atoms = 0;
    while (!f.Eof()) {
        records += t.ReadFromMDLSDFile(f, props);
        Atoms += t.NAtoms();
    }
    return records;
}

void BM_ReadSDFile(benchmark::State& state)
{
    int64_t records = 0, atoms = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(records = OurRead(atoms));
    state.counters["records"] = static_cast<double>(records);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Both readers in one loop: the time of each, their ratio, and the same atom count.
void BM_ReadSDFileVsRDKit(benchmark::State& state)
{
#if ORV_HAVE_RDKIT_FILEPARSERS
    using Clock = std::chrono::steady_clock;
    const bool sanitize = state.range(0) != 0;
    double ours = 0, ref = 0;
    int64_t ourAtoms = 0, refAtoms = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(OurRead(ourAtoms));
        const auto t1 = Clock::now();
        refAtoms = 0;
        RDKit::SDMolSupplier sup(SDFile(), sanitize, /*removeHs=*/false);
        while (!sup.atEnd()) {
            std::unique_ptr<RDKit::ROMol> m(sup.next());
            if (m) refAtoms += m->getNumAtoms();
        }
        const auto t2 = Clock::now();
        ours += orv::bench::Milliseconds(t0, t1);
        ref += orv::bench::Milliseconds(t1, t2);
    }
    // Sanitising refuses some of the random structures (valences), so only the plain parse
    // must see every atom.
    if (!sanitize && ourAtoms != refAtoms) {
        state.SkipWithError("ReadFromMDLSDFile and SDMolSupplier disagree on the atom count");
        return;
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["atoms"] = static_cast<double>(ourAtoms);
    state.counters["rdkit_atoms"] = static_cast<double>(refAtoms);
    state.counters["ours_ms"] = ours / iters;
    state.counters["rdkit_ms"] = ref / iters;
    state.counters["ratio"] = ours / ref;
#else
    state.SkipWithError(
        "RDKit's file parsers were not found when configuring: reference skipped "
        "(tools/install-deps --bench installs librdkit-dev)");
#endif
}

}  // namespace

BENCHMARK(BM_ReadSDFile)->Unit(benchmark::kMillisecond);
// Argument 0: RDKit without sanitising (parsing alone, like ours); 1: with.
BENCHMARK(BM_ReadSDFileVsRDKit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
