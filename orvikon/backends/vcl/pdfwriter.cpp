/*
 * Turns finished raster pages into a complete PDF held in one string, which the printer then
 * writes to a file or hands to the print system. PdfOfPages drives the work: it appends the
 * catalog, the page tree and three objects per page to a TPdfBuilder, with page sizes from
 * PointsOf and pixels from ImageData. The builder notes where each object starts, and Finish turns
 * those offsets into the cross-reference table. References are written as plain numbers, so the
 * order of the calls must match the numbering.
 */
#include <cstdio>

#include "orvikon/backends/vcl/pdfwriter_p.h"

namespace orv::vcl {

namespace {

// Pixels at Dpi in points (72 to the inch), to four decimals with the zeros trimmed.
std::string PointsOf(int32_t pixels, int32_t dpi)
{
    // Adding half of dpi rounds to nearest, and 64 bits keep the product from overflowing. 2480
    // pixels at 300 dpi give 5952000, which prints as 595.2.
    const int64_t tenThousandths = (int64_t{pixels} * 720000 + dpi / 2) / dpi;
    std::string s = std::to_string(tenThousandths / 10000);
    const int64_t fraction = tenThousandths % 10000;
    if (fraction != 0) {
        char digits[8];
        // The padding keeps leading zeros: a fraction of 600 becomes .0600, then .06.
        std::snprintf(digits, sizeof digits, ".%04d", static_cast<int>(fraction));
        s += digits;
        while (s.back() == '0')
            s.pop_back();
    }
    return s;
}

// Appends one row of bytes in the RunLengthDecode form: a length byte n of 0-127 copies
// the next n + 1 bytes, 257 - n of 129-255 repeats the next byte that often.
void AppendRunLength(std::string& out, const std::string& row)
{
    const size_t n = row.size();
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        // The bytes A A A B C become 254 A, then 1 B C. Runs and literals both stop at 128 bytes,
        // so the length byte 128 never occurs here and stays free as the end mark.
        if (run >= 2) {
            out += static_cast<char>(257 - run);
            out += row[i];
            i += run;
            continue;
        }
        // A literal stretch ends where a run of two begins.
        size_t end = i + 1;
        while (end < n && end - i < 128 && !(end + 1 < n && row[end] == row[end + 1]))
            ++end;
        out += static_cast<char>(end - i - 1);
        out.append(row, i, end - i);
        i = end;
    }
}

std::string ImageData(const TBitmap& page)
{
    const TPixelSurface s = page.Surface();
    std::string data, row(static_cast<size_t>(s.Width) * 3, '\0');
    for (int32_t y = 0; y < s.Height; ++y) {
        const uint32_t* p = s.Row(y);
        for (int32_t x = 0; x < s.Width; ++x) {
            // The file wants red, green, blue; the pixel holds red in bits 16-23 and blue lowest.
            row[3 * x] = static_cast<char>(p[x] >> 16);
            row[3 * x + 1] = static_cast<char>(p[x] >> 8);
            row[3 * x + 2] = static_cast<char>(p[x]);
        }
        AppendRunLength(data, row);
    }
    data += static_cast<char>(128);  // end of data
    return data;
}

class TPdfBuilder {
public:
    TPdfBuilder() { out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    // Objects are numbered from 1 in the order they are begun.
    void BeginObject()
    {
        // Taken before the header is appended, so the offset points at the object's number.
        offsets_.push_back(out_.size());
        out_ += std::to_string(offsets_.size()) + " 0 obj\n";
    }
    void Object(const std::string& body)
    {
        BeginObject();
        out_ += body + "\nendobj\n";
    }
    void StreamObject(const std::string& dictionary, const std::string& data)
    {
        BeginObject();
        out_ += "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n";
        out_ += data;
        // The line break before endstream is not counted in Length.
        out_ += "\nendstream\nendobj\n";
    }

    // Call once, last: it moves the text out of the builder. Root is fixed at object 1, so the
    // catalog must be begun first.
    std::string Finish()
    {
        const size_t xref = out_.size();
        out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets_) {
            char entry[24];
            // A table entry must be exactly 20 bytes, hence the space before the line break.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out_ += entry;
        }
        out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R >>\n";
        out_ += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return std::move(out_);
    }

private:
    std::string out_;
    std::vector<size_t> offsets_;
};

}  // namespace

// Dpi must be above zero, as it is a divisor.
std::string PdfOfPages(const std::vector<std::unique_ptr<TBitmap>>& Pages, int32_t Dpi)
{
    // 1 the catalog, 2 the page tree, then for each page its page, contents and image.
    auto pageRef = [](size_t i) { return std::to_string(3 + 3 * i) + " 0 R"; };
    TPdfBuilder pdf;
    pdf.Object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (size_t i = 0; i < Pages.size(); ++i)
        kids += (i ? " " : "") + pageRef(i);
    pdf.Object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(Pages.size()) + " >>");
    for (size_t i = 0; i < Pages.size(); ++i) {
        const TBitmap& page = *Pages[i];
        const std::string w = PointsOf(page.Width(), Dpi), h = PointsOf(page.Height(), Dpi);
        // These objects do not exist yet; page 0 is object 3 and names 4 and 5, page 1 is 6 and
        // names 7 and 8.
        const std::string contents = std::to_string(4 + 3 * i), image = std::to_string(5 + 3 * i);
        pdf.Object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Contents " + contents +
                   " 0 R /Resources << /XObject << /Im0 " + image + " 0 R >> >> >>");
        // An image fills a unit square, so the matrix scales it to the page.
        pdf.StreamObject("", "q\n" + w + " 0 0 " + h + " 0 0 cm\n/Im0 Do\nQ");
        pdf.StreamObject("/Type /XObject /Subtype /Image /Width " + std::to_string(page.Width()) + " /Height " +
                             std::to_string(page.Height()) +
                             " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /RunLengthDecode",
                         ImageData(page));
    }
    return pdf.Finish();
}

}  // namespace orv::vcl
