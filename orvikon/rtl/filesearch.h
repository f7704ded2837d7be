// File search and file-name helpers of the run-time layer.
//
// Paths use '/'; a '\' in a path given by the host is read as a separator too. Masks are
// matched without regard to ASCII letter case, with '*' (any run of characters) and '?'
// (any one character); "*.*" matches every name, also one without a dot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// Attribute bits of a directory entry.
inline constexpr int32_t faReadOnly = 0x01;  // not writable by this process
inline constexpr int32_t faHidden = 0x02;    // name begins with '.'
inline constexpr int32_t faSysFile = 0x04;   // not a regular file or directory
inline constexpr int32_t faVolumeID = 0x08;  // never set on this platform
inline constexpr int32_t faDirectory = 0x10;
inline constexpr int32_t faArchive = 0x20;  // a regular file
inline constexpr int32_t faAnyFile = 0x3F;

struct TSearchRec {
    std::string Name;  // the entry's name as stored
    int32_t Attr = 0;
    int64_t Size = 0;
    int64_t Time = 0;        // modification time, seconds since 1970
    bool IsSymLink = false;  // the entry is a symbolic link (Attr describes its target)

    // Entries still to report, filled by FindFirst.
    std::vector<TSearchRec> pending_;
};

// Finds the first entry of the mask's directory whose name matches the mask's name part and
// whose attributes are allowed by Attr (entries with faDirectory, faHidden or faSysFile are
// reported only when Attr has that bit). Returns 0 when found, an errno code otherwise.
// Entries are reported in name order; "." and ".." are reported for a matching mask.
[[nodiscard]] int FindFirst(const std::string& Mask, int32_t Attr, TSearchRec& F);
[[nodiscard]] int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// True when Name matches Mask, without regard to ASCII letter case.
bool MatchesMask(const std::string& Name, const std::string& Mask);

// The path with every '\' turned into '/'.
std::string NormalizeSeparators(const std::string& Path);
// Directory part including the last separator ("" when there is none).
std::string ExtractFilePath(const std::string& FileName);
// Name after the last separator.
std::string ExtractFileName(const std::string& FileName);
// The name's extension from its last '.', the dot included ("" when the name has none).
std::string ExtractFileExt(const std::string& FileName);
// Absolute path with "." and ".." resolved textually against the working directory.
std::string ExpandFileName(const std::string& FileName);
// Creates Dir and every missing parent; true when the directory exists afterwards.
bool ForceDirectories(const std::string& Dir);
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Dir);

}  // namespace orv
