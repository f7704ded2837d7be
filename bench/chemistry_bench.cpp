// Ring perception (CalcAttributes) and substructure search (SearchSubStruc) on 10^4
// generated structures, against RDKit (MolOps::findSSSR, SubstructMatch) on the same
// structures in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "orvikon/chemistry/cstruct.h"

#include "bench/bench_util.h"

#if ORV_HAVE_RDKIT
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/Substruct/SubstructMatch.h>
#endif

namespace {

// The neutral form from which both the TCTab and the RDKit molecules are built, so both sides work
// on the same atoms and bonds.
struct Graph {
    // Atomic numbers; the position plus one is the number that the bonds use.
    std::vector<uint8_t> Elements;
    struct Edge {
        int32_t A, B;
        // 1 for a single bond, 2 for a double bond.
        uint8_t Type;
    };
    std::vector<Edge> Bonds;  // atoms numbered from 1
};

// Molecule-like graphs of 8 to 40 atoms: a random tree of atoms with at most four bonds,
// closed into five- and six-membered rings here and there.
std::vector<Graph> MakeGraphs(int count)
{
    // The fixed seed yields the same graphs in every run.
    std::mt19937 rng(2026);
    std::vector<Graph> graphs;
    for (int g = 0; g < count; ++g) {
        Graph gr;
        const int32_t n = 8 + static_cast<int32_t>(rng() % 33);
        // Atoms count from 1, so index 0 stays unused. A parent of 0 marks the root and ends the
        // upward walk below.
        std::vector<int32_t> degree(n + 1, 0), parent(n + 1, 0);
        for (int32_t i = 1; i <= n; ++i) {
            const uint32_t r = rng() % 100;
            // Carbon 75, nitrogen 12, oxygen 10 and sulfur 3 times in a hundred.
            gr.Elements.push_back(r < 75 ? 6 : r < 87 ? 7 : r < 97 ? 8 : 16);
            if (i == 1) continue;
            int32_t p = 1 + static_cast<int32_t>(rng() % (i - 1));
            // Steps around atoms 1 to i - 1 until one has a free place: with i = 5, atom 4 leads
            // to 4 % 4 + 1 = 1. The loop ends, because the i - 1 atoms so far share only i - 2
            // bonds and cannot all have four.
            while (degree[p] >= 4)
                p = p % (i - 1) + 1;
            parent[i] = p;
            // Counts bonds, not their orders, so a double bond takes one of the four places.
            ++degree[p];
            ++degree[i];
            gr.Bonds.push_back({p, i, static_cast<uint8_t>(rng() % 10 == 0 ? 2 : 1)});
        }
        // One attempt per six atoms, so 20 atoms get three. A failed attempt is not repeated.
        for (int32_t k = 0; k < n / 6; ++k) {
            // Walk four or five steps up the tree and close the ring.
            int32_t a = 1 + static_cast<int32_t>(rng() % n), b = a;
            // Four steps up and the closing bond make a ring of five atoms, five steps a ring of
            // six. Near the root the walk stops early and the ring is smaller.
            const int steps = 4 + static_cast<int>(rng() % 2);
            for (int s = 0; s < steps && parent[b] != 0; ++s)
                b = parent[b];
            // The two are equal when the walk began at the root. The loop below also rejects a
            // pair that is already bonded, which covers a walk of a single step.
            bool ok = b != a && degree[a] < 4 && degree[b] < 4;
            for (const auto& e : gr.Bonds)
                ok = ok && !((e.A == a && e.B == b) || (e.A == b && e.B == a));
            if (!ok) continue;
            ++degree[a];
            ++degree[b];
            gr.Bonds.push_back({a, b, 1});
        }
        graphs.push_back(std::move(gr));
    }
    return graphs;
}

std::unique_ptr<orv::TCTab> ToTable(const Graph& g)
{
    auto t = std::make_unique<orv::TCTab>();
    // Atoms go in first and in order, because the bonds refer to them by number.
    for (const uint8_t z : g.Elements) {
        orv::CTElem rec;
        rec.AtNum = z;
        (void)t->AddAtom(rec);
    }
    for (const auto& e : g.Bonds)
        (void)t->MakeConnection(e.A, e.B, e.Type);
    return t;
}

constexpr int kStructures = 10000;

const std::vector<Graph>& Graphs()
{
    static const std::vector<Graph> graphs = MakeGraphs(kStructures);
    return graphs;
}

std::vector<std::unique_ptr<orv::TCTab>> Tables()
{
    // New tables on every call, so what one benchmark computes in its tables does not reach
    // another.
    std::vector<std::unique_ptr<orv::TCTab>> tables;
    for (const Graph& g : Graphs())
        tables.push_back(ToTable(g));
    return tables;
}

// Queries: C~C~O, a carbon six-ring, N-C=O (bond types checked), a carbon five-ring.
struct Query {
    // The same pattern as Smarts below, once for SearchSubStruc and once for RDKit. If the two
    // forms drift apart, the hit counts differ and the comparison stops with an error.
    Graph G;
    // False goes with the ~ bonds in Smarts, which match any type, and true with the explicit -
    // and = bonds.
    bool CheckBondTypes;
    const char* Smarts;
};
const std::vector<Query>& Queries()
{
    static const std::vector<Query> queries = {
        {{{6, 6, 8}, {{1, 2, 1}, {2, 3, 1}}}, false, "[#6]~[#6]~[#8]"},
        {{
             {6, 6, 6, 6, 6, 6},
             {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}},
         },
         false,
         "[#6]1~[#6]~[#6]~[#6]~[#6]~[#6]1"},
        {{{7, 6, 8}, {{1, 2, 1}, {2, 3, 2}}}, true, "[#7]-[#6]=[#8]"},
        {{{6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}}},
         false,
         "[#6]1~[#6]~[#6]~[#6]~[#6]1"},
    };
    return queries;
}

