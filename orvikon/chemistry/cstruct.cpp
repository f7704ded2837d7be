/*
 * Holds a molecule as a table of atom records numbered from 1, each with its own list of
 * neighbours and bond types, and edits, analyses, compares and searches that table. A bond is
 * stored twice, once in the list of either partner, so counting code halves its sums. Occupied
 * slots must lead a list, because many loops stop at CountBonds; the removing methods therefore
 * finish with PackConnections. Property setters report through Changed, while editing methods such
 * as AddAtom do not. The ring search uses AtFlag as its visited mark and so wipes the labels by
 * which JoinFragment and LinkFragment match atoms. CalcAttributes runs that search and leaves the
 * Attrib bits that the substructure search compares.
 */
#include "orvikon/chemistry/cstruct.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

#include "orvikon/chemistry/cdata.h"
#include "orvikon/foundation/univconst.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

// A field of an atom record, 0 when there is no such atom.
template <class T>
T FieldOf(const CTElem* E, T CTElem::*Field)
{
    return E ? E->*Field : T{};
}

// Sets a field of an atom record; false when there is no such atom.
template <class T>
bool SetField(CTElem* E, T CTElem::*Field, T V)
{
    if (!E) return false;
    E->*Field = V;
    return true;
}

// Slot S (1..N) of a list field of an atom record, 0 outside or without the atom.
template <class T, int32_t N>
T SlotOf(const CTElem* E, TArray1<T, N> CTElem::*Field, int32_t S)
{
    return E && S >= 1 && S <= N ? (E->*Field)[S] : T{};
}

// Sets slot S of a list field; false outside 1..N or without the atom.
template <class T, int32_t N>
bool SetSlot(CTElem* E, TArray1<T, N> CTElem::*Field, int32_t S, T V)
{
    if (!E || S < 1 || S > N) return false;
    (E->*Field)[S] = V;
    return true;
}

// The extents CalcMolExtents reports for fewer than two atoms, where no box can be measured; the
// centre is then 5000, 3500.
constexpr int32_t DrawWidth = 10000;
constexpr int32_t DrawHeight = 7000;

// Removes every free slot and every repeated neighbour, keeping the order of first
// occurrences.
void PackConnections(CTElem& E)
{
    // The slots 3, 0, 5, 3 become 3, 5: the second 3 is dropped together with its bond type, so
    // the type of the first occurrence wins. Types move with their neighbours, and the tail is
    // zeroed so that no old entry shows up behind the new end.
    CTElem packed = E;
    int32_t w = 0;
    for (int32_t s = 1; s <= MaxConn; ++s) {
        const uint8_t n = E.ConnTo[s];
        if (n == 0) continue;
        bool seen = false;
        for (int32_t j = 1; j <= w && !seen; ++j)
            seen = packed.ConnTo[j] == n;
        if (seen) continue;
        ++w;
        packed.ConnTo[w] = n;
        packed.TypConn[w] = E.TypConn[s];
    }
    for (int32_t s = w + 1; s <= MaxConn; ++s) {
        packed.ConnTo[s] = 0;
        packed.TypConn[s] = 0;
    }
    E.ConnTo = packed.ConnTo;
    E.TypConn = packed.TypConn;
}

// Looks at all slots, so a neighbour behind a free slot is found too; DeleteAtom needs this while
// its lists still have gaps. N must not be 0, which would match a free slot.
bool Lists(const CTElem& E, int32_t N)
{
    for (int32_t s = 1; s <= MaxConn; ++s)
        if (E.ConnTo[s] == N) return true;
    return false;
}

// A hydrogen atom of a mass number other than 1 (no mass number counts as 1).
bool IsHeavyHydrogen(const CTElem& E)
{
    return E.AtNum == 1 && E.AtWeight > 1;
}

// Counts occupied slots wherever they lie. Callers that go on to read slots 1..n therefore depend
// on a packed list.
int32_t CountBonds(const CTElem& E)
{
    int32_t n = 0;
    for (int32_t s = 1; s <= MaxConn; ++s)
        n += E.ConnTo[s] != 0;
    return n;
}

// Standard valences for the hydrogen count; elements not listed have none.
struct TValence {
    uint8_t AtNum, Valence;
};
constexpr TValence Valences[] = {
    {1, 1}, {5, 3}, {6, 4}, {7, 3}, {8, 2}, {9, 1}, {14, 4}, {15, 3}, {16, 2}, {17, 1}, {32, 4}, {35, 1}, {53, 1}};

// The 0 for an unlisted element makes HydrogenCount give it no implied hydrogens.
int32_t ValenceOf(int32_t AtNum)
{
    for (const TValence& v : Valences)
        if (v.AtNum == AtNum) return v.Valence;
    return 0;
}

// Elements written first in a formula, in this order.
constexpr uint8_t FormulaOrder[] = {6, 1, 7, 8, 16, 15, 9, 17, 35, 53};

// Elements of the fragment codes, index 1..15; index 15 is an atom without element ("RR").
struct TFragElem {
    uint8_t AtNum;
    const char* Symbol;
};
// The position of an entry is part of the fragment codes: FragmentCode stores it in four bits.
// Reordering the entries changes existing codes, and a seventeenth entry would not fit. Index 0 is
// reserved for "no such element".
constexpr TFragElem FragElems[16] = {
    {255, ""},
    {1, "H"},
    {5, "B"},
    {6, "C"},
    {7, "N"},
    {8, "O"},
    {9, "F"},
    {14, "Si"},
    {15, "P"},
    {16, "S"},
    {17, "Cl"},
    {33, "As"},
    {35, "Br"},
    {50, "Sn"},
    {53, "I"},
    {0, "RR"},
};

// Fragment index of an element, 0 when it has none.
int32_t FragIndex(int32_t AtNum)
{
    for (int32_t k = 1; k <= 15; ++k)
        if (FragElems[k].AtNum == AtNum) return k;
    return 0;
}

// Indexed by the bond type modulo 4: type 4 is stored as 0 in a fragment code and still prints as
// '4'.
constexpr char BondChars[4] = {'4', '1', '2', '3'};

}  // namespace

void ClearCTElem(CTElem& Rec)
{
    Rec = CTElem{};
}

TCTab::TCTab() = default;
TCTab::~TCTab() = default;

// The setters call this for an accepted value even when it equals the old one, so a loop over many
// atoms fires the event once per call.
void TCTab::Changed()
{
    if (OnChange) OnChange(this);
}

// Resets all MaxAtoms records, not just those in use, because AddAtom builds on whatever lists it
// finds in the next record.
void TCTab::Clear()
{
    NAtoms_ = 0;
    MolName.clear();
    CASNr = 0;
    UserByte = 0;
    for (int32_t i = 1; i <= MaxAtoms; ++i)
        ClearCTElem(Atoms_[i]);
    Changed();
}

void TCTab::ClearAttributes()
{
    for (int32_t i = 1; i <= NAtoms_; ++i)
        Atoms_[i].Attrib = 0;
}

// ---- accessors ------------------------------------------------------------------------

uint8_t TCTab::GetAtNum(int32_t I) const
{
    return FieldOf(Atom(I), &CTElem::AtNum);
}

// A number outside 1..MaxElem is ignored without an event, so an atom cannot be turned back into
// one without element here.
void TCTab::SetAtNum(int32_t I, uint8_t V)
{
    if (V >= 1 && V <= MaxElem && SetField(Atom(I), &CTElem::AtNum, V)) Changed();
}

uint8_t TCTab::GetAtWeight(int32_t I) const
{
    return FieldOf(Atom(I), &CTElem::AtWeight);
}

void TCTab::SetAtWeight(int32_t I, uint8_t V)
{
    if (SetField(Atom(I), &CTElem::AtWeight, V)) Changed();
}

uint8_t TCTab::GetAtFlag(int32_t I) const
{
    return FieldOf(Atom(I), &CTElem::AtFlag);
}

void TCTab::SetAtFlag(int32_t I, uint8_t V)
{
    if (SetField(Atom(I), &CTElem::AtFlag, V)) Changed();
}

uint8_t TCTab::GetAttrib(int32_t I) const
{
    return FieldOf(Atom(I), &CTElem::Attrib);
}

void TCTab::SetAttrib(int32_t I, uint8_t V)
{
    if (SetField(Atom(I), &CTElem::Attrib, V)) Changed();
}

int8_t TCTab::GetCharge(int32_t I) const
{
    return FieldOf(Atom(I), &CTElem::Charge);
}

