#include "orvikon/backends/vcl/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <spawn.h>

#include "orvikon/backends/vcl/pdfwriter_p.h"

namespace orv::vcl {

namespace {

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
    if (outputFile_.empty()) return;
    WriteFile(outputFile_, PdfOfPages(done_, dpi_));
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
