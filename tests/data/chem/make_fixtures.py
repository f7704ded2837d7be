#!/usr/bin/python3
# Makes the tool-written fixtures of this folder with Debian's RDKit and Open Babel, and
# the expected structures the tests compare against (computed by RDKit).
import subprocess
from rdkit import Chem
from rdkit.Chem import AllChem

SMILES = ["CCO", "C[NH3+]", "CC(=O)[O-]", "[13CH3]C(Cl)Br", "c1ccccc1O", "O=[N+]([O-])c1ccccc1",
          "C1CC2CCC1C2", "[2H]OC(=O)C#N"]


def describe(m):
    atoms = " ".join("%d:%d:%d" % (a.GetAtomicNum(), a.GetIsotope(), a.GetFormalCharge())
                     for a in m.GetAtoms())
    bonds = " ".join("%d-%d-%d" % (min(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) + 1,
                                   max(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) + 1,
                                   int(b.GetBondTypeAsDouble()))
                     for b in sorted(m.GetBonds(), key=lambda b: (min(b.GetBeginAtomIdx(), b.GetEndAtomIdx()),
                                                                   max(b.GetBeginAtomIdx(), b.GetEndAtomIdx()))))
    return "%s|%s|%s" % (Chem.MolToSmiles(Chem.Mol(m)), atoms, bonds)


# The neutral and charged set of the first fixtures (run with --set to remake them).
def make_set():
    w = Chem.SDWriter("rdkit_set.sdf")
    with open("rdkit_set.txt", "w") as exp:
        for i, s in enumerate(SMILES):
            m = Chem.MolFromSmiles(s)
            Chem.Kekulize(m, clearAromaticFlags=True)
            AllChem.Compute2DCoords(m)
            m.SetProp("_Name", "rdkit%d" % (i + 1))
            m.SetProp("MELTP", "12.5")
            w.write(m)
            exp.write(describe(m) + "\n")
    w.close()

    # Open Babel: one molfile per molecule from the SD file written above (same atom order).
    ms = [m for m in Chem.SDMolSupplier("rdkit_set.sdf", removeHs=False)]
    with open("obabel_set.txt", "w") as exp:
        for i, m in enumerate(ms):
            name = "obabel%d.mol" % (i + 1)
            subprocess.run(["obabel", "-isdf", "rdkit_set.sdf", "-f", str(i + 1), "-l", str(i + 1),
                            "-omol", "-O", name], check=True, capture_output=True)
            # Unsanitised, so that the bond orders are the file's own.
            om = Chem.MolFromMolFile(name, removeHs=False, sanitize=False)
            exp.write(describe(om) + "\n")


# Charged, isotopic and property-carrying molecules with CAS numbers: an SD file and
# concatenated molfiles from RDKit, the same converted by Open Babel.
IONS = [("ammonium", "[NH4+]", "14798-03-9"), ("tetramethylammonium", "C[N+](C)(C)C", "51-92-3"),
        ("acetate", "CC(=O)[O-]", "71-50-1"), ("methane-13C", "[13CH4]", "6532-48-5"),
        ("methane-d4", "[2H]C([2H])([2H])[2H]", "558-20-3"), ("titanium(4+)", "[Ti+4]", "7440-32-6"),
        ("pyridinium", "c1cc[nH+]cc1", ""), ("nitrobenzene", "O=[N+]([O-])c1ccccc1", "98-95-3"),
        ("water-18O", "[18OH2]", "14314-42-2")]


def ion_mols():
    for i, (name, smi, cas) in enumerate(IONS):
        m = Chem.MolFromSmiles(smi)
        Chem.Kekulize(m, clearAromaticFlags=True)
        AllChem.Compute2DCoords(m)
        m.SetProp("_Name", name)
        if cas:
            m.SetProp("CAS_RN", cas)
        m.SetProp("MELTP", "%.2f" % (-10.5 * (i + 1)))
        m.SetProp("DENSI", "%.3f" % (0.25 * (i + 1)))
        yield m


def make_ions():
    w = Chem.SDWriter("rdkit_ions.sdf")
    with open("rdkit_ions.txt", "w") as exp, open("rdkit_ions.mol", "w") as mols:
        for m in ion_mols():
            w.write(m)
            mols.write(Chem.MolToMolBlock(m))
            cas = m.GetProp("CAS_RN") if m.HasProp("CAS_RN") else ""
            exp.write("%s|%s|MELTP=%s DENSI=%s\n" % (describe(m), cas, m.GetProp("MELTP"), m.GetProp("DENSI")))
    w.close()
    subprocess.run(["obabel", "-isdf", "rdkit_ions.sdf", "-osdf", "-O", "obabel_ions.sdf"], check=True,
                   capture_output=True)


# Hydrogen counts of charged atoms: RDKit's count per atom (hydrogen neighbours included).
HCOUNT = ["C[NH+](C)C", "c1cc[nH+]cc1", "C[OH+]C", "[OH3+]", "C[N+](=O)[O-]", "O=[N+]([O-])c1ccccc1",
          "C[N+](C)(C)C", "[NH4+]", "C#N", "C[P+](C)(C)C", "[PH4+]", "C[N+]#[C-]", "C[S+](C)C",
          "CC(C)=[NH2+]", "C=[N+]=[N-]", "[NH3+]CC(=O)[O-]", "[Na+]", "[Ti+4]", "[2H]C([2H])([2H])[2H]",
          "CN", "CC(=O)O"]


