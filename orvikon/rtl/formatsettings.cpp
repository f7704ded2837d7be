/*
 * Turns the C library's locale data into a TFormatSettings and holds the process-wide instance.
 * LocaleFormatSettings reads each item through nl_langinfo; separators and names pass through one
 * ToWindows1252 converter, while the strftime formats are rewritten as date patterns. SeparatorOf
 * has to run before AppendPattern, which needs the separators found to replace them with '/' and
 * ':'. Nothing here stores the result in the process-wide settings; the caller assigns it.
 */
#include "orvikon/rtl/formatsettings.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <string_view>

namespace orv {

namespace {

// Converts locale text (in the locale's code set) to Windows-1252; characters without a
// Windows-1252 form become '?'.
class ToWindows1252 {
public:
    // The source code set is read here, once, so the object must be built after the setlocale call
    // whose texts it converts.
    ToWindows1252() : cd_(iconv_open("CP1252", nl_langinfo(CODESET))) {}
    ~ToWindows1252()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // A copy would close the same descriptor twice.
    ToWindows1252(const ToWindows1252&) = delete;
    ToWindows1252& operator=(const ToWindows1252&) = delete;

    std::string operator()(const char* text) const
    {
        std::string in = text != nullptr ? text : "";
        // Without a converter each non-ASCII byte becomes its own '?', so a two-byte character
        // gives two.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return AsciiOnly(in);
        std::string out;
        char* src = in.data();
        size_t srcLeft = in.size();
        // Returns the descriptor to its initial state, as an earlier text may have ended in an
        // error.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            char buffer[256];
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            // E2BIG only means the buffer is full: src and srcLeft have advanced, and the next
            // round goes on from there. After any other error iconv stays at the offending byte,
            // so skipping it is what lets the loop end. The bytes 10xxxxxx after it are UTF-8
            // continuation bytes: E2 80 AF, which Windows-1252 lacks, gives one '?', not three.
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
                // Unconvertible or broken input: one '?' per skipped byte run start.
                out.push_back('?');
                ++src;
                --srcLeft;
                while (srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
                    ++src;
                    --srcLeft;
                }
            }
        }
        return out;
    }

private:
    static std::string AsciiOnly(std::string s)
    {
        for (char& c : s)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        return s;
    }
    iconv_t cd_;
};

// The strftime forms that stand for others.
std::string_view ExpandedConversion(char c)
{
    switch (c) {
    case 'T':
        return "%H:%M:%S";
    case 'R':
        return "%H:%M";
    case 'D':
        return "%m/%d/%y";
    case 'F':
        return "%Y-%m-%d";
    case 'r':
        return "%I:%M:%S %p";
    default:
        return {};
    }
}

bool IsTimeConversion(char c)
{
    return std::string_view("HIklMSpPZz").find(c) != std::string_view::npos;
}

std::string_view PatternOf(char c)
{
    switch (c) {
    case 'd':
        return "dd";
    case 'e':
        return "d";
    case 'm':
        return "mm";
    case 'y':
        return "yy";
    case 'Y':
        return "yyyy";
    case 'b':
    case 'h':
        return "mmm";
    case 'B':
        return "mmmm";
    case 'a':
        return "ddd";
    case 'A':
        return "dddd";
    case 'H':
    case 'I':
        return "hh";
    case 'k':
    case 'l':
        return "h";
    case 'M':
        return "nn";
    case 'S':
        return "ss";
    case 'p':
    case 'P':
        return "ampm";
    case 'n':
    case 't':
        return " ";
    case '%':
        return "%";
    default:
        return {};  // time zones, week numbers and the like have no pattern
    }
}

// Writes a strftime format as a date pattern: the date and time separators (either may be
// '\0' for none) become '/' and ':', letters are quoted. With DropTime the time conversions
// and separators are left out.
void AppendPattern(std::string& out, std::string_view f, char dateSep, char timeSep, bool dropTime, int depth = 0)
{
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c != '%') {
            // The date separator is tested first and wins when both are the same character.
            // Letters are quoted so that a literal 'd' is not read as a day.
            if (c == dateSep)
                out += '/';
            else if (c == timeSep && dropTime)
                continue;
            else if (c == timeSep)
                out += ':';
            else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                (out += '"', out += c, out += '"');
            else
                out += c;
            continue;
        }
        // Skip the flags, width and E/O modifiers of glibc's conversions.
        while (i + 1 < f.size() && std::string_view("-_0^#EO123456789").find(f[i + 1]) != std::string_view::npos)
            ++i;
        if (++i >= f.size()) break;
        const char conv = f[i];
        if (const std::string_view expanded = ExpandedConversion(conv); !expanded.empty()) {
            // The expansions hold only plain conversions, so the recursion goes one level deep;
            // the limit guards against a form that would expand to itself.
            if (depth < 2) AppendPattern(out, expanded, dateSep, timeSep, dropTime, depth + 1);
            continue;
        }
        if (dropTime && IsTimeConversion(conv)) continue;
        out += PatternOf(conv);
    }
}

