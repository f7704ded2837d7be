// Cstruct: the connection table of one molecule (TCTab): up to 63 atoms, each with element,
// mass number, charge, up to ten neighbours with their bond types, coordinates, attribute
// and label bytes and a display word; editing of atoms and bonds, fragments, the CAS number,
// geometric queries and the atom template query. Nothing is raised: bad indices are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvikon/chemistry/array1.h"
#include "orvikon/chemistry/cform.h"
#include "orvikon/rtl/datetime.h"
#include "orvikon/rtl/object.h"

namespace orv {

class TextFile;
class TStream;

// Most atoms of a table and most neighbours of an atom.
inline constexpr int32_t MaxAtoms = 63;
inline constexpr int32_t MaxConn = 10;

// Bond types of TypConn: 0 no bond, 1 single, 2 double, 3 triple, 4 aromatic.

// Topology attribute bits of CTElem::Attrib.
inline constexpr uint8_t atChain = 1;      // in no ring
inline constexpr uint8_t atOtherRing = 2;  // in a ring of 2 to 4 or more than 6 atoms
inline constexpr uint8_t atRing5 = 4;
inline constexpr uint8_t atRing6 = 8;
inline constexpr uint8_t atBranch = 16;  // more than two bonds
inline constexpr uint8_t atInRing = 32;
inline constexpr uint8_t atEnd = 64;         // chain atom with one bond
inline constexpr uint8_t atMultiRing = 128;  // in more than one ring

// Display word of a record that has no colour of its own (bit 31).
inline constexpr uint32_t DispInfoNoColor = 0x80000000u;

enum SSSMode : uint8_t { smSkeleton, smAtoms, smBonds, smAtomAndBonds };
enum CoordUnitType : uint8_t { cuUnknown, cuPixel, cuNanoM, cuPicoM, cuAngstrom };

// One atom. Slots and components are numbered from 1; a neighbour list is packed (occupied
// slots first) and never lists an atom twice or the atom itself.
struct CTElem {
    uint8_t AtNum = 0;     // 1..103; 0 in an empty record
    uint8_t AtWeight = 0;  // mass number
    uint8_t AtFlag = 0;    // scratch and label byte
    uint8_t Attrib = 0;    // at* bits
    int8_t Charge = 0;
    TArray1<uint8_t, MaxConn> ConnTo;     // neighbour atom numbers; 0 = free slot
    TArray1<uint8_t, MaxConn> TypConn;    // bond type to the neighbour in the same slot
    TArray1<float, 3> Coords;             // x, y, z
    uint32_t DispInfo = DispInfoNoColor;  // colour bits 0..25, attribute 28..30

