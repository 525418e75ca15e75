// The contour element table of the limitation analysis: one growable array of elements, each
// owning a singly linked list of pending tasks; erased entries keep their index.
#include "su_pla.h"

#include <cstdio>

#include "bd_loc.h"

namespace sulim {
namespace {

// Entries 0 to compte - 1 are in use (erased ones included); capacite is a multiple of bloc.
int bloc = 0, capacite = 0, compte = 0;
// Owned here: null exactly while no table exists, and then the three counters are zero too.
ELEMENT* entrees = nullptr;

// freeC and reallocC take the block size back, so releases pass capacite, the allocated count, and
// not compte.
unsigned taille(int n) { return unsigned(n) * unsigned(sizeof(ELEMENT)); }

// The largest capacity whose block size fits the allocator's byte count.
constexpr int CAPACITE_MAX = int(0x7fffffffu / sizeof(ELEMENT));

bool dehors(int i) { return i < 0 || i >= compte; }

// Erased entries are walked too, since EffacerTable only marks them and leaves their tasks
// attached.
void detruit_listes()
{
    for (int i = 0; i < compte; i++) {
        DetruitListe(entrees[i].liste);
        entrees[i].liste = nullptr;
    }
}

}  // namespace

int CreerTable(int n)
{
    if (n <= 0) return -1;
    auto* p = n <= CAPACITE_MAX ? static_cast<ELEMENT*>(mallocC(taille(n))) : nullptr;
    if (!p) {
        std::printf("CreerTable: ERREUR. echec malloc");
        return -1;
    }
    // The new block is in hand before the old table goes, so a failed creation leaves the old one
    // in place.
    DetruitTable();
    entrees = p;
    // n is both the first capacity and the growth step: a table created with 50 grows to 100, then
    // 150.
    bloc = capacite = n;
    compte = 0;
    return 0;
}

int AjouterTable(ELEMENT e)
{
    if (!entrees || bloc <= 0) return -1;
    if (compte == capacite) {
        // Written as a subtraction so that capacite + bloc is not computed when it could overflow.
        auto* p = capacite <= CAPACITE_MAX - bloc
                      ? static_cast<ELEMENT*>(reallocC(entrees, taille(capacite), taille(capacite + bloc)))
                      : nullptr;
        if (!p) {
            std::printf("AjouterTable: realloc ERREUR.");
            return -1;
        }
        entrees = p;
        capacite += bloc;
    }
    entrees[compte++] = e;
    return 0;
}

int ElementTable(int i, ELEMENT* e)
{
    if (dehors(i)) {
        std::printf("ElementTable: depassement de table (entree=%i, nbElem=%i)\n", i, compte);
        return -1;
    }
    if (entrees[i].itype == EFFACE) return -1;
    *e = entrees[i];
    return 0;
}

int ModifierTable(int i, ELEMENT e)
{
    if (dehors(i)) {
        std::printf("ModifierTable: depassement de table (entree=%i, nbElem=%i)\n", i, compte);
        return -1;
    }
    if (entrees[i].itype == EFFACE) {
        std::printf("ModifierTable: entree marque non valide");
        return -1;
    }
    // The list head in e replaces the stored one, so an element read with ElementTable, changed
    // and written back keeps its chain.
    entrees[i] = e;
    return 0;
}

int EffacerTable(int i)
{
    if (dehors(i)) {
        std::printf("EffacerTable: depassement de table (entree=%i, nbElem=%i)\n", i, compte);
        return -1;
    }
    entrees[i].itype = EFFACE;
    return 0;
}

// A chain that never reaches `a` (or loops through erased entries) would otherwise run on
// forever or out of the table: the walk also stops at -1, at an erased entry and outside.
int EffacerElementsConsecutif(int de, int a)
{
    // `a` itself stays: with the chain 2, 5, 7 and a = 7, entries 2 and 5 are marked.
    for (int i = de, pas = 0; i != a && !dehors(i) && entrees[i].itype != EFFACE && pas <= compte; pas++) {
        entrees[i].itype = EFFACE;
        i = entrees[i].position;
    }
    return 0;
}

// Drops the erased entries by copying the others down: with entry 1 of 0 to 3 erased, 2 and 3
// become 1 and 2, so indexes held by callers change.
int PurgerTable()
{
    auto* nouveau = static_cast<ELEMENT*>(mallocC(taille(capacite)));
    if (!nouveau) {
        std::printf("PurgerTable: echec de mallocC\n");
        return -1;
    }
    // Runs before the copy, so the survivors carry null list heads over instead of freed pointers.
    detruit_listes();
    int n = 0;
    for (int i = 0; i < compte; i++)
        if (entrees[i].itype != EFFACE) nouveau[n++] = entrees[i];
    freeC(entrees, taille(capacite));
    entrees = nouveau;
    compte = n;
    return 0;
}

int DetruitTable()
{
    if (entrees) {
        detruit_listes();
        freeC(entrees, taille(capacite));
    }
    entrees = nullptr;
    bloc = capacite = compte = 0;
    return 0;
}

int nbElementTable() { return compte; }

int capaciteTable() { return capacite; }

// Pushes at the head, so the list reads last added first.
int AjouteListe(NOEUD** tete, int reference, int point, int methode)
{
    auto* n = static_cast<NOEUD*>(mallocC(sizeof(NOEUD)));
    if (!n) return -1;
    *n = {reference, point, methode, *tete};
    *tete = n;
    return 0;
}

int DetruitListe(NOEUD* tete)
{
    while (tete) {
        NOEUD* s = tete->suivant;
        freeC(tete, sizeof(NOEUD));
        tete = s;
    }
    return 0;
}

NOEUD* CopierListe(NOEUD* tete)
{
    NOEUD* copie = nullptr;
    // fin is the link to fill next, which keeps the source order without a search for the end.
    NOEUD** fin = &copie;
    for (; tete; tete = tete->suivant) {
        auto* n = static_cast<NOEUD*>(mallocC(sizeof(NOEUD)));
        if (!n) {
            DetruitListe(copie);
            return nullptr;
        }
        *n = {tete->reference, tete->point, tete->methode, nullptr};
        *fin = n;
        fin = &n->suivant;
    }
    return copie;
}

int ConcatenerListe(NOEUD** a, NOEUD** b)
{
    // Copied before the end of a is sought, so the two lists stay separate and a list can be
    // appended to itself.
    NOEUD* copie = CopierListe(*b);
    NOEUD** fin = a;
    while (*fin) fin = &(*fin)->suivant;
    *fin = copie;
    return 0;
}

int ModifierReferences(int ancien, int nouveau)
{
    if (ancien > compte || nouveau > compte) {
        std::printf("ModifierReference: depassement de table\n");
        return -1;
    }
    for (int i = 0; i < compte; i++)
        for (NOEUD* n = entrees[i].liste; n; n = n->suivant)
            if (n->reference == ancien) n->reference = nouveau;
    return 0;
}

}  // namespace sulim