void TCTab::SetCharge(int32_t I, int8_t V)
{
    if (SetField(Atom(I), &CTElem::Charge, V)) Changed();
}

uint8_t TCTab::GetConnTo(int32_t I, int32_t S) const
{
    return SlotOf(Atom(I), &CTElem::ConnTo, S);
}

// Writes one direction of a bond and does not check that V is an existing atom. The partner's list
// has to be set as well, or MakeSymmetricConnections called afterwards; MakeConnection does both
// sides at once. Writing 0 into a middle slot leaves a gap that this setter does not close.
void TCTab::SetConnTo(int32_t I, int32_t S, uint8_t V)
{
    if (SetSlot(Atom(I), &CTElem::ConnTo, S, V)) Changed();
}

uint8_t TCTab::GetTypConn(int32_t I, int32_t S) const
{
    return SlotOf(Atom(I), &CTElem::TypConn, S);
}

void TCTab::SetTypConn(int32_t I, int32_t S, uint8_t V)
{
    if (SetSlot(Atom(I), &CTElem::TypConn, S, V)) Changed();
}

float TCTab::GetCoords(int32_t I, int32_t C) const
{
    return SlotOf(Atom(I), &CTElem::Coords, C);
}

void TCTab::SetCoords(int32_t I, int32_t C, float V)
{
    if (SetSlot(Atom(I), &CTElem::Coords, C, V)) Changed();
}

// Returns a copy, and a default record where there is no atom. CompareWith and FragmentCode use
// this to read any number without a check of their own.
CTElem TCTab::GetAtomEntries(int32_t I) const
{
    const CTElem* e = Atom(I);
    return e ? *e : CTElem{};
}

// Replaces the whole record, display word included, whereas CopyAtomData keeps that word.
void TCTab::SetAtomEntries(int32_t I, const CTElem& Rec)
{
    if (CTElem* e = Atom(I)) {
        *e = Rec;
        Changed();
    }
}

// ---- queries --------------------------------------------------------------------------

int32_t TCTab::GetNBonds(int32_t I) const
{
    const CTElem* e = Atom(I);
    return e ? CountBonds(*e) : 0;
}

// Ix is left untouched when no atom has a bond, so the caller must test the result first. Among
// atoms with equally many bonds the lowest number wins.
int32_t TCTab::MaxNBonds(int32_t& Ix) const
{
    int32_t best = 0;
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        const int32_t n = CountBonds(Atoms_[i]);
        if (n > best) {
            best = n;
            Ix = i;
        }
    }
    return best;
}

// Reads the list of A alone, so for a one-sided bond the answer depends on the order of the
// arguments. The result 0 means no bond.
uint8_t TCTab::CheckConnect(int32_t A, int32_t B) const
{
    const CTElem* e = Atom(A);
    if (!e) return 0;
    uint8_t type = 0;
    const int32_t n = CountBonds(*e);
    for (int32_t s = 1; s <= n; ++s)
        if (e->ConnTo[s] == B) type = e->TypConn[s];
    return type;
}

int32_t TCTab::AtomCount(int32_t AtNum) const
{
    int32_t n = 0;
    for (int32_t i = 1; i <= NAtoms_; ++i)
        n += Atoms_[i].AtNum == AtNum;
    return n;
}

bool TCTab::ContainsUnconnectedAtom() const
{
    for (int32_t i = 1; i <= NAtoms_; ++i)
        if (CountBonds(Atoms_[i]) == 0) return true;
    return false;
}

// Zero coordinates stand for "none": a structure whose atoms all lie exactly at the origin counts
// as having no coordinates.
bool TCTab::GetCoordsPresent() const
{
    for (int32_t i = 1; i <= NAtoms_; ++i)
        for (int32_t c = 1; c <= 3; ++c)
            if (Atoms_[i].Coords[c] != 0.0f) return true;
    return false;
}

// Only the change to false does anything, wiping the coordinates; true cannot create any and
// returns without an event.
void TCTab::SetCoordsPresent(bool Present)
{
    if (Present) return;
    for (int32_t i = 1; i <= NAtoms_; ++i)
        Atoms_[i].Coords = {};
    Changed();
}

std::string TCTab::GetCASNr() const
{
    return FormatCASNr(CASNr);
}

// A text that does not convert leaves the old number in place, but the event fires in either case.
void TCTab::SetCASNr(std::string_view Text)
{
    int32_t nr = 0;
    if (ConvertStrToCASNr(Text, nr)) CASNr = nr;
    Changed();
}

bool TCTab::CheckCASNr(int32_t Nr)
{
    return orv::CheckCASNr(Nr);
}

// ---- editing --------------------------------------------------------------------------

void TCTab::EnterConn(int32_t A, int32_t B, uint8_t T)
{
    // A bond to itself would be a ring of one atom.
    if (A < 1 || A > MaxAtoms || B < 1 || B > MaxAtoms || A == B) return;
    // The limit is MaxAtoms and not NAtoms, because AddAtom and JoinFragment enter bonds to atoms
    // that are appended later. Only the list of A is written; the caller makes the second call for
    // B.
    CTElem& e = Atoms_[A];
    // The scan stops at B, at the first free slot or at the last slot. If the last slot holds
    // another neighbour, neither branch below applies and the list stays as it was, so a caller
    // that needs the bond must check for room first, as MakeConnection does.
    int32_t s = 1;
    while (s < MaxConn && e.ConnTo[s] != 0 && e.ConnTo[s] != B)
        ++s;
    if (e.ConnTo[s] == B) {
        e.TypConn[s] = T;
    } else if (e.ConnTo[s] == 0) {
        e.ConnTo[s] = static_cast<uint8_t>(B);
        e.TypConn[s] = T;
    }
}

// A type above 0 makes the bond or changes its type; 0 removes it. The result tells whether the
// bond was accepted, or on removal whether either side held it.
bool TCTab::MakeConnection(int32_t A, int32_t B, uint8_t T)
{
    if (!ValidAtom(A) || !ValidAtom(B)) return false;
    if (T > 0) {
        // A full list on one side would leave a one-sided bond, which the writers and the
        // searches cannot take.
        auto full = [&](int32_t From, int32_t To) {
            // A full list is no obstacle when it already names the partner, since then only the
            // type in that slot is overwritten.
            return !Lists(Atoms_[From], To) && CountBonds(Atoms_[From]) >= MaxConn;
        };
        if (full(A, B) || full(B, A)) return false;
        EnterConn(A, B, T);
        EnterConn(B, A, T);
        return true;
    }
    bool held = false;
    // Both lists are searched independently, so a bond held by one side alone is removed too. The
    // type left in the freed slot disappears when the list is packed.
    for (const auto& [from, to] : {std::pair{A, B}, std::pair{B, A}}) {
        CTElem& e = Atoms_[from];
        for (int32_t s = 1; s <= MaxConn; ++s) {
            if (e.ConnTo[s] == to) {
                e.ConnTo[s] = 0;
                held = true;
            }
        }
        PackConnections(e);
    }
    return held;
}

// Writes each bond into the partner's list. Where the two sides disagree on the type, the
// lower-numbered atom wins: if 1 lists 2 as single and 2 lists 1 as double, the pass over atom 1
// makes both single before atom 2 is reached.
void TCTab::MakeSymmetricConnections()
{
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        for (int32_t s = 1; s <= MaxConn; ++s) {
            const int32_t n = Atoms_[i].ConnTo[s];
            if (ValidAtom(n)) EnterConn(n, i, Atoms_[i].TypConn[s]);
        }
    }
}

// Enters the bonds from the side of the new atom only; the neighbours do not learn of it.
// JoinFragment gets both directions because the partner's own record brings the other one. The
// result is false, with nothing changed, when the table is full.
bool TCTab::AddAtom(const CTElem& Rec)
{
    if (NAtoms_ >= MaxAtoms) return false;
    const int32_t k = ++NAtoms_;
    // The fields are copied one by one so that the slot keeps its display word. Going through
    // EnterConn merges repeated neighbours and refuses a bond of the atom to itself. The record
    // must have empty lists beforehand, which Clear and DeleteAtom see to.
    CTElem& e = Atoms_[k];
    e.AtNum = Rec.AtNum;
    e.Coords = Rec.Coords;
    e.Charge = Rec.Charge;
    e.AtWeight = Rec.AtWeight;
    e.AtFlag = Rec.AtFlag;
    e.Attrib = Rec.Attrib;
    for (int32_t s = 1; s <= MaxConn; ++s)
        if (Rec.ConnTo[s] != 0) EnterConn(k, Rec.ConnTo[s], Rec.TypConn[s]);
    return true;
}

