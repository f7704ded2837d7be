#include "orvikon/framework/printer.h"

namespace orv {

namespace {

TPrinter* defaultPrinter = nullptr;
TPrinter* currentPrinter = nullptr;

TPrinter* Current()
{
    return currentPrinter != nullptr ? currentPrinter : defaultPrinter;
}

}  // namespace

TPrinter& Printer()
{
    TPrinter* p = Current();
    if (p == nullptr) throw EPrinter("There is no default printer currently selected");
    return *p;
}

TPrinter* SetPrinter(TPrinter* APrinter)
{
    TPrinter* old = Current();
    currentPrinter = APrinter;
    return old;
}

void SetDefaultPrinter(TPrinter* APrinter)
{
    defaultPrinter = APrinter;
}

bool IsPrinterCanvas(const TCanvas& Canvas)
{
    TPrinter* p = Current();
    return p != nullptr && p->IsPrinterCanvas(Canvas);
}

}  // namespace orv
