// The connection table's file forms: MDL CTAB blocks, molfiles and SD records, the CONTAB
// and CTABG texts and the MolConnX export.
#include "orvikon/chemistry/cstruct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvikon/chemistry/cdata.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/datetime.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/system.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

namespace {

// ---- line sources and sinks -----------------------------------------------------------

// Lines of a text file; false at its end.
class TFileLines {
public:
    explicit TFileLines(TextFile& F) : F_(F) {}
    bool Next(std::string& Line)
    {
        if (F_.Eof()) return false;
        Line = F_.ReadLn();
        return true;
    }

private:
    TextFile& F_;
};

// Lines of a stream read up to LF (CR and other control bytes dropped); false at its end.
class TStreamLines {
public:
    explicit TStreamLines(TStream& S) : S_(S) {}
    bool Next(std::string& Line)
    {
        bool end = false;
        Line = ReadLnStream(S_, end, 0);
        return !(end && Line.empty());
    }

private:
    TStream& S_;
};

struct TFileSink {
    TextFile& F;
    void Line(std::string_view S) { F.WriteLn(S); }
};

struct TStreamSink {
    TStream& S;
    void Line(std::string_view Text) { WriteLnStream(S, Text); }
};

// ---- fields ---------------------------------------------------------------------------

bool IsBlank(char C)
{
    return static_cast<uint8_t>(C) <= ' ';
}

std::string_view Trim(std::string_view S)
{
    while (!S.empty() && S.front() == ' ')
        S.remove_prefix(1);
    while (!S.empty() && S.back() == ' ')
        S.remove_suffix(1);
    return S;
}

// Columns Col..Col + Width - 1 (1-based) of Line, as far as it reaches.
std::string_view Field(std::string_view Line, size_t Col, size_t Width)
{
    if (Col - 1 >= Line.size()) return {};
    return Line.substr(Col - 1, Width);
}

bool ParseInt(std::string_view T, int32_t& V)
{
    return !T.empty() && TryStrToInt(T, V);
}

// A finite decimal literal that fits a double.
bool ParseReal(std::string_view T, double& V)
{
    long double x = 0;
    if (T.empty() || !TextToExtended(T, x) || !std::isfinite(x) || std::fabs(x) > std::numeric_limits<double>::max())
        return false;
    V = static_cast<double>(x);
    return true;
}

// Column fields: a field that is not a well-formed number reads as 0.
int32_t ColumnInt(std::string_view Line, size_t Col, size_t Width)
{
    int32_t v = 0;
    return ParseInt(Trim(Field(Line, Col, Width)), v) ? v : 0;
}

double ColumnReal(std::string_view Line, size_t Col, size_t Width)
{
    double v = 0;
    return ParseReal(Trim(Field(Line, Col, Width)), v) ? v : 0.0;
}

// Free-form numbers within one line.
class TLineTokens {
public:
    explicit TLineTokens(std::string_view S) : S_(S) {}
    bool Next(std::string_view& Tok)
    {
        while (P_ < S_.size() && IsBlank(S_[P_]))
            ++P_;
        if (P_ >= S_.size()) return false;
        const size_t start = P_;
        while (P_ < S_.size() && !IsBlank(S_[P_]))
            ++P_;
        Tok = S_.substr(start, P_ - start);
        return true;
    }
    bool Int(int32_t& V)
    {
        std::string_view t;
        return Next(t) && ParseInt(t, V);
    }
    bool Real(double& V)
    {
        std::string_view t;
        return Next(t) && ParseReal(t, V);
    }
    // The next N characters as they stand.
    std::string_view Chars(size_t N)
    {
        const std::string_view r = S_.substr(std::min(P_, S_.size()), N);
        P_ += r.size();
        return r;
    }

private:
    std::string_view S_;
    size_t P_ = 0;
};

// Free-form numbers of a text file, across blanks, tabs and line ends. A number ends
// before a line end, so that the rest of its line can still be skipped.
class TFreeReader {
public:
    explicit TFreeReader(TextFile& F) : F_(F) {}
    bool Token(std::string& T)
    {
        T.clear();
        bool tooLong = false;
        char c = 0;
        for (;;) {
            if (F_.Eoln() && !T.empty()) break;
            if (!F_.ReadChar(c)) break;
            if (IsBlank(c)) {
                if (!T.empty()) break;
                continue;
            }
            if (T.size() < MaxToken)
                T.push_back(c);
            else
                tooLong = true;
        }
        return !T.empty() && !tooLong;
    }
    // A number within Low..High.
    bool Int(int32_t& V, int32_t Low, int32_t High)
    {
        return Token(tok_) && ParseInt(tok_, V) && V >= Low && V <= High;
    }
    // A number that fits a float.
    bool Coord(float& V)
    {
        double d = 0;
        if (!Token(tok_) || !ParseReal(tok_, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        V = static_cast<float>(d);
        return true;
    }

private:
    static constexpr size_t MaxToken = 64;
    TextFile& F_;
    std::string tok_;
};

// ---- values ---------------------------------------------------------------------------

// MDL charge codes 1..7: +3, +2, +1, doublet radical, -1, -2, -3.
constexpr int8_t ChargeOfCode[8] = {0, 3, 2, 1, 0, -1, -2, -3};

int8_t ChargeFromMDL(int32_t Code)
{
    return Code >= 1 && Code <= 7 ? ChargeOfCode[Code] : 0;
}

// The largest charge a charge line of the public format carries.
constexpr int32_t MaxMDLCharge = 15;

int32_t MDLChargeCode(int8_t Charge)
{
    const int32_t c = std::clamp<int32_t>(Charge, -3, 3);
    return c == 0 ? 0 : 4 - c;
}

// The element's nominal mass plus the difference; the nominal mass when the sum leaves
// 1..255 (0 would read as no mass at all).
uint8_t MassFromDiff(int32_t AtNum, int32_t Diff)
{
    const int64_t nominal = IntAtWeight(AtNum);
    const int64_t sum = nominal + Diff;
    return static_cast<uint8_t>(sum >= 1 && sum <= 255 ? sum : nominal);
}

// Control characters become blanks, so a name cannot break its line.
std::string Blanked(std::string_view S)
{
    std::string r(S);
    for (char& c : r)
        if (static_cast<uint8_t>(c) < ' ') c = ' ';
    return r;
}

// An integer right-aligned in Width columns, clamped to what they can show.
std::string IntField(int64_t V, int32_t Width)
{
    int64_t high = 1;
    for (int32_t k = 0; k < Width; ++k)
        high *= 10;
    const int64_t low = -(high / 10 - 1);
    return strff(static_cast<long double>(std::clamp(V, low, high - 1)), Width, 0);
}

// A coordinate in thousands with four decimals in ten columns.
std::string CoordField(float V)
{
    long double x = static_cast<long double>(V) / 1000.0L;
    if (!std::isfinite(x)) x = 0;
    return strff(std::clamp(x, -9999.9999L, 99999.9999L), 10, 4);
}

std::string ECoord(float V)
{
    return MakeEFormat(std::isfinite(V) ? V : 0.0, 12, 5);
}

std::string UpperASCII(std::string_view S)
{
    std::string r(S);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool IsRecordEnd(std::string_view Line)
{
    return Trim(Line) == "$$$$";
}

bool StartsWith(std::string_view S, std::string_view Prefix)
{
    return S.substr(0, Prefix.size()) == Prefix;
}

// The field name of an SD data header in upper case: the text between the first "<" and
// the next ">" of a line that starts with ">" after blanks. The public format allows a
// field number ("DT12"), a registry number and a record number in parentheses around it.
// Empty for any other line.
std::string DataHeaderKey(std::string_view Line)
{
    while (!Line.empty() && IsBlank(Line.front()))
        Line.remove_prefix(1);
    if (Line.empty() || Line.front() != '>') return {};
    const size_t open = Line.find('<', 1);
    if (open == std::string_view::npos) return {};
    const size_t close = Line.find('>', open + 1);
    if (close == std::string_view::npos) return {};
    return UpperASCII(Line.substr(open + 1, close - open - 1));
}

}  // namespace

// The readers and writers, with access to the atom records.
struct TCTab::TFileForms {
    using TCoordList = std::array<std::array<long double, 3>, MaxAtoms + 1>;

    // Undirected bond counts while a bond block is read, so that a bond only goes in when
    // both neighbour lists can take it.
    struct TBondEntry {
        std::array<int32_t, MaxAtoms + 1> Degree{};

        // False for a bond type outside 1..4 (entered as single) and for a bond that a full
        // list cannot take (left out). Atom numbers outside the table are ignored.
        bool Enter(TCTab& T, int32_t A, int32_t B, int32_t Type)
        {
            if (!T.ValidAtom(A) || !T.ValidAtom(B) || A == B) return true;
            bool ok = true;
            if (Type < 1 || Type > 4) {
                Type = 1;
                ok = false;
            }
            if (T.CheckConnect(A, B) == 0 && T.CheckConnect(B, A) == 0) {
                if (Degree[A] >= MaxConn || Degree[B] >= MaxConn) return false;
                ++Degree[A];
                ++Degree[B];
            }
            T.EnterConn(A, B, static_cast<uint8_t>(Type));
            return ok;
        }
    };

    // Scales the coordinates into 0..32767: the larger of 800 / x extent and 600 / y extent,
    // lowered until no coordinate exceeds 32767; z takes the same factor.
    static void Normalise(TCTab& T, const TCoordList& C)
    {
        const int32_t n = T.NAtoms_;
        std::array<long double, 3> lo{1e10L, 1e10L, 1e10L}, hi{-1e10L, -1e10L, -1e10L};
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], C[i][c]);
                hi[c] = std::max(hi[c], C[i][c]);
            }
        const long double fx = hi[0] - lo[0] > 1e-6L ? 800.0L / (hi[0] - lo[0]) : 0.0L;
        const long double fy = hi[1] - lo[1] > 1e-6L ? 600.0L / (hi[1] - lo[1]) : 0.0L;
        long double f = std::max(fx, fy);
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t c = 0; c < 3; ++c) {
                const long double d = C[i][c] - lo[c];
                if (d * f > 32767.0L) f = 32767.0L / d;
            }
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t c = 0; c < 3; ++c)
                T.Atoms_[i].Coords[c + 1] = static_cast<float>(Round((C[i][c] - lo[c]) * f));
    }

    // ---- MDL writers ------------------------------------------------------------------

    template <class Sink>
    static void WriteCTab(const TCTab& T, Sink& Out)
    {
        struct TBondLine {
            int32_t A, B, Type;
        };
        const int32_t n = T.NAtoms_;
        // Pair the two sides of every bond on a working copy of the lists, so that each bond
        // is written once, from its lower-numbered atom; entries to atoms outside the table
        // are left out and the counts line counts what is written.
        std::array<TArray1<uint8_t, MaxConn>, MaxAtoms + 1> work{};
        for (int32_t i = 1; i <= n; ++i)
            work[i] = T.Atoms_[i].ConnTo;
        std::array<TBondLine, MaxAtoms * MaxConn> bonds{};
        int32_t nb = 0;
        for (int32_t i = 1; i <= n; ++i) {
            for (int32_t s = 1; s <= MaxConn; ++s) {
                const int32_t m = work[i][s];
                if (m == 0) continue;
                work[i][s] = 0;
                if (m > n) continue;
                bonds[nb++] = {i, m, T.Atoms_[i].TypConn[s]};
                for (int32_t k = 1; k <= MaxConn; ++k)
                    if (work[m][k] == i) {
                        work[m][k] = 0;
                        break;
                    }
            }
        }
        std::string line = IntField(n, 3) + IntField(nb, 3) + "  0  0";
        for (int k = 0; k < 7; ++k)
            line += "  0";
        // Strict readers of the public format refuse a counts line without its version.
        Out.Line(line + " V2000");
        for (int32_t i = 1; i <= n; ++i) {
            const CTElem& e = T.Atoms_[i];
            const int32_t nominal = IntAtWeight(e.AtNum);
            const int32_t diff = e.AtWeight != 0 ? e.AtWeight - nominal : 0;
            line = CoordField(e.Coords[1]) + CoordField(e.Coords[2]) + CoordField(e.Coords[3]);
            line += ' ';
            line += LeftString(CElemSymb(e.AtNum), 3);
            line += diff >= -9 && diff <= 99 ? IntField(diff, 2) : std::string(" 0");
            line += IntField(MDLChargeCode(e.Charge), 3);
            line += "  0";
            Out.Line(line);
        }
        for (int32_t k = 0; k < nb; ++k)
            Out.Line(IntField(bonds[k].A, 3) + IntField(bonds[k].B, 3) + IntField(bonds[k].Type, 3));
        WriteProperties(T, Out);
    }

    // The properties block: charges that the atom lines' codes cannot hold and mass numbers
    // other than the element's nominal one, then "M  END". A charge line replaces every
    // charge of the atom block in a reader, so once one is needed it lists all charged atoms.
    template <class Sink>
    static void WriteProperties(const TCTab& T, Sink& Out)
    {
        std::array<std::pair<int32_t, int32_t>, MaxAtoms> charges{}, masses{};
        int32_t nc = 0, nm = 0;
        bool beyondCodes = false;
        for (int32_t i = 1; i <= T.NAtoms_; ++i) {
            const CTElem& e = T.Atoms_[i];
            if (e.Charge != 0) charges[nc++] = {i, std::clamp<int32_t>(e.Charge, -MaxMDLCharge, MaxMDLCharge)};
            beyondCodes = beyondCodes || e.Charge < -3 || e.Charge > 3;
            if (e.AtWeight != 0 && e.AtWeight != IntAtWeight(e.AtNum)) masses[nm++] = {i, e.AtWeight};
        }
        if (beyondCodes) WritePropertyLines(Out, "M  CHG", charges.data(), nc);
        WritePropertyLines(Out, "M  ISO", masses.data(), nm);
        Out.Line("M  END");
    }

    // Lines of at most eight atom-value pairs, each line headed by its count.
    template <class Sink>
    static void WritePropertyLines(Sink& Out, std::string_view Head, const std::pair<int32_t, int32_t>* Pairs,
                                   int32_t Count)
    {
        constexpr int32_t PairsPerLine = 8;
        for (int32_t k = 0; k < Count; k += PairsPerLine) {
            const int32_t m = std::min(PairsPerLine, Count - k);
            std::string line = std::string(Head) + IntField(m, 3);
            for (int32_t j = k; j < k + m; ++j)
                line += " " + IntField(Pairs[j].first, 3) + " " + IntField(Pairs[j].second, 3);
            Out.Line(line);
        }
    }

    template <class Sink>
    static void WriteMol(const TCTab& T, Sink& Out, std::string_view Initials, std::string_view ProgName, int32_t RegNo,
                         std::string_view Comment, TDateTime When)
    {
        std::string name = Blanked(T.MolName);
        if (name.size() > 80) name = ".!/" + name.substr(0, 77);
        Out.Line(name);
        std::string stamp(10, ' ');
        if (std::isfinite(When) && When >= MinDateTime && When < MaxDateTime + 1)
            stamp = LeftString(FormatDateTime("mmddyyhhnn", When), 10);
        Out.Line(LeftString(Blanked(Initials), 2) + LeftString(Blanked(ProgName), 8) + stamp +
                 "2D 1   1.00000     0.00000" + IntField(RegNo, 6));
        Out.Line(LeftString(Blanked(Comment), 80));
        WriteCTab(T, Out);
    }

    // ---- MDL readers ------------------------------------------------------------------

    // Filled tells whether the table was cleared and filled (false: refused, unchanged).
    template <class Source>
    static bool ReadCTab(TCTab& T, Source& In, bool& Filled)
    {
        Filled = false;
        std::string counts, line;
        if (!In.Next(counts)) return false;
        const int32_t atoms = ColumnInt(counts, 1, 3);
        const int32_t bonds = ColumnInt(counts, 4, 3);
        if (atoms < 1 || atoms > MaxAtoms) return false;
        T.Clear();
        Filled = true;
        TCoordList xyz{};
        int32_t n = 0;
        while (n < atoms && In.Next(line)) {
            ++n;
            xyz[n] = {ColumnReal(line, 1, 10), ColumnReal(line, 11, 10), ColumnReal(line, 21, 10)};
            CTElem& e = T.Atoms_[n];
            e.AtNum = static_cast<uint8_t>(AtomicNumber(Trim(Field(line, 32, 3))));
            e.AtWeight = MassFromDiff(e.AtNum, ColumnInt(line, 35, 2));
            e.Charge = ChargeFromMDL(ColumnInt(line, 37, 3));
        }
        T.NAtoms_ = n;
        // A block that ends early keeps what was read, and says so.
        bool ok = n == atoms;
        TBondEntry entry;
        int32_t b = 0;
        while (b < bonds && In.Next(line)) {
            ++b;
            ok = entry.Enter(T, ColumnInt(line, 1, 3), ColumnInt(line, 4, 3), ColumnInt(line, 7, 3)) && ok;
        }
        ok = ok && b >= bonds;
        if (b >= bonds && Trim(Field(counts, 35, 5)) == "V2000") ReadProperties(T, In);
        T.MakeSymmetricConnections();
        Normalise(T, xyz);
        return ok;
    }

    // The properties block that follows the bonds of a block whose counts line names the
    // version, read up to its "M  END" line (or the end of the input).
    template <class Source>
    static void ReadProperties(TCTab& T, Source& In)
    {
        TPropertyLines props;
        std::string line;
        while (In.Next(line) && !StartsWith(line, "M  END"))
            props.Apply(T, line);
    }

    template <class Source>
    static bool ReadMol(TCTab& T, Source& In)
    {
        std::string name, skipped;
        (void)(In.Next(name) && In.Next(skipped) && In.Next(skipped));
        bool filled = false;
        const bool ok = ReadCTab(T, In, filled);
        // A refused block leaves the whole table as it was, its name included.
        if (!filled) return ok;
        T.MolName = name;
        // One notification for the whole read, so a bound display shows what was read.
        T.Changed();
        return ok;
    }

    // "M  CHG" and "M  ISO" lines: count, then pairs of atom number and value. The first
    // line of a kind replaces the values of the atom block.
    struct TPropertyLines {
        bool FirstCharge = true, FirstMass = true;

        void Apply(TCTab& T, std::string_view Line)
        {
            if (StartsWith(Line, "M  CHG"))
                Read(T, Line, true, FirstCharge);
            else if (StartsWith(Line, "M  ISO"))
                Read(T, Line, false, FirstMass);
        }

        static void Read(TCTab& T, std::string_view Line, bool Charges, bool& First)
        {
            if (First) {
                for (int32_t i = 1; i <= T.NAtoms_; ++i) {
                    CTElem& e = T.Atoms_[i];
                    if (Charges)
                        e.Charge = 0;
                    else
                        e.AtWeight = static_cast<uint8_t>(IntAtWeight(e.AtNum));
                }
                First = false;
            }
            TLineTokens tk(Line.substr(std::min<size_t>(6, Line.size())));
            int32_t count = 0, atom = 0, value = 0;
            if (!tk.Int(count)) return;
            for (int32_t k = 0; k < count && tk.Int(atom) && tk.Int(value); ++k) {
                if (!T.ValidAtom(atom)) continue;
                if (Charges)
                    // The format's range: a charge read is one the writer writes back.
                    T.Atoms_[atom].Charge = static_cast<int8_t>(std::clamp(value, -MaxMDLCharge, MaxMDLCharge));
                else if (value >= 1 && value <= 255)
                    T.Atoms_[atom].AtWeight = static_cast<uint8_t>(value);
            }
        }
    };

    static bool ReadSD(TCTab& T, TextFile& F, TPropList& Props)
    {
        TFileLines in(F);
        std::string name, line, last;
        (void)(in.Next(name) && in.Next(line) && in.Next(line) && in.Next(last));
        const int32_t atoms = ColumnInt(last, 1, 3);
        const int32_t bonds = ColumnInt(last, 4, 3);
        const bool filled = atoms >= 1 && atoms <= MaxAtoms;
        bool ok = filled;
        if (filled) {
            T.Clear();
            T.MolName = name;
            TCoordList xyz{};
            int32_t n = 0;
            bool broken = false;
            // Free form: x, y, z, the next three characters as the symbol, the mass
            // difference and the charge code; the rest of the line is skipped.
            while (n < atoms && in.Next(line)) {
                last = line;
                TLineTokens tk(line);
                double x = 0, y = 0, z = 0;
                int32_t diff = 0, code = 0;
                std::string_view sym;
                if (!(tk.Real(x) && tk.Real(y) && tk.Real(z))) {
                    broken = true;
                    break;
                }
                sym = Trim(tk.Chars(3));
                if (!(tk.Int(diff) && tk.Int(code))) {
                    broken = true;
                    break;
                }
                ++n;
                xyz[n] = {x, y, z};
                CTElem& e = T.Atoms_[n];
                e.AtNum = static_cast<uint8_t>(AtomicNumber(sym));
                e.AtWeight = MassFromDiff(e.AtNum, diff);
                e.Charge = ChargeFromMDL(code);
            }
            T.NAtoms_ = n;
            ok = n == atoms;
            TBondEntry entry;
            int32_t b = 0;
            while (!broken && b < bonds && in.Next(line)) {
                last = line;
                TLineTokens tk(line);
                int32_t a1 = 0, a2 = 0, type = 0;
                if (!(tk.Int(a1) && tk.Int(a2) && tk.Int(type))) {
                    broken = true;
                    break;
                }
                ++b;
                ok = entry.Enter(T, a1, a2, type) && ok;
            }
            ok = ok && !broken && b >= bonds;
            T.MakeSymmetricConnections();
            Normalise(T, xyz);
        }
        for (TPropRec& p : Props)
            p.Name.clear();
        TPropertyLines propLines;
        while (!IsRecordEnd(last) && in.Next(line)) {
            last = line;
            const std::string key = DataHeaderKey(line);
            if (key == "CAS_RN" || key == "CASREGNR") {
                if (in.Next(line)) {
                    last = line;
                    // A refused record must not give its number to the table before it.
                    if (filled) T.SetCASNr(line);
                }
                continue;
            }
            const auto known = std::find(SDPropKeys.begin(), SDPropKeys.end(), key);
            if (!key.empty() && known != SDPropKeys.end()) {
                if (!in.Next(line)) break;
                last = line;
                TLineTokens tk(line);
                double v = 0;
                if (!tk.Real(v)) {
                    ok = false;
                    continue;
                }
                const auto free =
                    std::find_if(Props.begin(), Props.end(), [](const TPropRec& p) { return p.Name.empty(); });
                if (free != Props.end()) {
                    free->Name = std::string(*known);
                    free->Value = v;
                }
                continue;
            }
            if (filled) propLines.Apply(T, line);
        }
        T.Changed();
        return ok;
    }

    // ---- CONTAB and CTABG -------------------------------------------------------------

    // Reads characters to the next "/" and the word after it (to a blank or a line end,
    // keeping at most eight characters); true when the word holds Word.
    static bool FindMarker(TextFile& F, std::string_view Word)
    {
        char c = 0;
        while (F.ReadChar(c)) {
            if (c != '/') continue;
            std::string kept;
            while (F.ReadChar(c) && c != ' ' && c != '\r' && c != '\n')
                if (kept.size() < 8) kept.push_back(c);
            if (kept.find(Word) != std::string::npos) return true;
        }
        return false;
    }

    // A bond list as a CONTAB or CTABG atom gives it: neighbour and type per entry.
    using TListedBonds = std::vector<std::pair<int32_t, int32_t>>;

    // One atom of a CONTAB form (CTABG false) or a CTABG form: its record without bonds and
    // the bonds it lists; false for a malformed or missing number.
    static bool ReadAtom(TFreeReader& R, bool CTABG, CTElem& Rec, TListedBonds& Listed)
    {
        int32_t atNum = 0, weight = 0, attrib = 0, charge = 0, unused = 0;
        if (!CTABG && !R.Int(unused, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
            return false;
        if (!(R.Int(atNum, 0, 255) && R.Int(weight, 0, 255) && R.Int(attrib, 0, 255) && R.Int(charge, -128, 127)))
            return false;
        Rec.AtNum = static_cast<uint8_t>(atNum);
        Rec.AtWeight = static_cast<uint8_t>(weight);
        Rec.Attrib = static_cast<uint8_t>(attrib);
        Rec.Charge = static_cast<int8_t>(charge);
        if (!(R.Coord(Rec.Coords[1]) && R.Coord(Rec.Coords[2]))) return false;
        if (!CTABG && !R.Coord(Rec.Coords[3])) return false;
        int32_t count = 8;
        if (!CTABG && !R.Int(count, 0, std::numeric_limits<int32_t>::max())) return false;
        // A list longer than any table can need is read to its end and the rest dropped.
        constexpr int32_t MaxListed = 256;
        Listed.clear();
        int32_t v = 0;
        for (int32_t s = 1; s <= count; ++s) {
            if (!R.Int(v, 0, 255)) return false;
            if (s <= MaxListed) Listed.push_back({v, 0});
        }
        for (int32_t s = 1; s <= count; ++s) {
            if (!R.Int(v, 0, 255)) return false;
            if (s <= MaxListed) Listed[s - 1].second = v;
        }
        return true;
    }

    static bool ReadBody(TCTab& T, TextFile& F, bool CTABG)
    {
        bool ok = false;
        TFreeReader r(F);
        int32_t lines = 0, atoms = 0;
        const int32_t maxInt = std::numeric_limits<int32_t>::max();
        if (!F.Eof() && r.Int(lines, -maxInt, maxInt) && r.Int(atoms, -maxInt, maxInt)) {
            F.SkipLn();
            if (lines > 0) {
                ok = true;
                T.Clear();
                const int64_t nameLines = int64_t{lines} - (CTABG ? 1 : 2) * int64_t{atoms};
                for (int64_t k = 0; k < nameLines && !F.Eof(); ++k) {
                    const std::string piece = F.ReadLn();
                    if (!piece.empty()) T.MolName.append(piece, 1);
                }
                std::array<TListedBonds, MaxAtoms + 1> listed;
                TListedBonds bonds;
                for (int32_t k = 0; k < atoms; ++k) {
                    CTElem rec;
                    if (!ReadAtom(r, CTABG, rec, bonds)) {
                        ok = false;
                        break;
                    }
                    if (!T.AddAtom(rec)) {
                        ok = false;
                        continue;
                    }
                    listed[T.NAtoms_] = bonds;
                }
                // The bonds go in once all atoms are there, by the rules of the MDL bond
                // block: a bond to an atom that never came is left out, a type outside
                // 1..4 becomes single, a bond one of two full lists cannot take is left
                // off both; the last two make the result false.
                TBondEntry entry;
                for (int32_t i = 1; i <= T.NAtoms_; ++i)
                    for (const auto& [n, type] : listed[i])
                        if (n != 0) ok = entry.Enter(T, i, n, type) && ok;
                T.MakeSymmetricConnections();
            }
        }
        T.Changed();
        return ok;
    }
};

// ---- MDL ----------------------------------------------------------------------------------

void TCTab::WriteToMDLCTabFile(TextFile& F) const
{
    TFileSink out{F};
    TFileForms::WriteCTab(*this, out);
}

void TCTab::WriteToMDLCTabStream(TStream& Stream) const
{
    TStreamSink out{Stream};
    TFileForms::WriteCTab(*this, out);
}

void TCTab::WriteToMDLMolFile(TextFile& F, std::string_view Initials, std::string_view ProgName, int32_t RegNo,
                              std::string_view Comment) const
{
    WriteToMDLMolFile(F, Initials, ProgName, RegNo, Comment, Now());
}

void TCTab::WriteToMDLMolFile(TextFile& F, std::string_view Initials, std::string_view ProgName, int32_t RegNo,
                              std::string_view Comment, TDateTime When) const
{
    TFileSink out{F};
    TFileForms::WriteMol(*this, out, Initials, ProgName, RegNo, Comment, When);
}

void TCTab::WriteToMDLMolStream(TStream& Stream, std::string_view Initials, std::string_view ProgName, int32_t RegNo,
                                std::string_view Comment) const
{
    WriteToMDLMolStream(Stream, Initials, ProgName, RegNo, Comment, Now());
}

void TCTab::WriteToMDLMolStream(TStream& Stream, std::string_view Initials, std::string_view ProgName, int32_t RegNo,
                                std::string_view Comment, TDateTime When) const
{
    TStreamSink out{Stream};
    TFileForms::WriteMol(*this, out, Initials, ProgName, RegNo, Comment, When);
}

bool TCTab::ReadFromMDLCTabFile(TextFile& F)
{
    TFileLines in(F);
    bool filled = false;
    const bool ok = TFileForms::ReadCTab(*this, in, filled);
    if (filled) Changed();
    return ok;
}

bool TCTab::ReadFromMDLCTabStream(TStream& Stream)
{
    TStreamLines in(Stream);
    bool filled = false;
    const bool ok = TFileForms::ReadCTab(*this, in, filled);
    if (filled) Changed();
    return ok;
}

bool TCTab::ReadFromMDLMolFile(TextFile& F)
{
    TFileLines in(F);
    return TFileForms::ReadMol(*this, in);
}

bool TCTab::ReadFromMDLMolStream(TStream& Stream)
{
    TStreamLines in(Stream);
    return TFileForms::ReadMol(*this, in);
}

bool TCTab::ReadFromMDLSDFile(TextFile& F, TPropList& Props)
{
    return TFileForms::ReadSD(*this, F, Props);
}

// ---- CONTAB, CTABG, MolConnX --------------------------------------------------------------

void TCTab::WriteToClearTextFile(TextFile& F) const
{
    if (NAtoms_ == 0) return;
    constexpr size_t PieceLength = 70;
    const std::string name = Blanked(MolName);
    const int64_t pieces = static_cast<int64_t>((name.size() + PieceLength - 1) / PieceLength);
    F.WriteLn("/CONTAB " + strff(static_cast<long double>(2 * int64_t{NAtoms_} + pieces), 4, 0) + " " +
              strff(NAtoms_, 4, 0));
    for (size_t p = 0; p < name.size(); p += PieceLength)
        F.WriteLn(" " + name.substr(p, PieceLength));
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        const CTElem& e = Atoms_[i];
        F.WriteLn(" " + strff(i, 3, 0) + " " + strff(e.AtNum, 3, 0) + " " + strff(e.AtWeight, 3, 0) + " " +
                  strff(e.Attrib, 3, 0) + " " + strff(e.Charge, 2, 0) + " " + ECoord(e.Coords[1]) + " " +
                  ECoord(e.Coords[2]) + " " + ECoord(e.Coords[3]));
        std::string line = " " + strff(GetNBonds(i), 2, 0);
        for (int32_t s = 1; s <= MaxConn; ++s)
            if (e.ConnTo[s] != 0) line += " " + strff(e.ConnTo[s], 2, 0);
        for (int32_t s = 1; s <= MaxConn; ++s)
            if (e.ConnTo[s] != 0) line += " " + strff(e.TypConn[s], 1, 0);
        F.WriteLn(line);
    }
}

bool TCTab::ReadFromClearTextFile(TextFile& F)
{
    (void)TFileForms::FindMarker(F, "CONTAB");
    const bool ok = ReadConnTabBody(F);
    Changed();
    return ok;
}

bool TCTab::ReadConnTabBody(TextFile& F)
{
    return TFileForms::ReadBody(*this, F, false);
}

bool TCTab::ReadFromClearTextFileCTABG(TextFile& F)
{
    (void)TFileForms::FindMarker(F, "CTABG");
    return TFileForms::ReadBody(*this, F, true);
}

void TCTab::WriteToMolConnXFile(int32_t Id, TextFile& F) const
{
    F.WriteLn(std::to_string(Id) + (MolName.empty() ? std::string(",NoName") : "," + LeftString(Blanked(MolName), 60)));
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        const CTElem& e = Atoms_[i];
        std::string line = std::to_string(i) + "," + std::to_string(NrHAtoms(i)) + "," + CElemSymb(e.AtNum);
        for (int32_t s = 1; s <= MaxConn; ++s)
            if (e.ConnTo[s] != 0) line += "," + std::to_string(e.ConnTo[s]);
        F.WriteLn(line);
    }
    F.WriteLn("-1");
}

}  // namespace orv
