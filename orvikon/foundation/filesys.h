// File, directory, drive and environment routines, and a pronounceable password generator.
//
// How the routines map onto Linux:
// - Paths use '/'; a '\' in a path given by the host is read as a separator too. Results
//   use '/'. Drive letters do not exist: IsRootDir and ExtractDrive stay text routines.
// - Drive numbers (0 = A, 1 = B, 2 = C, ...): drive C is the root directory "/"; every other
//   drive has no root directory. The path forms of GetDiskDriveType and DiskFreeExtended
//   answer for the mount that holds the path (statvfs/statfs); the drive type is mapped from
//   the file-system type: network file systems are remote (4), ISO 9660 and UDF are CD-ROM
//   (5), tmpfs and ramfs are RAM disks (6), a block device that reports itself removable is
//   removable (2), anything else is fixed (3).
// - The temporary directory is $TMPDIR or /tmp; the "windows" directory is /etc and the
//   "system" directory /usr/lib. The three end with '/'.
// - The recycle bin is the user's freedesktop trash ($XDG_DATA_HOME/Trash, by default
//   ~/.local/share/Trash) with a .trashinfo file for each entry.
// - "Read-only" means not writable by this process. Masks are matched without regard to
//   case; the case of a given path is never rewritten.
// - No recursive routine follows a symbolic link to a directory: such a link is deleted,
//   renamed or skipped as a link, never entered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

class TStringList;

// Feedback procedures; any of them may be empty.
using TFileCopyFeedback = std::function<void(int32_t Done, int32_t Total)>;
using TTreeCopyFeedback =
    std::function<void(int32_t Done, int32_t Total, const std::string& FileName, int32_t FileCount)>;
using TFileScanFeedback = std::function<void(const std::string& Dir, int32_t Count)>;

// Result codes of FileCopyFeedBk.
inline constexpr int32_t fcOk = 0;
inline constexpr int32_t fcSourceFailed = -1;
inline constexpr int32_t fcDestFailed = -2;
inline constexpr int32_t fcWriteFailed = -3;
inline constexpr int32_t fcReadFailed = -4;
inline constexpr int32_t fcAborted = -5;

std::string StripExtension(const std::string& FileName);
std::string StripPath(const std::string& FileName);

void AbortAnyFileCopying();
// Copies Source to Dest in 8 KiB blocks; 0 when done, else one of the fc codes. A source
// that cannot be opened gives -1 and leaves Dest untouched; a Dest that is the Source file
// itself gives -2 with the file intact; an aborted copy removes the partial Dest and gives
// fcAborted.
int32_t FileCopyFeedBk(const std::string& Source, const std::string& Dest, bool CopyAttributes,
                       const TFileCopyFeedback& Feedback = {});
// Copies every file of the tree. Returns the number of files that could not be copied, or -1
// when DestDir lies inside SourceDir (nothing is copied then).
int32_t CopyFileTree(const std::string& SourceDir, const std::string& DestDir, bool CopyAttributes,
                     const TTreeCopyFeedback& Feedback = {});

int32_t GetFileSize(const std::string& FileName);
int32_t MoveToRecycleBin(const std::string& Mask);
int32_t DeleteFiles(const std::string& Mask);
std::string DelDirTree(const std::string& Dir);

bool DiskIsReadOnly(uint8_t Drive);
bool DirIsReadOnly(const std::string& Dir);
int32_t GetDiskDriveType(uint8_t Drive);
int32_t GetDiskDriveType(const std::string& Path);
bool IsRootDir(const std::string& Path);
int32_t ExtractDrive(const std::string& Path);
int64_t DiskFreeExtended(uint8_t Drive);
int64_t DiskFreeExtended(const std::string& Path);
bool DirExists(const std::string& Dir);
bool DirEmpty(const std::string& Dir);

std::string FileDetect(const std::string& FileName);
std::string DOSToWinPath(const std::string& Path);
void SetAllFilenameCase(const std::string& Mask, bool ToUpper);
void ScanFilesToStrList(const std::string& Mask, bool Recursive, TStringList* List,
                        const TFileScanFeedback& Feedback = {});

std::string GetTempDir();
std::string GetWindowsDir();
std::string GetSystemDir();
std::string GetEnviroVar(const std::string& Name);
std::string InventPassword(int32_t Len);

}  // namespace orv
