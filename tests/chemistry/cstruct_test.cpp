/*
 * Exercises building, editing, merging, copying and measuring of TCTab. Atoms are numbered from 1,
 * and a bond is held as an entry in the neighbour list of both its atoms, so most edits have two
 * sides to keep in step. Slots and List compare one such list exactly, free slots included, while
 * ExpectSoundLists checks the rules that must hold over the whole table after an edit. Changes are
 * also observed through the OnChange handler, and several tests check that a refused edit leaves
 * the table as it was.
 */
#include "orvikon/chemistry/cstruct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "orvikon/foundation/univconst.h"

#include "tests/chemistry/cstruct_testutil.h"

namespace orv {
namespace {

using test::Bond;

// A table of the given elements (atom i at x = 10 i, y = 0) with symmetric bonds.
void Build(TCTab& t, std::initializer_list<uint8_t> elements, const std::vector<Bond>& bonds)
{
    std::vector<CTElem> atoms;
    for (const uint8_t z : elements) {
        CTElem rec;
        rec.AtNum = z;
        // Coordinates are indexed from 1, so this is x. The size is read before the push, which
        // puts atom 1 at 10, atom 2 at 20 and so on; the geometry and deletion tests rely on these
        // positions.
        rec.Coords[1] = static_cast<float>(10 * (atoms.size() + 1));
        atoms.push_back(rec);
    }
    test::BuildTable(t, atoms, bonds);
}

// The neighbour list of atom i as (neighbour, type) pairs, free slots included as zeros.
std::vector<int> Slots(const TCTab& t, int32_t i)
{
    std::vector<int> v;
    for (int32_t s = 1; s <= MaxConn; ++s) {
        v.push_back(t.GetConnTo(i, s));
        v.push_back(t.GetTypConn(i, s));
    }
    return v;
}

// Pads with zeros to the length Slots returns, so an equality check also proves the remaining
// slots are free. List({2, 3}) means neighbour 2 with type 3 in slot 1 and nothing after it.
std::vector<int> List(std::initializer_list<int> pairs)
{
    std::vector<int> v(pairs);
    v.resize(2 * MaxConn, 0);
    return v;
}

// Packed, free of repeats and of self-references, and symmetric (with equal types unless
// a contraction gave each side the type of its partner's old bond).
void ExpectSoundLists(const TCTab& t, bool sameTypes = true)
{
    for (int32_t i = 1; i <= t.NAtoms(); ++i) {
        const int32_t n = t.GetNBonds(i);
        for (int32_t s = 1; s <= MaxConn; ++s) {
            const int32_t b = t.GetConnTo(i, s);
            // Slots 1 to n must be filled and the rest zero; a gap in the middle would break this
            // at the gap and again past n.
            EXPECT_EQ(b != 0, s <= n) << "atom " << i << " slot " << s;
            if (b == 0) continue;
            EXPECT_NE(b, i);
            EXPECT_LE(b, t.NAtoms());
            for (int32_t r = s + 1; r <= MaxConn; ++r)
                EXPECT_NE(t.GetConnTo(i, r), b) << "atom " << i;
            // CheckConnect(b, i) reads the entry for i in the list of b and yields 0 if there is
            // none, so this looks at the bond from its other side.
            if (sameTypes)
                EXPECT_EQ(t.CheckConnect(b, i), t.GetTypConn(i, s)) << i << "-" << b;
            else
                EXPECT_NE(t.CheckConnect(b, i), 0) << i << "-" << b;
        }
    }
    // Rows beyond the atoms in use must equal a cleared record, so a deletion may not leave old
    // data behind the new end.
    for (int32_t i = t.NAtoms() + 1; i <= MaxAtoms; ++i)
        EXPECT_EQ(t.GetAtomEntries(i), CTElem{});
}

TEST(TCTab, CreatedEmptyAndClearedRecords)
{
    TCTab t;
    EXPECT_EQ(t.NAtoms(), 0);
    EXPECT_EQ(t.CASNr, 0);
    EXPECT_EQ(t.UserByte, 0);
    // Atom 0 does not exist, and reading it yields a cleared record. The display word of such a
    // record is 0x80000000 and not zero, which matters when comparing rows.
    const CTElem none = t.GetAtomEntries(0);
    EXPECT_EQ(none.DispInfo, 0x80000000u);
    EXPECT_EQ(none.AtNum, 0);
    EXPECT_EQ(none.Coords[3], 0.0f);
    EXPECT_EQ(t.GetAtomEntries(1), none);
    CTElem r;
    r.AtNum = 6;
    r.DispInfo = 5;
    ClearCTElem(r);
    EXPECT_EQ(r, none);
}

TEST(TCTab, AccessorsCheckIndicesAndFire)
{
    TCTab t;
    Build(t, {6, 8}, {{1, 2, 2}});
    int fired = 0;
    // Installed after Build, so that the changes made while building are not counted.
    t.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &t);
        ++fired;
    };
    // Six refused writes: elements 0 and 104, atom 3 of a two-atom table, atom 0, slot 11 and
    // coordinate 4. None may alter the table or fire the handler.
    t.SetAtNum(1, 0);
    t.SetAtNum(1, 104);
    t.SetAtNum(3, 7);
    t.SetCharge(0, 1);
    t.SetConnTo(1, 11, 2);
    t.SetCoords(1, 4, 1.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(t.GetAtNum(1), 6);
    t.SetAtNum(1, 7);
    t.SetCharge(2, -1);
    t.SetCoords(2, 3, 2.5f);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(t.GetAtNum(1), 7);
    EXPECT_EQ(t.GetCharge(2), -1);
    EXPECT_EQ(t.GetCoords(2, 3), 2.5f);
    // Reading outside the valid indices gives zero, even though atom 2 itself has x = 20.
    EXPECT_EQ(t.GetCoords(2, 0), 0.0f);
    EXPECT_EQ(t.GetConnTo(1, 1), 2);
    EXPECT_EQ(t.GetTypConn(1, 1), 2);
    EXPECT_EQ(t.GetConnTo(1, 0), 0);
    EXPECT_EQ(t.GetConnTo(3, 1), 0);
}

TEST(TCTab, QueriesOfBondsAndElements)
{
    TCTab t;
    // Acetic acid skeleton: C1-C2, C2=O3, C2-O4, and a lone sodium 5.
    Build(t, {6, 6, 8, 8, 11}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
    // A value no atom can have, to tell whether MaxNBonds writes to its argument. It reports atom
    // 2 with three bonds here, but leaves the argument untouched for the empty table below.
    int32_t ix = -7;
    EXPECT_EQ(t.MaxNBonds(ix), 3);
    EXPECT_EQ(ix, 2);
    EXPECT_EQ(t.CheckConnect(2, 3), 2);
    EXPECT_EQ(t.CheckConnect(3, 2), 2);
    EXPECT_EQ(t.CheckConnect(1, 3), 0);
    EXPECT_EQ(t.CheckConnect(9, 1), 0);
    EXPECT_EQ(t.AtomCount(8), 2);
    EXPECT_EQ(t.AtomCount(1), 0);
    EXPECT_TRUE(t.ContainsUnconnectedAtom());
    EXPECT_EQ(t.GetNBonds(0), 0);

    TCTab empty;
    ix = -7;
    EXPECT_EQ(empty.MaxNBonds(ix), 0);
    EXPECT_EQ(ix, -7);
    EXPECT_FALSE(empty.ContainsUnconnectedAtom());
    EXPECT_FALSE(empty.GetCoordsPresent());
    EXPECT_TRUE(t.GetCoordsPresent());
    t.SetCoordsPresent(false);
    EXPECT_FALSE(t.GetCoordsPresent());
}

TEST(TCTab, EnterConnRefusesSelfAndOutOfRange)
{
    TCTab t;
    Build(t, {6, 6}, {});
    // An atom cannot be bonded to itself, and 0 and 64 lie outside the table on either side of the
    // bond.
    t.EnterConn(1, 1, 1);
    t.EnterConn(1, 0, 1);
    t.EnterConn(0, 1, 1);
    t.EnterConn(64, 1, 1);
    t.EnterConn(1, 64, 1);
    EXPECT_EQ(t.GetNBonds(1), 0);
    // EnterConn writes to the list of its first atom alone. Entering the same neighbour again
    // changes the type in its slot and does not take a second slot, and MakeSymmetricConnections
    // then supplies the entry on the other side.
    t.EnterConn(1, 2, 1);
    t.EnterConn(1, 2, 3);  // retypes in place
    EXPECT_EQ(Slots(t, 1), List({2, 3}));
    EXPECT_EQ(t.GetNBonds(2), 0);  // one side only
    t.MakeSymmetricConnections();
    EXPECT_EQ(Slots(t, 2), List({1, 3}));
}

TEST(TCTab, MakeSymmetricConnectionsLowerAtomWinsAndSkipsUnusedAtoms)
{
    TCTab t;
    Build(t, {6, 6}, {});
    // The two sides disagree about the type: atom 1 says 2 and atom 2 says 1. Atom 1 has the lower
    // number, so both end up with 2.
    t.EnterConn(1, 2, 2);
    t.EnterConn(2, 1, 1);
    t.EnterConn(2, 40, 1);  // an atom not in use
    // The entry for atom 40 must not be mirrored, because that would write into a row beyond the
    // two atoms in use.
    t.MakeSymmetricConnections();
    EXPECT_EQ(t.CheckConnect(1, 2), 2);
    EXPECT_EQ(t.CheckConnect(2, 1), 2);
    EXPECT_EQ(t.GetAtomEntries(40), CTElem{});
}

TEST(TCTab, MakeConnectionRetypesAndRemovesPacked)
{
    // Atom 1 starts with all ten slots taken, so what follows also shows that retyping and
    // removing need no free slot.
    TCTab t;
    Build(t,
          {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
          {{1, 2, 1},
           {1, 3, 1},
           {1, 4, 1},
           {1, 5, 1},
           {1, 6, 1},
           {1, 7, 1},
           {1, 8, 1},
           {1, 9, 1},
           {1, 10, 1},
           {1, 11, 4}});
    EXPECT_FALSE(t.MakeConnection(1, 12, 1));
    EXPECT_FALSE(t.MakeConnection(0, 1, 1));
    ASSERT_TRUE(t.MakeConnection(1, 2, 2));
    EXPECT_EQ(t.CheckConnect(1, 2), 2);
    EXPECT_EQ(t.CheckConnect(2, 1), 2);
    // Type 0 removes the bond on both sides. Neighbour 5 sat in slot 4, and the later entries move
    // up by one in their old order, leaving slot 10 free. Removing it a second time returns false.
    ASSERT_TRUE(t.MakeConnection(1, 5, 0));
    EXPECT_EQ(Slots(t, 1), List({2, 2, 3, 1, 4, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1, 11, 4}));
    EXPECT_EQ(t.GetNBonds(5), 0);
    EXPECT_FALSE(t.MakeConnection(1, 5, 0));
    ExpectSoundLists(t);
}

TEST(TCTab, MakeConnectionOntoAFullListRefusesBothSides)
{
    // Atom 1 holds ten neighbours (2..11); atom 12 is free.
    TCTab t;
    Build(t, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {});
    for (int32_t n = 2; n <= 11; ++n)
        ASSERT_TRUE(t.MakeConnection(1, n, 1));
    const std::vector<int> full = Slots(t, 1);
    // The full atom is tried as first and as second argument. Room must be checked on both sides
    // before either is written, or atom 12 would keep an entry that atom 1 does not return.
    for (const auto& [a, b] : {std::pair{1, 12}, std::pair{12, 1}}) {
        EXPECT_FALSE(t.MakeConnection(a, b, 2)) << a << "-" << b;
        EXPECT_EQ(Slots(t, 1), full);
        EXPECT_EQ(t.GetNBonds(12), 0);
    }
    // A bond the full atom already has can still be retyped.
    EXPECT_TRUE(t.MakeConnection(11, 1, 3));
    EXPECT_EQ(t.CheckConnect(1, 11), 3);
    EXPECT_EQ(t.CheckConnect(11, 1), 3);
    ExpectSoundLists(t);
}

TEST(TCTab, AddAtomStopsAtCapacity)
{
    TCTab t;
    CTElem rec;
    rec.AtNum = 6;
    // Set to show that AddAtom leaves the display word of the slot alone.
    rec.DispInfo = 7;
    for (int32_t i = 1; i <= MaxAtoms; ++i)
        ASSERT_TRUE(t.AddAtom(rec));
    EXPECT_FALSE(t.AddAtom(rec));
    EXPECT_EQ(t.NAtoms(), MaxAtoms);
    EXPECT_EQ(t.GetAtomEntries(5).DispInfo, 0x80000000u);  // not taken from the record
}

TEST(TCTab, DeleteMiddleOfChainBondsTheEnds)
{
    TCTab t;
    // The two bonds have different types to make the crossing visible: each former neighbour
    // receives the type of the other's bond. The new bond therefore reads differently from its two
    // ends, which is why ExpectSoundLists can be told not to compare types.
    Build(t, {6, 7, 8}, {{1, 2, 2}, {2, 3, 3}});
    t.DeleteAtom(2);
    ASSERT_EQ(t.NAtoms(), 2);
    // Atom 3 moved into slot 2.
    EXPECT_EQ(t.GetAtNum(2), 8);
    EXPECT_EQ(Slots(t, 1), List({2, 3}));  // the type of the old 2-3 bond
    EXPECT_EQ(Slots(t, 2), List({1, 2}));  // the type of the old 1-2 bond
}

TEST(TCTab, DeleteMovesLastAtomKeepingTheDisplayWord)
{
    TCTab t;
    // Deleting atom 2 moves atom 5 into its place, so the old bonds 4-5 and 1-5 must be renumbered
    // to 4-2 and 1-2, while 1 and 3 become bonded through the removed atom.
    Build(t, {6, 7, 8, 16, 17}, {{1, 2, 1}, {2, 3, 1}, {4, 5, 2}, {1, 5, 1}});
    CTElem two = t.GetAtomEntries(2);
    // The display word belongs to the slot: element, coordinates and bonds of the moved atom
    // arrive at 2, but this word stays.
    two.DispInfo = 0x00123456;
    t.SetAtomEntries(2, two);
    t.SetCoords(5, 2, 7.0f);
    t.SetCoords(5, 3, -3.0f);
    t.DeleteAtom(2);
    ASSERT_EQ(t.NAtoms(), 4);
    EXPECT_EQ(t.GetAtNum(2), 17);
    EXPECT_EQ(t.GetCoords(2, 1), 50.0f);
    EXPECT_EQ(t.GetCoords(2, 2), 7.0f);
    EXPECT_EQ(t.GetCoords(2, 3), -3.0f);
    EXPECT_EQ(t.GetAtomEntries(2).DispInfo, 0x00123456u);
    EXPECT_EQ(t.CheckConnect(4, 2), 2);
    EXPECT_EQ(t.CheckConnect(1, 2), 1);  // old 1-5
    EXPECT_EQ(t.CheckConnect(1, 3), 1);  // contracted through the old atom 2
    EXPECT_EQ(t.GetAtomEntries(5), CTElem{});
    ExpectSoundLists(t);

    // Atom 0 and the now unused atom 5 are out of range, so these deletions do nothing.
    const CTElem before = t.GetAtomEntries(1);
    t.DeleteAtom(0);
    t.DeleteAtom(5);
    EXPECT_EQ(t.NAtoms(), 4);
    EXPECT_EQ(t.GetAtomEntries(1), before);
}

// Contraction in a ring and at a crowded atom: lists stay packed and free of repeats, and
// what does not fit ten slots is dropped.
TEST(TCTab, DeleteKeepsListsSound)
{
    TCTab ring;
    // Atoms 1 and 3 are both neighbours of atom 2 and already bonded to each other. Contraction
    // must not enter the pair twice or change its type 2. Old atom 4 takes number 2 afterwards.
    Build(ring, {6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 1}, {1, 3, 2}});
    ring.DeleteAtom(2);
    EXPECT_EQ(ring.GetNBonds(1), 2);
    EXPECT_EQ(ring.CheckConnect(1, 3), 2);  // the old 1-3 bond keeps its type
    EXPECT_EQ(ring.CheckConnect(1, 2), 1);  // the old atom 4
    ExpectSoundLists(ring);

    TCTab crowd;
    // Atom 1 has nine neighbours 3..11; atom 2 is bonded to 1 and to 12..16.
    Build(crowd,
          {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
          {{1, 3, 1},
           {1, 4, 1},
           {1, 5, 1},
           {1, 6, 1},
           {1, 7, 1},
           {1, 8, 1},
           {1, 9, 1},
           {1, 10, 1},
           {1, 11, 1},
           {1, 2, 1},
           {2, 12, 1},
           {2, 13, 1},
           {2, 14, 1},
           {2, 15, 1},
           {2, 16, 1}});
    // Removing atom 2 frees one slot in the full list of atom 1, while five former neighbours, 12
    // to 16, could claim it. One fits and the others are dropped; which one is left open here.
    crowd.DeleteAtom(2);
    EXPECT_EQ(crowd.GetNBonds(1), MaxConn);
    EXPECT_EQ(crowd.NAtoms(), 15);
    for (int32_t s = 1; s <= MaxConn; ++s)
        EXPECT_NE(crowd.GetConnTo(1, s), 0);
    ExpectSoundLists(crowd);
}

// Random tables shrunk atom by atom: after every deletion the lists stay sound, bonds keep
// their types, and a new bond joins two former neighbours of the deleted atom with, on each
// side, the type of the deleted atom's bond to the other.
TEST(TCTab, DeleteRandomAtomsKeepsListsSound)
{
    // A fixed seed makes the sequence of tables repeatable, so a failure can be reproduced.
    std::mt19937 rng(16);
    for (int round = 0; round < 40; ++round) {
        TCTab t;
        // Between 5 and 44 atoms, which stays below the capacity, so AddAtom has to succeed.
        const int32_t n = 5 + static_cast<int32_t>(rng() % 40);
        for (int32_t i = 0; i < n; ++i) {
            CTElem rec;
            rec.AtNum = 6;
            ASSERT_TRUE(t.AddAtom(rec));
        }
        for (int32_t k = 0; k < 3 * n; ++k) {
            const int32_t a = 1 + static_cast<int32_t>(rng() % n);
            const int32_t b = 1 + static_cast<int32_t>(rng() % n);
            // Self-bonds and full atoms are skipped to make MakeConnection certain to succeed.
            // Drawing a pair again merely retypes its bond.
            if (a != b && t.GetNBonds(a) < MaxConn && t.GetNBonds(b) < MaxConn) {
                ASSERT_TRUE(t.MakeConnection(a, b, static_cast<uint8_t>(1 + rng() % 4)));
            }
        }
        ExpectSoundLists(t);
        while (t.NAtoms() > 0) {
            const int32_t k = 1 + static_cast<int32_t>(rng() % t.NAtoms());
            const int32_t last = t.NAtoms();
            TCTab before;
            // The checks below need the bonds as they were, under their old numbers, so a copy is
            // taken ahead of the deletion.
            before.CopyFrom(t);
            t.DeleteAtom(k);
            ASSERT_EQ(t.NAtoms(), last - 1);
            ExpectSoundLists(t, false);
            // Old numbers of the remaining atoms: the last one now stands at k.
            auto oldNr = [&](int32_t i) { return i == k ? last : i; };
            // Both orders of a pair are visited because the two sides may carry different types
            // after a contraction. A pair unbonded before and after is accepted, since a
            // contraction bond may be dropped for lack of room.
            for (int32_t i = 1; i <= t.NAtoms(); ++i) {
                for (int32_t j = 1; j <= t.NAtoms(); ++j) {
                    if (i == j) continue;
                    const int32_t oi = oldNr(i), oj = oldNr(j);
                    const uint8_t was = before.CheckConnect(oi, oj);
                    const uint8_t now = t.CheckConnect(i, j);
                    if (was != 0) {
                        EXPECT_EQ(now, was);
                    } else if (now != 0) {
                        // The type must come from the entry for oj in the list of k. As it is
                        // nonzero here, this also proves that oj was a neighbour of the deleted
                        // atom.
                        EXPECT_NE(before.CheckConnect(oi, k), 0);
                        EXPECT_EQ(now, before.CheckConnect(k, oj));
                    }
                }
            }
        }
    }
}

TEST(TCTab, RemoveHydrogen)
{
    TCTab t;
    // Methanol with its hydrogens: C1 O2 H3 H4 H5 H6(on O).
    Build(t, {6, 8, 1, 1, 1, 1}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {2, 6, 1}});
    // A hydrogen with one neighbour leaves no pair to contract, so removing four of them must
    // leave the C-O bond exactly as it was.
    t.RemoveHydrogen();
    ASSERT_EQ(t.NAtoms(), 2);
    EXPECT_EQ(t.GetAtNum(1), 6);
    EXPECT_EQ(t.GetAtNum(2), 8);
    EXPECT_EQ(Slots(t, 1), List({2, 1}));
    EXPECT_EQ(Slots(t, 2), List({1, 1}));
}

TEST(TCTab, CopyFromKeepsDisplayWords)
{
    TCTab a, b;
    Build(a, {6, 8}, {{1, 2, 2}});
    a.MolName = "formaldehyde";
    a.CASNr = 50000;
    a.UserByte = 9;
    // Taken before the copy, to compare the display word afterwards.
    CTElem r = b.GetAtomEntries(1);
    int fired = 0;
    b.OnChange = [&](TObject*) { ++fired; };
    b.CopyFrom(a);
    // The whole copy counts as one change, not one per atom or field.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(b.NAtoms(), 2);
    EXPECT_EQ(b.MolName, "formaldehyde");
    EXPECT_EQ(b.CASNr, 50000);
    EXPECT_EQ(b.UserByte, 9);
    EXPECT_EQ(b.CheckConnect(2, 1), 2);
    EXPECT_EQ(b.GetAtomEntries(1).DispInfo, r.DispInfo);
    // The source has no handler, so copying that member along would have removed this one.
    EXPECT_TRUE(static_cast<bool>(b.OnChange));
}

TEST(TCTab, CASNumber)
{
    TCTab t;
    int fired = 0;
    t.OnChange = [&](TObject*) { ++fired; };
    EXPECT_EQ(t.GetCASNr(), "0-00-0");
    t.SetCASNr("  50-00-0 ");
    // The number is stored without its hyphens, with the check digit last. Surrounding blanks are
    // accepted.
    EXPECT_EQ(t.CASNr, 50000);
    // One wrong check digit, two wrong groupings, a letter and a sign. Each is refused and the old
    // number is kept.
    for (const char* bad : {"50-00-1", "5000-0", "50-000-0", "5a-00-0", "+50-00-0"}) {
        t.SetCASNr(bad);
        EXPECT_EQ(t.CASNr, 50000) << bad;
    }
    // One accepted and five refused calls: SetCASNr fires even when it keeps the old number,
    // unlike the setters that refuse a bad index.
    EXPECT_EQ(fired, 6);
    EXPECT_EQ(t.GetCASNr(), "50-00-0");
    // The check digit is the sum of the other digits, weighted 1, 2, 3 and so on from the right,
    // modulo 10. For 7732185 that is 8 + 2 + 6 + 12 + 35 + 42 = 105, which gives 5.
    EXPECT_TRUE(TCTab::CheckCASNr(7732185));
    EXPECT_FALSE(TCTab::CheckCASNr(7732184));
}

TEST(TCTab, LinkFragmentBondsEqualLabels)
{
    TCTab t, f;
    Build(t, {6, 6}, {{1, 2, 1}});
    t.SetAtFlag(2, 5);
    Build(f, {8, 1}, {{1, 2, 1}});
    f.SetAtFlag(1, 5);
    // The fragment's atoms 1 and 2 are appended as 3 and 4 with their own bond. Atoms 2 and 3 both
    // carry label 5, so they receive a single bond.
    t.LinkFragment(f);
    ASSERT_EQ(t.NAtoms(), 4);
    EXPECT_EQ(t.GetAtNum(3), 8);
    EXPECT_EQ(t.CheckConnect(3, 4), 1);
    EXPECT_EQ(t.CheckConnect(2, 3), 1);
    EXPECT_EQ(t.CheckConnect(3, 2), 1);
    EXPECT_EQ(f.NAtoms(), 2);  // the fragment is unchanged

    // A second link appends again; the first copy's label now links as well.
    t.LinkFragment(f);
    ASSERT_EQ(t.NAtoms(), 6);
    EXPECT_EQ(t.CheckConnect(5, 6), 1);
    EXPECT_EQ(t.CheckConnect(2, 5), 1);
    EXPECT_EQ(t.CheckConnect(3, 5), 1);
    ExpectSoundLists(t);

    // 62 atoms plus two would exceed the capacity, so nothing is appended, not even the one atom
    // that would fit.
    TCTab big;
    for (int32_t i = 0; i < 62; ++i)
        ASSERT_TRUE(big.AddAtom(CTElem{}));
    big.LinkFragment(f);
    EXPECT_EQ(big.NAtoms(), 62);
}

TEST(TCTab, JoinFragmentMergesLabelledAtoms)
{
    // Ethane C1-C2 with C2 labelled 1; fragment O1(labelled 1 as carbon's stand-in)-H2: the
    // labelled atom takes the fragment's element and bonds, H is appended.
    TCTab t, f;
    Build(t, {6, 6}, {{1, 2, 1}});
    t.SetAtFlag(2, 1);
    Build(f, {8, 1}, {{1, 2, 1}});
    f.SetAtFlag(1, 1);
    t.JoinFragment(f);
    ASSERT_EQ(t.NAtoms(), 3);
    EXPECT_EQ(t.GetAtNum(2), 8);
    EXPECT_EQ(t.GetAtNum(3), 1);
    EXPECT_EQ(t.CheckConnect(2, 3), 1);
    EXPECT_EQ(t.CheckConnect(3, 2), 1);
    EXPECT_EQ(t.CheckConnect(1, 2), 1);
    ExpectSoundLists(t);

    // No labels: everything is appended; a label without partner is appended too.
    TCTab u;
    Build(u, {6}, {});
    // No atom of u has label 9, so the labelled atom finds no partner.
    f.SetAtFlag(1, 9);
    u.JoinFragment(f);
    ASSERT_EQ(u.NAtoms(), 3);
    EXPECT_EQ(u.CheckConnect(2, 3), 1);
    ExpectSoundLists(u);
}

TEST(TCTab, JoinFragmentBeyondCapacityChangesNothing)
{
    TCTab t, f;
    for (int32_t i = 0; i < 62; ++i)
        ASSERT_TRUE(t.AddAtom(CTElem{}));
    t.SetAtFlag(62, 1);
    Build(f, {6, 6, 6}, {{1, 2, 1}, {2, 3, 1}});
    f.SetAtFlag(1, 1);
    // One of the three fragment atoms merges into atom 62 and two would be appended.
    t.JoinFragment(f);  // needs 64 atoms
    EXPECT_EQ(t.NAtoms(), 62);
    EXPECT_EQ(t.GetNBonds(62), 0);
    // With atoms 1 and 2 both merging into atom 62, just atom 3 is appended. Its bond to 2 becomes
    // the bond 62-63, the single one expected.
    f.SetAtFlag(2, 1);  // two atoms onto one partner: 63 atoms fit
    t.JoinFragment(f);
    EXPECT_EQ(t.NAtoms(), 63);
    EXPECT_EQ(t.GetNBonds(62), 1);  // the fragment's 1-2 bond would be a bond to itself
    ExpectSoundLists(t);
}

TEST(TCTab, Geometry)
{
    TCTab t;
    double minX, minY, maxX, maxY, meanX, meanY;
    // An empty table has no extents, so the default drawing area of 1 to 10000 by 1 to 7000 and
    // its middle are returned, with a mean bond length of 0.
    EXPECT_EQ(t.CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY), 0.0);
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(minY, 1);
    EXPECT_EQ(maxX, 10000);
    EXPECT_EQ(maxY, 7000);
    EXPECT_EQ(meanX, 5000);
    EXPECT_EQ(meanY, 3500);

    // Atoms at (10, 0), (20, 0), (30, 0); y of atom 3 set to 40: bonds 10 and 41.231...
    Build(t, {6, 6, 6}, {{1, 2, 1}, {2, 3, 1}});
    t.SetCoords(3, 2, 40.0f);
    t.SetCoords(3, 3, 5.0f);
    // The length is the mean over the bonds in the x-y plane: (10 + 41.231) / 2 is about 25.6. The
    // z of 5 on atom 3 does not enter.
    const double len = t.CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY);
    EXPECT_DOUBLE_EQ(len, (10.0 + std::sqrt(10.0 * 10.0 + 40.0 * 40.0)) / 2);
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(maxX, 30);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 40);
    EXPECT_DOUBLE_EQ(meanX, 20);
    EXPECT_DOUBLE_EQ(meanY, 40.0 / 3.0f);

    // True extents outside the drawing area.
    TCTab far;
    Build(far, {6, 6}, {});
    // Both atoms lie beyond the default width, so a minimum that started at 10000 would never rise
    // to 20000.
    far.SetCoords(1, 1, 20000.0f);
    far.SetCoords(2, 1, 30000.0f);
    far.CalcMolExtents(minX, minY, maxX, maxY, meanX, meanY);
    EXPECT_EQ(minX, 20000);
    EXPECT_EQ(maxX, 30000);

    double x, y, z;
    t.CalcMolCenter(x, y, z);
    EXPECT_DOUBLE_EQ(x, 20);
    EXPECT_DOUBLE_EQ(z, 5.0 / 3);

    int32_t ix = -1;
    double dist = 0;
    // Atom 2 at x = 20 is 4 away and atom 1 at x = 10 is 6 away. From 15 both are 5 away and the
    // lower number is kept.
    t.FindClosestAtom(16, 0, 0, ix, dist);
    EXPECT_EQ(ix, 2);
    EXPECT_DOUBLE_EQ(dist, 4);
    t.FindClosestAtom(15, 0, 0, ix, dist);
    EXPECT_EQ(ix, 1);  // the first of equally near atoms
    TCTab empty;
    // With no atoms the index becomes 0 and the distance MaxDouble, so the results of the earlier
    // call do not linger.
    empty.FindClosestAtom(0, 0, 0, ix, dist);
    EXPECT_EQ(ix, 0);
    EXPECT_EQ(dist, static_cast<double>(MaxDouble));

    // Where several atoms qualify, this picks the highest number, the opposite of FindClosestAtom.
    // A box of zero size still finds an atom exactly at its centre, so the limits are inclusive,
    // and a miss gives -1 and not 0.
    EXPECT_EQ(t.FindAtomInBox(15, 0, 0, 10, 1, 1), 2);  // highest-numbered of 1 and 2
    EXPECT_EQ(t.FindAtomInBox(30, 40, 5, 0, 0, 0), 3);
    EXPECT_EQ(t.FindAtomInBox(100, 0, 0, 1, 1, 1), -1);
}

