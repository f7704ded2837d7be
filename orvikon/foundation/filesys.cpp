/*
 * Provides file and directory operations on top of the POSIX calls: copying, deleting, moving to
 * the trash, scanning by mask, and queries about drives, paths and the environment. Masks are
 * split into a directory and a name part, and directory walks go through ForEachEntry, which hands
 * the entries to a callback. CopyFileTree recurses by CopyTreeLevel, which calls FileCopyFeedBk
 * for each file. AbortFlag and TreeCopy are plain globals shared by these copies, so the code
 * expects one copy at a time. Directory strings are given a closing slash before names are
 * appended.
 */
#include "orvikon/foundation/filesys.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/filesearch.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/textfile.h"

extern char** environ;

namespace orv {

namespace {

constexpr const char* kProbeName = "$%$QB%$.$$$";
// The copy loop takes a read shorter than this as the end of the source.
constexpr size_t kCopyBlock = 8192;

// Process-wide state: the abort switch and the state of a running tree copy.
bool AbortFlag = false;
// Lets the per-file callback, which captures nothing, reach the feedback of the tree copy; done
// and total keep the last values for the call that follows each file.
struct TreeCopyState {
    TTreeCopyFeedback feedback;
    std::string curFile;
    int32_t fileCount = 0;
    int32_t done = 0;
    int32_t total = 0;
};
TreeCopyState TreeCopy;

// Byte counts are 64-bit inside; the feedback procedures take 32-bit values, so larger
// counts saturate.
int32_t Saturate32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

std::string MapCase(const std::string& s, bool toUpper)
{
    return toUpper ? UpperCase(s) : LowerCase(s);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return CompareText(a, b) == 0;
}

std::string WithSlash(std::string dir)
{
    // An empty dir stays empty and so keeps meaning the current directory instead of becoming the
    // root.
    dir = NormalizeSeparators(dir);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool IsDotEntry(const std::string& name)
{
    return name == "." || name == "..";
}

// A real directory: never a symbolic link to one.
bool IsRealDir(const TSearchRec& r)
{
    return (r.Attr & faDirectory) != 0 && !r.IsSymLink;
}

// Calls fn for every entry of mask (all attributes), "." and ".." left out. The listing is
// taken before the first call, so fn may remove or rename entries.
template <typename Fn>
void ForEachEntry(const std::string& mask, Fn fn)
{
    TSearchRec r;
    for (int rc = FindFirst(mask, faAnyFile, r); rc == 0; rc = FindNext(r)) {
        if (IsDotEntry(r.Name)) continue;
        if (!fn(r)) break;
    }
    FindClose(r);
}

// Files selected by DeleteFiles and MoveToRecycleBin: no hidden names, no directories.
template <typename Fn>
int32_t ForEachPlainFile(const std::string& mask, Fn fn)
{
    const std::string dir = ExtractFilePath(NormalizeSeparators(mask));
    int32_t count = 0;
    ForEachEntry(NormalizeSeparators(mask), [&](const TSearchRec& r) {
        // Names found are bare, hence the mask's directory in front. fn runs only on entries that
        // pass the tests, and only its successes are counted.
        if (r.Name[0] != '.' && (r.Attr & (faVolumeID | faDirectory)) == 0 && fn(dir + r.Name, r)) ++count;
        return true;
    });
    return count;
}

std::string TrashDir()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return std::string(data) + "/Trash";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/") + "/.local/share/Trash";
}

std::string PercentEncodePath(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps the table index within 0 to 15: a space, 0x20, becomes %20 and a
    // byte 0xC3 becomes %C3.
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Moves one file into the freedesktop trash: an exclusive .trashinfo first, then the file.
bool MoveFileToTrash(const std::string& file)
{
    const std::string trash = TrashDir();
    if (!ForceDirectories(trash + "/files") || !ForceDirectories(trash + "/info")) return false;
    const std::string base = ExtractFileName(file);
    const std::string absPath = ExpandFileName(file);
    char when[32];
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string info = "[Trash Info]\nPath=" + PercentEncodePath(absPath) + "\nDeletionDate=" + when + "\n";
    // Creating the info file exclusively reserves the name; a taken one is retried with a number,
    // so a.txt is followed by a.txt.2.
    for (int n = 1; n < 10000; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const std::string infoFile = trash + "/info/" + name + ".trashinfo";
        const int fd = open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        close(fd);
        const std::string target = trash + "/files/" + name;
        if (written && renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
        // A rename cannot cross file systems (EXDEV), so in that case the file is copied and then
        // unlinked.
        if (written && errno == EXDEV && FileCopyFeedBk(file, target, true) == fcOk && unlink(file.c_str()) == 0)
            return true;
        // An info file without its file must not stay behind.
        unlink(infoFile.c_str());
        return false;
    }
    return false;
}

// The run-time library's code for a failed rename, close or erase.
EInOutError IOErrorFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        return EInOutError(ioFileNotFound);
    case ENOTDIR:
        return EInOutError(ioPathNotFound);
    case EACCES:
    case EPERM:
    // RENAME_NOREPLACE reports this for a name already in use.
    case EEXIST:
    case EROFS:
        return EInOutError(ioAccessDenied);
    default:
        return EInOutError(err);
    }
}

// Creates the probe file exclusively, so that an existing file of that name is never erased.
bool ProbeIsReadOnly(const std::string& dir)
{
    const std::string probe = dir + kProbeName;
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // If the probe name is taken, the access rights decide; any other failure to create it, a
    // missing directory included, counts as read-only.
    if (fd < 0) return errno == EEXIST ? access(dir.c_str(), W_OK | X_OK) != 0 : true;
    if (close(fd) != 0 || unlink(probe.c_str()) != 0) throw IOErrorFromErrno(errno);
    return false;
}

// The mount's removable flag from sysfs, for the partition or its whole disk.
bool DeviceIsRemovable(dev_t dev)
{
    const std::string base = "/sys/dev/block/" + std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    // A partition such as 8:1 has no removable file of its own; its entry is a link into the
    // device tree, so ".." leads to the whole disk. The first flag that can be read decides, and
    // without one the device counts as not removable.
    for (const char* rel : {"/removable", "/../removable"}) {
        std::ifstream f(base + rel);
        int flag = 0;
        if (f >> flag) return flag == 1;
    }
    return false;
}

std::string DriveRoot(uint8_t drive)
{
    // Drive numbers count from 0 for A, as in ExtractDrive, so 2 is C and stands for the whole
    // tree; an empty result means there is no such drive.
    return drive == 2 ? "/" : "";
}

// src and dst must be empty or end in a slash. failures adds up over all levels of the recursion.
void CopyTreeLevel(const std::string& src, const std::string& dst, bool copyAttributes, int32_t& failures)
{
    ForceDirectories(dst);
    ForEachEntry(src + "*", [&](const TSearchRec& r) {
        // Returning false ends only this level; the levels above see the same flag at their next
        // entry.
        if (AbortFlag) return false;
        if (IsRealDir(r)) {
            CopyTreeLevel(src + r.Name + "/", dst + r.Name + "/", copyAttributes, failures);
            return true;
        }
        if (r.Attr & faDirectory) {  // a link to a directory is not followed
            ++failures;
            return true;
        }
        TreeCopy.curFile = dst + r.Name;
        ++TreeCopy.fileCount;
        auto perFile = [](int32_t done, int32_t total) {
            TreeCopy.done = done;
            TreeCopy.total = total;
            if (TreeCopy.feedback) TreeCopy.feedback(done, total, TreeCopy.curFile, TreeCopy.fileCount);
        };
        if (FileCopyFeedBk(src + r.Name, TreeCopy.curFile, copyAttributes, perFile) != fcOk) ++failures;
        if (TreeCopy.feedback) TreeCopy.feedback(TreeCopy.done, TreeCopy.total, TreeCopy.curFile, TreeCopy.fileCount);
        return true;
    });
}

// Looks in the directory itself before descending, depth first, and stops at the first hit; an
// empty result means none.
std::string DetectIn(const std::string& dirPart, const std::string& name)
{
    TSearchRec r;
    if (FindFirst(dirPart + name, faArchive, r) == 0) {
        std::string found = dirPart + r.Name;
        FindClose(r);
        return found;
    }
    std::string result;
    ForEachEntry(dirPart + "*", [&](const TSearchRec& d) {
        // The exact comparison passes over directories with any further attribute bit, unlike
        // IsRealDir.
        if (d.Attr == faDirectory && !d.IsSymLink) result = DetectIn(dirPart + d.Name + "/", name);
        return result.empty();
    });
    return result;
}

// Renames before descending, so the recursion has to use newName. The mask applies to directories
// as well, so only matching ones are entered. A failed rename throws and leaves the earlier ones
// in force.
void RenameCaseLevel(const std::string& dirPart, const std::string& namePart, bool toUpper)
{
    ForEachEntry(dirPart + namePart, [&](const TSearchRec& r) {
        const std::string newName = MapCase(r.Name, toUpper);
        if (newName != r.Name &&
            renameat2(AT_FDCWD, (dirPart + r.Name).c_str(), AT_FDCWD, (dirPart + newName).c_str(), RENAME_NOREPLACE) !=
                0)
            throw IOErrorFromErrno(errno);
        if (r.Attr == faDirectory && !r.IsSymLink) RenameCaseLevel(dirPart + newName + "/", namePart, toUpper);
        return true;
    });
}

void ScanLevel(const std::string& dirPart, const std::string& namePart, bool recursive, TStringList& list,
               const TFileScanFeedback& feedback)
{
    if (feedback) feedback(dirPart, list.Count());
    ForEachEntry(dirPart + namePart, [&](const TSearchRec& r) {
        if ((r.Attr & faDirectory) == 0) list.Add(dirPart + r.Name);
        return true;
    });
    if (!recursive) return;
    // A second listing with * finds subdirectories whose names do not match the mask.
    ForEachEntry(dirPart + "*", [&](const TSearchRec& d) {
        if (IsRealDir(d)) ScanLevel(dirPart + d.Name + "/", namePart, recursive, list, feedback);
        return true;
    });
}

// Uniform draw in 0..n-1 from the kernel's strong random source, without modulo bias.
uint32_t StrongRandom(uint32_t n)
{
    // limit is a multiple of n: for n = 100 it is 4294967200, and the 96 values from there on are
    // redrawn because they would favour 0 to 95. n must not be 0.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % n;
    for (;;) {
        uint32_t v = 0;
        if (getrandom(&v, sizeof v, 0) != static_cast<ssize_t>(sizeof v))
            continue;  // interrupted by a signal: draw again
        if (v < limit) return v % n;
    }
}

}  // namespace

// Cuts at the first dot of the name, not the last: /a.b/c.tar.gz becomes /a.b/c. Dots in the
// directory part do not count, and a name that starts with a dot is cut to nothing.
std::string StripExtension(const std::string& FileName)
{
    const size_t sep = FileName.find_last_of("/\\");
    const size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    const size_t dot = FileName.find('.', nameStart);
    return dot == std::string::npos ? FileName : FileName.substr(0, dot);
}

std::string StripPath(const std::string& FileName)
{
    return ExtractFileName(FileName);
}

void AbortAnyFileCopying()
{
    // Copies test the flag between blocks and between entries. FileCopyFeedBk and CopyFileTree
    // clear it when they start, so it takes effect only while a copy runs, for instance from a
    // feedback procedure.
    AbortFlag = true;
}

int32_t FileCopyFeedBk(const std::string& Source, const std::string& Dest, bool CopyAttributes,
                       const TFileCopyFeedback& Feedback)
{
    AbortFlag = false;
    const std::string src = NormalizeSeparators(Source);
    const std::string dst = NormalizeSeparators(Dest);
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the S_ISREG test then
    // rejects it.
    const int in = open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (in >= 0) close(in);
        return fcSourceFailed;
    }
    const int64_t total = st.st_size;
    if (Feedback) Feedback(0, Saturate32(total));
    // Dest is truncated only once it is known not to be Source under another name (a path
    // through "..", a symbolic or a hard link): truncating it then would lose the file.
    const int out = open(dst.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    struct stat dstSt {};
    if (out < 0 || fstat(out, &dstSt) != 0 || (dstSt.st_dev == st.st_dev && dstSt.st_ino == st.st_ino) ||
        (S_ISREG(dstSt.st_mode) && ftruncate(out, 0) != 0)) {
        if (out >= 0) close(out);
        close(in);
        return fcDestFailed;
    }

    int32_t result = fcOk;
    int64_t copied = 0;
    char block[kCopyBlock];
    for (;;) {
        const ssize_t got = read(in, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR) continue;
            result = fcReadFailed;
            break;
        }
        // Reports the bytes of the blocks before this one: a file of 20000 bytes gives 0, 8192 and
        // 16384 here, and 20000 from the call after the loop.
        if (Feedback) Feedback(Saturate32(copied), Saturate32(total));
        copied += got;
        for (ssize_t off = 0; off < got;) {
            const ssize_t put = write(out, block + off, static_cast<size_t>(got - off));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                result = fcWriteFailed;
                break;
            }
            off += put;
        }
        // A short read ends the copy before the abort test, so a file completed by a short block
        // is kept even if the abort came during that block.
        if (result != fcOk || got < static_cast<ssize_t>(sizeof block)) break;
        if (AbortFlag) {
            result = fcAborted;
            break;
        }
    }
    if (result == fcOk) {
        // Set after the last write, which would change the modification time again. A failure here
        // does not affect the result.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
        // The copy stays writable for its owner: mode 0444 becomes 0644.
        if (CopyAttributes) fchmod(out, (st.st_mode & 07777) | S_IWUSR);
    }
    if (Feedback) Feedback(Saturate32(copied), Saturate32(total));
    close(in);
    // A delayed write error may surface only at close.
    if (close(out) != 0 && result == fcOk) result = fcWriteFailed;
    if (result == fcAborted) unlink(dst.c_str());
    return result;
}

