// The printer: a document of pages, each drawn on the printer's canvas between BeginDoc and
// EndDoc, with the device capabilities the controls scale by. Printer() is the current one
// (the VCL edition's raster printer unless a host installs its own); the CLX edition does not
// print and asks only whether a canvas is the printer's.
#pragma once

#include <cstdint>
#include <string>

#include "orvikon/framework/canvas.h"
#include "orvikon/rtl/exception.h"

namespace orv {

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

class TPrinter {
public:
    TPrinter() = default;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;
    virtual ~TPrinter() = default;

    // Starts a document on a fresh first page. Raises EPrinter "Printing in progress" while
    // a document is open (also from a handler that runs inside the job).
    virtual void BeginDoc() = 0;
    // Ends the document. Raises EPrinter "Printer is not currently printing" without one.
    virtual void EndDoc() = 0;
    virtual void NewPage() = 0;
    // Drops the open document.
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    virtual bool Aborted() const = 0;
    // The current page's canvas (a page exists from BeginDoc on).
    virtual TCanvas& Canvas() = 0;
    // Whether Canvas is this printer's (asks nothing of a printer that has no page yet).
    [[nodiscard]] virtual bool IsPrinterCanvas(const TCanvas& Canvas) const = 0;
    virtual int32_t PageWidth() const = 0;
    virtual int32_t PageHeight() const = 0;
    virtual int32_t PageNumber() const = 0;
    virtual int32_t GetDeviceCaps(int Index) const = 0;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value) { title_ = Value; }

protected:
    // Makes Canvas report dkPrinter and the printer's Caps: every page canvas a printer
    // hands out is one.
    static void MarkPageCanvas(TCanvas& Canvas, const TDeviceCaps& Caps)
    {
        Canvas.SetDeviceKind(dkPrinter);
        Canvas.SetDeviceCaps(Caps);
    }

private:
    std::string title_;
};

// The current printer; raises EPrinter "There is no default printer currently selected"
// when none is installed.
TPrinter& Printer();
// The current printer, or nullptr when none is installed.
TPrinter* CurrentPrinter();
// Installs APrinter (nullptr: back to the default); returns the previous one.
TPrinter* SetPrinter(TPrinter* APrinter);
void SetDefaultPrinter(TPrinter* APrinter);
// Whether Canvas is the current printer's; false when there is no printer. A drawing that
// takes its printer form on any printer's page asks Canvas.DeviceKind() == dkPrinter.
[[nodiscard]] bool IsPrinterCanvas(const TCanvas& Canvas);

}  // namespace orv
