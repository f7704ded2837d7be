// Agglomerative hierarchical clustering by the Lance-Williams recurrence, with the merge
// list and the dendrogram positions.
#include "orvikon/numerics/math2.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvikon/foundation/univconst.h"
#include "orvikon/numerics/math2_p.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

namespace orv {

namespace {

// The distance of cluster k to the union of a and b.
long double LanceWilliamsDist(TClusterMethod Method, long double dak, long double dbk, long double dab, long double na,
                              long double nb, long double nk, long double alpha)
{
    switch (Method) {
    case cmSingleLink:
        return std::min(dak, dbk);
    case cmCompleteLink:
        return std::max(dak, dbk);
    case cmWard:
        return ((nk + na) * dak + (nk + nb) * dbk - nk * dab) / (nk + na + nb);
    case cmAvgLink:
        return (dak + dbk) / 2;
    case cmFlexLink:
        return alpha * (dak + dbk) + (1 - 2 * alpha) * dab;
    }
    return 0;
}

// The order in which pairs compete: NaN and values from MaxReal on all count as MaxReal,
// so that when no pair lies below it the first active pair is taken.
inline double Key(double d)
{
    constexpr double kStart = static_cast<double>(MaxReal);
    return std::isnan(d) || d >= kStart ? kStart : d;
}

// The n x n distances with, for every active row, its closest active partner further on
// (the first one on equal distances). The closest pair overall is then the row with the
// smallest cached minimum (the first on equal values): the pair an ordered scan of all
// pairs would find.
class PairSearch {
public:
    PairSearch(int32_t n, std::vector<double> d)
        : n_(n), d_(std::move(d)), active_(static_cast<size_t>(n) + 1, true), best_(static_cast<size_t>(n) + 1, 0)
    {
        for (int32_t a = 1; a < n_; ++a)
            Rescan(a);
    }
    double& D(int32_t a, int32_t b)
    {
        return d_[static_cast<size_t>(a - 1) * static_cast<size_t>(n_) + static_cast<size_t>(b - 1)];
    }
    bool Active(int32_t a) const { return active_[static_cast<size_t>(a)]; }
    // The closest active pair (a < b); false when fewer than two rows are active.
    bool Closest(int32_t& a, int32_t& b)
    {
        a = 0;
        double best = 0;
        for (int32_t r = 1; r < n_; ++r) {
            if (!Active(r) || Partner(r) == 0) continue;
            const double k = Key(D(r, Partner(r)));
            if (a == 0 || k < best) {
                a = r;
                best = k;
            }
        }
        if (a == 0) return false;
        b = Partner(a);
        return true;
    }
    // Row a has left; row b's distances have changed.
    void Merged(int32_t a, int32_t b)
    {
        active_[static_cast<size_t>(a)] = false;
        for (int32_t r = 1; r < n_; ++r) {
            if (!Active(r)) continue;
            const int32_t p = Partner(r);
            if (r == b || p == 0 || p == a || p == b) {
                Rescan(r);
            } else if (r < b) {
                const double k = Key(D(r, b));
                const double kp = Key(D(r, p));
                if (k < kp || (k == kp && b < p)) best_[static_cast<size_t>(r)] = b;
            }
        }
    }

private:
    int32_t Partner(int32_t a) const { return best_[static_cast<size_t>(a)]; }
    void Rescan(int32_t a)
    {
        int32_t p = 0;
        double best = 0;
        for (int32_t b = a + 1; b <= n_; ++b) {
            if (!Active(b)) continue;
            const double k = Key(D(a, b));
            if (p == 0 || k < best) {
                p = b;
                best = k;
            }
        }
        best_[static_cast<size_t>(a)] = p;
    }