int32_t CopyFileTree(const std::string& SourceDir, const std::string& DestDir, bool CopyAttributes,
                     const TTreeCopyFeedback& Feedback)
{
    TreeCopy = TreeCopyState{Feedback, "", 0, 0, 0};
    AbortFlag = false;
    const std::string src = WithSlash(SourceDir);
    const std::string dst = WithSlash(DestDir);
    if (EqualNoCase(src, dst)) return 0;
    std::error_code ec;
    // weakly_canonical resolves links and ".." and accepts a destination that does not exist yet.
    const std::string srcReal = WithSlash(std::filesystem::weakly_canonical(src.empty() ? "." : src, ec).string());
    const std::string dstReal = WithSlash(std::filesystem::weakly_canonical(dst.empty() ? "." : dst, ec).string());
    // Refuses a destination inside the source, where the walk could meet its own output. The
    // closing slashes matter: /a/b/ is a prefix of /a/b/c/ but not of /a/bc/.
    if (dstReal.compare(0, srcReal.size(), srcReal) == 0) return -1;
    int32_t failures = 0;
    CopyTreeLevel(src, dst, CopyAttributes, failures);
    return failures;
}

int32_t GetFileSize(const std::string& FileName)
{
    TSearchRec r;
    if (FindFirst(ExpandFileName(FileName), faAnyFile, r) != 0) return -1;
    FindClose(r);
    return Saturate32(r.Size);
}

