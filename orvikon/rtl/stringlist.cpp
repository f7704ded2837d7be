/*
 * Keeps strings in a vector and converts them to and from line-based text. One byte-wise
 * comparison, with or without ASCII case folding, serves sorting, binary search and linear lookup,
 * so they agree on which strings are equal. While the sorted flag is set, Add places entries by
 * that comparison and Find relies on the resulting order, so turning the flag on or changing the
 * case rule under it sorts the list. The file methods open a file stream and pass it to the stream
 * methods, which work through Text and SetText.
 */
#include "orvikon/rtl/stringlist.h"

#include <algorithm>

#include "orvikon/rtl/stream.h"

namespace orv {

namespace {

int CompareBytes(std::string_view A, std::string_view B, bool CaseSensitive)
{
    const size_t n = std::min(A.size(), B.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII. Folding goes to lower
        // case, which matters for characters between the cases: "Z" sorts before "_" by case, but
        // after it when folded.
        auto a = static_cast<unsigned char>(CaseSensitive ? A[i] : LowerCaseChar(A[i]));
        auto b = static_cast<unsigned char>(CaseSensitive ? B[i] : LowerCaseChar(B[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter comes first.
    return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

}  // namespace

std::string LowerCase(std::string_view S)
{
    std::string r(S);
    for (char& c : r)
        c = LowerCaseChar(c);
    return r;
}

std::string UpperCase(std::string_view S)
{
    std::string r(S);
    for (char& c : r)
        c = UpperCaseChar(c);
    return r;
}

int CompareStr(std::string_view A, std::string_view B)
{
    return CompareBytes(A, B, true);
}

int CompareText(std::string_view A, std::string_view B)
{
    return CompareBytes(A, B, false);
}

int TStringList::CompareStrings(std::string_view A, std::string_view B) const
{
    return CompareBytes(A, B, caseSensitive_);
}

void TStringList::CheckIndex(int32_t Index, int32_t Limit) const
{
    if (Index < 0 || Index >= Limit) throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

const std::string& TStringList::Strings(int32_t Index) const
{
    CheckIndex(Index, Count());
    // The reference points into the list, so it must not be kept across calls that change the
    // list.
    return items_[static_cast<size_t>(Index)];
}

void TStringList::SetStrings(int32_t Index, std::string S)
{
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(Index, Count());
    items_[static_cast<size_t>(Index)] = std::move(S);
}

int32_t TStringList::Add(std::string S)
{
    // duplicates_ is not consulted for an unsorted list.
    if (!sorted_) {
        items_.push_back(std::move(S));
        return Count() - 1;
    }
    int32_t index = 0;
    // Find sets index to the insertion place even when S is absent: adding "b" to "a", "c" gives
    // 1. With dupIgnore the existing entry stays and its index is returned; with dupAccept the new
    // one goes in front of its equals.
    if (Find(S, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
    }
    items_.insert(items_.begin() + index, std::move(S));
    return index;
}

void TStringList::AddStrings(const TStringList& Other)
{
    for (const auto& s : Other.items_)
        Add(s);
}

void TStringList::Insert(int32_t Index, std::string S)
{
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    // The limit is one higher than elsewhere so that Index == Count appends.
    CheckIndex(Index, Count() + 1);
    items_.insert(items_.begin() + Index, std::move(S));
}

void TStringList::Delete(int32_t Index)
{
    CheckIndex(Index, Count());
    items_.erase(items_.begin() + Index);
}

void TStringList::Exchange(int32_t Index1, int32_t Index2)
{
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
}

int32_t TStringList::IndexOf(std::string_view S) const
{
    // The binary search is valid only in sorted order; otherwise the scan also returns the
    // leftmost match.
    if (sorted_) {
        int32_t index = 0;
        return Find(S, index) ? index : -1;
    }
    for (size_t i = 0; i < items_.size(); ++i)
        if (CompareStrings(items_[i], S) == 0) return static_cast<int32_t>(i);
    return -1;
}

bool TStringList::Find(std::string_view S, int32_t& Index) const
{
    // The first of equal entries, so that IndexOf finds the leftmost.
    const auto it =
        std::lower_bound(items_.begin(), items_.end(), S, [this](const std::string& item, std::string_view key) {
            return CompareStrings(item, key) < 0;
        });
    Index = static_cast<int32_t>(it - items_.begin());
    return it != items_.end() && CompareStrings(*it, S) == 0;
}

void TStringList::Sort()
{
    // Equal entries keep their relative order: "b", "A", "a" becomes "A", "a", "b" when case is
    // ignored.
    std::stable_sort(items_.begin(), items_.end(), [this](const std::string& a, const std::string& b) {
        return CompareStrings(a, b) < 0;
    });
}

void TStringList::SetSorted(bool Value)
{
    if (Value && !sorted_) Sort();
    sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (Value == caseSensitive_) return;
    caseSensitive_ = Value;
    // The old order may be wrong under the new rule: "a", "B" must become "B", "a" once case
    // counts, or Find would miss entries.
    if (sorted_) Sort();
}

std::string TStringList::Text() const
{
    size_t total = 0;
    for (const auto& s : items_)
        total += s.size() + 2;
    std::string text;
    text.reserve(total);
    for (const auto& s : items_) {
        text += s;
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(std::string_view S)
{
    items_.clear();
    size_t i = 0;
    while (i < S.size()) {
        const size_t end = S.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            Add(std::string(S.substr(i)));
            break;
        }
        // Lines go through Add, so a sorted list orders them and applies duplicates_: dupIgnore
        // drops repeated lines, and dupError raises with the earlier lines already in the list.
        Add(std::string(S.substr(i, end - i)));
        i = end + 1;
        // CR LF counts as one line end, so "a\r\n\nb" gives "a", "" and "b".
        if (S[end] == '\r' && i < S.size() && S[i] == '\n') ++i;
    }
}

void TStringList::LoadFromStream(TStream& Stream)
{
    const int64_t left = Stream.Size() - Stream.Position();
    // A position beyond the end makes left negative; it is then taken as no text, and the list
    // becomes empty.
    std::string bytes(static_cast<size_t>(std::max<int64_t>(left, 0)), '\0');
    Stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    SetText(bytes);
}

void TStringList::SaveToStream(TStream& Stream) const
{
    const std::string text = Text();
    Stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStringList::LoadFromFile(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TStringList::SaveToFile(const std::string& FileName) const
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(file);
    // Reports a failed write, which the destructor could not.
    file.Flush();
}

}  // namespace orv
