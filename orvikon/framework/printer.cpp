/*
 * Resolves the current printer from two unowned pointers, an installed one that takes precedence
 * and a default; nothing here deletes either, so a printer must outlive its registration.
 */
#include "orvikon/framework/printer.h"

namespace orv {

namespace {

TPrinter* defaultPrinter = nullptr;
TPrinter* currentPrinter = nullptr;

}  // namespace

TPrinter* CurrentPrinter()
{
    return currentPrinter != nullptr ? currentPrinter : defaultPrinter;
}

TPrinter& Printer()
{
    TPrinter* p = CurrentPrinter();
    if (p == nullptr) throw EPrinter("There is no default printer currently selected");
    return *p;
}

TPrinter* SetPrinter(TPrinter* APrinter)
{
    // This is the printer in effect, hence the default when none was installed.
    TPrinter* old = CurrentPrinter();
    currentPrinter = APrinter;
    return old;
}

void SetDefaultPrinter(TPrinter* APrinter)
{
    defaultPrinter = APrinter;
}

bool IsPrinterCanvas(const TCanvas& Canvas)
{
    TPrinter* p = CurrentPrinter();
    return p != nullptr && p->IsPrinterCanvas(Canvas);
}

}  // namespace orv
