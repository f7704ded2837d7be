#include "orvikon/chemistry/cform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "orvikon/chemistry/cdata.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The byte fields hold at most this; a larger mass number or count makes a part unreadable.
constexpr int32_t MaxByteValue = 255;

// Digits are accumulated up to just past a byte and held there, so a long run of digits can
// neither overflow nor wrap back into range.
void AddDigit(int32_t& Value, char Digit)
{
    Value = std::min(Value * 10 + (Digit - '0'), MaxByteValue + 1);
}

enum TScanClass : uint8_t { scDigit, scLetter, scSeparator, scIgnored };

TScanClass ClassOf(char C)
{
    if (C >= '0' && C <= '9') return scDigit;
    if (C >= 'A' && C <= 'Z') return scLetter;
    if (C == ' ' || C == ',' || C == '.') return scSeparator;
    return scIgnored;
}

char UpCase(char C)
{
    return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
}

// The atomic number of an upper-case symbol: D is hydrogen, else the first element whose
// symbol matches ignoring case; 0 for none.
int32_t AtomicNumberNoCase(const std::string& Symbol)
{
    if (Symbol == "D") return 1;
    for (int32_t z = 1; z <= MaxElem; ++z) {
        const std::string s = CElemSymb(z);
        if (s.size() != Symbol.size()) continue;
        if (std::equal(s.begin(), s.end(), Symbol.begin(), [](char a, char b) { return UpCase(a) == b; })) return z;
    }
    return 0;
}

bool InPartRange(int32_t Index, int32_t NumAtoms)
{
    return Index >= 1 && Index <= std::clamp(NumAtoms, 0, MaxFormulaParts);
}

}  // namespace

// ---------------------------------------------------------------------------------------

int32_t TFormulaRec::PartsInUse() const
{
    return std::clamp(NumAtoms, 0, MaxFormulaParts);
}

void TFormulaRec::SetNumAtoms(int32_t Value)
{
    if (Value >= 1 && Value <= MaxFormulaParts) NumAtoms = Value;
}

int32_t TFormulaRec::GetAtNum(int32_t Index) const
{
    return InPartRange(Index, NumAtoms) ? AtNum[Index] : 0;
}

int32_t TFormulaRec::GetAtWgt(int32_t Index) const
{
    return InPartRange(Index, NumAtoms) ? AtWgt[Index] : 0;
}

int32_t TFormulaRec::GetAtCnt(int32_t Index) const
{
    return InPartRange(Index, NumAtoms) ? AtCnt[Index] : 0;
}

void TFormulaRec::SetAtNum(int32_t Index, int32_t Value)
{
    if (InPartRange(Index, NumAtoms) && Value >= 1 && Value <= MaxElem) AtNum[Index] = static_cast<uint8_t>(Value);
}

void TFormulaRec::SetAtWgt(int32_t Index, int32_t Value)
{
    if (InPartRange(Index, NumAtoms)) AtWgt[Index] = static_cast<uint8_t>(Value & 0xFF);
}

void TFormulaRec::SetAtCnt(int32_t Index, int32_t Value)
{
    if (InPartRange(Index, NumAtoms)) AtCnt[Index] = static_cast<uint8_t>(Value & 0xFF);
}

bool ScanNextFormPart(std::string_view Text, int32_t& Pos, int32_t& AtNum, int32_t& MassNum, int32_t& Count)
{
    std::string symbol;
    int32_t mass = 0;
    int32_t count = 0;
    int state = 0;
    const auto length = static_cast<int64_t>(Text.size());
    int64_t pos = std::max<int64_t>(Pos, 1);
    // Each row of the state table: what a digit, a letter and a separator do. A character
    // that ends the part is left unread for the next call.
    bool ended = false;
    for (; pos <= length && !ended; ++pos) {
        const char c = UpCase(Text[static_cast<size_t>(pos - 1)]);
        const TScanClass cls = ClassOf(c);
        if (cls == scIgnored) continue;
        switch (state) {
        case 0:
        case 1:
        case 2:
            if (cls == scDigit) {
                if (state == 2) {
                    ended = true;
                    break;
                }
                AddDigit(mass, c);
                state = 1;
            } else if (cls == scLetter) {
                symbol += c;
                state = 3;
            } else if (state == 1) {
                state = 2;
            }
            break;
        case 3:
        case 4:
            if (cls == scDigit) {
                AddDigit(count, c);
                state = 5;
            } else if (cls == scLetter) {
                if (state == 4) {
                    ended = true;
                    break;
                }
                symbol += c;
            } else {
                state = 4;
            }
            break;
        default:  // 5: in the count
            if (cls == scDigit)
                AddDigit(count, c);
            else
                ended = true;
            break;
        }
        if (ended) break;
    }
    Pos = static_cast<int32_t>(std::min<int64_t>(pos, std::numeric_limits<int32_t>::max()));

    if (symbol.empty()) return false;
    const int32_t z = AtomicNumberNoCase(symbol);
    if (z == 0) return false;
    if (mass > MaxByteValue || count > MaxByteValue) return false;
    const int32_t massNum = mass != 0 ? mass : symbol == "D" ? 2 : IntAtWeight(z);
    // An element's own nominal mass may exceed a byte too (fermium: 257).
    if (massNum > MaxByteValue) return false;
    AtNum = z;
    MassNum = massNum;
    Count = count != 0 ? count : 1;
    return true;
}

