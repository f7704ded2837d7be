// What the connection-table tests share: a table built from atom records and bonds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "orvikon/chemistry/cstruct.h"

namespace orv::test {

struct Bond {
    int32_t A, B, Type;
};

// Clears T, adds the atoms in order and makes each bond on both sides.
inline void BuildTable(TCTab& T, const std::vector<CTElem>& Atoms, const std::vector<Bond>& Bonds)
{
    T.Clear();
    for (const CTElem& rec : Atoms)
        ASSERT_TRUE(T.AddAtom(rec));
    for (const Bond& b : Bonds)
        ASSERT_TRUE(T.MakeConnection(b.A, b.B, static_cast<uint8_t>(b.Type)));
}

// A table of plain atoms of the given elements.
inline void Build(TCTab& T, const std::vector<uint8_t>& Elements, const std::vector<Bond>& Bonds)
{
    std::vector<CTElem> atoms(Elements.size());
    for (size_t i = 0; i < Elements.size(); ++i)
        atoms[i].AtNum = Elements[i];
    BuildTable(T, atoms, Bonds);
}

}  // namespace orv::test
