/*
 * Provides file searches by mask, path splitting and directory helpers on top of POSIX calls,
 * accepting backslashes as separators. FindFirst reads the whole directory, keeps the entries that
 * pass the mask and the attribute filter, and stores them sorted in the search record; FindNext
 * hands them out one by one. A search is thus a snapshot, and later changes on disk do not show in
 * it.
 */
#include "orvikon/rtl/filesearch.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

// Iterative wildcard match with single back-tracking point: linear in practice.
bool WildMatch(const std::string& name, const std::string& mask)
{
    // starM is the last star seen and starN the place in name where its match currently ends. On a
    // mismatch the star takes one more character and matching resumes behind it: for "abcbd" and
    // "*bd" it grows until it covers "abc".
    size_t n = 0, m = 0, starM = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || LowerCaseChar(mask[m]) == LowerCaseChar(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over at the end match the empty rest of the name.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

bool StatEntry(const std::string& path, const std::string& name, TSearchRec& rec)
{
    struct stat ls {};
    // lstat does not follow links, so a link can be recognised; its target is then read separately
    // for type, size and time.
    if (lstat(path.c_str(), &ls) != 0) return false;
    rec.Name = name;
    rec.IsSymLink = S_ISLNK(ls.st_mode);
    struct stat st = ls;
    if (rec.IsSymLink && stat(path.c_str(), &st) != 0) st = ls;  // a dangling link is reported as the link itself
    int32_t attr = 0;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    else if (S_ISREG(st.st_mode))
        attr |= faArchive;
    else
        attr |= faSysFile;
    // Asks whether this process may write the file, instead of reading the mode bits.
    if (access(path.c_str(), W_OK) != 0) attr |= faReadOnly;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= faHidden;
    rec.Attr = attr;
    rec.Size = st.st_size;
    rec.Time = st.st_mtime;
    return true;
}

bool Allowed(int32_t entryAttr, int32_t wanted)
{
    // Only these attributes can exclude an entry, and each one it has must be wanted: a hidden
    // directory needs both faDirectory and faHidden. Read-only and archive never exclude.
    const int32_t special = faDirectory | faHidden | faSysFile;
    return (entryAttr & special & ~wanted) == 0;
}

}  // namespace

bool MatchesMask(const std::string& Name, const std::string& Mask)
{
    if (Mask == "*.*" || Mask == "*") return true;
    if (WildMatch(Name, Mask)) return true;
    // "name.*" also matches "name" without an extension.
    if (Mask.size() >= 2 && Mask.compare(Mask.size() - 2, 2, ".*") == 0)
        return WildMatch(Name, Mask.substr(0, Mask.size() - 2));
    return false;
}

std::string NormalizeSeparators(const std::string& Path)
{
    std::string s = Path;
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string ExtractFilePath(const std::string& FileName)
{
    const size_t p = FileName.find_last_of("/\\");
    return p == std::string::npos ? std::string() : FileName.substr(0, p + 1);
}

std::string ExtractFileName(const std::string& FileName)
{
    const size_t p = FileName.find_last_of("/\\");
    return p == std::string::npos ? FileName : FileName.substr(p + 1);
}

std::string ExtractFileExt(const std::string& FileName)
{
    // The directory is cut off first, so a dot in it does not count: "a.b/c" has no extension. The
    // result includes the dot.
    const std::string name = ExtractFileName(FileName);
    const size_t p = name.find_last_of('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

// Works on the text alone: links are not resolved and the path need not exist. "/a/./b/../c/"
// becomes "/a/c/".
std::string ExpandFileName(const std::string& FileName)
{
    std::string path = NormalizeSeparators(FileName);
    if (path.empty() || path[0] != '/') {
        // With a null buffer getcwd allocates the result with malloc, so it must be released with
        // free.
        std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
        path = std::string(cwd ? cwd.get() : "/") + "/" + path;
    }
    const bool trailing = path.size() > 1 && path.back() == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // At the root there is nothing to remove, so ".." stays there.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const auto& p : parts)
        result += "/" + p;
    if (result.empty()) return "/";
    if (trailing) result += "/";
    return result;
}

bool ForceDirectories(const std::string& Dir)
{
    std::string dir = NormalizeSeparators(Dir);
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (dir.empty()) return false;
    if (DirectoryExists(dir)) return true;
    const std::string parent = ExtractFilePath(dir);
    // Creates missing parents first, from the outermost inwards. The parent arrives with its
    // trailing slash, which the loop above removes.
    if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
    // Another process may have created the directory since the check above; that counts as
    // success.
    return mkdir(dir.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(dir));
}

bool FileExists(const std::string& FileName)
{
    struct stat st {};
    // stat follows links, so a dangling link counts as missing, while devices and pipes count as
    // files.
    return stat(NormalizeSeparators(FileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& Dir)
{
    struct stat st {};
    return !Dir.empty() && stat(NormalizeSeparators(Dir).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int FindFirst(const std::string& Mask, int32_t Attr, TSearchRec& F)
{
    F = TSearchRec{};
    const std::string mask = NormalizeSeparators(Mask);
    const std::string dirPart = ExtractFilePath(mask);
    const std::string namePart = ExtractFileName(mask);
    const std::string dir = dirPart.empty() ? "." : dirPart;

    struct DirCloser {
        void operator()(DIR* d) const { closedir(d); }
    };
    std::unique_ptr<DIR, DirCloser> d(opendir(dir.c_str()));
    if (!d) return errno ? errno : ENOENT;
    std::vector<TSearchRec> found;
    while (dirent* e = readdir(d.get())) {
        const std::string name = e->d_name;
        if (!MatchesMask(name, namePart)) continue;
        TSearchRec rec;
        if (!StatEntry(dirPart + name, name, rec) || !Allowed(rec.Attr, Attr)) continue;
        found.push_back(std::move(rec));
    }
    if (found.empty()) return ENOENT;
    // Sorted in descending order because FindNext takes from the back, which yields ascending
    // names without shifting the vector.
    std::sort(found.begin(), found.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name > b.Name; });
    F.pending_ = std::move(found);
    return FindNext(F);
}

int FindNext(TSearchRec& F)
{
    if (F.pending_.empty()) return ENOENT;
    TSearchRec next = std::move(F.pending_.back());
    F.pending_.pop_back();
    // The remaining entries must move into next before the assignment, which replaces all of F
    // including its list.
    next.pending_ = std::move(F.pending_);
    F = std::move(next);
    return 0;
}

void FindClose(TSearchRec& F)
{
    F.pending_.clear();
}

}  // namespace orv
