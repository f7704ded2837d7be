/*
 * Moves fixed-size binary records between files and callbacks, and builds the text pieces of the
 * item dumps. Reading hands over whole records as they arrive. Saving pulls records from a
 * callback into a temporary file, which takes the target's name only after it has closed without
 * an error. The dump functions share no state, the block builders putting together the smaller
 * number formats.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "orvikon/charts/listrecord_p.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/rtl/system.h"

namespace orv::listrecord {

bool ReadRecords(const std::string& FileName, const std::function<bool(const TRecord&)>& Take)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in) return false;
    bool whole = true;
    TRecord r;
    // A short read ends the loop and leaves its byte count in gcount: a file of 200 bytes gives
    // two records and a count of 40, hence false.
    while (in.read(reinterpret_cast<char*>(r.data()), kRecordSize))
        if (!Take(r)) whole = false;
    // A trailing partial record is dropped; a failed read leaves what came before.
    return whole && in.gcount() == 0 && !in.bad();
}

bool SaveRecords(const std::string& FileName, const std::function<bool(TRecord&)>& Next)
{
    const std::string temp = FileName + ".tmp~";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        TRecord r;
        // Next gets a zeroed record each time, so bytes it leaves unset are written as 0 instead
        // of the previous record's values.
        for (r.fill(0); Next(r); r.fill(0))
            out.write(reinterpret_cast<const char*>(r.data()), kRecordSize);
        // Closing flushes the buffer, so a full disk shows here, before the rename could replace
        // the old file.
        out.close();
        if (out.fail()) {
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, FileName, ec);
    if (ec) std::remove(temp.c_str());
    return !ec;
}

std::string DumpPoint(double X, double Y)
{
    return "[" + Str(X, 0, 4) + "/" + Str(Y, 0, 4) + "]";
}

std::string DumpHex8(int32_t Value)
{
    return Hex(Value, 8);
}

std::string DumpBool(bool Value)
{
    return Value ? "TRUE" : "FALSE";
}

std::string DumpItemHead(uint32_t N, bool HasPrev, bool HasNext)
{
    const auto link = [](bool Has, uint32_t To) { return DumpHex8(Has ? static_cast<int32_t>(To) : 0); };
    return "\r\n------ item " + std::to_string(N) + " ------\r\nself: " + link(true, N) +
           "\r\nprev: " + link(HasPrev, N - 1) + "\r\nnext: " + link(HasNext, N + 1) + "\r\n";
}

std::string DumpCommonLines(double X, double Y, int32_t Color, uint8_t PenStyle, uint8_t LineWidth, uint8_t ClassNum)
{
    return " startpnt: " + DumpPoint(X, Y) + "\r\n    color: " + DumpHex8(Color) +
           "\r\n penstyle: " + Hex(PenStyle, 2) + "\r\nlinewidth: " + std::to_string(LineWidth) +
           "\r\n classnum: " + std::to_string(ClassNum) + "\r\n";
}

std::string DumpEndBlock(uint32_t N, bool HasPrev)
{
    return DumpItemHead(N, HasPrev, false) + " elemtype: tkNone\r\n";
}

}  // namespace orv::listrecord