    int32_t n_;
    std::vector<double> d_;
    std::vector<bool> active_;
    std::vector<int32_t> best_;
};

}  // namespace

int32_t AgglomClustering(const TMatrix* Data, TDistMode DistMode, TClusterMethod Method, double FlexAlpha,
                         TIntMatrix* ClustRes, TVector* ClustDist, TVector* DendroX)
{
    if (!Data || !ClustRes || !ClustDist || !DendroX) return 0;
    const long double alpha = std::clamp(FlexAlpha, 0.5, 1.0);
    const int32_t n = Data->NrRows();
    std::vector<double> dist(static_cast<size_t>(n) * static_cast<size_t>(n));
    {
        TMatrix dm(n, n);
        if (const int32_t code = Data->CalcDistMat(DistMode, &dm); code != 0) return code;
        for (int32_t r = 1; r <= n; ++r)
            for (int32_t c = 1; c <= n; ++c) {
                const double x = dm.GetVal(c, r);
                // Similarities: the most similar pair is the closest.
                dist[static_cast<size_t>(r - 1) * static_cast<size_t>(n) + static_cast<size_t>(c - 1)] =
                    DistMode == dmJaccard ? 1 - x : x;
            }
    }
    // Output sizes; a failed resize only loses the places outside (the containers' rule).
    if (DendroX->NrElem() != 2 * n - 1) (void)DendroX->Resize(2 * n - 1);
    if (n == 1) {
        DendroX->SetVal(1, 1);
        return 0;
    }
    if (ClustDist->NrElem() != n - 1) (void)ClustDist->Resize(n - 1);
    if (ClustRes->NrRows() != n - 1 || ClustRes->NrCols() != 3) (void)ClustRes->Resize(3, n - 1);

    std::vector<int32_t> id(static_cast<size_t>(n) + 1);
    std::vector<int32_t> size(static_cast<size_t>(n) + 1, 1);
    for (int32_t p = 1; p <= n; ++p)
        id[static_cast<size_t>(p)] = p;
    std::vector<int32_t> part1(static_cast<size_t>(n)), part2(static_cast<size_t>(n));

    PairSearch pairs(n, std::move(dist));
    for (int32_t s = 1; s <= n - 1; ++s) {
        detail::AdvanceMath2Progress();
        int32_t a = 0, b = 0;
        if (!pairs.Closest(a, b)) break;
        const double dab = pairs.D(a, b);
        const auto ua = static_cast<size_t>(a);
        const auto ub = static_cast<size_t>(b);
        for (int32_t k = 1; k <= n; ++k) {
            // Rows that left, and the pair itself, no longer take part.
            if (k == a || k == b || !pairs.Active(k)) continue;
            const double x = static_cast<double>(LanceWilliamsDist(
                Method, pairs.D(a, k), pairs.D(b, k), dab, size[ua], size[ub], size[static_cast<size_t>(k)], alpha));
            pairs.D(k, b) = x;
            pairs.D(b, k) = x;
        }
        pairs.Merged(a, b);
        part1[static_cast<size_t>(s)] = id[ua];
        part2[static_cast<size_t>(s)] = id[ub];
        ClustRes->SetVal(1, s, id[ua]);
        ClustRes->SetVal(2, s, id[ub]);
        ClustRes->SetVal(3, s, n + s);
        ClustDist->SetVal(s, dab);
        id[ub] = n + s;
        size[ub] += size[ua];
        id[ua] = 0;
        size[ua] = 0;
    }

    // Leaf order: the last merge's first part, then its second; inside, every merged
    // cluster lists its second part before its first.
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(n));
    std::vector<int32_t> stack = {part2[static_cast<size_t>(n - 1)], part1[static_cast<size_t>(n - 1)]};
    while (!stack.empty()) {
        const int32_t c = stack.back();
        stack.pop_back();
        if (c <= n) {
            order.push_back(c);
        } else {
            stack.push_back(part1[static_cast<size_t>(c - n)]);
            stack.push_back(part2[static_cast<size_t>(c - n)]);
        }
    }
    std::vector<double> x(static_cast<size_t>(2 * n));
    for (size_t p = 0; p < order.size(); ++p)
        x[static_cast<size_t>(order[p])] = static_cast<double>(p + 1);
    for (int32_t s = 1; s <= n - 1; ++s)
        x[static_cast<size_t>(n + s)] = (x[static_cast<size_t>(part1[static_cast<size_t>(s)])] +
                                         x[static_cast<size_t>(part2[static_cast<size_t>(s)])]) /
                                        2;
    for (int32_t c = 1; c <= 2 * n - 1; ++c)
        DendroX->SetVal(c, x[static_cast<size_t>(c)]);
    return 0;
}

}  // namespace orv