void TFormulaRec::ReadFromString(std::string_view Text)
{
    NumAtoms = 0;
    int32_t pos = 1;
    int32_t z = 0, mass = 0, count = 0;
    while (NumAtoms < MaxFormulaParts && ScanNextFormPart(Text, pos, z, mass, count)) {
        ++NumAtoms;
        AtNum[NumAtoms] = static_cast<uint8_t>(z);
        AtWgt[NumAtoms] = static_cast<uint8_t>(mass);
        AtCnt[NumAtoms] = static_cast<uint8_t>(count);
    }
}

std::string ChemElem(int32_t AtNum, int32_t MassNum, int32_t Count, uint8_t Mode)
{
    if (AtNum < 1 || AtNum > MaxElem || Count < 1) return {};
    const std::string symbol = AtNum == 1 && MassNum == 2 ? "D" : CElemSymb(AtNum);
    const std::string count = Count > 1 ? std::to_string(Count) : std::string();
    if (Mode == 1) return std::to_string(MassNum) + symbol + count;
    return symbol + count;
}

std::string TFormulaRec::AsString(int32_t Mode) const
{
    if (NumAtoms < 1 || NumAtoms > MaxFormulaParts) return {};
    const uint8_t mode = Mode == 1 ? 1 : 0;
    std::string text;
    for (int32_t i = 1; i <= NumAtoms; ++i) {
        const std::string part = ChemElem(AtNum[i], AtWgt[i], AtCnt[i], mode);
        text += part;
        // Digits after a symbol and a blank are read as its count: before another part's
        // mass number, a count of 1 is written out.
        if (mode == 1 && AtCnt[i] == 1 && i < NumAtoms && !part.empty()) text += '1';
        text += ' ';
    }
    return text;
}

int32_t TFormulaRec::CompareTo(const TFormulaRec& Other) const
{
    if (PartsInUse() == 0 || Other.PartsInUse() == 0) return -2;
    struct TSpecies {
        uint8_t AtNum;
        uint8_t AtWgt;
        int32_t Count;
    };
    // Both formulas together hold at most 40 distinct species.
    std::array<TSpecies, 2 * MaxFormulaParts> list{};
    int32_t used = 0;
    auto add = [&](const TFormulaRec& f, int32_t sign) {
        for (int32_t i = 1; i <= f.PartsInUse(); ++i) {
            const auto end = list.begin() + used;
            auto it = std::find_if(
                list.begin(), end, [&](const TSpecies& s) { return s.AtNum == f.AtNum[i] && s.AtWgt == f.AtWgt[i]; });
            if (it == end) list[used++] = {f.AtNum[i], f.AtWgt[i], 0};
            it->Count += sign * f.AtCnt[i];
        }
    };
    add(*this, 1);
    add(Other, -1);
    bool anyPositive = false, anyNegative = false;
    for (int32_t i = 0; i < used; ++i) {
        anyPositive |= list[i].Count > 0;
        anyNegative |= list[i].Count < 0;
    }
    if (!anyPositive && !anyNegative) return 0;
    if (!anyNegative) return 1;
    if (!anyPositive) return 2;
    return -1;
}

void TFormulaRec::Clear()
{
    *this = TFormulaRec();
}

double TFormulaRec::ChemMolWgt() const
{
    double w = 0.0;
    for (int32_t i = 1; i <= PartsInUse(); ++i)
        w += ChemAtWeight(AtNum[i]) * AtCnt[i];
    return w;
}

int32_t TFormulaRec::NominalMolWgt() const
{
    int32_t w = 0;
    for (int32_t i = 1; i <= PartsInUse(); ++i)
        w += int32_t{AtWgt[i]} * AtCnt[i];
    return w;
}

// ---------------------------------------------------------------------------------------

bool IsPlausibleFormula(const TFormulaRec& Formula)
{
    // Every part of an element counts, so 12C and 13C parts add up.
    int32_t halogensAndH = 0, bonds = 2;
    for (int32_t i = 1; i <= Formula.PartsInUse(); ++i) {
        const int32_t n = Formula.AtCnt[i];
        switch (Formula.AtNum[i]) {
        case 1:
        case 9:
        case 17:
        case 35:
        case 53:
            halogensAndH += n;
            break;
        case 6:
            bonds += 2 * n;
            break;
        case 7:
            bonds += n;
            break;
        default:
            break;
        }
    }
    return halogensAndH <= bonds;
}

bool TFormulaSearch::InitFindFormula(double Mass, double Tolerance, const TFormulaRec& Low, const TFormulaRec& High)
{
    SearchMass = Mass;
    SearchTolerance = Tolerance;
    SearchLow = Low;
    SearchHigh = High;
    for (int32_t k = 1; k <= High.PartsInUse(); ++k)
        SearchCounts[k] = High.AtCnt[k];
    return true;
}