// The first separator character between the conversions of a strftime format.
char SeparatorOf(std::string_view f, char fallback, int depth = 0)
{
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '%') {
            if (++i < f.size() && depth < 2) {
                if (const std::string_view expanded = ExpandedConversion(f[i]); !expanded.empty()) {
                    // The '\0' fallback tells "none found" apart from a real separator, so the
                    // scan goes on after such an expansion. "%T" yields ':' from "%H:%M:%S".
                    const char inner = SeparatorOf(expanded, '\0', depth + 1);
                    if (inner != '\0') return inner;
                }
            }
            continue;
        }
        const char c = f[i];
        if (c != ' ' && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return c;
    }
    return fallback;
}

std::string CollapseBlanks(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The short time pattern: the long one without its seconds.
std::string WithoutSeconds(std::string pattern)
{
    // The colon goes with the seconds: "hh:nn:ss ampm" becomes "hh:nn ampm". Seconds without a
    // colon before them are cut alone, and the blanks left over are collapsed.
    if (const size_t pos = pattern.find(":ss"); pos != std::string::npos)
        pattern.erase(pos, 3);
    else if (const size_t bare = pattern.find("ss"); bare != std::string::npos)
        pattern.erase(bare, 2);
    return CollapseBlanks(pattern);
}

}  // namespace

TFormatSettings& FormatSettings()
{
    // Built on the first call, so it is ready even for callers that run during static
    // initialization.
    static TFormatSettings settings;
    return settings;
}

TFormatSettings LocaleFormatSettings()
{
    // Starts from the defaults, which stay wherever the locale gives an empty separator or
    // pattern.
    TFormatSettings s;
    const ToWindows1252 convert;

    const std::string decimal = convert(nl_langinfo(RADIXCHAR));
    if (!decimal.empty()) s.DecimalSeparator = decimal[0];
    const std::string thousands = convert(nl_langinfo(THOUSEP));
    if (!thousands.empty()) s.ThousandSeparator = thousands[0];

    // Copied at once, since a later nl_langinfo call may overwrite the returned text.
    const std::string dateFmt = nl_langinfo(D_FMT);
    const std::string timeFmt = nl_langinfo(T_FMT);
    const std::string dateTimeFmt = nl_langinfo(D_T_FMT);
    s.DateSeparator = SeparatorOf(dateFmt, '/');
    s.TimeSeparator = SeparatorOf(timeFmt, ':');

    std::string pattern;
    AppendPattern(pattern, dateFmt, s.DateSeparator, '\0', false);
    if (!pattern.empty()) s.ShortDateFormat = pattern;
    pattern.clear();
    // Dropping the time leaves its surrounding blanks behind: "%a %b %e %H:%M:%S %Y" gives "ddd
    // mmm d  yyyy", which CollapseBlanks reduces to single blanks.
    AppendPattern(pattern, dateTimeFmt, s.DateSeparator, s.TimeSeparator, true);
    if (pattern = CollapseBlanks(pattern); !pattern.empty()) s.LongDateFormat = pattern;
    pattern.clear();
    // No date separator is passed, because a locale may use '.' for both: "%H.%M.%S" must become
    // "hh:nn:ss", not "hh/nn/ss".
    AppendPattern(pattern, timeFmt, '\0', s.TimeSeparator, false);
    if (!pattern.empty()) {
        s.LongTimeFormat = pattern;
        s.ShortTimeFormat = WithoutSeconds(pattern);
    }

    // Unlike the separators, an empty text is taken over here, as locales with a 24-hour clock may
    // have no AM and PM texts.
    s.TimeAMString = convert(nl_langinfo(AM_STR));
    s.TimePMString = convert(nl_langinfo(PM_STR));
    for (int i = 0; i < 12; ++i) {
        // Relies on the month constants being consecutive, as the day constants below are; ABDAY_1
        // and DAY_1 are Sunday, matching the order of the arrays.
        s.ShortMonthNames[static_cast<size_t>(i)] = convert(nl_langinfo(static_cast<nl_item>(ABMON_1 + i)));
        s.LongMonthNames[static_cast<size_t>(i)] = convert(nl_langinfo(static_cast<nl_item>(MON_1 + i)));
    }
    for (int i = 0; i < 7; ++i) {
        s.ShortDayNames[static_cast<size_t>(i)] = convert(nl_langinfo(static_cast<nl_item>(ABDAY_1 + i)));
        s.LongDayNames[static_cast<size_t>(i)] = convert(nl_langinfo(static_cast<nl_item>(DAY_1 + i)));
    }
    return s;
}

}  // namespace orv
