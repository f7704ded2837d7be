// Cstruct: a connection table (aspirin's skeleton, hydrogens implicit), its formula,
// weight, rings and groups, and a substructure search for the carboxylic acid.
#include "orvikon/chemistry/cstruct.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "orvikon/chemistry/cdata.h"
#include "orvikon/rtl/textfile.h"

#include "gallery.h"

// Builds a 13-atom table by appending the atoms first and then joining them, since each bond names
// its atoms by their 1-based position. The finished table supplies the formula, weight, ring and
// group figures, then serves as the target of a search for a three-atom pattern. Last it is
// written in two text formats, each read back into a fresh table; the CONTAB copy is compared with
// the original, while the molfile copy reports its atom count.
void ShowCstruct(const std::string& out)
{
    orv::TCTab aspirin;
    const uint8_t aspirinAtoms[] = {6, 6, 8, 8, 6, 6, 6, 6, 6, 6, 6, 8, 8};
    for (const uint8_t z : aspirinAtoms) {
        orv::CTElem atom;
        atom.AtNum = z;
        atom.AtWeight = static_cast<uint8_t>(orv::IntAtWeight(z));
        (void)aspirin.AddAtom(atom);
    }
    // Each row holds two atom numbers and a bond type. Atom n is aspirinAtoms[n - 1], so {6, 11,
    // 1} ties ring atom 6 to the carbon at index 10. The six rows of type 4 run 5-6-7-8-9-10 and
    // back to 5, which closes the ring.
    const int aspirinBonds[][3] = {
        {1, 2, 1},
        {2, 3, 2},
        {2, 4, 1},
        {4, 5, 1},
        {5, 6, 4},
        {6, 7, 4},
        {7, 8, 4},
        {8, 9, 4},
        {9, 10, 4},
        {10, 5, 4},
        {6, 11, 1},
        {11, 12, 2},
        {11, 13, 1},
    };
    for (const auto& b : aspirinBonds)
        (void)aspirin.MakeConnection(b[0], b[1], static_cast<uint8_t>(b[2]));
    // The formula's arrays are read from 1 to NumAtoms; if the calculation reports failure, the
    // text stays empty and the line below is still printed.
    orv::TFormulaRec formula;
    std::string formulaText;
    if (aspirin.CalcMolecularFormula(formula))
        for (int32_t p = 1; p <= formula.NumAtoms; ++p)
            formulaText += orv::CElemSymb(formula.AtNum[p]) + std::to_string(formula.AtCnt[p]);
    std::printf("aspirin: %s, %.3f g/mol, %d ring(s), COOH %d, COO %d\n",
                formulaText.c_str(),
                aspirin.CalcChemMolWeight(),
                aspirin.CalcAttributes(),
                aspirin.FragmentCount(orv::COOH),
                aspirin.FragmentCount(orv::COO));
    orv::TCTab acid;
    // The pattern is a carbon with one double and one single bond to oxygen, a shape aspirin has
    // at atoms 2, 3, 4 and at 11, 12, 13.
    for (const uint8_t z : {6, 8, 8}) {
        orv::CTElem atom;
        atom.AtNum = z;
        (void)acid.AddAtom(atom);
    }
    (void)acid.MakeConnection(1, 2, 2);
    (void)acid.MakeConnection(1, 3, 1);
    std::array<uint8_t, orv::MaxAtoms> hit;
    const bool found = aspirin.SearchSubStruc(acid, hit, true);
    std::printf("C(=O)O in aspirin: %s, first atoms marked: %d%d%d%d%d%d%d%d%d%d%d%d%d\n",
                found ? "found" : "not found",
                hit[0],
                hit[1],
                hit[2],
                hit[3],
                hit[4],
                hit[5],
                hit[6],
                hit[7],
                hit[8],
                hit[9],
                hit[10],
                hit[11],
                hit[12]);
    // Cstruct file forms: aspirin as an MDL molfile and a CONTAB text, read back.
    aspirin.MolName = "aspirin";
    {
        orv::TextFile mol;
        mol.Assign(out + "/aspirin.mol");
        mol.Rewrite();
        aspirin.WriteToMDLMolFile(mol, "OV", "Orvikon", 1, "written by the gallery");
        mol.Close();
        // The same file object is closed after writing before Reset reopens it for reading.
        mol.Reset();
        orv::TCTab fromMol;
        const bool molRead = fromMol.ReadFromMDLMolFile(mol);
        mol.Close();
        orv::TextFile contab;
        contab.Assign(out + "/aspirin_contab.txt");
        contab.Rewrite();
        aspirin.WriteToClearTextFile(contab);
        contab.Close();
        contab.Reset();
        orv::TCTab fromContab;
        const bool contabRead = fromContab.ReadFromClearTextFile(contab);
        contab.Close();
        std::printf("aspirin.mol read back: %s, %d atoms; CONTAB read back: %s, differences %u\n",
                    molRead ? "yes" : "no",
                    fromMol.NAtoms(),
                    contabRead ? "yes" : "no",
                    static_cast<unsigned>(fromContab.CompareWith(aspirin)));
    }
}
