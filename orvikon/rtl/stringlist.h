// TStringList: an indexed list of texts (0-based), optionally kept sorted, with its text
// form (lines joined by CR LF) and file and stream transfer. Letter case is compared in
// ASCII only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/rtl/exception.h"

namespace orv {

class TStream;

// ASCII letter case, the one case rule of the library: only 'A'..'Z' and 'a'..'z' change.
inline char LowerCaseChar(char C)
{
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C + ('a' - 'A')) : C;
}
inline char UpperCaseChar(char C)
{
    return C >= 'a' && C <= 'z' ? static_cast<char>(C - ('a' - 'A')) : C;
}
std::string LowerCase(std::string_view S);
std::string UpperCase(std::string_view S);
// Ordinal comparison (<0, 0, >0); CompareText ignores ASCII letter case.
int CompareStr(std::string_view A, std::string_view B);
int CompareText(std::string_view A, std::string_view B);

// Raised for an index outside the list, for Insert or SetStrings on a sorted list, and
// for a duplicate refused by dupError.
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

// What Add does with a text already in a sorted list.
enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    TStringList() = default;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Raises EStringListError "List index out of bounds (N)" outside 0..Count-1.
    const std::string& Strings(int32_t Index) const;
    void SetStrings(int32_t Index, std::string S);

    // Appends (a sorted list inserts at S's place); returns the index of S.
    int32_t Add(std::string S);
    void AddStrings(const TStringList& Other);
    // Index 0..Count; not allowed on a sorted list.
    void Insert(int32_t Index, std::string S);
    void Delete(int32_t Index);
    void Clear() { items_.clear(); }
    void Exchange(int32_t Index1, int32_t Index2);

    // The first index of S (case by CaseSensitive), -1 when absent.
    int32_t IndexOf(std::string_view S) const;
    // Binary search of a sorted list: true when found; Index is S's place either way.
    bool Find(std::string_view S, int32_t& Index) const;
    void Sort();

    bool Sorted() const { return sorted_; }
    // Turning sorting on sorts the list.
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool Value);

    // Every text followed by CR LF.
    std::string Text() const;
    // Replaces the list by the lines of S (CR LF, LF or CR ends a line; a last line
    // without an end counts, an empty S gives an empty list).
    void SetText(std::string_view S);

    // Read the lines from the stream's position to its end / from the file (missing file:
    // EFOpenError); write Text() at the position / into a new file.
    void LoadFromStream(TStream& Stream);
    void SaveToStream(TStream& Stream) const;
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    int CompareStrings(std::string_view A, std::string_view B) const;
    void CheckIndex(int32_t Index, int32_t Limit) const;

    std::vector<std::string> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

}  // namespace orv