int32_t MoveToRecycleBin(const std::string& Mask)
{
    return ForEachPlainFile(Mask, [](const std::string& file, const TSearchRec&) { return MoveFileToTrash(file); });
}

// A file that is not writable by this process is not deleted, as a read-only file is not.
int32_t DeleteFiles(const std::string& Mask)
{
    return ForEachPlainFile(Mask, [](const std::string& file, const TSearchRec& r) {
        // For a link the read-only test is skipped, since unlink removes the link and not its
        // target.
        return (r.IsSymLink || (r.Attr & faReadOnly) == 0) && unlink(file.c_str()) == 0;
    });
}

// Deletes depth first and returns the path of the first entry that could not be removed, or an
// empty string on success. What was removed before a failure stays removed.
std::string DelDirTree(const std::string& Dir)
{
    if (Dir.empty()) return "";
    const std::string dir = WithSlash(Dir);
    std::string failed;
    ForEachEntry(dir + "*", [&](const TSearchRec& r) {
        // A link to a directory fails this test and is unlinked below; descending into it would
        // delete files outside the tree.
        if (IsRealDir(r))
            failed = DelDirTree(dir + r.Name + "/");
        else if ((!r.IsSymLink && (r.Attr & faReadOnly)) || unlink((dir + r.Name).c_str()) != 0)
            failed = dir + r.Name;
        return failed.empty();
    });
    if (failed.empty() && rmdir(dir.c_str()) != 0) failed = dir;
    return failed;
}

