// Rchart: the background image description and the chart's accessor to it.
#include "orvikon/charts/rchart.h"

#include <cctype>

#include "orvikon/framework/component.h"
#include "orvikon/framework/properties.h"

namespace orv {

// Cuts after the last slash or backslash, otherwise after a drive colon: "C:\img\a.bmp" gives
// "a.bmp" and "C:pic.bmp" gives "pic.bmp". A name ending in a slash gives an empty string.
std::string ChartFileNamePart(const std::string& Name)
{
    size_t from = 0;
    // A drive letter's colon; elsewhere a colon is an ordinary character of the name.
    if (Name.size() >= 2 && Name[1] == ':' && std::isalpha(static_cast<unsigned char>(Name[0]))) from = 2;
    const size_t slash = Name.find_last_of("/\\");
    if (slash != std::string::npos && slash + 1 > from) from = slash + 1;
    return Name.substr(from);
}

const TClassInfo& TBakGndImg::StaticClassInfo()
{
    using B = TBakGndImg;
    // clang-format off
    static const TClassInfo info(TClassBuilder<B>("TBakGndImg", TPersistent::StaticClassInfo())
        .Property("Name", &B::Name, &B::SetName)
        .Property("IncludePath", &B::IncludePath, &B::SetIncludePath)
        .Property("FillMode", &B::FillMode, &B::SetFillMode, TBkgFillNames));
    // clang-format on
    return info;
}

// While the owner is loading, IncludePath may not have its final value yet, so a cut now could
// lose a directory for good. Loaded makes the cut afterwards.
bool TBakGndImg::Cutting() const
{
    return !includePath_ && !(owner_ != nullptr && owner_->ComponentState().Contains(csLoading));
}

void TBakGndImg::SetName(const std::string& Value)
{
    name_ = Cutting() ? ChartFileNamePart(Value) : Value;
    Changed();
}

// Turning the flag on does not bring back a directory that was cut earlier.
void TBakGndImg::SetIncludePath(bool Value)
{
    includePath_ = Value;
    if (Cutting()) name_ = ChartFileNamePart(name_);
    Changed();
}

void TBakGndImg::SetFillMode(TBkgFill Value)
{
    Store(fillMode_, Value);
}

// Copies the fields as they are, without the cut and without Changed, so the caller has to see to
// the repaint, as SetBackGroundImg does.
void TBakGndImg::Assign(const TPersistent& Source)
{
    const auto* b = dynamic_cast<const TBakGndImg*>(&Source);
    if (b == nullptr) return TPersistent::Assign(Source);
    name_ = b->name_;
    includePath_ = b->includePath_;
    fillMode_ = b->fillMode_;
}

void TBakGndImg::Loaded()
{
    if (!includePath_) name_ = ChartFileNamePart(name_);
}

// --- The chart's member ----------------------------------------------------------------

void TCustomRChart::SetBackGroundImg(const TBakGndImg* Value)
{
    // The values are copied and the pointer is not kept. Null leaves the present image in place.
    if (Value != nullptr) backGroundImg_->Assign(*Value);
    RepaintIfDue();
}

}  // namespace orv
