// Colours of the class library: TColor holds $00BBGGRR for an RGB colour (red in the
// lowest byte) or a code for a system colour that each edition resolves when it draws.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

using TColor = int32_t;

// RGB colours.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours of the VCL edition: $80000000 plus the system colour index.
inline constexpr TColor VclSystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index));
}
inline constexpr TColor clScrollBar = VclSystemColor(0);
inline constexpr TColor clBackground = VclSystemColor(1);
inline constexpr TColor clActiveCaption = VclSystemColor(2);
inline constexpr TColor clInactiveCaption = VclSystemColor(3);
inline constexpr TColor clMenu = VclSystemColor(4);
inline constexpr TColor clWindow = VclSystemColor(5);
inline constexpr TColor clWindowFrame = VclSystemColor(6);
inline constexpr TColor clMenuText = VclSystemColor(7);
inline constexpr TColor clWindowText = VclSystemColor(8);
inline constexpr TColor clCaptionText = VclSystemColor(9);
inline constexpr TColor clActiveBorder = VclSystemColor(10);
inline constexpr TColor clInactiveBorder = VclSystemColor(11);
inline constexpr TColor clAppWorkSpace = VclSystemColor(12);
inline constexpr TColor clHighlight = VclSystemColor(13);
inline constexpr TColor clHighlightText = VclSystemColor(14);
inline constexpr TColor clBtnFace = VclSystemColor(15);
inline constexpr TColor clBtnShadow = VclSystemColor(16);
inline constexpr TColor clGrayText = VclSystemColor(17);
inline constexpr TColor clBtnText = VclSystemColor(18);
inline constexpr TColor clInactiveCaptionText = VclSystemColor(19);
inline constexpr TColor clBtnHighlight = VclSystemColor(20);
inline constexpr TColor cl3DDkShadow = VclSystemColor(21);
inline constexpr TColor cl3DLight = VclSystemColor(22);
inline constexpr TColor clInfoText = VclSystemColor(23);
inline constexpr TColor clInfoBk = VclSystemColor(24);

// System colours of the CLX edition are small negative codes: -(palette role + 1), minus
// 32, 64 or 96 for the normal, disabled and active colour groups (no offset: the current
// group). The roles follow Qt's QPalette::ColorRole order.
namespace clx {
inline constexpr TColor ClxSystemColor(int role, int groupOffset = 0)
{
    return -(role + 1) - groupOffset;
}
inline constexpr int cloNormal = 32;
inline constexpr int cloDisabled = 64;
inline constexpr int cloActive = 96;
inline constexpr TColor clForeground = ClxSystemColor(0);              // -1
inline constexpr TColor clButton = ClxSystemColor(1);                  // -2
inline constexpr TColor clLight = ClxSystemColor(2);                   // -3
inline constexpr TColor clMidlight = ClxSystemColor(3);                // -4
inline constexpr TColor clDark = ClxSystemColor(4);                    // -5
inline constexpr TColor clMid = ClxSystemColor(5);                     // -6
inline constexpr TColor clText = ClxSystemColor(6);                    // -7
inline constexpr TColor clBrightText = ClxSystemColor(7);              // -8
inline constexpr TColor clButtonText = ClxSystemColor(8);              // -9
inline constexpr TColor clBase = ClxSystemColor(9);                    // -10
inline constexpr TColor clBackground = ClxSystemColor(10);             // -11
inline constexpr TColor clShadow = ClxSystemColor(11);                 // -12
inline constexpr TColor clHighlight = ClxSystemColor(12);              // -13
inline constexpr TColor clHighlightedText = ClxSystemColor(13);        // -14
inline constexpr TColor clActiveLight = ClxSystemColor(2, cloActive);  // -99
}  // namespace clx

// Further fixed colours of the colour table.
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

namespace clx {
// The CLX values of the classic system colour names (CLX form files and the colour selector).
inline constexpr TColor clActiveBorder = ClxSystemColor(12, cloActive);   // -109
inline constexpr TColor clActiveCaption = ClxSystemColor(13, cloActive);  // -110
inline constexpr TColor clAppWorkSpace = clMid;
inline constexpr TColor clBtnFace = clButton;
inline constexpr TColor clBtnHighlight = clActiveLight;
inline constexpr TColor clBtnShadow = clDark;
inline constexpr TColor clBtnText = clButtonText;
inline constexpr TColor clCaptionText = clHighlightedText;
inline constexpr TColor clGrayText = clLight;
inline constexpr TColor clHighlightText = clHighlightedText;
inline constexpr TColor clInactiveBorder = ClxSystemColor(12, cloDisabled);   // -77
inline constexpr TColor clInactiveCaption = ClxSystemColor(13, cloDisabled);  // -78
inline constexpr TColor clInactiveCaptionText = clInactiveCaption;
inline constexpr TColor clInfoBk = 0xE1FFFF;
inline constexpr TColor clInfoText = clText;
inline constexpr TColor clMenu = clMid;
inline constexpr TColor clMenuText = clButtonText;
inline constexpr TColor clScrollBar = clButton;
inline constexpr TColor cl3DDkShadow = clMid;
inline constexpr TColor cl3DLight = clMidlight;
inline constexpr TColor clWindow = clBase;
inline constexpr TColor clWindowFrame = clHighlight;
inline constexpr TColor clWindowText = clText;
}  // namespace clx

// Conversions. Which edition's system colours a text names: the VCL codes ($80000000 +
// index) or the CLX codes (small negative values).
enum TColorEdition : uint8_t { ceVcl, ceClx };

// The RGB value ($00BBGGRR) a colour shows now. VCL system colours resolve through the fixed
// classic table of colors.cpp (black for an index beyond it); CLX system colours (-1..-128)
// through the resolver the CLX edition installs (its palette), or the same classic values
// while none is installed. Every other value, clNone and clDefault included, passes unchanged.
TColor ColorToRGB(TColor Color);

// The CLX edition resolves its codes from its palette: Role 0..31 (QPalette's role order),
// Group 0 current, 1 normal, 2 disabled, 3 active. nullptr restores the classic values.
// Returns the resolver installed before.
using TClxColorResolver = TColor (*)(int Role, int Group);
TClxColorResolver SetClxColorResolver(TClxColorResolver Resolver);
// The classic value of a CLX palette role (black beyond the table): what ColorToRGB gives
// while no resolver is installed.
TColor ClxClassicColor(int Role);

// The constant's name of a named colour of the edition ("clBtnFace"); false for others.
[[nodiscard]] bool ColorToIdent(TColor Color, std::string& Ident, TColorEdition Edition = ceVcl);
// The colour of a name of the edition, ignoring case; false for unknown names.
[[nodiscard]] bool IdentToColor(const std::string& Ident, TColor& Color, TColorEdition Edition = ceVcl);

// The name of a named colour, otherwise '$' and eight hexadecimal digits ("$00123456").
std::string ColorToString(TColor Color, TColorEdition Edition = ceVcl);
// A colour name, or an integer: decimal with optional sign, or '$'/'0x' and up to eight
// hexadecimal digits. Raises EConvertError "'S' is not a valid integer value" otherwise.
TColor StringToColor(const std::string& S, TColorEdition Edition = ceVcl);
// As StringToColor, returning false instead of raising.
[[nodiscard]] bool TryStringToColor(const std::string& S, TColor& Color, TColorEdition Edition = ceVcl);

}  // namespace orv
