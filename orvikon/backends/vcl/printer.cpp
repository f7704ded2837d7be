#include "orvikon/backends/vcl/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <spawn.h>

#include "orvikon/backends/vcl/pdfwriter_p.h"

extern char** environ;

namespace orv::vcl {

namespace {

struct TProgramResult {
    int Status = -1;  // the exit status; -1 when the program could not run or was killed
    std::string Output;
};

// Runs Argv[0] found on PATH with Argv as its arguments, never through a shell, and waits
// for it. Its output is collected; its errors too when KeepErrors, else dropped.
TProgramResult RunProgram(const std::vector<std::string>& Argv, bool KeepErrors)
{
    TProgramResult result;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    if (KeepErrors)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : Argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
            if (n > 0)
                result.Output.append(buffer, static_cast<size_t>(n));
            else if (errno != EINTR)
                break;
        }
    }
    ::close(pipeFds[0]);
    if (spawned != 0) return result;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return result;
    if (WIFEXITED(status)) result.Status = WEXITSTATUS(status);
    return result;
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    auto failed = [&path](int error) {
        return EPrinter("Cannot write the print file \"" + path + "\". " + std::strerror(error));
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw failed(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            throw failed(error);
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) throw failed(errno);
}

// The job's file in the temporary directory, removed when the job has been handed over.
class TJobFile {
public:
    TJobFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvikon-job-XXXXXX.pdf").string();
        const int fd = ::mkstemps(pattern.data(), 4);
        if (fd < 0) throw EPrinter(std::string("Cannot create the print job. ") + std::strerror(errno));
        ::close(fd);
        path_ = std::move(pattern);
    }
    TJobFile(const TJobFile&) = delete;
    TJobFile& operator=(const TJobFile&) = delete;
    ~TJobFile() { ::unlink(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

int32_t DotsOf(int32_t tenthMm, int32_t dpi)
{
    // 254 tenths of a millimetre to the inch, rounded to the nearest dot.
    return static_cast<int32_t>((int64_t{tenthMm} * dpi + 127) / 254);
}

}  // namespace

TRasterPrinter::TRasterPrinter(int32_t PageWidthTenthMm, int32_t PageHeightTenthMm, int32_t Dpi)
    : widthMm10_(1), heightMm10_(1), dpi_(1)
{
    SetPage(PageWidthTenthMm, PageHeightTenthMm, Dpi);
}

void TRasterPrinter::SetPage(int32_t PageWidthTenthMm, int32_t PageHeightTenthMm, int32_t Dpi)
{
    if (printing_) throw EPrinter("Printing in progress");
    widthMm10_ = std::clamp(PageWidthTenthMm, 1, 10000);
    heightMm10_ = std::clamp(PageHeightTenthMm, 1, 10000);
    dpi_ = std::clamp(Dpi, 1, 2400);
    width_ = DotsOf(widthMm10_, dpi_);
    height_ = DotsOf(heightMm10_, dpi_);
}

void TRasterPrinter::SetOutputFile(const std::string& Path)
{
    if (printing_) throw EPrinter("Printing in progress");
    outputFile_ = Path;
}

void TRasterPrinter::SetPrinterName(const std::string& Name)
{
    if (printing_) throw EPrinter("Printing in progress");
    printerName_ = Name;
}

std::vector<std::string> TRasterPrinter::Printers()
{
    const TProgramResult r = RunProgram({"lpstat", "-e"}, false);
    if (r.Status != 0) return {};
    return LinesOf(r.Output);
}

std::string TRasterPrinter::SystemDefaultPrinter()
{
    // "system default destination: NAME", or a sentence without a colon when none is set.
    const TProgramResult r = RunProgram({"lpstat", "-d"}, false);
    if (r.Status != 0) return {};
    for (const std::string& line : LinesOf(r.Output)) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) return line.substr(colon + 2);
    }
    return {};
}

TDeviceCaps TRasterPrinter::PageCaps() const
{
    return {.LogPixelsX = dpi_, .LogPixelsY = dpi_, .PhysicalWidth = width_, .PhysicalHeight = height_};
}

TBitmap& TRasterPrinter::AddPage(const orv::TCanvas* StateFrom)
{
    auto page = std::make_unique<TBitmap>(width_, height_);
    orv::TCanvas& canvas = page->Canvas();
    MarkPageCanvas(canvas, PageCaps());
    if (StateFrom != nullptr) {
        // To its user the printer has one canvas: a new page goes on with the last one's
        // drawing state.
        canvas.SetPen(StateFrom->Pen());
        canvas.SetBrush(StateFrom->Brush());
        canvas.SetFont(StateFrom->Font());
        canvas.SetCopyMode(StateFrom->CopyMode());
    }
    if (canvas.Font().PixelsPerInch() != dpi_) {
        // At the printer's resolution a font keeps its size in points.
        const int32_t size = canvas.Font().Size();
        canvas.Font().SetPixelsPerInch(dpi_);
        canvas.Font().SetSize(size);
    }
    pages_.push_back(std::move(page));
    return *pages_.back();
}

void TRasterPrinter::BeginDoc()
{
    if (printing_) throw EPrinter("Printing in progress");
    // The canvas a host set up before the document is the first page's.
    const std::vector<std::unique_ptr<TBitmap>> idle = std::move(pages_);
    pages_.clear();
    aborted_ = false;
    printing_ = true;
    AddPage(idle.empty() ? nullptr : &idle.back()->Canvas());
}

void TRasterPrinter::EndDoc()
{
    if (!printing_) throw EPrinter("Printer is not currently printing");
    printing_ = false;
    done_ = std::move(pages_);
    pages_.clear();
    Deliver();
}

void TRasterPrinter::Deliver() const
{
    if (outputFile_.empty() && printerName_.empty()) return;
    const std::string pdf = PdfOfPages(done_, dpi_);
    if (!outputFile_.empty()) {
        WriteFile(outputFile_, pdf);
        return;
    }
    const TJobFile job;
    WriteFile(job.Path(), pdf);
    // The name is one argument whatever it holds: no shell sees it.
    const TProgramResult r = RunProgram({"lp", "-d", printerName_, job.Path()}, true);
    if (r.Status != 0) {
        const std::vector<std::string> lines = LinesOf(r.Output);
        throw EPrinter("The printer \"" + printerName_ + "\" refused the job" +
                       (lines.empty() ? std::string(".") : ": " + lines.front()));
    }
}

void TRasterPrinter::NewPage()
{
    if (!printing_) throw EPrinter("Printer is not currently printing");
    AddPage(&pages_.back()->Canvas());
}

void TRasterPrinter::Abort()
{
    if (!printing_) return;
    printing_ = false;
    aborted_ = true;
    pages_.clear();
}

orv::TCanvas& TRasterPrinter::Canvas()
{
    // Outside a document the canvas is a page of its own that nothing prints.
    if (pages_.empty()) AddPage(nullptr);
    return pages_.back()->Canvas();
}

bool TRasterPrinter::IsPrinterCanvas(const orv::TCanvas& Canvas) const
{
    return std::any_of(
        pages_.begin(), pages_.end(), [&](const std::unique_ptr<TBitmap>& p) { return &p->Canvas() == &Canvas; });
}

int32_t TRasterPrinter::GetDeviceCaps(int Index) const
{
    // The same answers as a page canvas's, also before there is a page.
    return DeviceCapsOf(PageCaps(), width_, height_, Index);
}

TRasterPrinter& RasterPrinter()
{
    static TRasterPrinter printer;
    return printer;
}

}  // namespace orv::vcl
