#include "orvikon/framework/colors.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "orvikon/rtl/system.h"

namespace orv {

namespace {

struct ColorName {
    TColor Value;
    std::string_view Name;
};

// Names shared by both editions: the 16 VGA colours, four further fixed colours, then
// clNone and clDefault.
constexpr std::array<ColorName, 22> kFixedNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
}};

// clLtGray and clDkGray are read but never written: their values are named clSilver and
// clGray.
constexpr std::array<ColorName, 2> kFixedAliases = {{{clLtGray, "clLtGray"}, {clDkGray, "clDkGray"}}};

// The VCL system colours by index.
constexpr std::array<std::string_view, 25> kVclSystemNames = {
    "clScrollBar",    "clBackground",     "clActiveCaption", "clInactiveCaption", "clMenu",
    "clWindow",       "clWindowFrame",    "clMenuText",      "clWindowText",      "clCaptionText",
    "clActiveBorder", "clInactiveBorder", "clAppWorkSpace",  "clHighlight",       "clHighlightText",
    "clBtnFace",      "clBtnShadow",      "clGrayText",      "clBtnText",         "clInactiveCaptionText",
    "clBtnHighlight", "cl3DDkShadow",     "cl3DLight",       "clInfoText",        "clInfoBk",
};

// The classic system colours ($00BBGGRR) the VCL codes resolve to: the standard scheme of
// the classic desktop (grey 3D faces, navy captions and selection, teal desktop).
constexpr std::array<TColor, 25> kVclSystemRGB = {
    0xC0C0C0,  // scroll bar
    0x808000,  // desktop (teal)
    0x800000,  // active caption (navy)
    0x808080,  // inactive caption
    0xC0C0C0,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0x808080,  // application work space
    0x800000,  // highlight (navy)
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC0C0C0,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x000000,  // 3D dark shadow
    0xC0C0C0,  // 3D light
    0x000000,  // info text
    0xE1FFFF,  // info background (pale yellow)
};

// CLX palette roles 0..13 and the group prefixes of the names ("clActiveLight").
constexpr std::array<std::string_view, 14> kClxRoleNames = {
    "Foreground",
    "Button",
    "Light",
    "Midlight",
    "Dark",
    "Mid",
    "Text",
    "BrightText",
    "ButtonText",
    "Base",
    "Background",
    "Shadow",
    "Highlight",
    "HighlightedText",
};
constexpr std::array<std::string_view, 4> kClxGroupNames = {"", "Normal", "Disabled", "Active"};

// The same classic colours for the CLX roles while no palette resolver is installed.
constexpr std::array<TColor, 14> kClxClassicRGB = {
    0x000000,
    0xC0C0C0,
    0xFFFFFF,
    0xDFDFDF,
    0x808080,
    0xA0A0A0,
    0x000000,
    0xFFFFFF,
    0x000000,
    0xFFFFFF,
    0xC0C0C0,
    0x000000,
    0x800000,
    0xFFFFFF,
};

// The classic names the CLX edition reads as its own system colours.
constexpr std::array<ColorName, 25> kClxClassicAliases = {{
    {clx::clActiveBorder, "clActiveBorder"},
    {clx::clActiveCaption, "clActiveCaption"},
    {clx::clAppWorkSpace, "clAppWorkSpace"},
    {clx::clBackground, "clBackground"},
    {clx::clBtnFace, "clBtnFace"},
    {clx::clBtnHighlight, "clBtnHighlight"},
    {clx::clBtnShadow, "clBtnShadow"},
    {clx::clBtnText, "clBtnText"},
    {clx::clCaptionText, "clCaptionText"},
    {clx::clGrayText, "clGrayText"},
    {clx::clHighlight, "clHighlight"},
    {clx::clHighlightText, "clHighlightText"},
    {clx::clInactiveBorder, "clInactiveBorder"},
    {clx::clInactiveCaption, "clInactiveCaption"},
    {clx::clInactiveCaptionText, "clInactiveCaptionText"},
    {clx::clInfoBk, "clInfoBk"},
    {clx::clInfoText, "clInfoText"},
    {clx::clMenu, "clMenu"},
    {clx::clMenuText, "clMenuText"},
    {clx::clScrollBar, "clScrollBar"},
    {clx::cl3DDkShadow, "cl3DDkShadow"},
    {clx::cl3DLight, "cl3DLight"},
    {clx::clWindow, "clWindow"},
    {clx::clWindowFrame, "clWindowFrame"},
    {clx::clWindowText, "clWindowText"},
}};

