#!/usr/bin/python3
"""Writes the structure display's molfile fixtures with RDKit (Debian python3-rdkit 2022.09):
2D coordinates from RDKit's depictor, Kekulé bonds, charges and isotopes in M CHG / M ISO."""
from rdkit import Chem
from rdkit.Chem import AllChem

MOLECULES = {
    "aspirin": "CC(=O)Oc1ccccc1C(=O)O",
    "caffeine": "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
    "cholesterol": "CC(C)CCC[C@@H](C)[C@H]1CC[C@H]2[C@@H]3CC=C4C[C@@H](O)CC[C@]4(C)[C@H]3CC[C@]12C",
    "porphine": "C1=CC2=NC1=CC1=CC=C(C=C3C=CC(=N3)C=C3C=CC(=C2)N3)N1",
    "glycine_zwitterion": "[NH3+]CC(=O)[O-]",
    "ethanol_13c_d": "[13CH3]C([2H])([2H])O",
}

for name, smiles in MOLECULES.items():
    mol = Chem.MolFromSmiles(smiles)
    assert mol is not None, name
    AllChem.Compute2DCoords(mol)
    Chem.Kekulize(mol, clearAromaticFlags=True)
    mol.SetProp("_Name", name)
    with open(name + ".mol", "w") as f:
        f.write(Chem.MolToMolBlock(mol, kekulize=True))
    print(name, mol.GetNumAtoms(), Chem.MolToSmiles(mol))