def make_hcounts():
    w = Chem.SDWriter("hcounts.sdf")
    with open("hcounts.txt", "w") as exp:
        for s in HCOUNT:
            m = Chem.MolFromSmiles(s)
            counts = " ".join(str(a.GetTotalNumHs(includeNeighbors=True)) for a in m.GetAtoms())
            Chem.Kekulize(m, clearAromaticFlags=True)
            AllChem.Compute2DCoords(m)
            m.SetProp("_Name", s)
            w.write(m)
            exp.write("%s|%s\n" % (s, counts))
    w.close()


# The golden molfile of the tests' four-atom table (13C, O-, N+, 37Cl), composed column by
# column from the public V2000 tables: counts line with "V2000" in columns 35-39, atom
# lines (x, y, z in thousands, symbol, mass difference, charge code), bond lines, then
# "M  ISO" with the absolute masses and "M  END". Lines end with CR LF.
def compose_golden():
    atoms = [(1500, -250, 0, "C", 13, 12, 0), (2000, 750, 0, "O", 16, 16, -1), (0, 0, 0, "N", 14, 14, 1),
             (-3250, 12000, 500, "Cl", 37, 35, 0)]
    bonds = [(1, 2, 2), (1, 3, 1), (1, 4, 1)]
    code = {0: 0, 1: 3, 2: 2, 3: 1, -1: 5, -2: 6, -3: 7}
    lines = ["golden test", "JSOrvikon " + "1226261030" + "2D 1   1.00000     0.00000" + "%6d" % 42,
             "written by the test".ljust(80),
             "%3d%3d" % (len(atoms), len(bonds)) + "  0  0" + "  0" * 7 + " V2000"]
    for x, y, z, sym, mass, nominal, chg in atoms:
        lines.append("%10.4f%10.4f%10.4f %-3s%2d%3d  0" % (x / 1000, y / 1000, z / 1000, sym, mass - nominal,
                                                         code[chg]))
    lines += ["%3d%3d%3d" % b for b in bonds]
    iso = [(i + 1, a[4]) for i, a in enumerate(atoms) if a[4] != a[5]]
    lines.append("M  ISO%3d" % len(iso) + "".join(" %3d %3d" % p for p in iso))
    lines.append("M  END")
    open("written_golden.mol", "w", newline="").write("".join(l + "\r\n" for l in lines))


# Reads every block of a file of concatenated molfiles strictly with RDKit (sanitised) and
# with Open Babel; prints per block the canonical SMILES of both, Open Babel's brought to
# RDKit's canonical form. Used by the tests when the tools are installed.
def strict_smiles(path):
    text = open(path, newline="").read().replace("\r\n", "\n")
    out = []
    for block in text.split("M  END\n")[:-1]:
        block += "M  END\n"
        m = Chem.MolFromMolBlock(block, sanitize=True, removeHs=False, strictParsing=True)
        rd = Chem.MolToSmiles(m) if m is not None else "REFUSED"
        ob = subprocess.run(["obabel", "-imol", "-osmi"], input=block, capture_output=True, text=True).stdout.split()
        om = Chem.MolFromSmiles(ob[0]) if ob else None
        out.append("%s %s" % (rd, Chem.MolToSmiles(om) if om is not None else "REFUSED"))
    return out


# Check of our own writer's files (made by the tests): every block must give, read
# strictly by RDKit and by Open Babel, the canonical SMILES of the molecule it came from.
def check_written():
    import os
    for written, source in (("written_rdkit_set.mol", "rdkit_set.txt"), ("written_ions.mol", "rdkit_ions.txt")):
        if not os.path.exists(written):
            continue
        expected = [Chem.MolToSmiles(Chem.MolFromSmiles(l.split("|")[0])) for l in open(source)]
        for got, want in zip(strict_smiles(written), expected):
            rd, ob = got.split()
            print("%-30s rdkit %-30s obabel %-30s %s" % (want, rd, ob, "ok" if rd == want == ob else "DIFFERENT"))
    g = open("written_golden.mol", newline="").read().replace("\r\n", "\n")
    # Not a sane molecule (a charged oxygen with a double bond): read unsanitised.
    m = Chem.MolFromMolBlock(g, strictParsing=True, sanitize=False)
    print("written_golden.mol:", describe(m))


if __name__ == "__main__":
    import sys
    if len(sys.argv) == 3 and sys.argv[1] == "--strict":
        print("\n".join(strict_smiles(sys.argv[2])))
        sys.exit(0)
    if "--set" in sys.argv:
        make_set()
    make_ions()
    make_hcounts()
    # The canonical SMILES of both sets, which the tools must give for our written files.
    with open("canonical.txt", "w") as out:
        for smi in SMILES + [s for _, s, _ in IONS]:
            out.write(Chem.MolToSmiles(Chem.MolFromSmiles(smi)) + "\n")
    compose_golden()
    check_written()