// In the chain 1-2-3, deleting atom 2 first bonds 1 to 3, then atom 3 moves into slot 2, and the
// table ends as 1-2. Atom numbers held by a caller are invalid afterwards for the last atom, which
// now has the number I.
void TCTab::DeleteAtom(int32_t I)
{
    if (!ValidAtom(I)) return;
    // A copy, because the neighbours still need these bonds and the record is overwritten when the
    // last atom moves in.
    const CTElem gone = Atoms_[I];
    const int32_t last = NAtoms_;

    // Contraction: each neighbour of I takes I's other neighbours, with the type of their
    // bond to I, into its first free slots (the freed one first). A bond the atom already
    // has keeps its type; a new bond that does not fit ten slots on one side is dropped on
    // both, so the bonds stay symmetric.
    bool added[MaxAtoms + 1][MaxConn + 1] = {};
    for (int32_t i = 1; i <= last; ++i) {
        if (i == I) continue;
        CTElem& e = Atoms_[i];
        bool held = false;
        for (int32_t s = 1; s <= MaxConn; ++s) {
            if (e.ConnTo[s] == I) {
                e.ConnTo[s] = 0;
                e.TypConn[s] = 0;
                held = true;
            }
        }
        if (!held) continue;
        for (int32_t g = 1; g <= MaxConn; ++g) {
            const uint8_t n = gone.ConnTo[g];
            // Without these tests an atom could be bonded to itself, to the atom being removed or
            // twice to the same neighbour, as happens when a ring of three loses an atom.
            if (n == 0 || n == i || n == I || Lists(e, n)) continue;
            int32_t s = 1;
            while (s <= MaxConn && e.ConnTo[s] != 0)
                ++s;
            if (s > MaxConn) break;
            e.ConnTo[s] = n;
            e.TypConn[s] = gone.TypConn[g];
            added[i][s] = true;
        }
    }
    // This needs a pass of its own: whether the partner found room is known only after all lists
    // have been extended. Just the bonds added above are tested, so a bond that was one-sided
    // before the call is left alone. The zeros are closed up by the packing at the end.
    for (int32_t i = 1; i <= last; ++i) {
        CTElem& e = Atoms_[i];
        for (int32_t s = 1; s <= MaxConn; ++s) {
            const CTElem* n = i != I && added[i][s] ? Atom(e.ConnTo[s]) : nullptr;
            if (n && !Lists(*n, i)) e.ConnTo[s] = 0;
        }
    }

    // The last atom moves into slot I; the slot keeps its display word.
    if (I != last) CopyAtomData(Atoms_[last], Atoms_[I]);
    // The vacated record is cleared so that a later AddAtom starts with empty lists. After that,
    // references to the old last number are redirected to I; the order matters, because clearing
    // before the move would lose the atom.
    NAtoms_ = last - 1;
    ClearCTElem(Atoms_[last]);
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        CTElem& e = Atoms_[i];
        for (int32_t s = 1; s <= MaxConn; ++s)
            if (e.ConnTo[s] == last) e.ConnTo[s] = static_cast<uint8_t>(I);
        PackConnections(e);
    }
}

// Goes by the element alone, so deuterium and tritium are removed as well. A hydrogen with one
// bond leaves no new bond behind, since DeleteAtom has no second neighbour to connect.
void TCTab::RemoveHydrogen()
{
    int32_t i = 1;
    while (i <= NAtoms_) {
        if (Atoms_[i].AtNum == 1)
            DeleteAtom(i);  // the last atom has moved in: test the same index again
        else
            ++i;
    }
}

// The display word belongs to the slot and not to the atom, so an atom that moves takes on the
// word of its new place.
void TCTab::CopyAtomData(const CTElem& Src, CTElem& Dst)
{
    const uint32_t disp = Dst.DispInfo;
    Dst = Src;
    Dst.DispInfo = disp;
}

// The change handler is not copied, and the event fires even when a table is copied onto itself.
// Records beyond NAtoms are copied too, which removes leftovers of a larger former structure.
void TCTab::CopyFrom(const TCTab& Source)
{
    if (&Source != this) {
        NAtoms_ = Source.NAtoms_;
        MolName = Source.MolName;
        UserByte = Source.UserByte;
        CASNr = Source.CASNr;
        for (int32_t i = 1; i <= MaxAtoms; ++i)
            CopyAtomData(Source.Atoms_[i], Atoms_[i]);
    }
    Changed();
}

// Merges atoms of equal label. With 5 atoms here and a fragment of 3 whose first atom carries the
// label of atom 5, the targets are 5, 6 and 7, and the table ends with 7 atoms. If the result
// would exceed MaxAtoms, nothing changes.
void TCTab::JoinFragment(const TCTab& Fragment)
{
    // A private copy, because its neighbour lists are rewritten below and Fragment is const and
    // may even be this table.
    const auto f = std::make_unique<TCTab>();
    f->CopyFrom(Fragment);

    // Target of each fragment atom: the table atom of the same label, else a new atom. A
    // label that no table atom carries makes a new atom as well.
    TArray1<int32_t, MaxAtoms> target;
    // Counts the atoms the table would have, without touching NAtoms. If several table atoms carry
    // the label, the loop below keeps the last of them.
    int32_t m = NAtoms_;
    for (int32_t i = 1; i <= f->NAtoms_; ++i) {
        const uint8_t label = f->Atoms_[i].AtFlag;
        int32_t partner = 0;
        if (label != 0)
            for (int32_t j = 1; j <= NAtoms_; ++j)
                if (Atoms_[j].AtFlag == label) partner = j;
        target[i] = partner != 0 ? partner : ++m;
    }
    // Checked before anything changes, so no bond can point to an atom that never arrives.
    if (m > MaxAtoms) return;

    // Translates the fragment's numbers into table numbers. When two fragment atoms share one
    // target, a list can name the same neighbour twice, which packing reduces to one.
    for (int32_t i = 1; i <= f->NAtoms_; ++i) {
        CTElem& e = f->Atoms_[i];
        for (int32_t s = 1; s <= MaxConn; ++s) {
            const int32_t n = e.ConnTo[s];
            e.ConnTo[s] = f->ValidAtom(n) ? static_cast<uint8_t>(target[n]) : 0;
        }
        PackConnections(e);
    }
    for (int32_t i = 1; i <= f->NAtoms_; ++i) {
        const CTElem& e = f->Atoms_[i];
        const int32_t t = target[i];
        // Targets of new atoms were given out in ascending order, so the next new atom is one past
        // the current NAtoms, and this test still tells old from new while the table grows.
        if (t <= NAtoms_) {
            CTElem& partner = Atoms_[t];
            // The fragment decides element, mass number and charge; the table atom keeps its
            // coordinates and its label.
            partner.AtNum = e.AtNum;
            partner.AtWeight = e.AtWeight;
            partner.Charge = e.Charge;
            for (int32_t s = 1; s <= MaxConn; ++s)
                if (e.ConnTo[s] != 0) EnterConn(t, e.ConnTo[s], e.TypConn[s]);
        } else {
            (void)AddAtom(e);  // lands at t: capacity was checked above
        }
    }
}

// Appends the fragment as a whole and joins atoms of equal label by single bonds, where
// JoinFragment would merge them. The fragment's numbers are shifted by the old atom count: with 5
// atoms here, its neighbour 2 becomes 7. Without room for all atoms nothing changes.
void TCTab::LinkFragment(const TCTab& Fragment)
{
    const int32_t c = NAtoms_;
    const int32_t m = Fragment.NAtoms_;
    if (c + m > MaxAtoms) return;
    const TArray1<CTElem, MaxAtoms> source = Fragment.Atoms_;  // Fragment may be this table
    NAtoms_ = c + m;
    for (int32_t i = 1; i <= m; ++i) {
        CTElem& e = Atoms_[c + i];
        e = source[i];
        for (int32_t s = 1; s <= MaxConn; ++s)
            if (e.ConnTo[s] != 0) e.ConnTo[s] = static_cast<uint8_t>(e.ConnTo[s] + c);
    }
    // Compares old atoms with new ones only, so equal labels inside one part are not bonded. An
    // old atom whose label occurs several times in the fragment gets a bond to each of them, as
    // long as its list has room.
    for (int32_t i = 1; i <= c; ++i) {
        const uint8_t label = Atoms_[i].AtFlag;
        if (label == 0) continue;
        for (int32_t j = c + 1; j <= NAtoms_; ++j) {
            if (Atoms_[j].AtFlag == label) {
                EnterConn(i, j, 1);
                EnterConn(j, i, 1);
            }
        }
    }
}