bool TFormulaSearch::StepOdometer(int32_t Parts)
{
    for (int32_t k = Parts; k >= 1; --k) {
        if (--SearchCounts[k] >= SearchLow.AtCnt[k]) return false;
        SearchCounts[k] = SearchHigh.AtCnt[k];
    }
    return true;
}

namespace {

// The counts of the last part that can hit, [From, To] within [Lowest, Highest]: a prefix
// of mass Prefix plus c times Weight must lie within Tolerance of Mass. The bounds are
// widened for rounding, so every count outside them misses and every count inside is still
// tested exactly; From > To when none can hit.
void ExactWindow(double Prefix, double Weight, double Mass, double Tolerance, int32_t Lowest, int32_t Highest,
                 int32_t& From, int32_t& To)
{
    From = Lowest;
    To = Highest;
    if (!(Weight > 0.0)) return;
    const double slack = 1.0 + (std::fabs(Mass) + std::fabs(Prefix) + std::fabs(Tolerance)) * 1e-9 / Weight;
    const double lo = std::ceil((Mass - Tolerance - Prefix) / Weight - slack);
    const double hi = std::floor((Mass + Tolerance - Prefix) / Weight + slack);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    From = static_cast<int32_t>(std::clamp<double>(lo, Lowest, Highest + 1.0));
    To = static_cast<int32_t>(std::clamp<double>(hi, Lowest - 1.0, Highest));
}

}  // namespace

bool TFormulaSearch::FindFormulaIntern(bool NominalMass, bool CheckPlausibility, TFormulaRec& Formula)
{
    const int32_t n = SearchHigh.NumAtoms;
    if (n < 1 || n > MaxFormulaParts) return false;

    // The per-part masses once, so the walk itself only multiplies and adds.
    std::array<double, MaxFormulaParts + 1> exact{};
    std::array<int64_t, MaxFormulaParts + 1> nominal{};
    for (int32_t k = 1; k <= n; ++k) {
        exact[k] = ExactAtWeight(SearchHigh.AtNum[k]);
        nominal[k] = SearchHigh.AtWgt[k];
    }
    // Every candidate weighs 0..20 x 255 x 255: a target held within +-2^40 compares as the
    // rounded mass does, and no difference with it can overflow. A NaN names no mass; -1 is
    // one that no candidate has.
    constexpr int64_t TargetLimit = int64_t{1} << 40;
    const int64_t target =
        std::isnan(SearchMass)
            ? -1
            : std::clamp<int64_t>(Round(static_cast<long double>(SearchMass)), -TargetLimit, TargetLimit);

    // One pass of the loop is one run of the last (fastest) part from its current count
    // down to its lowest, with the other counts fixed: only the counts that can hit are
    // tested, in the odometer's order, each by the same sum a candidate-by-candidate walk
    // would form, so the hits and the odometer after each call are that walk's.
    TFormulaRec candidate = SearchHigh;
    while (true) {
        const int32_t current = SearchCounts[n];
        const int32_t lowest = std::min<int32_t>(current, SearchLow.AtCnt[n]);
        int64_t nominalPrefix = 0;
        double exactPrefix = 0.0;
        for (int32_t k = 1; k < n; ++k) {
            nominalPrefix += SearchCounts[k] * nominal[k];
            exactPrefix += SearchCounts[k] * exact[k];
        }
        int32_t from = lowest, to = current;
        if (NominalMass) {
            const int64_t rest = target - nominalPrefix;
            if (nominal[n] != 0) {
                const bool fits = rest % nominal[n] == 0 && rest / nominal[n] >= lowest && rest / nominal[n] <= current;
                from = fits ? static_cast<int32_t>(rest / nominal[n]) : 1;
                to = fits ? from : 0;
            } else if (rest != 0) {
                from = 1, to = 0;
            }
        } else {
            ExactWindow(exactPrefix, exact[n], SearchMass, SearchTolerance, lowest, current, from, to);
        }
        for (int32_t c = to; c >= from; --c) {
            const bool hit = NominalMass ? nominalPrefix + c * nominal[n] == target
                                         : std::fabs(exactPrefix + c * exact[n] - SearchMass) < SearchTolerance;
            if (!hit) continue;
            SearchCounts[n] = c;
            for (int32_t k = 1; k <= n; ++k)
                candidate.AtCnt[k] = static_cast<uint8_t>(SearchCounts[k] & 0xFF);
            if (CheckPlausibility && !IsPlausibleFormula(candidate)) continue;
            Formula.NumAtoms = n;
            for (int32_t k = 1; k <= n; ++k) {
                Formula.AtNum[k] = SearchHigh.AtNum[k];
                Formula.AtWgt[k] = SearchHigh.AtWgt[k];
                Formula.AtCnt[k] = candidate.AtCnt[k];
            }
            (void)StepOdometer(n);  // a hit on the last candidate leaves the walk at its start
            return true;
        }
        // None of this run hit: on past its lowest count, into the next run.
        SearchCounts[n] = lowest;
        if (StepOdometer(n)) return false;
    }
}

}  // namespace orv