constexpr int kClxRolesPerGroup = 32;
constexpr int kClxGroups = 4;

TClxColorResolver clxResolver = nullptr;

bool IsVclSystemCode(TColor Color)
{
    return (static_cast<uint32_t>(Color) & 0xFF000000u) == 0x80000000u;
}
bool IsClxSystemCode(TColor Color)
{
    return Color < 0 && Color >= -kClxRolesPerGroup * kClxGroups;
}

// One name table per edition, in search order: a value's first entry is its name.
std::vector<ColorName> BuildNameTable(TColorEdition Edition)
{
    std::vector<ColorName> table(kFixedNames.begin(), kFixedNames.end());
    if (Edition == ceVcl) {
        for (size_t i = 0; i < kVclSystemNames.size(); ++i)
            table.push_back({VclSystemColor(static_cast<int>(i)), kVclSystemNames[i]});
    } else {
        // The names live as long as the table; static storage keeps them put.
        static const std::vector<std::string> roleNames = [] {
            std::vector<std::string> names;
            for (std::string_view group : kClxGroupNames)
                for (std::string_view role : kClxRoleNames)
                    names.push_back("cl" + std::string(group) + std::string(role));
            return names;
        }();
        for (size_t g = 0; g < kClxGroupNames.size(); ++g)
            for (size_t r = 0; r < kClxRoleNames.size(); ++r)
                table.push_back({clx::ClxSystemColor(static_cast<int>(r), static_cast<int>(g) * kClxRolesPerGroup),
                                 roleNames[g * kClxRoleNames.size() + r]});
        table.insert(table.end(), kClxClassicAliases.begin(), kClxClassicAliases.end());
    }
    table.insert(table.end(), kFixedAliases.begin(), kFixedAliases.end());
    return table;
}

const std::vector<ColorName>& NameTable(TColorEdition Edition)
{
    static const std::vector<ColorName> vcl = BuildNameTable(ceVcl);
    static const std::vector<ColorName> clx = BuildNameTable(ceClx);
    return Edition == ceClx ? clx : vcl;
}

bool SameIdent(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

TColor ColorToRGB(TColor Color)
{
    if (IsVclSystemCode(Color)) {
        // The whole low 24 bits are the index: $80000100 is no system colour.
        const uint32_t index = static_cast<uint32_t>(Color) & 0x00FFFFFFu;
        return index < kVclSystemRGB.size() ? kVclSystemRGB[index] : clBlack;
    }
    if (IsClxSystemCode(Color)) {
        const int code = -Color - 1;
        const int role = code % kClxRolesPerGroup;
        const int group = code / kClxRolesPerGroup;
        if (clxResolver != nullptr) return clxResolver(role, group);
        return ClxClassicColor(role);
    }
    return Color;
}

TColor ClxClassicColor(int Role)
{
    return Role >= 0 && Role < static_cast<int>(kClxClassicRGB.size()) ? kClxClassicRGB[static_cast<size_t>(Role)]
                                                                       : clBlack;
}

TClxColorResolver SetClxColorResolver(TClxColorResolver Resolver)
{
    return std::exchange(clxResolver, Resolver);
}

bool ColorToIdent(TColor Color, std::string& Ident, TColorEdition Edition)
{
    for (const ColorName& entry : NameTable(Edition)) {
        if (entry.Value == Color) {
            Ident = entry.Name;
            return true;
        }
    }
    return false;
}

bool IdentToColor(const std::string& Ident, TColor& Color, TColorEdition Edition)
{
    for (const ColorName& entry : NameTable(Edition)) {
        if (SameIdent(entry.Name, Ident)) {
            Color = entry.Value;
            return true;
        }
    }
    return false;
}

std::string ColorToString(TColor Color, TColorEdition Edition)
{
    std::string name;
    if (ColorToIdent(Color, name, Edition)) return name;
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(static_cast<uint32_t>(Color)));
    return text;
}

bool TryStringToColor(const std::string& S, TColor& Color, TColorEdition Edition)
{
    return IdentToColor(S, Color, Edition) || TryStrToInt(S, Color);
}

TColor StringToColor(const std::string& S, TColorEdition Edition)
{
    TColor color = clBlack;
    return IdentToColor(S, color, Edition) ? color : StrToInt(S);
}

}  // namespace orv
