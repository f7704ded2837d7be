// Random generators beside the process-wide Random, and Math1's start-up work.
#include "orvikon/foundation/math1.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "orvikon/rtl/random.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The normal generator's spare: the second value of the last pair.
bool gaussHasSpare = false;
double gaussSpare = 0;

// The three seeds of LongRand and their moduli (all three are prime).
int32_t longSeed1 = 1;
int32_t longSeed2 = 1;
int32_t longSeed3 = 1;
constexpr int32_t kMod1 = 1001003;
constexpr int32_t kMod2 = 990923;
constexpr int32_t kMod3 = 1400423;

constexpr int32_t kMinResolution = 10;
constexpr int32_t kMaxResolution = 4000;
constexpr int32_t kDefaultResolution = 500;

// A zero seed would keep its generator at 0 for ever; it becomes 1.
int32_t NonZeroSeed(int32_t s)
{
    return s == 0 ? 1 : s;
}

// |(t shifted left by Bits, in 32 bits) xor t| mod kMod2; the shift wraps as in 32-bit code,
// and the absolute value is taken in 64 bits so that -2^31 cannot overflow.
int32_t MixedSeed(int32_t t, int Bits)
{
    const auto shifted = static_cast<int32_t>(static_cast<uint32_t>(t) << Bits);
    const int64_t mixed = std::llabs(static_cast<int64_t>(shifted ^ t));
    return static_cast<int32_t>(mixed % kMod2);
}

bool HasPositiveEntry(const std::vector<double>& table)
{
    for (double p : table)
        if (p > 0) return true;
    return false;
}

std::vector<double> UniformTable(int32_t R)
{
    return std::vector<double>(static_cast<size_t>(R), 1.0);
}

}  // namespace

bool BRandom(double Probability)
{
    if (Probability >= 1) return true;
    return Random() < Probability;
}

double GRandom()
{
    if (gaussHasSpare) {
        gaussHasSpare = false;
        return gaussSpare;
    }
    gaussHasSpare = true;
    double a = 0;
    double b = 0;
    double s = 0;
    do {
        a = 2 * Random() - 1;
        b = 2 * Random() - 1;
        s = static_cast<double>(static_cast<long double>(a) * a + static_cast<long double>(b) * b);
    } while (!(s > 0 && s < 1));
    const long double f = std::sqrt(-2 * std::log(static_cast<long double>(s)) / s);
    gaussSpare = static_cast<double>(a * f);
    return static_cast<double>(b * f);
}

double LongRand(int32_t Seed)
{
    if (Seed != 0) {
        const int32_t t = Seed % kMod2;  // the remainder keeps the sign of Seed
        longSeed1 = NonZeroSeed(std::abs(t));
        longSeed2 = NonZeroSeed(MixedSeed(t, 8));
        longSeed3 = NonZeroSeed(MixedSeed(t, 16));
    }
    // Each product stays below 2^31: the seeds stay below their moduli.
    longSeed1 = longSeed1 * 1187 % kMod1;
    longSeed2 = longSeed2 * 983 % kMod2;
    longSeed3 = longSeed3 * 1283 % kMod3;
    const auto r =
        static_cast<double>(static_cast<long double>(longSeed1) / kMod1 + static_cast<long double>(longSeed2) / kMod2 +
                            static_cast<long double>(longSeed3) / kMod3);
    return r - std::trunc(r);
}

double WeibullDensity(double X, double Shape, double Scale)
{
    if (X <= 0 || Scale <= 0) return 0;
    // Each power as exp(exponent x ln base), as the density has always been computed.
    auto power = [](long double base, long double exponent) { return std::exp(exponent * std::log(base)); };
    const long double x = X;
    const long double k = Shape;
    const long double lambda = Scale;
    return static_cast<double>(k * power(x, k - 1) / power(lambda, k) * std::exp(-power(x / lambda, k)));
}

TRandGen::TRandGen()
{
    try {
        prob_ = UniformTable(kDefaultResolution);
    } catch (const std::bad_alloc&) {
        throw EORVMath1Error("not enough memory on heap");
    }
}

TRandGen::~TRandGen() = default;

void TRandGen::SetResolution(int32_t R)
{
    R = R < kMinResolution ? kMinResolution : (R > kMaxResolution ? kMaxResolution : R);
    try {
        prob_ = UniformTable(R);  // the old table stays when this throws
    } catch (const std::bad_alloc&) {
        throw EORVMath1Error("not enough memory");
    }
}