// ---- rings and attributes -------------------------------------------------------------

bool RingInRingList(const RingType& Ring, const RingListType& RingList)
{
    // Rings are compared as sets of atoms, so 1, 2, 3 and 3, 1, 2 count as the same ring. A ring
    // whose atoms all lie in a larger listed one counts as present too.
    const int32_t count = std::min(RingList.Count, MaxRings);
    for (int32_t r = 1; r <= count; ++r) {
        const RingType& listed = RingList.Rings[r];
        bool marked[256] = {};
        for (int32_t k = 1; k <= std::min<int32_t>(listed.Size, MaxRingSize); ++k)
            marked[listed.Atoms[k]] = true;
        bool all = true;
        for (int32_t k = 1; k <= std::min<int32_t>(Ring.Size, MaxRingSize) && all; ++k)
            all = marked[Ring.Atoms[k]];
        if (all) return true;
    }
    return false;
}

// Bonds minus atoms plus one, which holds for a single connected structure: benzene gives 6 - 6 +
// 1 = 1. IndependentRings counts the separate parts as well.
int32_t TCTab::RingsInMolecule() const
{
    int32_t bonds = 0;
    for (int32_t i = 1; i <= NAtoms_; ++i)
        bonds += CountBonds(Atoms_[i]);
    return bonds / 2 - NAtoms_ + 1;
}

// State shared by all levels of the ring search. Best is both the length limit and the size of the
// rings in the list. A path may grow one atom beyond Best before it is given up, so Path, used
// from index 1, is longer than the largest ring.
struct TCTab::TRingSearch {
    uint16_t Start = 0;
    int32_t Best = 0;
    int32_t PathLen = 0;
    uint8_t Path[MaxRingSize + 2] = {};
    RingListType* List = nullptr;
};

// Walks depth-first from Cur and records the path whenever it gets back to Start. AtFlag is 1 for
// atoms on the current path and is reset on leaving, so the flags must all be 0 before the first
// call. The scan ends at the first free slot and relies on packed lists.
void TCTab::SearchRingPath(uint16_t From, uint16_t Cur, TRingSearch& S)
{
    S.Path[++S.PathLen] = static_cast<uint8_t>(Cur);
    CTElem& cur = Atoms_[Cur];
    bool closed = false;
    for (int32_t j = 1; j <= MaxConn; ++j) {
        const int32_t b = cur.ConnTo[j];
        if (b == 0) break;
        if (b != From && ValidAtom(b) && Atoms_[b].AtFlag == 0 && S.PathLen <= S.Best) {
            cur.AtFlag = 1;
            SearchRingPath(Cur, static_cast<uint16_t>(b), S);
        }
        // Excluding From keeps the second atom of the path from closing a "ring" of two over the
        // bond it came by.
        if (b == S.Start && From != S.Start) {
            closed = true;  // the later neighbours of Cur are not explored
            break;
        }
    }
    if (closed && S.PathLen <= S.Best) {
        RingType ring;
        ring.Size = static_cast<uint8_t>(S.PathLen);
        for (int32_t k = 1; k <= S.PathLen; ++k)
            ring.Atoms[k] = S.Path[k];
        RingListType& list = *S.List;
        // A shorter ring throws out the longer ones found so far and lowers the limit. Of equal
        // rings each one is kept once: the search meets a ring in both directions, and
        // RingInRingList rejects the second.
        if (S.PathLen < S.Best) {
            list.Count = 1;
            list.Rings[1] = ring;
            S.Best = S.PathLen;
        } else if (S.PathLen == S.Best && list.Count < MaxRings && !RingInRingList(ring, list)) {
            list.Rings[++list.Count] = ring;
        }
    }
    --S.PathLen;
    cur.AtFlag = 0;
}

int32_t TCTab::SmallestRingBound(int32_t Start) const
{
    // Neighbours taken both ways, so that one-sided bonds count as well.
    uint8_t nbr[MaxAtoms + 1][MaxAtoms];
    int32_t deg[MaxAtoms + 1] = {};
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        for (int32_t s = 1; s <= MaxConn; ++s) {
            const int32_t n = Atoms_[i].ConnTo[s];
            if (!ValidAtom(n) || n == i) continue;
            // The reverse entry is added just when n does not list i itself; otherwise the turn of
            // n supplies it and the neighbour would stand there twice.
            if (deg[i] < MaxAtoms) nbr[i][deg[i]++] = static_cast<uint8_t>(n);
            if (!Lists(Atoms_[n], i) && deg[n] < MaxAtoms) nbr[n][deg[n]++] = static_cast<uint8_t>(i);
        }
    }
    // Breadth-first from Start, each atom labelled by the neighbour of Start it hangs from:
    // an edge between two branches closes the shortest ring through Start.
    int32_t dist[MaxAtoms + 1] = {}, branch[MaxAtoms + 1] = {}, queue[MaxAtoms] = {};
    int32_t head = 0, tail = 0, best = 0;
    branch[Start] = Start;
    // Each neighbour of Start opens a branch under its own number, and branch 0 means not reached
    // yet.
    for (int32_t k = 0; k < deg[Start]; ++k) {
        const int32_t v = nbr[Start][k];
        if (branch[v] == 0) {
            dist[v] = 1;
            branch[v] = v;
            queue[tail++] = v;
        }
    }
    while (head < tail) {
        const int32_t u = queue[head++];
        for (int32_t k = 0; k < deg[u]; ++k) {
            const int32_t w = nbr[u][k];
            if (w == Start) continue;
            if (branch[w] == 0) {
                dist[w] = dist[u] + 1;
                branch[w] = branch[u];
                queue[tail++] = w;
            } else if (branch[w] != branch[u]) {
                // In a ring of six the atom opposite Start has distance 3 and belongs to one
                // branch; its neighbour in the other branch has distance 2, so the length is 3 + 2
                // + 1 = 6. The walk goes on after the first hit and keeps the minimum; 0 at the
                // end means that no ring passes through Start.
                const int32_t len = dist[u] + dist[w] + 1;
                if (best == 0 || len < best) best = len;
            }
        }
    }
    return best;
}

// Lists the rings of the smallest size through Start, as many as the list holds, and returns their
// number. Rings larger than MaxRingSize are not reported. The labels in AtFlag are lost for the
// whole table, because the search needs them as marks.
int32_t TCTab::FindShortestRings(uint16_t Start, RingListType& RingList)
{
    RingList.Count = 0;
    if (!ValidAtom(Start)) return 0;
    for (int32_t i = 1; i <= NAtoms_; ++i)
        Atoms_[i].AtFlag = 0;
    // The depth-first search alone would walk every path up to 64 atoms. Bounding it by the
    // smallest ring size keeps exactly the rings and the order it finds: it only cuts paths
    // that are too long to close a smallest ring. With one-sided bonds the smallest ring the
    // search can close may be larger than the bound, so the bound grows until one is found.
    const int32_t bound = SmallestRingBound(Start);
    if (bound == 0) return 0;
    TRingSearch search;
    search.Start = Start;
    search.List = &RingList;
    for (int32_t b = bound; b <= MaxRingSize && RingList.Count == 0; ++b) {
        search.Best = b;
        search.PathLen = 0;
        SearchRingPath(0, Start, search);
    }
    return RingList.Count;
}

// Collects the smallest rings through each atom without repeats. Naphthalene gives its two rings
// of six; the outer ring of ten is not the smallest for any atom and stays out. Cubane gives its
// six faces, although only five are independent, so the count can exceed IndependentRings.
int32_t TCTab::FindSSSR(RingListType& RingList)
{
    RingList.Count = 0;
    bool done[MaxAtoms + 1] = {};
    RingListType local;
    for (int32_t a = 1; a <= NAtoms_; ++a) {
        if (done[a]) continue;
        FindShortestRings(static_cast<uint16_t>(a), local);
        for (int32_t r = 1; r <= local.Count; ++r) {
            const RingType& ring = local.Rings[r];
            if (RingList.Count >= MaxRings || RingInRingList(ring, RingList)) continue;
            RingList.Rings[++RingList.Count] = ring;
            // An atom with two bonds leaves a ring by no other way than it entered, so a new
            // search from it is saved. Atoms with more bonds may lie in further rings and are
            // searched themselves.
            for (int32_t k = 1; k <= ring.Size; ++k)
                if (CountBonds(Atoms_[ring.Atoms[k]]) <= 2) done[ring.Atoms[k]] = true;
        }
    }
    return RingList.Count;
}