bool DiskIsReadOnly(uint8_t Drive)
{
    const std::string root = DriveRoot(Drive);
    return root.empty() ? true : ProbeIsReadOnly(root);
}

// An empty name stands for the root directory, as the name with a separator appended does.
bool DirIsReadOnly(const std::string& Dir)
{
    return ProbeIsReadOnly(Dir.empty() ? "/" : WithSlash(Dir));
}

int32_t GetDiskDriveType(uint8_t Drive)
{
    if (Drive > 25) return 0;
    const std::string root = DriveRoot(Drive);
    return root.empty() ? 1 : GetDiskDriveType(root);
}

// The result is 1 for a path that cannot be queried, 4 for network file systems, 5 for optical
// media, 6 for memory, and otherwise 2 or 3 by the removable flag.
int32_t GetDiskDriveType(const std::string& Path)
{
    const std::string path = NormalizeSeparators(Path);
    struct statfs fs {};
    struct stat st {};
    if (path.empty() || statfs(path.c_str(), &fs) != 0 || stat(path.c_str(), &st) != 0) return 1;
    switch (static_cast<uint32_t>(fs.f_type)) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x73757245u:  // Coda
    case 0x5346414Fu:  // AFS
    case 0x01021997u:  // 9P
        return 4;
    case 0x9660u:      // ISO 9660
    case 0x15013346u:  // UDF
        return 5;
    case 0x01021994u:  // tmpfs
    case 0x858458F6u:  // ramfs
        return 6;
    default:
        return DeviceIsRemovable(st.st_dev) ? 2 : 3;
    }
}

