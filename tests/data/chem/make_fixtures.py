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


# Check of our own writer's golden files (made by the tests): each block, with "M  END"
# appended and parsed leniently, must give the canonical SMILES of the molecule it came
# from, in RDKit and in Open Babel.
def check_written():
    import os
    if not os.path.exists("written_rdkit_set.mol"):
        return
    text = open("written_rdkit_set.mol", newline="").read().replace("\r\n", "\n")
    blocks = []
    cur = []
    for line in text.split("\n")[:-1]:
        if line.startswith("rdkit") and cur:
            blocks.append(cur)
            cur = []
        cur.append(line)
    blocks.append(cur)
    expected = [Chem.MolToSmiles(Chem.MolFromSmiles(l.split("|")[0])) for l in open("rdkit_set.txt")]
    for b, want in zip(blocks, expected):
        block = "\n".join(b) + "\nM  END\n"
        m = Chem.MolFromMolBlock(block, strictParsing=False, removeHs=False)
        got = Chem.MolToSmiles(m)
        ob = subprocess.run(["obabel", "-imol", "-ocan"], input=block, capture_output=True,
                            text=True).stdout.split()[0]
        ob_rd = Chem.MolToSmiles(Chem.MolFromSmiles(ob))
        print("%-26s rdkit %-26s obabel %-26s %s" % (want, got, ob_rd,
              "ok" if got == want == ob_rd else "DIFFERENT"))
    g = open("written_golden.mol", newline="").read().replace("\r\n", "\n") + "M  END\n"
    # Not a sane molecule (a charged oxygen with a double bond): read unsanitised.
    m = Chem.MolFromMolBlock(g, strictParsing=False, sanitize=False)
    print("written_golden.mol:", describe(m))


check_written()