// Classifies each atom as part of a ring or a chain and returns the number of rings found. It must
// run again after the bonds change, and it wipes the labels in AtFlag through FindSSSR.
int32_t TCTab::CalcAttributes()
{
    for (int32_t i = 1; i <= MaxAtoms; ++i)
        Atoms_[i].Attrib = 0;
    RingListType rings;
    const int32_t n = FindSSSR(rings);
    for (int32_t r = 1; r <= rings.Count; ++r) {
        const RingType& ring = rings.Rings[r];
        const uint8_t code = ring.Size == 5   ? atInRing | atRing5
                             : ring.Size == 6 ? atInRing | atRing6
                                              : atInRing | atOtherRing;
        for (int32_t k = 1; k <= ring.Size; ++k) {
            uint8_t& attrib = Atoms_[ring.Atoms[k]].Attrib;
            // Ring bits already present mean that this is at least the second ring of the atom, as
            // for the two shared carbons of naphthalene.
            if (attrib & (atInRing | atRing6 | atRing5 | atOtherRing))
                attrib |= code | atMultiRing;
            else
                attrib |= code;
        }
    }
    // No bits so far means that no ring contains the atom. The branch bit has to wait for the loop
    // after this one: set earlier, it would make a branched chain atom look classified already.
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        CTElem& e = Atoms_[i];
        if (e.Attrib == 0) e.Attrib = CountBonds(e) == 1 ? atEnd | atChain : atChain;
    }
    for (int32_t i = 1; i <= NAtoms_; ++i)
        if (CountBonds(Atoms_[i]) > 2) Atoms_[i].Attrib |= atBranch;
    return n;
}

// Start itself is tested too, so a caller that continues a search passes the last result plus one.
// The result 0 means that there are no more.
int32_t TCTab::FindNextEndAtom(int32_t Start) const
{
    for (int32_t i = std::max(Start, 1); i <= NAtoms_; ++i)
        if (CountBonds(Atoms_[i]) == 1) return i;
    return 0;
}

// Removes end atoms until none is left, so rings and the chains between them remain. Two bonded
// atoms show why the last step is needed: deleting the first leaves the second without bonds, and
// the loop would not touch it.
int32_t TCTab::StripfromChains()
{
    bool deleted = true;
    while (deleted) {
        deleted = false;
        for (int32_t i = 1; i <= NAtoms_; ++i) {
            if (CountBonds(Atoms_[i]) == 1) {
                DeleteAtom(i);  // the atom moved into slot i waits for the next pass
                deleted = true;
            }
        }
    }
    // A lone atom left over goes as well. Its record is cleared like every unused one, so that
    // a later AddAtom does not build on its old lists.
    if (NAtoms_ == 1) {
        NAtoms_ = 0;
        ClearCTElem(Atoms_[1]);
    }
    return NAtoms_;
}

// ---- formulas and fragment codes ------------------------------------------------------

int32_t TCTab::NrHAtoms(int32_t I) const
{
    // Counts drawn deuterium and tritium as hydrogens too, unlike the call in
    // CalcMolecularFormula.
    return HydrogenCount(I, true);
}

// Gives the drawn hydrogen neighbours plus those implied by the valence. A carbon with one drawn
// hydrogen and no other bond gives 4 - 1 + 1 = 4. A hydrogen atom itself gives 0, as it is counted
// through its neighbour.
int32_t TCTab::HydrogenCount(int32_t I, bool HeavyIsotopes) const
{
    const CTElem* e = Atom(I);
    if (!e || e->AtNum == 1) return 0;
    const int32_t nb = CountBonds(*e);
    int32_t h = 0, sum = 0, aromatic = 0;
    for (int32_t s = 1; s <= nb; ++s) {
        const CTElem* n = Atom(e->ConnTo[s]);
        if (n && n->AtNum == 1 && (HeavyIsotopes || !IsHeavyHydrogen(*n))) ++h;
        // An aromatic bond counts as 1, and the atom pays one more valence for all its aromatic
        // bonds together. A benzene carbon uses 2 + 1 of its 4 and gets one hydrogen.
        sum += e->TypConn[s] == 4 ? 1 : e->TypConn[s];
        if (e->TypConn[s] == 4) aromatic = 1;
    }
    const int32_t v = ValenceOf(e->AtNum);
    // The charge shifts the count while valence is left: a lone nitrogen with charge 1 gives 3 + 1
    // = 4, and a singly bonded oxygen with charge -1 gives 2 - 1 - 1 = 0.
    if (v > sum + aromatic) return v - sum - aromatic + h + e->Charge;
    // A positive charge raises the valence of a saturated atom (R3NH+, pyridinium,
    // oxonium); nitro and quaternary nitrogens have used it up already. An element without
    // a valence (a metal ion) takes no hydrogen for its charge.
    if (e->Charge > 0 && v > 0) return h + std::max(0, v + e->Charge - sum - aromatic);
    if (e->Charge != 0) return h;
    if (e->AtNum == 7 && nb >= 2) {
        for (int32_t s = 1; s <= nb; ++s) {
            const CTElem* n = Atom(e->ConnTo[s]);
            if (e->TypConn[s] == 3 && n && n->AtNum == 6 && CountBonds(*n) == 1)
                return -1;  // isonitrile: its carbon is counted one hydrogen too many
        }
    }
    // Phosphorus with four valences in use is taken as pentavalent, so the fifth goes to a
    // hydrogen, as in R2P(=O)H.
    if (e->AtNum == 15 && sum == 4) return h + 1;
    return h;
}

// The sum covers drawn hydrogens as well as implied ones. The -1 of an isonitrile nitrogen cancels
// the surplus hydrogen of its carbon here, so single results of NrHAtoms may be negative.
int32_t TCTab::CalcMissingH() const
{
    int32_t h = 0;
    for (int32_t i = 1; i <= NAtoms_; ++i)
        h += NrHAtoms(i);
    return h;
}

// Formula is written only on success; with too many different parts or a count above 255 it stays
// as it was. Ethanol, drawn without hydrogens, gives C 2, H 3 + 2 + 1 = 6, O 1.
bool TCTab::CalcMolecularFormula(TFormulaRec& Formula) const
{
    struct TPart {
        uint8_t AtNum, AtWgt;
        int32_t Count;
    };
    TPart parts[MaxFormulaParts];
    int32_t nParts = 0;
    bool fits = true;
    // Parts are told apart by element and mass number together, so a labelled isotope gets an
    // entry of its own.
    auto add = [&](uint8_t atNum, uint8_t atWgt, int32_t count) {
        for (int32_t p = 0; p < nParts; ++p) {
            if (parts[p].AtNum == atNum && parts[p].AtWgt == atWgt) {
                parts[p].Count += count;
                return;
            }
        }
        if (nParts == MaxFormulaParts)
            fits = false;
        else
            parts[nParts++] = {atNum, atWgt, count};
    };
    int32_t h = 0;
    for (int32_t i = 1; i <= NAtoms_; ++i)
        h += HydrogenCount(i, false);
    if (h > 0) add(1, 1, h);
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        const CTElem& e = Atoms_[i];
        if (e.AtNum == 1 && !IsHeavyHydrogen(e)) {
            // A hydrogen atom is counted through its neighbour, unless it has no neighbour
            // of another element (H2, H+). Deuterium and tritium are parts of their own.
            bool bonded = false;
            for (int32_t s = 1; s <= MaxConn && !bonded; ++s) {
                const CTElem* n = Atom(e.ConnTo[s]);
                bonded = n && n->AtNum != 1;
            }
            if (bonded) continue;
        }
        add(e.AtNum, e.AtWeight, 1);
    }
    // A count must fit its byte; a wrapped count would be a wrong formula.
    for (int32_t p = 0; p < nParts; ++p)
        fits = fits && parts[p].Count <= 255;
    if (!fits) return false;

    TFormulaRec f;
    bool taken[MaxFormulaParts] = {};
    auto append = [&](int32_t p) {
        ++f.NumAtoms;
        f.AtNum[f.NumAtoms] = parts[p].AtNum;
        f.AtWgt[f.NumAtoms] = parts[p].AtWgt;
        f.AtCnt[f.NumAtoms] = static_cast<uint8_t>(parts[p].Count);
        taken[p] = true;
    };
    // Ordered elements come first, and the rest follow in the order in which the table names them.
    // The marks in taken keep a part from being written twice.
    for (const uint8_t z : FormulaOrder)
        for (int32_t p = 0; p < nParts; ++p)
            if (parts[p].AtNum == z) append(p);
    for (int32_t p = 0; p < nParts; ++p)
        if (!taken[p]) append(p);
    Formula = f;
    return true;
}

