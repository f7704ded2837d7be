// Sorting and sorted insertion on untyped arrays, and the progress hooks.
#include "orvikon/foundation/math1.h"

#include <cstring>

namespace orv {

int32_t ProcStat = 0;
TMathFeedBackProc MathFeedBackProc = nullptr;
bool AbortMathProc = false;

namespace {

void AdvanceProcStat()
{
    // The counter is never reset, so a long-running host may see it wrap around.
    ProcStat = static_cast<int32_t>(static_cast<uint32_t>(ProcStat) + 1u);
    if (MathFeedBackProc) MathFeedBackProc(ProcStat);
}

// Element i (1-based) of an array of T starting at Data. Elements are read and written
// through memcpy, so callers' arrays need no particular alignment.
template <class T>
T Load(const void* Data, int32_t i)
{
    T v;
    std::memcpy(&v, static_cast<const unsigned char*>(Data) + (i - 1) * sizeof(T), sizeof(T));
    return v;
}

template <class T>
void Store(void* Data, int32_t i, T v)
{
    std::memcpy(static_cast<unsigned char*>(Data) + (i - 1) * sizeof(T), &v, sizeof(T));
}

// Puts a[i] and a[j] in order without a branch; equal values and NaNs stay where they are.
template <class T, bool Ascending>
bool OrderPair(T* a, int32_t i, int32_t j)
{
    const T x = a[i];
    const T y = a[j];
    const bool outOfOrder = Ascending ? x > y : x < y;
    a[i] = outOfOrder ? y : x;
    a[j] = outOfOrder ? x : y;
    return outOfOrder;
}

template <class T>
void SortTyped(void* Data, int32_t N, bool Ascending)
{
    T* a = static_cast<T*>(Data);  // 0-based here: the passes are the same
    if (Ascending)
        CombSort(
            0, N - 1, N, [a](int32_t i, int32_t j) { return OrderPair<T, true>(a, i, j); }, AdvanceProcStat);
    else
        CombSort(
            0, N - 1, N, [a](int32_t i, int32_t j) { return OrderPair<T, false>(a, i, j); }, AdvanceProcStat);
}

template <class T>
int32_t SortIntoTyped(void* Data, int32_t N, const void* ValuePtr, bool Ascending, bool AllowDuplicates)
{
    const T value = Load<T>(ValuePtr, 1);
    auto placeFits = [&](T x) { return Ascending ? x >= value : x <= value; };
    int32_t i = 1;
    while (i < N && !placeFits(Load<T>(Data, i)))
        ++i;
    const T atPlace = Load<T>(Data, i);
    if (atPlace == value && !AllowDuplicates) return 0;
    if (!placeFits(atPlace)) return 0;
    auto* bytes = static_cast<unsigned char*>(Data);
    std::memmove(bytes + i * sizeof(T), bytes + (i - 1) * sizeof(T), (N - i) * sizeof(T));
    Store<T>(Data, i, value);
    return i;
}

template <class T>
void InsertTyped(void* Data, int32_t N, const void* ValuePtr, int32_t Pos)
{
    auto* bytes = static_cast<unsigned char*>(Data);
    std::memmove(bytes + Pos * sizeof(T), bytes + (Pos - 1) * sizeof(T), (N - Pos) * sizeof(T));
    std::memcpy(bytes + (Pos - 1) * sizeof(T), ValuePtr, sizeof(T));
}

// Calls F.template operator()<T>() with the element type of Kind; false for kinds the
// array routines do not handle.
template <class F>
bool WithElementType(VarType Kind, F&& f)
{
    switch (Kind) {
    case rnum:
    case dnum:
        f.template operator()<double>();
        return true;
    case snum:
        f.template operator()<float>();
        return true;
    case inum:
    case lnum:
        f.template operator()<int32_t>();
        return true;
    default:
        return false;
    }
}

}  // namespace

void SortArray(void* Data, int32_t N, VarType Kind, bool Ascending)
{
    if (Data == nullptr || N < 2) return;
    WithElementType(Kind, [&]<class T>() { SortTyped<T>(Data, N, Ascending); });
}

int32_t SortIntoArray(void* Data, int32_t N, VarType Kind, const void* ValuePtr, bool Ascending, bool AllowDuplicates)
{
    if (Data == nullptr || ValuePtr == nullptr || N < 1) return 0;
    int32_t place = 0;
    WithElementType(Kind, [&]<class T>() { place = SortIntoTyped<T>(Data, N, ValuePtr, Ascending, AllowDuplicates); });
    return place;
}

void InsertIntoArray(void* Data, int32_t N, VarType Kind, const void* ValuePtr, int32_t Pos)
{
    if (Data == nullptr || ValuePtr == nullptr || Pos < 1 || Pos > N) return;
    WithElementType(Kind, [&]<class T>() { InsertTyped<T>(Data, N, ValuePtr, Pos); });
}

}  // namespace orv