double TRandGen::Probability(int32_t i) const noexcept
{
    if (i < 1 || i > Resolution()) return 0;
    return prob_[static_cast<size_t>(i - 1)];
}

void TRandGen::SetProbability(int32_t i, double P) noexcept
{
    if (i < 1 || i > Resolution()) return;
    P = P < 0 ? 0 : (P > 1 ? 1 : P);
    prob_[static_cast<size_t>(i - 1)] = P;
}

double TRandGen::Lambda(int32_t i) const noexcept
{
    if (i < 1) return LowBound;
    if (i > Resolution()) return HighBound;
    return static_cast<double>(LowBound + (static_cast<long double>(HighBound) - LowBound) * (i - 1) / Resolution());
}

int32_t TRandGen::IndexOfLambda(double X) const noexcept
{
    // Decided by comparison first, so equal bounds never divide; a NaN lies below.
    if (!(X >= LowBound)) return 0;
    if (X >= HighBound) return Resolution() + 1;
    // LowBound <= X < HighBound: the quotient lies in [0, Resolution].
    const long double q =
        (static_cast<long double>(X) - LowBound) * Resolution() / (static_cast<long double>(HighBound) - LowBound);
    const auto k = static_cast<int32_t>(std::floor(q)) + 1;
    return k > Resolution() ? Resolution() + 1 : k;
}

double TRandGen::GetRandNum() const
{
    const int32_t R = Resolution();
    const long double width = static_cast<long double>(HighBound) - LowBound;
    for (uint32_t tries = 1;; ++tries) {
        const int32_t k = Random(R) + 1;
        const double u = Random();
        const long double pk = prob_[static_cast<size_t>(k - 1)];
        const long double p = k < R ? pk + (prob_[static_cast<size_t>(k)] - pk) * u
                                    : (1 - u) * pk;  // the density falls to 0 at HighBound
        if (p >= 1 || Random() < p) return static_cast<double>(LowBound + (k + u - 1) * width / R);
        // After many rejections, make sure some bin can be accepted at all; a table
        // without a positive entry gives a uniform draw over the interval instead.
        if (tries % 64 == 0 && !HasPositiveEntry(prob_)) return static_cast<double>(LowBound + Random() * width);
    }
}

void TRandGen::Normalize() noexcept
{
    // Starts from the first entry, so that entries beyond +-MaxReal are mapped too.
    double lo = prob_.front();
    double hi = prob_.front();
    for (double p : prob_) {
        if (p < lo) lo = p;
        if (p > hi) hi = p;
    }
    if (lo == hi) return;
    const long double span = static_cast<long double>(hi) - lo;
    for (double& p : prob_)
        p = static_cast<double>((p - static_cast<long double>(lo)) / span);
}

void TRandGen::NormalDistri(double Mean, double Sigma) noexcept
{
    for (int32_t i = 1; i <= Resolution(); ++i) {
        const long double d = static_cast<long double>(Lambda(i)) - Mean;
        prob_[static_cast<size_t>(i - 1)] =
            static_cast<double>(std::exp(-d * d / 2 / (static_cast<long double>(Sigma) * Sigma)));
    }
}

void TRandGen::WeibullDistri(double Shape, double Scale) noexcept
{
    for (int32_t i = 1; i <= Resolution(); ++i)
        prob_[static_cast<size_t>(i - 1)] = WeibullDensity(Lambda(i), Shape, Scale);
}

void TRandGen::UniformDistri() noexcept
{
    for (double& p : prob_)
        p = 1.0;
}

void Math1Startup()
{
    AbortMathProc = false;
    gaussHasSpare = false;
    gaussSpare = 0;
    // u x 990000 lies in [0, 990000], so the rounded seeds fit.
    longSeed1 = NonZeroSeed(static_cast<int32_t>(Round(Random() * 990000.0L)));
    longSeed2 = NonZeroSeed(static_cast<int32_t>(Round(Random() * 990000.0L)));
    longSeed3 = NonZeroSeed(static_cast<int32_t>(Round(Random() * 990000.0L)));
    MathFeedBackProc = nullptr;
    ProcStat = 0;
}

}  // namespace orv