double TCTab::CalcChemMolWeight() const
{
    // Hydrogen enters through the hydrogen count alone, and drawn hydrogen atoms are skipped
    // below, since they would otherwise be weighed twice. Mass numbers of isotopes are not looked
    // at.
    double w = ChemAtWeight(1) * CalcMissingH();
    for (int32_t i = 1; i <= NAtoms_; ++i)
        if (Atoms_[i].AtNum != 1) w += ChemAtWeight(Atoms_[i].AtNum);
    return w;
}

// Packs an atom and its neighbours into one number: four bits for the element index of the centre,
// then six bits per neighbour, four for its index and two for the bond type modulo 4. The result
// is -1 when an element has no index and -2 for more than four neighbours. OuterBonds sums the
// bonds that lead on from the neighbours.
int32_t TCTab::FragmentCode(int32_t I, int32_t& OuterBonds) const
{
    OuterBonds = 0;
    const CTElem* e = Atom(I);
    const int32_t central = e ? FragIndex(e->AtNum) : 0;
    if (central == 0) return -1;
    const int32_t nb = CountBonds(*e);
    int32_t desc[MaxConn] = {};
    bool valid = true;
    for (int32_t s = 1; s <= nb; ++s) {
        const CTElem n = GetAtomEntries(e->ConnTo[s]);
        OuterBonds += CountBonds(n) - 1;
        const int32_t k = FragIndex(n.AtNum);
        if (k == 0) valid = false;
        desc[s - 1] = k * 4 + e->TypConn[s] % 4;
    }
    if (!valid) return -1;
    if (nb > 4) return -2;
    // Sorting makes the code independent of the slot order. A carbon with a double-bonded oxygen
    // (5 * 4 + 2 = 22) and a single-bonded carbon (3 * 4 + 1 = 13) gives 3 + 22 * 16 + 13 * 1024 =
    // 13667 whichever was drawn first.
    std::sort(desc, desc + nb, [](int32_t a, int32_t b) { return a > b; });
    int32_t code = central;
    for (int32_t k = 1; k <= nb; ++k)
        code |= desc[k - 1] << (6 * k - 2);
    return code;
}

// Reads the code back from the low end: 13667 becomes "C2O1C". A neighbour has an index of at
// least 1, so its six bits are not all zero and a zero remainder marks the end.
std::string FragmentStr(int32_t Code)
{
    if (Code < 0) return "ERROR";
    std::string text = FragElems[Code & 15].Symbol;
    uint32_t rest = static_cast<uint32_t>(Code) >> 4;
    for (int32_t k = 0; k < 4 && rest != 0; ++k, rest >>= 6) {
        text += BondChars[rest & 3];
        text += FragElems[(rest >> 2) & 15].Symbol;
    }
    return text;
}

// Counts either bonds of one type or atoms that form the centre of a group. The group tests read
// bond counts as drawn and expect hydrogens to be implied: an acid oxygen with a drawn hydrogen
// has two bonds and counts under COO instead of COOH.
int32_t TCTab::FragmentCount(FrgType Kind) const
{
    // Views of the leading occupied slots of atom i and of its neighbours.
    auto nbonds = [&](int32_t i) { return GetNBonds(i); };
    auto elem = [&](int32_t i) { return static_cast<int32_t>(GetAtNum(i)); };
    auto hasDoubleO = [&](int32_t i) {
        const CTElem* e = Atom(i);
        for (int32_t s = 1; e && s <= CountBonds(*e); ++s)
            if (e->TypConn[s] == 2 && elem(e->ConnTo[s]) == 8) return true;
        return false;
    };
    auto doubleOCount = [&](int32_t i) {
        int32_t n = 0;
        const CTElem* e = Atom(i);
        for (int32_t s = 1; e && s <= CountBonds(*e); ++s)
            n += e->TypConn[s] == 2 && elem(e->ConnTo[s]) == 8;
        return n;
    };
    // Single bonds of i to an element, each neighbour tested by Fits.
    auto singleTo = [&](int32_t i, int32_t atNum, auto fits) {
        int32_t n = 0;
        const CTElem* e = Atom(i);
        for (int32_t s = 1; e && s <= CountBonds(*e); ++s)
            n += e->TypConn[s] == 1 && elem(e->ConnTo[s]) == atNum && fits(e->ConnTo[s]);
        return n;
    };
    auto any = [](int32_t) { return true; };
    auto hasAromatic = [&](int32_t i) {
        const CTElem* e = Atom(i);
        for (int32_t s = 1; e && s <= MaxConn; ++s)
            if (e->TypConn[s] == 4) return true;
        return false;
    };
    auto carbonyl = [&](int32_t i) { return elem(i) == 6 && hasDoubleO(i); };
    // Every bond of i is single, to a neighbour that is neither N nor a carbonyl carbon.
    auto plainAmineBonds = [&](int32_t i) {
        const CTElem& e = Atoms_[i];
        for (int32_t s = 1; s <= CountBonds(e); ++s) {
            const int32_t n = e.ConnTo[s];
            if (e.TypConn[s] != 1 || elem(n) == 7 || carbonyl(n)) return false;
        }
        return true;
    };
    // Each bond is met once from either end, hence the halving; this presumes symmetric lists.
    auto bondsOfType = [&](uint8_t type, bool carbonsOnly) {
        int32_t n = 0;
        for (int32_t i = 1; i <= NAtoms_; ++i) {
            const CTElem& e = Atoms_[i];
            if (carbonsOnly && e.AtNum != 6) continue;
            for (int32_t s = 1; s <= CountBonds(e); ++s)
                n += e.TypConn[s] == type && (!carbonsOnly || elem(e.ConnTo[s]) == 6);
        }
        return n / 2;
    };

    switch (Kind) {
    case NSglBnd:
        return bondsOfType(1, false);
    case NCCSgl:
        return bondsOfType(1, true);
    case NDblBnd:
        return bondsOfType(2, false);
    case NCCDbl:
        return bondsOfType(2, true);
    case NTrplBnd:
        return bondsOfType(3, false);
    case NCCTrpl:
        return bondsOfType(3, true);
    case NAroBnd:
        return bondsOfType(4, false);
    default:
        break;
    }

    int32_t count = 0;
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        const CTElem& e = Atoms_[i];
        const int32_t z = e.AtNum;
        const int32_t nb = CountBonds(e);
        bool hit = false;
        switch (Kind) {
        case NBranch:
            hit = nb > 2;
            break;
        case XCnt:
            hit = z == 17 || z == 35;
            break;
        case COOH:
            hit = z == 6 && nb == 3 && hasDoubleO(i) && singleTo(i, 8, [&](int32_t o) { return nbonds(o) == 1; }) > 0;
            break;
        case COO:
            hit = z == 6 && nb == 3 && hasDoubleO(i) && singleTo(i, 8, [&](int32_t o) { return nbonds(o) > 1; }) > 0;
            break;
        case NO2:
            // Accepts both ways of drawing the group: two double-bonded oxygens, or one double and
            // one single on a nitrogen of charge 1.
            hit = z == 7 && nb == 3 &&
                  (doubleOCount(i) >= 2 || (doubleOCount(i) >= 1 && singleTo(i, 8, any) > 0 && e.Charge == 1));
            break;
        case AnyCO:
            hit = z == 6 && nb <= 3 && hasDoubleO(i);
            break;
        case AroCl:
            // For an atom without bonds the first slot is 0, which hasAromatic answers with false.
            hit = z == 17 && hasAromatic(e.ConnTo[1]);
            break;
        case AroBr:
            hit = z == 35 && hasAromatic(e.ConnTo[1]);
            break;
        case AnyOH:
            hit = z == 8 && nb == 1 && e.TypConn[1] == 1;
            break;
        case PhOH:
            hit = z == 8 && nb == 1 && e.TypConn[1] == 1 && elem(e.ConnTo[1]) == 6 && hasAromatic(e.ConnTo[1]);
            break;
        case NH2:
            hit = z == 7 && nb == 1 && plainAmineBonds(i);
            break;
        case NHR:
            hit = z == 7 && nb == 2 && plainAmineBonds(i);
            break;
        case NR2:
            hit = z == 7 && nb == 3 && plainAmineBonds(i);
            break;
        case NCON:
            hit = z == 6 && nb == 3 && hasDoubleO(i) && singleTo(i, 7, any) == 2;
            break;
        case CN:
            hit = z == 6 && nb == 2 &&
                  ((e.TypConn[1] == 3 && elem(e.ConnTo[1]) == 7) || (e.TypConn[2] == 3 && elem(e.ConnTo[2]) == 7));
            break;
        case CONR2:
            hit = z == 6 && nb == 3 && doubleOCount(i) == 1 && singleTo(i, 7, any) == 1;
            break;
        case CHO:
            // The last condition keeps carbon dioxide out, whose carbon has two bonds and a
            // double-bonded oxygen as well. With a single bond drawn, as in formaldehyde, the
            // second type is 0 and the test passes.
            hit = z == 6 && nb <= 2 && hasDoubleO(i) && !(e.TypConn[1] == 2 && e.TypConn[2] == 2);
            break;
        case COX:
            hit = z == 6 && nb <= 3 && hasDoubleO(i) && std::any_of(&e.ConnTo[1], &e.ConnTo[1] + nb, [&](uint8_t n) {
                      const int32_t x = elem(n);
                      return x == 17 || x == 35 || x == 53;
                  });
            break;
        case AnySO:
            hit = z == 16 && nb <= 3 && hasDoubleO(i);
            break;
        case OCH3:
            // One hit per oxygen, so dimethyl ether counts once although it has two methyl groups.
            hit = z == 8 && nb == 2 &&
                  ((elem(e.ConnTo[1]) == 6 && nbonds(e.ConnTo[1]) == 1) ||
                   (elem(e.ConnTo[2]) == 6 && nbonds(e.ConnTo[2]) == 1));
            break;
        case NO:
            hit = z == 7 && nb == 2 && hasDoubleO(i);
            break;
        case NNH2:
            // This kind adds to the count directly, because one nitrogen can contribute twice; hit
            // stays false.
            if (z == 7 && nb == 2) {
                // A terminal nitrogen whose own first bond is below triple, behind a single bond.
                auto terminalN = [&](int32_t n) { return elem(n) == 7 && nbonds(n) == 1 && GetTypConn(n, 1) < 3; };
                count += e.TypConn[1] == 1 && terminalN(e.ConnTo[2]);
                count += e.TypConn[2] == 1 && terminalN(e.ConnTo[1]);
            }
            break;
        default:
            return 0;
        }
        count += hit;
    }
    return count;
}