TEST(TCTab, MatchAtomTemplate)
{
    TCTab t;
    // Acrylic acid skeleton: C1=C2, C2-C3, C3=O4, C3-O5.
    Build(t, {6, 6, 6, 8, 8}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}});
    // All zeros, which sets no condition on the bond types.
    const TArray1<uint8_t, MaxConn> any{};
    TArray1<uint8_t, MaxConn> twoDouble{};
    // The gap between positions 1 and 4 is deliberate: both entries count as demands wherever they
    // stand. No atom here has two double bonds, so nothing matches.
    twoDouble[1] = 2;
    twoDouble[4] = 2;
    TArray1<uint8_t, MaxConn> doubleSingle{};
    doubleSingle[1] = 2;
    doubleSingle[2] = 1;
    // For element and bond count alike, 0 accepts anything, a positive value must match and a
    // negative one excludes that value: -6 selects the oxygens, and -1 the atoms with other than
    // one bond. Bond types may occur in any order and beside further bonds, so atom 3 with types
    // 1, 2, 1 satisfies a double and a single.
    const struct {
        int8_t AtNum, NBonds;
        const TArray1<uint8_t, MaxConn>* Bonds;
        std::vector<int32_t> Atoms;
    } cases[] = {
        {0, 0, &any, {1, 2, 3, 4, 5}},
        {
            6,
            0,
            &any,
            {1, 2, 3},
        },
        {
            -6,
            0,
            &any,
            {4, 5},
        },
        {
            0,
            1,
            &any,
            {1, 4, 5},
        },
        {
            0,
            -1,
            &any,
            {2, 3},
        },
        {
            6,
            3,
            &any,
            {3},
        },
        {
            0,
            0,
            &doubleSingle,
            {2, 3},
        },
        {
            0,
            0,
            &twoDouble,
            {},
        },
    };
    for (const auto& c : cases) {
        AtListType list;
        // A leftover entry, to show that the list is cleared past Count, even when no atom
        // matches.
        list.Atoms[1] = 99;
        t.MatchAtomTemplate(c.AtNum, c.NBonds, *c.Bonds, list);
        ASSERT_EQ(list.Count, static_cast<int32_t>(c.Atoms.size()));
        for (int32_t i = 1; i <= MaxAtoms; ++i)
            EXPECT_EQ(list.Atoms[i], i <= list.Count ? c.Atoms[i - 1] : 0);
    }
}

}  // namespace
}  // namespace orv