bool IsRootDir(const std::string& Path)
{
    const std::string s = StripLTBlanks(LowerCase(Path));
    return s.size() < 4 && s.size() >= 3 && s[1] == ':' && (s[2] == '\\' || s[2] == '/');
}

// "C:\x" gives 2, the number for which DriveRoot has a root; a path without a colon in second
// place gives -1.
int32_t ExtractDrive(const std::string& Path)
{
    if (Path.size() < 2 || Path[1] != ':') return -1;
    const char c = UpperCaseChar(Path[0]);
    return (c >= 'A' && c <= 'Z') ? c - 'A' : 0;
}

int64_t DiskFreeExtended(uint8_t Drive)
{
    const std::string root = DriveRoot(Drive);
    return root.empty() ? -1 : DiskFreeExtended(root);
}

int64_t DiskFreeExtended(const std::string& Path)
{
    struct statvfs vfs {};
    const std::string path = NormalizeSeparators(Path);
    if (path.empty() || statvfs(path.c_str(), &vfs) != 0) return -1;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 give 4096000 bytes.
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

bool DirExists(const std::string& Dir)
{
    return DirectoryExists(Dir);
}

bool DirEmpty(const std::string& Dir)
{
    // A directory that cannot be listed yields no entry and so counts as empty.
    bool empty = true;
    ForEachEntry(WithSlash(Dir.empty() ? "." : Dir) + "*", [&](const TSearchRec&) {
        empty = false;
        return false;
    });
    return empty;
}

std::string FileDetect(const std::string& FileName)
{
    const std::string name = NormalizeSeparators(FileName);
    return DetectIn(ExtractFilePath(name), ExtractFileName(name));
}

// Each component gets the spelling it has on disk (found without regard to case); from the
// first component that is not found on, the rest of the path is kept as given.
std::string DOSToWinPath(const std::string& Path)
{
    const std::string full = ExpandFileName(Path);
    std::string result;
    size_t start = 1;
    bool found = true;
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        std::string real = part;
        if (found) {
            found = false;
            ForEachEntry(result + "/*", [&](const TSearchRec& r) {
                // An exact match wins over one that differs in case, whatever the order of the
                // listing; among the latter the first one listed stands.
                if (r.Name == part || (!found && EqualNoCase(r.Name, part))) {
                    real = r.Name;
                    found = true;
                }
                return r.Name != part;
            });
        }
        result += "/" + real;
    }
    return result.empty() ? "/" : result;
}