// ---- comparison and substructure search -----------------------------------------------

uint16_t TCTab::CompareWith(const TCTab& Other) const
{
    // One bit per kind of difference, 0 for equal tables. The coordinate bits are 512, 1024 and
    // 2048 for x, y and z. Lists are compared slot by slot, so the same bonds entered in another
    // order count as a difference.
    uint16_t mask = 0;
    if (NAtoms_ != Other.NAtoms_) mask |= 1;
    if (UpperCase(MolName) != UpperCase(Other.MolName)) mask |= 2;
    if (UserByte != Other.UserByte) mask |= 4;
    if (CASNr != Other.CASNr) mask |= 8;
    for (int32_t i = 1; i <= MaxAtoms; ++i) {
        const CTElem a = GetAtomEntries(i), b = Other.GetAtomEntries(i);
        if (a.AtNum != b.AtNum) mask |= 16;
        if (a.AtWeight != b.AtWeight) mask |= 32;
        if (a.AtFlag != b.AtFlag) mask |= 64;
        if (a.Attrib != b.Attrib) mask |= 128;
        if (a.Charge != b.Charge) mask |= 256;
        for (int32_t c = 1; c <= 3; ++c)
            if (a.Coords[c] != b.Coords[c]) mask |= static_cast<uint16_t>(512 << (c - 1));
        if (a.ConnTo != b.ConnTo) mask |= 4096;
        if (a.TypConn != b.TypConn) mask |= 8192;
    }
    return mask;
}

// A quick test on element counts before the costly search. Six carbons against a query of six
// carbons and a nitrogen leave C at 0 and N at -1, so the query cannot be contained. True only
// means that the search is worth trying.
bool TCTab::SumForContained(const TCTab& SubStruc) const
{
    if (SubStruc.NAtoms_ > NAtoms_) return false;
    constexpr int32_t MaxEntries = 30;
    int32_t element[MaxEntries] = {}, count[MaxEntries] = {}, used = 0;
    auto tally = [&](uint8_t atNum, int32_t delta) {
        for (int32_t k = 0; k < used; ++k) {
            if (element[k] == atNum) {
                count[k] += delta;
                return;
            }
        }
        // When the list is full, a further element is ignored for both tables alike. That may let
        // a hopeless query through to the full search but does not reject a possible one.
        if (used < MaxEntries) {
            element[used] = atNum;
            count[used++] = delta;
        }
    };
    for (int32_t i = 1; i <= NAtoms_; ++i)
        tally(Atoms_[i].AtNum, 1);
    for (int32_t i = 1; i <= SubStruc.NAtoms_; ++i)
        tally(SubStruc.Atoms_[i].AtNum, -1);
    for (int32_t k = 0; k < used; ++k)
        if (count[k] < 0) return false;
    return true;
}

// Bonds minus atoms plus connected parts: two separate benzene rings give 12 - 12 + 2 = 2.
int32_t TCTab::IndependentRings() const
{
    int32_t bonds = 0, parts = 0;
    int32_t part[MaxAtoms + 1] = {};
    for (int32_t i = 1; i <= NAtoms_; ++i)
        bonds += CountBonds(Atoms_[i]);
    // Parts by repeated relabelling: small tables, and one-sided bonds join as well.
    for (int32_t i = 1; i <= NAtoms_; ++i)
        part[i] = i;
    for (bool changed = true; changed;) {
        changed = false;
        for (int32_t i = 1; i <= NAtoms_; ++i) {
            for (int32_t s = 1; s <= MaxConn; ++s) {
                const int32_t n = Atoms_[i].ConnTo[s];
                if (!ValidAtom(n) || part[n] == part[i]) continue;
                // Labels only get smaller, so the loop ends, and every part finishes with the
                // number of its lowest atom. Exactly one atom per part then carries its own
                // number, which is what the count below uses.
                part[i] = part[n] = std::min(part[i], part[n]);
                changed = true;
            }
        }
    }
    for (int32_t i = 1; i <= NAtoms_; ++i)
        parts += part[i] == i;
    return bonds / 2 - NAtoms_ + parts;
}

namespace {

// One search: query atoms are mapped in a depth-first order from an anchor in each part
// of the query, each onto a free neighbour of its parent's target (a part's first atom
// onto any free target atom), with full backtracking.
struct TSubSearch {
    // Map and TUsed are two views of one assignment and must change together. An entry 0 in Map
    // means not placed yet.
    const TCTab& Target;
    const TCTab& Query;
    bool CheckBondTypes;
    int32_t Order[MaxAtoms + 1] = {};   // query atoms in the order they are mapped
    int32_t Parent[MaxAtoms + 1] = {};  // per query atom; 0 for the first atom of a part
    int32_t Map[MaxAtoms + 1] = {};     // query atom -> target atom
    bool TUsed[MaxAtoms + 1] = {};
    int32_t NOrder = 0;

    bool Compatible(int32_t q, int32_t t) const
    {
        // Cheap tests come first. The target must have all attribute bits of the query atom but
        // may have more, so a query with attributes 0 asks for nothing here, while one with ring
        // bits needs CalcAttributes to have run on the target.
        if (Query.GetAtNum(q) != Target.GetAtNum(t)) return false;
        const uint8_t attrib = Query.GetAttrib(q);
        if ((Target.GetAttrib(t) & attrib) != attrib) return false;
        if (Query.GetNBonds(q) > Target.GetNBonds(t)) return false;
        // Every bond to a query atom mapped before (the parent and ring closures) must be
        // a bond here, of the same type when asked.
        for (int32_t s = 1; s <= Query.GetNBonds(q); ++s) {
            const int32_t n = Query.GetConnTo(q, s);
            // A neighbour not placed yet is skipped; the same bond is tested when that neighbour
            // gets its turn.
            if (n < 1 || n > Query.NAtoms() || Map[n] == 0) continue;
            const uint8_t type = Target.CheckConnect(Map[n], t);
            if (type == 0) return false;
            if (CheckBondTypes && type != Query.CheckConnect(n, q)) return false;
        }
        return true;
    }

