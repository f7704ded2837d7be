// The VCL edition's printer: pages are raster bitmaps at the printer's resolution, kept in
// memory when the document ends (a host saves or sends them). The page size and resolution
// are settings (A4 at 300 dpi unless changed). A document may also go to a PDF file or, as
// that PDF, to one of the system's printers (CUPS: lpstat lists them, lp takes the job).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/framework/printer.h"

namespace orv::vcl {

class TRasterPrinter : public orv::TPrinter {
public:
    // Page size in 0.1 mm and resolution in dots per inch.
    explicit TRasterPrinter(int32_t PageWidthTenthMm = 2100, int32_t PageHeightTenthMm = 2970, int32_t Dpi = 300);

    void BeginDoc() override;
    void EndDoc() override;
    void NewPage() override;
    void Abort() override;
    bool Printing() const override { return printing_; }
    bool Aborted() const override { return aborted_; }
    orv::TCanvas& Canvas() override;
    [[nodiscard]] bool IsPrinterCanvas(const orv::TCanvas& Canvas) const override;
    int32_t PageWidth() const override { return width_; }
    int32_t PageHeight() const override { return height_; }
    int32_t PageNumber() const override { return static_cast<int32_t>(pages_.size()); }
    int32_t GetDeviceCaps(int Index) const override;

    // Changes the paper and resolution (not while printing).
    void SetPage(int32_t PageWidthTenthMm, int32_t PageHeightTenthMm, int32_t Dpi);
    // The pages of the last finished document, whichever way it went.
    const std::vector<std::unique_ptr<TBitmap>>& Pages() const { return done_; }

    // Where EndDoc sends the document (not changed while printing): a PDF file when one is
    // named, else the named system printer, else nowhere beyond Pages(). EndDoc raises
    // EPrinter when the file cannot be written or the system refuses the job.
    const std::string& OutputFile() const { return outputFile_; }
    void SetOutputFile(const std::string& Path);
    const std::string& PrinterName() const { return printerName_; }
    void SetPrinterName(const std::string& Name);

    // The system's printers by name, and its default one; empty when it has none (or no
    // printing system).
    static std::vector<std::string> Printers();
    static std::string SystemDefaultPrinter();

private:
    // A fresh page, with the drawing state of StateFrom when given.
    TBitmap& AddPage(const orv::TCanvas* StateFrom);
    TDeviceCaps PageCaps() const;
    void Deliver() const;

    int32_t widthMm10_;
    int32_t heightMm10_;
    int32_t dpi_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool printing_ = false;
    bool aborted_ = false;
    std::string outputFile_;
    std::string printerName_;
    std::vector<std::unique_ptr<TBitmap>> pages_;
    std::vector<std::unique_ptr<TBitmap>> done_;
};

// The process's printer (the default of Printer()).
TRasterPrinter& RasterPrinter();

}  // namespace orv::vcl