void SetAllFilenameCase(const std::string& Mask, bool ToUpper)
{
    const std::string mask = NormalizeSeparators(Mask);
    RenameCaseLevel(ExtractFilePath(mask), ExtractFileName(mask), ToUpper);
}

void ScanFilesToStrList(const std::string& Mask, bool Recursive, TStringList* List, const TFileScanFeedback& Feedback)
{
    if (!List) return;
    List->Clear();
    const std::string mask = NormalizeSeparators(Mask);
    ScanLevel(ExtractFilePath(mask), ExtractFileName(mask), Recursive, *List, Feedback);
}

std::string GetTempDir()
{
    const char* tmp = std::getenv("TMPDIR");
    return WithSlash(tmp && *tmp ? tmp : "/tmp");
}

std::string GetWindowsDir()
{
    return "/etc/";
}

std::string GetSystemDir()
{
    return "/usr/lib/";
}

std::string GetEnviroVar(const std::string& Name)
{
    std::string value;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        // Names are compared without regard to case, and as the loop runs on, the last matching
        // entry wins. An unset variable and an empty one both give an empty string.
        if (entry.size() > Name.size() && entry[Name.size()] == '=' && EqualNoCase(entry.substr(0, Name.size()), Name))
            value = entry.substr(Name.size() + 1);
    }
    return value;
}

// Builds consonant-vowel pairs, with a leading vowel for odd lengths, plus two digits. Len 9 gives
// one vowel, 9 / 2 - 1 = 3 pairs and the digits, 9 characters in all.
std::string InventPassword(int32_t Len)
{
    static const std::string vowels = "aeiouy";
    static const std::string consonants = "bcdfghjklmnpqrstvwxz";
    Len = Len < 4 ? 4 : (Len > 14 ? 14 : Len);
    std::string pw;
    if (Len % 2 == 1) pw += vowels[StrongRandom(vowels.size())];
    for (int32_t i = 0; i < Len / 2 - 1; ++i) {
        pw += consonants[StrongRandom(consonants.size())];
        pw += vowels[StrongRandom(vowels.size())];
    }
    const uint32_t n = StrongRandom(100);
    const std::string digits{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    // Up to 6 letters the digits go at the end, otherwise behind the sixth letter.
    pw.insert(pw.size() < 7 ? pw.size() : 6, digits);
    return pw;
}

}  // namespace orv