    bool operator==(const CTElem&) const = default;
};

// Clears a record: all bytes 0, coordinates 0.0, DispInfo DispInfoNoColor.
void ClearCTElem(CTElem& Rec);

// A list of atom numbers: entries 1..Count are in use.
struct AtListType {
    int32_t Count = 0;
    TArray1<int32_t, MaxAtoms> Atoms;
};

// Groups and bond kinds counted by TCTab::FragmentCount.
enum FrgType : uint8_t {
    NSglBnd,
    NCCSgl,
    NDblBnd,
    NCCDbl,
    NTrplBnd,
    NCCTrpl,
    NAroBnd,
    NBranch,
    XCnt,
    COOH,
    COO,
    NO2,
    AnyCO,
    AroCl,
    AroBr,
    AnyOH,
    PhOH,
    NH2,
    NHR,
    NR2,
    NCON,
    CN,
    CONR2,
    CHO,
    COX,
    AnySO,
    OCH3,
    NO,
    NNH2
};

// Text of a fragment code (TCTab::FragmentCode): the central symbol, then bond character
// ("4" aromatic, "1", "2", "3") and symbol of each neighbour; "ERROR" for a negative code.
std::string FragmentStr(int32_t Code);

// Rings: the atoms in path order, the closing bond from the last back to the first.
inline constexpr int32_t MaxRingSize = 64;
inline constexpr int32_t MaxRings = 100;
struct RingType {
    uint8_t Size = 0;
    TArray1<uint8_t, MaxRingSize> Atoms;
};
struct RingListType {
    int32_t Count = 0;  // at most MaxRings; further rings are not collected
    TArray1<RingType, MaxRings> Rings;
};

// True when some ring of the list holds every atom of Ring (sizes are not compared).
bool RingInRingList(const RingType& Ring, const RingListType& RingList);

// ---- File forms (cstruct_files.cpp) --------------------------------
// One property of an SD record: the key (at most 15 characters; empty = free record) and
// the number read.
struct TPropRec {
    std::string Name;
    double Value = 0.0;
};
inline constexpr int32_t NumSDProps = 20;
using TPropList = std::array<TPropRec, NumSDProps>;
// The property keys the SD reader knows, in table order.
inline constexpr std::array<std::string_view, NumSDProps> SDPropKeys = {
    "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
    "DFF0",  "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};
// ---- end of file forms ------------------------------------------------------------------

class TCTab : public TObject {
public:
    TCTab();
    ~TCTab() override;

    // Fired by Changed, with the table as Sender.
    TNotifyEvent OnChange;
    std::string MolName;
    int32_t CASNr = 0;     // digits of the CAS number, check digit last; 0 = none
    uint8_t UserByte = 0;  // the host's; copied and compared, never interpreted

    // Atoms 1..NAtoms are in use.
    int32_t NAtoms() const { return NAtoms_; }

    void Changed();
    // Empties the table, keeping OnChange; fires.
    void Clear();
    // Attrib := 0 for every atom in use.
    void ClearAttributes();

    // Accessors of atom I (1..NAtoms), slot S (1..10), component C (1..3). Out of range, a
    // getter gives 0 (a cleared record) and a setter does nothing; a setter that stores fires.
    uint8_t GetAtNum(int32_t I) const;
    void SetAtNum(int32_t I, uint8_t V);  // V outside 1..103 is ignored
    uint8_t GetAtWeight(int32_t I) const;
    void SetAtWeight(int32_t I, uint8_t V);
    uint8_t GetAtFlag(int32_t I) const;
    void SetAtFlag(int32_t I, uint8_t V);
    uint8_t GetAttrib(int32_t I) const;
    void SetAttrib(int32_t I, uint8_t V);
    int8_t GetCharge(int32_t I) const;
    void SetCharge(int32_t I, int8_t V);
    uint8_t GetConnTo(int32_t I, int32_t S) const;
    void SetConnTo(int32_t I, int32_t S, uint8_t V);
    uint8_t GetTypConn(int32_t I, int32_t S) const;
    void SetTypConn(int32_t I, int32_t S, uint8_t V);
    float GetCoords(int32_t I, int32_t C) const;
    void SetCoords(int32_t I, int32_t C, float V);
    CTElem GetAtomEntries(int32_t I) const;
    void SetAtomEntries(int32_t I, const CTElem& Rec);

    // Number of occupied neighbour slots of atom I.
    int32_t GetNBonds(int32_t I) const;
    // The largest bond count; Ix := the first atom with it. 0 and Ix untouched without bonds.
    int32_t MaxNBonds(int32_t& Ix) const;
    // Bond type atom A gives for neighbour B; 0 when not bonded.
    uint8_t CheckConnect(int32_t A, int32_t B) const;
    // Atoms of the element AtNum.
    int32_t AtomCount(int32_t AtNum) const;
    bool ContainsUnconnectedAtom() const;
    bool GetCoordsPresent() const;
    // False sets every coordinate to 0.0 and fires; true does nothing.
    void SetCoordsPresent(bool Present);

    // CASNr as text (nnnn-nn-n).
    std::string GetCASNr() const;
    // Takes a CAS number text when it is well formed and its check digit fits; otherwise
    // CASNr stays. Fires in both cases.
    void SetCASNr(std::string_view Text);
    static bool CheckCASNr(int32_t Nr);

    // Appends an atom with the bonds of Rec entered on its own side (DispInfo is not taken);
    // false at MaxAtoms atoms.
    [[nodiscard]] bool AddAtom(const CTElem& Rec);
    // Removes atom I; its neighbours become bonded to each other, the last atom moves into
    // slot I (keeping slot I's display word). Neighbours beyond ten slots are dropped.
    void DeleteAtom(int32_t I);
    void RemoveHydrogen();
    // Enters or updates B with type T in A's list only. Ignores A or B outside 1..MaxAtoms and
    // A = B; a full list without B stays as it is.
    void EnterConn(int32_t A, int32_t B, uint8_t T);
    // T > 0 makes or retypes the bond on both sides, T = 0 removes it. False for an atom
    // outside 1..NAtoms, for a new bond onto a full neighbour list (nothing changes), and on
    // removal when the atoms were not bonded.
    [[nodiscard]] bool MakeConnection(int32_t A, int32_t B, uint8_t T);
    // Completes the other side of every bond; the lower-numbered atom's type wins.
    void MakeSymmetricConnections();
    // Copies everything but OnChange and the display words; fires.
    void CopyFrom(const TCTab& Source);
    // Merges Fragment: its atoms labelled by a non-zero AtFlag become the table atom of the
    // same label (the highest-numbered), the others are appended. Nothing happens when the
    // result would exceed MaxAtoms atoms.
    void JoinFragment(const TCTab& Fragment);
    // Appends Fragment and bonds each old atom to each appended one of the same non-zero
    // label by a single bond. Nothing happens when the result would exceed MaxAtoms atoms.
    void LinkFragment(const TCTab& Fragment);

    // Rings and attributes. The ring searches use AtFlag as their visited mark: they clear it
    // for every atom and leave it 0, so labels kept there are lost.
    // Bonds - atoms + 1 (the cyclomatic number of a connected molecule).
    int32_t RingsInMolecule() const;
    // Every distinct ring of the smallest size through Start, in the order a depth-first
    // search meets them; the result is their count (0 for Start outside 1..NAtoms).
    int32_t FindShortestRings(uint16_t Start, RingListType& RingList);
    // A ring set of the molecule gathered from the shortest rings of its atoms (not a true
    // smallest set: cubane gives six rings); the result is its count.
    int32_t FindSSSR(RingListType& RingList);
    // Sets the at* bits of every atom; the result is FindSSSR's count.
    int32_t CalcAttributes();
    // The first atom from Start on with exactly one bond; 0 when none.
    int32_t FindNextEndAtom(int32_t Start) const;
    // Deletes chain atoms pass by pass until only ring systems and the chains joining them
    // are left; a single atom left over is dropped as well. The result is NAtoms.
    int32_t StripfromChains();

    // Formulas and fragment codes. Charges are real charges (-3..+3).
    // Hydrogens of atom I: those its free valence leaves (plus its charge) and the hydrogen
    // atoms bonded to it. A positive charge on a saturated atom adds what it raises the
    // valence beyond the bonds. An uncharged isonitrile nitrogen with a neighbour besides its
    // carbon gives -1 for that carbon's extra hydrogen.
    int32_t NrHAtoms(int32_t I) const;
    // NrHAtoms summed over all atoms.
    int32_t CalcMissingH() const;
    // The formula, C, H, N, O, S, P, F, Cl, Br, I first, isotopes as parts of their own;
    // hydrogen atoms bonded to no other element, and deuterium and tritium atoms, count as
    // parts of their own mass number.
    // False, Formula untouched, when more than MaxFormulaParts parts or a count above 255
    // would be needed.
    [[nodiscard]] bool CalcMolecularFormula(TFormulaRec& Formula) const;
    // Molecular weight from average atomic weights, hydrogens included.
    double CalcChemMolWeight() const;
    // Code of atom I with its neighbours and bond types; OuterBonds := the bonds leaving that
    // fragment. -1 for an element outside the fragment table, -2 for more than four bonds.
    int32_t FragmentCode(int32_t I, int32_t& OuterBonds) const;
    // Count of one group or bond kind; 0 for a value beyond NNH2.
    int32_t FragmentCount(FrgType Kind) const;

    // Comparison and substructure search.
    // Bit mask of the fields in which Other differs: 1 NAtoms, 2 MolName (ignoring case),
    // 4 UserByte, 8 CASNr, then over all 63 slots 16 AtNum, 32 AtWeight, 64 AtFlag,
    // 128 Attrib, 256 Charge, 512/1024/2048 x/y/z, 4096 ConnTo, 8192 TypConn.
    uint16_t CompareWith(const TCTab& Other) const;
    // True when every element occurs here at least as often as in SubStruc (up to 30
    // elements are counted).
    bool SumForContained(const TCTab& SubStruc) const;
    // True when every atom of SubStruc maps onto its own atom of this table, of the same
    // element and with all the query atom's Attrib bits, so that every query bond is a bond
    // here (of the same type when CheckBondTypes). AtomMap[t - 1] is 1 for each target atom t
    // of the match and 0 otherwise. An empty query matches nothing.
    [[nodiscard]] bool SearchSubStruc(const TCTab& SubStruc, std::array<uint8_t, MaxAtoms>& AtomMap,
                                      bool CheckBondTypes) const;

    // Rotates the x-y coordinates onto the principal axes (about the origin, rounded to
    // whole numbers; z becomes the third axis' projection). Leaves the coordinates when the
    // principal components cannot be computed; fires nothing.
    void RotateWithPCA();

    // Mean of each coordinate; all 0.0 for an empty table.
    void CalcMolCenter(double& X, double& Y, double& Z) const;
    // Extents and means of x and y; the result is the mean 2D bond length (0 without bonds).
    // With fewer than two atoms: 1, 1, 10000, 7000, 5000, 3500 and 0.
    double CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MaxY, double& MeanX, double& MeanY) const;
    // Nearest atom by 3D distance (the first of equally near ones); Ix 0 and Dist MaxDouble
    // for an empty table.
    void FindClosestAtom(double X, double Y, double Z, int32_t& Ix, double& Dist) const;
    // The highest-numbered atom within the box of half-widths DX, DY, DZ; -1 when none.
    int32_t FindAtomInBox(double X, double Y, double Z, double DX, double DY, double DZ) const;
    // Atoms of element AtNumSpec (< 0: all but that element; 0: any) with NBondsSpec bonds
    // (< 0: any other count; 0: any) whose bonds supply every type listed in BondTypes, a
    // type listed n times needing n such bonds.
    void MatchAtomTemplate(int8_t AtNumSpec, int8_t NBondsSpec, const TArray1<uint8_t, MaxConn>& BondTypes,
                           AtListType& AtList) const;

    // ---- File forms (cstruct_files.cpp) ----------------------------
    // MDL CTAB block (counts line, atom lines, bond lines) and molfile (three header lines,
    // then a CTAB block), on a caller's text file or stream; lines end with CR LF. Charges
    // are written as MDL charge codes, mass numbers as mass differences; values that do
    // not fit their columns are clamped or cut. The counts line names the version V2000;
    // a properties block follows the bonds: "M  CHG" lines when a charge lies beyond the
    // codes (listing every charged atom), "M  ISO" lines with every mass number other than
    // the element's nominal one, and "M  END".
    void WriteToMDLCTabFile(TextFile& F) const;
    void WriteToMDLCTabStream(TStream& Stream) const;
    // Line 2 carries the time of writing (Now, or When).
    void WriteToMDLMolFile(TextFile& F, std::string_view Initials, std::string_view ProgName, int32_t RegNo,
                           std::string_view Comment) const;
    void WriteToMDLMolFile(TextFile& F, std::string_view Initials, std::string_view ProgName, int32_t RegNo,
                           std::string_view Comment, TDateTime When) const;
    void WriteToMDLMolStream(TStream& Stream, std::string_view Initials, std::string_view ProgName, int32_t RegNo,
                             std::string_view Comment) const;
    void WriteToMDLMolStream(TStream& Stream, std::string_view Initials, std::string_view ProgName, int32_t RegNo,
                             std::string_view Comment, TDateTime When) const;
    // Readers of the same forms, by columns. False, the table unchanged, for an atom count
    // outside 1..MaxAtoms. Otherwise the table is cleared (fires) and filled; false also
    // for a bond type outside 1..4 (read as single), a bond a full neighbour list cannot
    // take (left out) and a block that ends early (the atoms read so far are kept). When
    // the counts line names V2000, the properties block is read up to "M  END": its
    // "M  CHG" and "M  ISO" lines set charges and mass numbers. The bonds are made
    // symmetric and the coordinates scaled into 0..32767 (larger side 800 or 600 units,
    // rounded half to even); the table fires once more when the read is done. The input
    // stands after the last line read.
    [[nodiscard]] bool ReadFromMDLCTabFile(TextFile& F);
    [[nodiscard]] bool ReadFromMDLCTabStream(TStream& Stream);
    // Three header lines, line 1 becoming MolName, then a CTAB block.
    [[nodiscard]] bool ReadFromMDLMolFile(TextFile& F);
    [[nodiscard]] bool ReadFromMDLMolStream(TStream& Stream);
    // One SD record up to and including its "$$$$" line: a molfile with atom and bond
    // lines read free-form, then data items. A header is a line starting with ">" with the
    // field name in angle brackets ("> <KEY>", ">  <KEY>  (1)", "> DT12 <KEY>",
    // "> 25 <KEY>"); the name CAS_RN or CASREGNR sets CASNr from the next line, a key of
    // SDPropKeys stores the number on the next line in the first free record of Props (all
    // emptied first). "M  CHG" and "M  ISO" lines set charges and mass numbers. A refused
    // record (atom count outside 1..MaxAtoms) is read to its end, the table unchanged.
    // Fires at the end.
    [[nodiscard]] bool ReadFromMDLSDFile(TextFile& F, TPropList& Props);

    // CONTAB form: "/CONTAB " with the counts of lines and atoms, the name in pieces of 70
    // characters, two lines per atom. An empty table writes nothing.
    void WriteToClearTextFile(TextFile& F) const;
    // Finds the next "/CONTAB" marker and reads the form after it; fires.
    [[nodiscard]] bool ReadFromClearTextFile(TextFile& F);
    // Reads a CONTAB form from its counts on (free-form numbers). False, the table
    // unchanged, for a line count below 1 or no counts; false when an atom cannot be added,
    // a number is malformed or the form ends early (what was read stays). The listed bonds
    // go in as the MDL readers take bond lines: false for a type outside 1..4 (read as
    // single) and for a bond a full list cannot take (left off both sides). Fires.
    [[nodiscard]] bool ReadConnTabBody(TextFile& F);
    // Finds the next "/...CTABG" marker and reads the CTABG form after it; fires.
    [[nodiscard]] bool ReadFromClearTextFileCTABG(TextFile& F);
    // MolConnX export: "Id,name", per atom "n,hydrogens,symbol" and ",neighbour" per bond,
    // then "-1".
    void WriteToMolConnXFile(int32_t Id, TextFile& F) const;
    // ---- end of file forms ------------------------------------------------------------

private:
    bool ValidAtom(int32_t I) const { return I >= 1 && I <= NAtoms_; }
    // Atom I when in use, else nullptr: every neighbour reference goes through these.
    CTElem* Atom(int32_t I) { return ValidAtom(I) ? &Atoms_[I] : nullptr; }
    const CTElem* Atom(int32_t I) const { return ValidAtom(I) ? &Atoms_[I] : nullptr; }
    // Copies the topology, element data and coordinates of Src into Dst, not DispInfo.
    static void CopyAtomData(const CTElem& Src, CTElem& Dst);

    // Bonds - atoms + connected parts: the number of independent rings.
    int32_t IndependentRings() const;

    struct TRingSearch;
    void SearchRingPath(uint16_t From, uint16_t Cur, TRingSearch& S);
    // The smallest ring size through Start in the table's bond graph taken as undirected; 0
    // when Start lies in no ring.
    int32_t SmallestRingBound(int32_t Start) const;
    // NrHAtoms, counting bonded hydrogen atoms of a mass number above 1 only when
    // HeavyIsotopes is set (the formula gives them parts of their own).
    int32_t HydrogenCount(int32_t I, bool HeavyIsotopes) const;

    // ---- File forms: the readers and writers, with access to the atom records ----------
    struct TFileForms;
    // ---- end of file forms ------------------------------------------------------------

    int32_t NAtoms_ = 0;
    TArray1<CTElem, MaxAtoms> Atoms_;
};

}  // namespace orv