    // Places the k-th query atom and recurses for the next. On failure the assignment is undone
    // before the next candidate; on success it stays, and SearchSubStruc reads the matched atoms
    // from TUsed.
    bool Extend(int32_t k)
    {
        if (k > NOrder) return true;
        const int32_t q = Order[k];
        auto tryTarget = [&](int32_t t) {
            if (t < 1 || t > Target.NAtoms() || TUsed[t] || !Compatible(q, t)) return false;
            Map[q] = t;
            TUsed[t] = true;
            if (Extend(k + 1)) return true;
            Map[q] = 0;
            TUsed[t] = false;
            return false;
        };
        if (Parent[q] == 0) {
            for (int32_t t = 1; t <= Target.NAtoms(); ++t)
                if (tryTarget(t)) return true;
            return false;
        }
        // The parent precedes its child in Order, so it has a target by now, and only that
        // target's neighbours have to be tried.
        const int32_t pt = Map[Parent[q]];
        for (int32_t s = 1; s <= Target.GetNBonds(pt); ++s)
            if (tryTarget(Target.GetConnTo(pt, s))) return true;
        return false;
    }

    void BuildOrder()
    {
        bool seen[MaxAtoms + 1] = {};
        const int32_t n = Query.NAtoms();
        // Each round visits one connected part of the query completely. A root other than carbon
        // usually has fewer possible places in the target, which cuts the number of starts.
        while (NOrder < n) {
            // The anchor of the next part: its first atom that is not carbon, else its first.
            int32_t root = 0;
            for (int32_t q = 1; q <= n && root == 0; ++q)
                if (!seen[q] && Query.GetAtNum(q) != 6) root = q;
            for (int32_t q = 1; q <= n && root == 0; ++q)
                if (!seen[q]) root = q;
            Visit(root, 0, seen);
        }
    }

    // Numbers an atom before its neighbours, which gives Extend the order it depends on.
    // Neighbours already seen are ring closures and are checked by Compatible instead.
    void Visit(int32_t q, int32_t parent, bool* seen)
    {
        seen[q] = true;
        Order[++NOrder] = q;
        Parent[q] = parent;
        for (int32_t s = 1; s <= Query.GetNBonds(q); ++s) {
            const int32_t c = Query.GetConnTo(q, s);
            if (c >= 1 && c <= Query.NAtoms() && !seen[c]) Visit(c, q, seen);
        }
    }
};

}  // namespace

bool TCTab::SearchSubStruc(const TCTab& SubStruc, std::array<uint8_t, MaxAtoms>& AtomMap, bool CheckBondTypes) const
{
    // Cleared first, so a failed search returns an all-zero map. A query without atoms counts as
    // not found.
    AtomMap.fill(0);
    if (SubStruc.NAtoms_ == 0 || !SumForContained(SubStruc) || IndependentRings() < SubStruc.IndependentRings())
        return false;
    const auto search = std::make_unique<TSubSearch>(TSubSearch{*this, SubStruc, CheckBondTypes});
    search->BuildOrder();
    if (!search->Extend(1)) return false;
    // AtomMap only marks which target atoms take part, at index atom number minus 1; it does not
    // say which query atom lies on which.
    for (int32_t t = 1; t <= NAtoms_; ++t)
        AtomMap[t - 1] = search->TUsed[t] ? 1 : 0;
    return true;
}

// ---- geometry and templates -----------------------------------------------------------

void TCTab::CalcMolCenter(double& X, double& Y, double& Z) const
{
    // The plain mean of the positions, not weighted by mass; an empty table gives 0, 0, 0.
    X = Y = Z = 0.0;
    if (NAtoms_ == 0) return;
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        X += Atoms_[i].Coords[1];
        Y += Atoms_[i].Coords[2];
        Z += Atoms_[i].Coords[3];
    }
    X /= NAtoms_;
    Y /= NAtoms_;
    Z /= NAtoms_;
}

// Returns the mean bond length along with the box. It is 0 when there are no bonds, so a caller
// that scales by it must test for that.
double TCTab::CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MaxY, double& MeanX, double& MeanY) const
{
    if (NAtoms_ < 2) {
        MinX = MinY = 1;
        MaxX = DrawWidth;
        MaxY = DrawHeight;
        MeanX = DrawWidth / 2;
        MeanY = DrawHeight / 2;
        return 0.0;
    }
    // The true extents: a box that starts inside the drawing area would misplace structures
    // lying outside it.
    MinX = MaxX = Atoms_[1].Coords[1];
    MinY = MaxY = Atoms_[1].Coords[2];
    float sumX = 0.0f, sumY = 0.0f;
    double sumLen = 0.0;
    int32_t nLen = 0;
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        const CTElem& e = Atoms_[i];
        const double x = e.Coords[1], y = e.Coords[2];
        MinX = std::min(MinX, x);
        MaxX = std::max(MaxX, x);
        MinY = std::min(MinY, y);
        MaxY = std::max(MaxY, y);
        sumX += e.Coords[1];
        sumY += e.Coords[2];
        for (int32_t s = 1; s <= MaxConn; ++s) {
            const CTElem* n = Atom(e.ConnTo[s]);
            if (!n) continue;
            // Each bond is measured from both ends, which doubles the sum and the count alike and
            // leaves the mean unchanged.
            sumLen += std::hypot(x - n->Coords[1], y - n->Coords[2]);
            ++nLen;
        }
    }
    MeanX = static_cast<double>(sumX) / NAtoms_;
    MeanY = static_cast<double>(sumY) / NAtoms_;
    return nLen > 0 ? sumLen / nLen : 0.0;
}

// With an empty table Ix is 0 and Dist stays at the huge start value. Of atoms at equal distance
// the lowest number wins, because only a smaller distance replaces the result.
void TCTab::FindClosestAtom(double X, double Y, double Z, int32_t& Ix, double& Dist) const
{
    Dist = static_cast<double>(MaxDouble);
    Ix = 0;
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        const CTElem& e = Atoms_[i];
        const double dx = X - e.Coords[1], dy = Y - e.Coords[2], dz = Z - e.Coords[3];
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < Dist) {
            Dist = d;
            Ix = i;
        }
    }
}

// DX, DY and DZ are half widths, and the edges belong to the box. The search runs downwards, so of
// several atoms inside the highest number wins. No hit is -1 here, not 0 as in FindClosestAtom.
int32_t TCTab::FindAtomInBox(double X, double Y, double Z, double DX, double DY, double DZ) const
{
    for (int32_t i = NAtoms_; i >= 1; --i) {
        const CTElem& e = Atoms_[i];
        if (std::fabs(e.Coords[1] - X) <= DX && std::fabs(e.Coords[2] - Y) <= DY && std::fabs(e.Coords[3] - Z) <= DZ)
            return i;
    }
    return -1;
}

void TCTab::MatchAtomTemplate(int8_t AtNumSpec, int8_t NBondsSpec, const TArray1<uint8_t, MaxConn>& BondTypes,
                              AtListType& AtList) const
{
    // Both specs work alike: a positive value must be met, a negative one excludes its absolute
    // value, and 0 accepts anything. An element spec of -6 thus finds every atom other than
    // carbon.
    AtList = AtListType{};
    for (int32_t i = 1; i <= NAtoms_; ++i) {
        const CTElem& e = Atoms_[i];
        if (AtNumSpec > 0 && e.AtNum != AtNumSpec) continue;
        if (AtNumSpec < 0 && e.AtNum == -AtNumSpec) continue;
        const int32_t nb = CountBonds(e);
        if (NBondsSpec > 0 && nb != NBondsSpec) continue;
        if (NBondsSpec < 0 && nb == -NBondsSpec) continue;
        // Each listed type takes one bond of that type of its own.
        bool used[MaxConn + 1] = {};
        // Two entries of type 2 ask for two different double bonds, so the carbon of carbon
        // dioxide fits and that of a ketone does not. Taking the first free bond is enough, since
        // bonds of equal type are interchangeable. Entries of 0 are ignored, and the atom may have
        // further bonds.
        bool fits = true;
        for (int32_t t = 1; t <= MaxConn && fits; ++t) {
            if (BondTypes[t] == 0) continue;
            fits = false;
            for (int32_t s = 1; s <= MaxConn && !fits; ++s) {
                if (!used[s] && e.ConnTo[s] != 0 && e.TypConn[s] == BondTypes[t]) {
                    used[s] = true;
                    fits = true;
                }
            }
        }
        if (fits) AtList.Atoms[++AtList.Count] = i;
    }
}

}  // namespace orv