int64_t OurRings(std::vector<std::unique_ptr<orv::TCTab>>& tables)
{
    // Adding up the results gives the caller one value to keep, so the work cannot be optimised
    // away.
    int64_t rings = 0;
    for (auto& t : tables)
        rings += t->CalcAttributes();
    return rings;
}

int64_t OurHits(const std::vector<std::unique_ptr<orv::TCTab>>& tables,
                const std::vector<std::unique_ptr<orv::TCTab>>& queries)
{
    // The tables in queries must stand in the order of Queries(), because the bond type flag is
    // looked up by the same index.
    int64_t hits = 0;
    // Room for the atom mapping of a search, reused from one search to the next; only the returned
    // value is counted.
    std::array<uint8_t, orv::MaxAtoms> map;
    for (const auto& t : tables)
        for (std::size_t q = 0; q < queries.size(); ++q)
            hits += t->SearchSubStruc(*queries[q], map, Queries()[q].CheckBondTypes);
    return hits;
}

void BM_CalcAttributes(benchmark::State& state)
{
    auto tables = Tables();
    for (auto _ : state)
        benchmark::DoNotOptimize(OurRings(tables));
    state.SetItemsProcessed(state.iterations() * kStructures);
}

void BM_SearchSubStruc(benchmark::State& state)
{
    const auto tables = Tables();
    std::vector<std::unique_ptr<orv::TCTab>> queries;
    for (const Query& q : Queries())
        queries.push_back(ToTable(q.G));
    // Assigned anew in each iteration, so the counter shows the hits of one pass, not their sum.
    int64_t hits = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = OurHits(tables, queries));
    state.counters["hits"] = static_cast<double>(hits);
    // An item is one structure searched for one query: 10000 structures and 4 queries make 40000
    // items per iteration.
    state.SetItemsProcessed(state.iterations() * kStructures * static_cast<int64_t>(queries.size()));
}

