/*
 * Checks file and directory helpers against a real file system: path text routines, environment
 * lookups, copying, deleting, searching, trashing and renaming. Tests on the tree get a new
 * temporary directory from the fixture, build their files with Write and compare contents through
 * Read. Results are checked twice where data could be lost, first the return code and then the
 * bytes left on disk. Checks that depend on missing write permission go through a child process
 * without root rights, since root is not held back by file modes.
 */
#include "orvikon/foundation/filesys.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "orvikon/rtl/filesearch.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/textfile.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory tree under the temporary directory, removed afterwards.
class FilesysTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so root is taken from tmpl after the call.
        // The slash at its end lets tests append relative names directly.
        std::string tmpl = (fs::temp_directory_path() / "orvfsXXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl + "/";
    }
    void TearDown() override
    {
        std::error_code ec;
        // Tests leave read-only directories behind, and entries cannot be removed from a directory
        // without write permission. The owner rights are therefore restored first, on root before
        // its contents because walking the tree needs them.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& p : fs::recursive_directory_iterator(root, ec))
            fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // Creates the parent directories as needed and replaces the content of a file that already
    // exists.
    void Write(const std::string& rel, const std::string& text)
    {
        fs::create_directories(fs::path(root + rel).parent_path());
        std::ofstream(root + rel, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string Read(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Runs check as this process, or, when running as root (who may write every file), in a
    // child that has dropped to the unprivileged user "nobody".
    bool AsUnprivileged(const std::function<bool()>& check)
    {
        if (geteuid() != 0) return check();
        // mkdtemp creates the directory for its owner alone; the child needs access under its new
        // user.
        chmod(root.c_str(), 0777);
        const pid_t pid = fork();
        if (pid == 0) {
            // The group has to be dropped first: after setuid the process would no longer have the
            // right to change it. If either call fails, check is not run and the result is false.
            const bool ok = setgid(65534) == 0 && setuid(65534) == 0 && check();
            // The child must leave without running the exit handlers it inherited from the test
            // program. Its exit status is the sole way back, so check has to return its verdict; a
            // failed expectation inside it would not reach the parent.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal counts as a failed check, too.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string root;
};

TEST(FilesysText, NameRoutines)
{
    struct Case {
        const char* in;
        const char* stripped;
    };
    // The cut is at the first dot of the last path part, so "a.b.c" becomes "a", while dots in
    // directory names such as "d.x" do not count. Both kinds of slash separate parts.
    const Case cases[] = {
        {"C:\\d.x\\a.b.txt", "C:\\d.x\\a"},
        {"a.b.c", "a"},
        {"noext", "noext"},
        {"/d.x/f", "/d.x/f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::StripExtension(c.in), c.stripped) << c.in;
    EXPECT_EQ(orv::StripPath("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(orv::StripPath("C:\\x\\y.z"), "y.z");

    struct Drive {
        const char* in;
        int32_t drive;
    };
    // Drives count from 0 for A in either letter case, and -1 means that no colon follows the
    // first character. The row "1:" fixes the result 0 for a character that is not a letter.
    const Drive drives[] = {{"c:\\x", 2}, {"\\x", -1}, {"1:", 0}, {"A:", 0}, {"z:", 25}, {"c", -1}};
    for (const auto& d : drives)
        EXPECT_EQ(orv::ExtractDrive(d.in), d.drive) << d.in;

    struct Root {
        const char* in;
        bool root;
    };
    // A root needs the letter, the colon and the backslash; blanks around it are ignored.
    const Root roots[] = {{" C:\\ ", true}, {"C:\\", true}, {"C:", false}, {"C:\\x", false}, {"", false}};
    for (const auto& r : roots)
        EXPECT_EQ(orv::IsRootDir(r.in), r.root) << r.in;
}

TEST(FilesysText, DirectoriesOfThePlatform)
{
    EXPECT_EQ(orv::GetWindowsDir(), "/etc/");
    EXPECT_EQ(orv::GetSystemDir(), "/usr/lib/");
    // The value has no slash at its end, but the result must have one. Without the variable the
    // answer falls back to /tmp/.
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(orv::GetTempDir(), "/var/tmp/");
    unsetenv("TMPDIR");
    EXPECT_EQ(orv::GetTempDir(), "/tmp/");
}

// The value itself contains an equals sign, so name and value have to be split at the first one.
TEST(FilesysText, EnvironmentNamesIgnoreCase)
{
    setenv("ORV_TEST_VAR", "value=1", 1);
    EXPECT_EQ(orv::GetEnviroVar("orv_test_var"), "value=1");
    EXPECT_EQ(orv::GetEnviroVar("ORV_TEST"), "");  // a prefix is no match
    EXPECT_EQ(orv::GetEnviroVar("path"), std::getenv("PATH"));
    unsetenv("ORV_TEST_VAR");
}

TEST(FilesysText, PasswordShape)
{
    const std::string vowels = "aeiouy";
    const std::string consonants = "bcdfghjklmnpqrstvwxz";
    // Lengths are limited to 4 to 14: -3 and 3 give 4 characters, and 20 gives 14.
    for (int32_t len : {-3, 3, 4, 5, 9, 14, 20}) {
        const int32_t n = len < 4 ? 4 : (len > 14 ? 14 : len);
        const std::string pw = orv::InventPassword(len);
        ASSERT_EQ(static_cast<int32_t>(pw.size()), n) << len;
        // Letters without the two digits, which stand before the 7th letter or at the end.
        const size_t at = (n - 2) < 7 ? n - 2 : 6;
        // For length 5 there are three letters, so the digits are at index 3. For length 9 there
        // are seven letters and the digits go before the last of them, at index 6.
        EXPECT_TRUE(isdigit(static_cast<unsigned char>(pw[at])) && isdigit(static_cast<unsigned char>(pw[at + 1])))
            << pw;
        std::string letters = pw;
        letters.erase(at, 2);
        size_t i = 0;
        // Two characters are digits, so an odd length leaves an odd number of letters. The extra
        // one is a vowel in front, and the rest are pairs of consonant and vowel; length 5 gives
        // vowel, consonant, vowel.
        if (n % 2 == 1) {
            EXPECT_NE(vowels.find(letters[i]), std::string::npos) << pw;
            ++i;
        }
        for (; i < letters.size(); i += 2) {
            EXPECT_NE(consonants.find(letters[i]), std::string::npos) << pw;
            EXPECT_NE(vowels.find(letters[i + 1]), std::string::npos) << pw;
        }
    }
}

TEST_F(FilesysTree, CopyKeepsBytesDateAndReportsProgress)
{
    // The step of 7 is odd, so the pattern runs through all 256 byte values, NUL included, before
    // it repeats.
    std::string data(20000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    Write("src.bin", data);
    chmod((root + "src.bin").c_str(), 0444);
    // The date is set after the content, because writing the file would move it to the present.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, (root + "src.bin").c_str(), times, 0);

    std::vector<std::pair<int32_t, int32_t>> calls;
    EXPECT_EQ(orv::FileCopyFeedBk(
                  root + "src.bin", root + "dst.bin", true, [&](int32_t d, int32_t t) { calls.emplace_back(d, t); }),
              0);
    EXPECT_EQ(Read(root + "dst.bin"), data);
    // Start, one call before each of the three blocks, and the end.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {0, 20000}, {0, 20000}, {8192, 20000}, {16384, 20000}, {20000, 20000}};
    // Blocks are 8192 bytes, so the calls before them report 0, 8192 and 16384 bytes done. The
    // last block has 3616 bytes and brings the total to 20000.
    EXPECT_EQ(calls, expected);
    struct stat st {};
    ASSERT_EQ(stat((root + "dst.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // the attributes without the read-only bit
}

TEST_F(FilesysTree, CopyFailuresLeaveDestinationAlone)
{
    Write("src.txt", "abc");
    Write("dest.txt", "keep");
    // The source is missing, so the copy has to fail before the destination is truncated; "keep"
    // must still be there.
    EXPECT_EQ(orv::FileCopyFeedBk(root + "missing", root + "dest.txt", false), orv::fcSourceFailed);
    EXPECT_EQ(Read(root + "dest.txt"), "keep");
    // The copy does not create the missing directory of its destination. A directory given as the
    // source, in the next call, counts as a source failure.
    EXPECT_EQ(orv::FileCopyFeedBk(root + "src.txt", root + "nodir/x.txt", false), orv::fcDestFailed);
    EXPECT_EQ(orv::FileCopyFeedBk(root, root + "dir.copy", false), orv::fcSourceFailed);
}

// Each row names the same file a second way; the copy must refuse it and keep the bytes.
TEST_F(FilesysTree, CopyOntoItselfKeepsTheFile)
{
    struct Case {
        const char* what;
        // A function instead of a string, because a row may have to create its link first, and
        // that needs self.txt to exist.
        std::function<std::string(const std::string&)> dest;
    };
    const Case cases[] = {
        {"same name", [](const std::string& r) { return r + "self.txt"; }},
        {"path through ..", [](const std::string& r) { return r + "sub/../self.txt"; }},
        {"symbolic link",
         [](const std::string& r) {
             fs::create_symlink(r + "self.txt", r + "sym.txt");
             return r + "sym.txt";
         }},
        {"hard link",
         [](const std::string& r) {
             fs::create_hard_link(r + "self.txt", r + "hard.txt");
             return r + "hard.txt";
         }},
    };
    fs::create_directory(root + "sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("self.txt", "precious");
        // Opening the destination for writing would empty the source, as both are one file.
        // Different names prove nothing here, so the check has to go by the file's identity.
        EXPECT_EQ(orv::FileCopyFeedBk(root + "self.txt", c.dest(root), true), orv::fcDestFailed);
        EXPECT_EQ(Read(root + "self.txt"), "precious");
    }
}

// A device is written to as before: only a regular file is truncated first.
TEST_F(FilesysTree, CopyToADeviceStillWorks)
{
    Write("src.txt", "abc");
    EXPECT_EQ(orv::FileCopyFeedBk(root + "src.txt", "/dev/null", false), orv::fcOk);
}

// The tree copy shares the rule: a destination file that is a source file's hard link is a
// failure, and both keep their bytes.
TEST_F(FilesysTree, TreeCopyOntoLinksOfItselfKeepsTheFiles)
{
    Write("src/a.txt", "alpha");
    Write("src/b.txt", "beta");
    fs::create_directory(root + "dst");
    fs::create_hard_link(root + "src/a.txt", root + "dst/a.txt");
    // The result is the number of files that failed. One failure does not stop the tree copy:
    // b.txt still arrives.
    EXPECT_EQ(orv::CopyFileTree(root + "src", root + "dst", false), 1);
    EXPECT_EQ(Read(root + "src/a.txt"), "alpha");
    EXPECT_EQ(Read(root + "dst/b.txt"), "beta");
}

TEST_F(FilesysTree, AbortedCopyRemovesPartialDestination)
{
    Write("big.bin", std::string(100000, 'x'));
    int calls = 0;
    const int32_t rc = orv::FileCopyFeedBk(root + "big.bin", root + "part.bin", false, [&](int32_t, int32_t) {
        // The calls are the start, the one before the first block and the one before the second.
        // Aborting in the third means that 8192 bytes are already written, so there is a partial
        // file to remove.
        if (++calls == 3) orv::AbortAnyFileCopying();
    });
    EXPECT_EQ(rc, orv::fcAborted);
    EXPECT_FALSE(fs::exists(root + "part.bin"));
}

TEST_F(FilesysTree, TreeCopyRefusesDestinationInsideSource)
{
    Write("tree/a.txt", "a");
    Write("tree/sub/b.txt", "bb");
    // The link points back to its own parent, so a copy that followed it would descend without
    // end.
    fs::create_directory_symlink(root + "tree", root + "tree/loop");
    std::vector<std::string> names;
    const int32_t failed =
        orv::CopyFileTree(root + "tree", root + "copy", false, [&](int32_t, int32_t, const std::string& f, int32_t) {
            // The callback runs several times for one file; repeats in a row are folded into one
            // entry.
            if (names.empty() || names.back() != f) names.push_back(f);
        });
    EXPECT_EQ(failed, 1);  // the link to a directory is not followed
    EXPECT_EQ(Read(root + "copy/a.txt"), "a");
    EXPECT_EQ(Read(root + "copy/sub/b.txt"), "bb");
    EXPECT_FALSE(fs::exists(root + "copy/loop"));
    // Names reported are destination paths, and the files of a directory come before those of its
    // subdirectories.
    EXPECT_EQ(names, (std::vector<std::string>{root + "copy/a.txt", root + "copy/sub/b.txt"}));

    // The copy would keep finding its own output. It is refused with -1 before any directory is
    // created.
    EXPECT_EQ(orv::CopyFileTree(root + "tree", root + "tree/sub/inner", false), -1);
    EXPECT_FALSE(fs::exists(root + "tree/sub/inner"));
    EXPECT_EQ(orv::CopyFileTree(root + "tree", root + "TREE", false), 0);  // same name: nothing
}

TEST_F(FilesysTree, DelDirTreeStaysInsideAndStopsAtReadOnlyFile)
{
    Write("outside/keep.txt", "k");
    Write("tree/a.txt", "a");
    Write("tree/sub/b.txt", "b");
    // One link leads out of the tree and one back to its top. Both have to be removed as links,
    // without touching what they point to.
    fs::create_directory_symlink(root + "outside", root + "tree/sub/out");
    fs::create_directory_symlink(root + "tree", root + "tree/loop");
    // An empty result means that the deletion went through; otherwise it is the path of the entry
    // that stopped it.
    EXPECT_EQ(orv::DelDirTree(root + "tree"), "");
    EXPECT_FALSE(fs::exists(root + "tree"));
    EXPECT_EQ(Read(root + "outside/keep.txt"), "k");
    EXPECT_EQ(orv::DelDirTree(""), "");

    Write("t2/sub/ro.txt", "r");
    Write("t2/a.txt", "a");  // listed before sub/, so erased before the failure
    // The child runs as another user and needs these rights to erase a.txt and to enter sub.
    for (const char* d : {"t2", "t2/sub", "t2/a.txt"})
        chmod((root + d).c_str(), 0777);
    // The directory around this file is writable, so the system itself would allow its removal.
    // The stop has to come from the file's own read-only mode.
    chmod((root + "t2/sub/ro.txt").c_str(), 0444);
    fs::create_directory(root + "rodir");
    chmod((root + "rodir").c_str(), 0555);
    EXPECT_TRUE(AsUnprivileged([&] {
        // The operands run from left to right, so the deletion comes first and the others look at
        // what it left. t2 still exists then, because ro.txt keeps it from being emptied.
        return orv::DelDirTree(root + "t2") == root + "t2/sub/ro.txt" && fs::exists(root + "t2/sub/ro.txt") &&
               !fs::exists(root + "t2/a.txt") && orv::DirIsReadOnly(root + "rodir") && !orv::DirIsReadOnly(root + "t2");
    }));
}

TEST_F(FilesysTree, ProbesAndDirectoryStates)
{
    EXPECT_FALSE(orv::DirIsReadOnly(root));
    // The check of the directory above must leave no probe file behind.
    EXPECT_FALSE(fs::exists(root + "$%$QB%$.$$$"));
    Write("$%$QB%$.$$$", "host file");  // an existing file of the probe's name is never erased
    EXPECT_FALSE(orv::DirIsReadOnly(root));
    EXPECT_EQ(Read(root + "$%$QB%$.$$$"), "host file");
    // A missing directory counts as read-only and, below, as empty, so neither answer proves that
    // it exists; DirExists does.
    EXPECT_TRUE(orv::DirIsReadOnly(root + "missing"));
    fs::create_directory(root + "empty");
    EXPECT_TRUE(orv::DirEmpty(root + "empty"));
    EXPECT_TRUE(orv::DirEmpty(root + "missing"));
    EXPECT_FALSE(orv::DirEmpty(root));
    EXPECT_TRUE(orv::DirExists(root + "empty"));
    EXPECT_FALSE(orv::DirExists(""));
    // The uint8_t values choose the overload for a drive number, and the std::string values the
    // one for a path.
    EXPECT_EQ(orv::GetDiskDriveType(uint8_t{26}), 0);
    EXPECT_EQ(orv::GetDiskDriveType(uint8_t{0}), 1);
    EXPECT_EQ(orv::GetDiskDriveType(std::string("/proc/no/such")), 1);
    EXPECT_EQ(orv::GetDiskDriveType(std::string("/dev/shm")), 6);
    EXPECT_GE(orv::DiskFreeExtended(root), 0);
    // A drive number without an answer gives -1, so a negative result is a failure and not a size.
    EXPECT_EQ(orv::DiskFreeExtended(uint8_t{0}), -1);
}

TEST_F(FilesysTree, DeleteSearchAndList)
{
    Write("d/One.TXT", "1");
    Write("d/two.txt", "22");
    Write("d/.hidden.txt", "h");
    Write("d/x.dat", "x");
    Write("d/sub/deep.txt", "d");
    EXPECT_EQ(orv::GetFileSize(root + "d/two.txt"), 2);
    EXPECT_EQ(orv::GetFileSize(root + "d/none"), -1);
    // The search goes down into subdirectories and ignores letter case, but returns the name as
    // spelled on disk.
    EXPECT_EQ(orv::FileDetect(root + "d/DEEP.TXT"), root + "d/sub/deep.txt");
    EXPECT_EQ(orv::FileDetect(root + "d/absent"), "");
    // Each part of the path gets its spelling on disk. If a part has no match, the text comes back
    // unchanged.
    EXPECT_EQ(orv::DOSToWinPath(root + "D/SUB/deep.txt"), root + "d/sub/deep.txt");
    EXPECT_EQ(orv::DOSToWinPath(root + "d/nope/x"), root + "d/nope/x");

    orv::TStringList list;
    std::vector<std::string> dirs;
    // The pattern may use a backslash and matches in any letter case. Each directory is reported
    // once and its files are listed before the scan goes deeper, so deep.txt comes last although
    // it sorts before two.txt.
    orv::ScanFilesToStrList(
        root + "d\\*.txt", true, &list, [&](const std::string& dir, int32_t) { dirs.push_back(dir); });
    std::vector<std::string> got;
    for (int i = 0; i < list.Count(); ++i)
        got.push_back(list.Strings(i));
    EXPECT_EQ(got,
              (std::vector<std::string>{
                  root + "d/.hidden.txt", root + "d/One.TXT", root + "d/two.txt", root + "d/sub/deep.txt"}));
    EXPECT_EQ(dirs, (std::vector<std::string>{root + "d/", root + "d/sub/"}));

    // The count covers One.TXT and two.txt. Unlike the scan above, this leaves out hidden names
    // and sub/deep.txt.
    EXPECT_EQ(orv::DeleteFiles(root + "d/*.TXT"), 2);  // hidden names are skipped
    EXPECT_TRUE(fs::exists(root + "d/.hidden.txt"));
    EXPECT_TRUE(fs::exists(root + "d/x.dat"));
}

TEST_F(FilesysTree, RecycleBinIsTheUsersTrash)
{
    // Points the trash into the test's own directory, so that the real trash of the user running
    // the tests stays untouched.
    setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
    Write("w/a.txt", "a1");
    Write("w/b.txt", "b1");
    EXPECT_EQ(orv::MoveToRecycleBin(root + "w/*.txt"), 2);
    // A second file of the same path makes the names clash in the trash. It gets the suffix .2,
    // and the first one keeps its name and bytes.
    Write("w/a.txt", "a2");
    EXPECT_EQ(orv::MoveToRecycleBin(root + "w/a.txt"), 1);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Read(root + "data/Trash/files/a.txt"), "a1");
    EXPECT_EQ(Read(root + "data/Trash/files/a.txt.2"), "a2");
    const std::string info = Read(root + "data/Trash/info/a.txt.2.trashinfo");
    // rfind with position 0 tests for a prefix; the date after it changes with each run and is
    // left open.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + root + "w/a.txt\nDeletionDate=", 0), 0u) << info;
    EXPECT_FALSE(fs::exists(root + "w/a.txt"));
}

TEST_F(FilesysTree, CaseRenamingNeverReplaces)
{
    Write("c/Sub/File.TXT", "f");
    Write("c/Sub/x", "x");
    // The mask names the entries of c, yet File.TXT one level down is renamed as well, so the
    // change covers directories and their contents.
    orv::SetAllFilenameCase(root + "c/*", false);
    EXPECT_EQ(Read(root + "c/sub/file.txt"), "f");
    EXPECT_TRUE(fs::exists(root + "c/sub/x"));

    // Two names that differ in case alone need a file system that tells them apart. Lowering A.txt
    // would then land on a.txt, so the call has to throw and leave both files as they were.
    Write("e/A.txt", "upper");
    Write("e/a.txt", "lower");
    EXPECT_THROW(orv::SetAllFilenameCase(root + "e/A.TXT", false), orv::EInOutError);
    EXPECT_EQ(Read(root + "e/A.txt"), "upper");
    EXPECT_EQ(Read(root + "e/a.txt"), "lower");
}

}  // namespace
