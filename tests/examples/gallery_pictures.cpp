// The gallery run as a user runs it, into a folder of its own: every picture line names a
// BMP and a PNG that exist and hold the same pixels, every control shows in both editions,
// and one section run alone writes only its own pictures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tempdir_testutil.h"

namespace {

// ExitCode stays -1 when the pipe cannot be opened or the command does not exit normally, so a
// check for 0 fails in these cases too. Lines holds standard output without the newlines.
struct TRun {
    int ExitCode = -1;
    std::vector<std::string> Lines;
};

// The program path is quoted here, but Arguments goes to the shell as it stands: callers quote the
// folder themselves and may add a redirection such as 2>/dev/null.
TRun RunGallery(const std::string& Arguments)
{
    TRun run;
    FILE* pipe = ::popen(("'" + std::string(ORV_GALLERY) + "' " + Arguments).c_str(), "r");
    if (pipe == nullptr) return run;
    std::string line;
    // ch is an int so that EOF stays distinct from a byte 0xFF.
    for (int ch; (ch = std::fgetc(pipe)) != EOF;) {
        if (ch != '\n') {
            line += static_cast<char>(ch);
            continue;
        }
        run.Lines.push_back(line);
        line.clear();
    }
    // Keeps a last line that has no newline.
    if (!line.empty()) run.Lines.push_back(line);
    // pclose waits for the command and returns a wait status, not the exit code; an exit with 2
    // becomes 2 only through WEXITSTATUS.
    const int status = ::pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A line "picture: A.bmp A.png (W x H)" taken apart.
struct TPictureLine {
    std::string Bmp, Png;
    int Width = 0, Height = 0;
};

// Skips lines without the prefix. A malformed picture line reports a failure but is still added,
// so the caller goes on with the other pictures.
std::vector<TPictureLine> PictureLines(const TRun& Run)
{
    std::vector<TPictureLine> result;
    for (const std::string& line : Run.Lines) {
        if (line.rfind("picture: ", 0) != 0) continue;
        // 9 is the length of "picture: ".
        std::istringstream in(line.substr(9));
        TPictureLine p;
        // Reading a char with >> skips blanks, so "(640 x 480)" gives '(', 640, 'x', 480. The
        // paths are split at blanks too, so the folder name must not contain one.
        char open = 0, by = 0;
        in >> p.Bmp >> p.Png >> open >> p.Width >> by >> p.Height;
        EXPECT_TRUE(in && open == '(' && by == 'x') << line;
        result.push_back(p);
    }
    return result;
}

std::string Stem(const std::string& Path)
{
    return std::filesystem::path(Path).stem().string();
}

// Returns stems rather than file names, so that the BMP and PNG sets can be compared directly with
// the names taken from the output. Subfolders are not searched, and Ext includes the dot.
std::set<std::string> FilesEndingIn(const std::filesystem::path& Dir, const std::string& Ext)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir))
        if (entry.path().extension() == Ext) names.insert(entry.path().stem().string());
    return names;
}

class GalleryPictures : public orv::test::TempDirTest {
protected:
    GalleryPictures() : TempDirTest("orv_gallery_") {}
};

TEST_F(GalleryPictures, EveryPngEqualsItsBmp)
{
    const TRun run = RunGallery("'" + dir_.string() + "'");
    ASSERT_EQ(run.ExitCode, 0);
    const std::vector<TPictureLine> pictures = PictureLines(run);
    // Without this, a run that printed and wrote nothing would pass the loop and both set
    // comparisons.
    ASSERT_FALSE(pictures.empty());
    std::set<std::string> named;
    for (const TPictureLine& p : pictures) {
        SCOPED_TRACE(p.Bmp);
        EXPECT_EQ(std::filesystem::path(p.Bmp).parent_path(), dir_);
        EXPECT_EQ(std::filesystem::path(p.Bmp).extension(), ".bmp");
        EXPECT_EQ(std::filesystem::path(p.Png).extension(), ".png");
        EXPECT_EQ(Stem(p.Bmp), Stem(p.Png));
        EXPECT_TRUE(named.insert(Stem(p.Bmp)).second) << "named twice";
        const QImage bmp(QString::fromStdString(p.Bmp)), png(QString::fromStdString(p.Png));
        // Two null images compare equal, so unreadable files must stop the test before the pixel
        // comparison.
        ASSERT_FALSE(bmp.isNull());
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(bmp.width(), p.Width);
        EXPECT_EQ(bmp.height(), p.Height);
        // QImage treats images of different formats as unequal, and the two readers may choose
        // different ones; a common format leaves only the pixels to compare.
        EXPECT_EQ(bmp.convertToFormat(QImage::Format_ARGB32), png.convertToFormat(QImage::Format_ARGB32));
    }
    // No picture is written without its line, nor a BMP without its PNG.
    EXPECT_EQ(FilesEndingIn(dir_, ".png"), named);
    EXPECT_EQ(FilesEndingIn(dir_, ".bmp"), named);
}

// Each control's section shows it in both editions.
TEST_F(GalleryPictures, EveryControlInBothEditions)
{
    const TRun run = RunGallery("'" + dir_.string() + "'");
    ASSERT_EQ(run.ExitCode, 0);
    std::set<std::string> named;
    for (const TPictureLine& p : PictureLines(run))
        named.insert(Stem(p.Bmp));
    const char* controls[] = {
        "form",
        "gradfill",
        "colsel",
        "rchart",
        "polchart",
        "rchart-data",
        "meter",
        "plot3d",
        "rot3d",
        "replist",
        "numfields",
        "vazore",
        "molform",
        "chemgrph",
        "geomap",
    };
    // Builds names such as "form-vcl" and "form-clx", 30 in all. Only membership is checked, so
    // pictures from other sections do no harm.
    for (const char* control : controls)
        for (const char* edition : {"-vcl", "-clx"})
            EXPECT_TRUE(named.count(control + std::string(edition))) << control << edition;
}

TEST_F(GalleryPictures, OneSectionWritesOnlyItsPictures)
{
    const TRun run = RunGallery("--section meter '" + dir_.string() + "'");
    ASSERT_EQ(run.ExitCode, 0);
    std::set<std::string> named;
    for (const TPictureLine& p : PictureLines(run))
        named.insert(Stem(p.Bmp));
    // Set equality, unlike the membership check above, also fails on a picture too many.
    EXPECT_EQ(named, (std::set<std::string>{"meter-clx", "meter-vcl"}));
    EXPECT_EQ(FilesEndingIn(dir_, ".png"), named);
}

TEST_F(GalleryPictures, ListNamesTheSectionsAndAnUnknownOneIsRefused)
{
    const TRun list = RunGallery("--list");
    ASSERT_EQ(list.ExitCode, 0);
    EXPECT_EQ(list.Lines.front(), "math1");
    // Compares whole lines, so a longer name that contains "geomap" would not count.
    EXPECT_EQ(std::count(list.Lines.begin(), list.Lines.end(), "geomap"), 1);
    EXPECT_EQ(std::count(list.Lines.begin(), list.Lines.end(), "meter"), 1);
    // The pipe carries standard output alone; the redirection merely keeps the error text out of
    // the test log.
    const TRun unknown = RunGallery("--section no-such-section '" + dir_.string() + "' 2>/dev/null");
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Lines.empty());
}

}  // namespace