#if ORV_HAVE_RDKIT
std::vector<std::unique_ptr<RDKit::RWMol>> Mols()
{
    std::vector<std::unique_ptr<RDKit::RWMol>> mols;
    for (const Graph& g : Graphs()) {
        auto m = std::make_unique<RDKit::RWMol>();
        for (const uint8_t z : g.Elements) {
            RDKit::Atom atom(z);
            m->addAtom(&atom, true, false);  // copied
        }
        // RDKit numbers atoms from 0, the graph from 1, hence the subtraction.
        for (const auto& e : g.Bonds)
            m->addBond(static_cast<unsigned>(e.A - 1),
                       static_cast<unsigned>(e.B - 1),
                       e.Type == 2 ? RDKit::Bond::DOUBLE : RDKit::Bond::SINGLE);
        // These molecules are not sanitised, so this call is what sets up their ring information
        // before they are searched or reset.
        RDKit::MolOps::fastFindRings(*m);
        mols.push_back(std::move(m));
    }
    return mols;
}
#endif

// Both on the same structures in each iteration: our time, RDKit's and their ratio
// (ours / RDKit; below 1 means faster).
void BM_RingsVsRDKit(benchmark::State& state)
{
#if ORV_HAVE_RDKIT
    using Clock = std::chrono::steady_clock;
    auto tables = Tables();
    auto mols = Mols();
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(OurRings(tables));
        const auto t1 = Clock::now();
        int64_t rings = 0;
        for (auto& m : mols) {
            // Drops the rings of the previous iteration, so that findSSSR does its full work
            // again.
            m->getRingInfo()->reset();
            rings += RDKit::MolOps::findSSSR(*m);
        }
        benchmark::DoNotOptimize(rings);
        const auto t2 = Clock::now();
        ours += orv::bench::Milliseconds(t0, t1);
        ref += orv::bench::Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "rdkit_ms");
#else
    state.SkipWithError(
        "RDKit was not found when configuring: reference skipped "
        "(tools/install-deps --bench installs librdkit-dev)");
#endif
}

void BM_SubstructVsRDKit(benchmark::State& state)
{
#if ORV_HAVE_RDKIT
    using Clock = std::chrono::steady_clock;
    const auto tables = Tables();
    const auto mols = Mols();
    std::vector<std::unique_ptr<orv::TCTab>> queries;
    std::vector<std::unique_ptr<RDKit::RWMol>> rdQueries;
    for (const Query& q : Queries()) {
        queries.push_back(ToTable(q.G));
        rdQueries.emplace_back(RDKit::SmartsToMol(q.Smarts));
    }
    double ours = 0, ref = 0;
    int64_t ourHits = 0, refHits = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ourHits = OurHits(tables, queries));
        const auto t1 = Clock::now();
        // Starts from 0 in each iteration so that it can be compared with ourHits, which also
        // holds one pass.
        refHits = 0;
        // Filled by the search but not read. SubstructMatch answers yes or no here, so a structure
        // adds at most one hit per query.
        RDKit::MatchVectType match;
        for (const auto& m : mols)
            for (const auto& q : rdQueries)
                refHits += RDKit::SubstructMatch(*m, *q, match);
        benchmark::DoNotOptimize(refHits);
        const auto t2 = Clock::now();
        ours += orv::bench::Milliseconds(t0, t1);
        ref += orv::bench::Milliseconds(t1, t2);
    }
    // Compares the last iteration's counts. If they differ, the two sides did different work, and
    // an error is reported instead of times.
    if (ourHits != refHits) {
        state.SkipWithError("SearchSubStruc and RDKit disagree on the number of hits");
        return;
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["hits"] = static_cast<double>(ourHits);
    state.counters["ours_ms"] = ours / iters;
    state.counters["rdkit_ms"] = ref / iters;
    state.counters["ratio"] = ours / ref;
#else
    state.SkipWithError(
        "RDKit was not found when configuring: reference skipped "
        "(tools/install-deps --bench installs librdkit-dev)");
#endif
}

}  // namespace

BENCHMARK(BM_CalcAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingsVsRDKit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSubStruc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstructVsRDKit)->Unit(benchmark::kMillisecond);
