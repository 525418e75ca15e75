// Group T join of layered walls: the master wall cut where the stem passes, the stem's strongest
// layer run on into the master's strongest layer, the crossed master layers cut away under it
// and the other stem layers joined to what is left of them.
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_max.h"

#include <cmath>
#include <vector>

namespace {

constexpr int KIND_T = 705, KIND_CUT = 710;

bool valide(int e) { return e >= 0 && e < MAXELT_gen && !fin_elt(e); }
bool existe(int e) { return valide(e) && valid_elt(e) && l_exis(e); }

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The point of edge line `arete` (start, end) on the plane of the first three corners of `face`;
// false when they do not meet.
bool sur_plan(const double* face, const double* arete, double* pt)
{
    return dintp(face, face + 3, face + 6, arete, pt) != 0;
}

// A cut reference on face `f` of stem block `b` through `pt`.
TRIPLET coupe(int b, int f, const double* pt)
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = b, t.m0 = encode_modificateur_bloc(f, 0, 0);
    t.p1 = MAXELT_gen;
    for (int k = 0; k < 3; k++) t.pt[k] = pt[k];
    return t;
}

// The chain of b split at b: the blocks before it and after it, each in chain order.
void autour(int b, std::vector<int>* avant, std::vector<int>* apres)
{
    avant->clear(), apres->clear();
    bool vu = false;
    for (int e : chaine_blocs_geo(b)) {
        if (e == b) vu = true;
        else (vu ? apres : avant)->push_back(e);
    }
}

// Breaks the chain of `bloc` on the cut reference; *premier and *dernier the first and last half
// written (the halves of each block come in pairs, the one that keeps face 2 first).
int casse(int nofo, int npl, int bloc, const TRIPLET& t, int* premier, int* dernier)
{
    *premier = dernier_elt() + 1;
    const int r = appel_executable_casseblocgeom(1, npl, nofo, KIND_CUT, bloc, 200, t, 0);
    *dernier = dernier_elt();
    return r ? r : *dernier < *premier + 1 ? 8 : 0;
}

void supprime_chaine(int b)
{
    for (int e : chaine_blocs_geo(b))
        if (valid_elt(e)) {
            efface_elt_geo(e);
            sup_bdd_elt(e);
        }
}

// The centre of block b's corners.
bool centre(int b, double* c)
{
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, b) || !p || nb < 8) return false;
    c[0] = c[1] = c[2] = 0;
    for (int k = 0; k < 8; k++)
        for (int i = 0; i < 3; i++) c[i] += p[3 * k + i] / 8;
    return true;
}

// Whether the first block of `liste` lies nearer to block `vers` than its last one.
bool premier_plus_proche(const std::vector<int>& liste, int vers)
{
    double a[3], b[3], v[3];
    if (liste.size() < 2 || !centre(liste.front(), a) || !centre(liste.back(), b) || !centre(vers, v)) return true;
    const double da[3] = {a[0] - v[0], a[1] - v[1], a[2] - v[2]}, db[3] = {b[0] - v[0], b[1] - v[1], b[2] - v[2]};
    return dot(da, da) < dot(db, db);
}

// The L join pairs the two chains first with first: the outer piece's chain is relinked so that
// the crossed layer next to Mm pairs with the stem layer next to J, and no two pairs cross.
void accorde_chaine(const std::vector<int>& tiges, int J, int piece, int Mm)
{
    std::vector<int> pieces = chaine_blocs_geo(piece);
    if (tiges.size() < 2 || pieces.size() < 2 || premier_plus_proche(tiges, J) == premier_plus_proche(pieces, Mm)) return;
    std::vector<int> inverse(pieces.rbegin(), pieces.rend());
    cree_lien_ract(inverse.data(), int(inverse.size()));
}

int profondeur = 0;

}  // namespace

bool groupe_ractgeom_en_cours_geo() { return profondeur > 0; }

int cree_lien_ract(int* liste, int nbp)
{
    const int L = MAXELT_gen;
    for (int i = 0; i < nbp; i++) e_lien(liste[i], i ? liste[i - 1] : L, i + 1 < nbp ? liste[i + 1] : L);
    return nbp ? liste[nbp - 1] : 0;
}

int raj_lien_ract(int pf, int* lisp, int nbp, int* liss, int nbs)
{
    const int L = MAXELT_gen;
    e_lien(pf, nbp ? lisp[nbp - 1] : L, nbs ? liss[0] : L);
    if (nbp) e_lien(lisp[nbp - 1], nbp > 1 ? lisp[nbp - 2] : L, pf);
    if (nbs) e_lien(liss[0], pf, nbs > 1 ? liss[1] : L);
    return 0;
}

int determine_casse_ract(int lien, int npl, int p0, int p1, TRIPLET* tri0, TRIPLET* tri1, int* sens)
{
    double are[24] = {}, fac[24] = {};
    caracteristiques_aretes_raccord(npl, p0, 1, are);
    caracteristiques_face_raccord(npl, p0, 0, fac);
    int b1 = p1, b2 = p1;
    if (lien && l_lien(p1)) {
        b1 = std::abs(pre_lie(p1));
        b2 = std::abs(der_lie(p1));
    }
    double a1[24] = {}, a2[24] = {}, c1[3] = {0, 0, 0}, c2[3] = {0, 0, 0};
    caracteristiques_aretes_raccord(npl, b1, 1, a1);
    caracteristiques_aretes_raccord(npl, b2, 1, a2);
    const bool ok1 = sur_plan(fac, a1 + 6, c1), ok2 = sur_plan(fac, a2, c2);
    *tri0 = coupe(b1, 1, c1);
    *tri1 = coupe(b2, 0, c2);
    const double d[3] = {are[3] - are[0], are[4] - are[1], are[5] - are[2]};
    const double v1[3] = {c1[0] - are[0], c1[1] - are[1], c1[2] - are[2]};
    const double v2[3] = {c2[0] - are[0], c2[1] - are[1], c2[2] - are[2]};
    const double s1 = std::fabs(dot(d, v1)), s2 = std::fabs(dot(d, v2));
    *sens = s1 < s2 ? 0 : 1;
    if (!ok1 || !ok2 || (s1 < tolC && s2 < tolC)) return 98;
    return 0;
}

int appel_executable_ractgeom_groupe(int nofo, int npl, int pos1, int ext1, int pos2, int ext2, int* noelt)
{
    struct Profondeur {
        Profondeur() { profondeur++; }
        ~Profondeur() { profondeur--; }
    } garde;
    const int ext0 = ext1;
    ext1 = ext2;
    // The chains as they were, for the way back.
    const std::vector<int> tiges = chaine_blocs_geo(pos1), maitres = chaine_blocs_geo(pos2);
    int n = 0, stem = pos1, maitre = pos2;
    trouve_plus_fort_bloc(0, pos1, &stem, &n);
    trouve_plus_fort_bloc(0, pos2, &maitre, &n);

    std::vector<int> avS, apS, avM, apM;
    int S = stem, Mm = MAXELT_gen;
    bool relies = false;
    auto echec = [&](int r) {
        if (relies) {
            raj_lien_ract(S, avS.data(), int(avS.size()), apS.data(), int(apS.size()));
            raj_lien_ract(Mm, avM.data(), int(avM.size()), apM.data(), int(apM.size()));
        }
        for (const auto* chaine : {&tiges, &maitres})
            for (int b : *chaine) {
                recup_bdd_elt(b);
                e_util(b);
            }
        return r;
    };

    TRIPLET C1, C2;
    int sens = 0;
    if (int r = determine_casse_ract(1, npl, maitre, stem, &C1, &C2, &sens)) return echec(r);
    *noelt = dernier_elt() + 1;

    // The master wall cut at C1, then its half that holds C2 cut at C2: the middle piece.
    int p = 0, d = 0;
    if (int r = casse(nofo, npl, maitre, C1, &p, &d)) return echec(r);
    if (int r = casse(nofo, npl, sens ? p : d, C2, &p, &d)) return echec(r);
    int milieu = sens ? d : p;
    if (!existe(milieu)) milieu = sens ? d - 1 : p + 1;

    // The stem and the middle piece unchained around their strongest layers.
    trouve_plus_fort_bloc(0, stem, &S, &n);
    trouve_plus_fort_bloc(0, milieu, &Mm, &n);
    autour(S, &avS, &apS);
    autour(Mm, &avM, &apM);
    annule_lien(S);
    annule_lien(Mm);
    for (auto* l : {&avS, &apS, &avM, &apM}) cree_lien_ract(l->data(), int(l->size()));
    relies = true;

    int J = MAXELT_gen;
    if (int r = ecrit_raclgeom(1, KIND_T, npl, S, ext0, Mm, ext1, 0, 0, -2, 1, &J)) return echec(r);
    if (int r = exec_raclgeom(nofo, J)) return echec(r);

    int m2 = -1, e0 = 0, e1 = 0, pr = Mm, nfa[4] = {0, 0, 0, 0};
    if (int r = determine_references_ract(npl, J, Mm, 1, 0, 0, 1, 0, 0, 1, &m2, &e0, &e1, &pr, nfa)) return echec(r);
    const std::vector<int>& traverses = nfa[0] == 1 ? avM : apM;

    // The new elements made from the stem layers before and after S: [debut, fin] each.
    int debutAv = MAXELT_gen, finAv = MAXELT_gen, debutAp = MAXELT_gen;
    int r = 0;
    if (!traverses.empty()) {
        if ((r = determine_casse_ract(0, npl, Mm, J, &C1, &C2, &sens))) return echec(r);
        int p1 = 0, d1 = 0, p2 = 0, d2 = 0;
        if ((r = casse(nofo, npl, traverses.front(), C1, &p1, &d1))) return echec(r);
        if ((r = casse(nofo, npl, sens ? p1 : d1, C2, &p2, &d2))) return echec(r);
        const int cote1 = sens ? d1 : p1, mil = sens ? d2 : p2, cote2 = sens ? p2 : d2;
        supprime_chaine(mil);
        if (!avS.empty()) accorde_chaine(avS, J, cote1, Mm);
        if (!apS.empty()) accorde_chaine(apS, J, cote2, Mm);
        if (!avS.empty()) {
            debutAv = dernier_elt() + 1;
            r = appel_executable_raclgeom(0, npl, nofo, avS.front(), ext0, encode_modificateur_bloc(1 - sens, 0, 0),
                                          cote1, 0, 0, 0, 0, -1, 0);
            finAv = debutAv + int(avS.size()) - 1;
        } else {
            supprime_chaine(cote1);
        }
        if (!r && !apS.empty()) {
            debutAp = dernier_elt() + 1;
            r = appel_executable_raclgeom(0, npl, nofo, apS.front(), ext0, encode_modificateur_bloc(sens, 0, 0),
                                          cote2, 0, 0, 0, 0, -1, 0);
        } else if (!r) {
            supprime_chaine(cote2);
        }
    } else {
        if (!avS.empty()) {
            debutAv = dernier_elt() + 1;
            r = appel_executable_ractgeom(0, npl, nofo, avS.front(), ext0, Mm, ext1, -1, 0);
            finAv = debutAv + int(avS.size()) - 1;
        }
        if (!r && !apS.empty()) {
            debutAp = dernier_elt() + 1;
            r = appel_executable_ractgeom(0, npl, nofo, apS.front(), ext0, Mm, ext1, -1, 0);
        }
    }
    if (r) return echec(r);

    // J between the two new chains, where the chain walks stop.
    const int L = MAXELT_gen;
    const int avant = avS.empty() ? L : finAv, apres = apS.empty() ? L : debutAp;
    if (avant != L) e_lien(avant, l_liepr(avant), J);
    if (apres != L) e_lien(apres, J, l_liesu(apres));
    e_lien(J, avant, apres);
    a_blie(J);
    for (const auto* l : {&avS, &apS})
        for (int b : *l)
            if (valid_elt(b)) sup_bdd_elt(b);
    if (valid_elt(S)) sup_bdd_elt(S);
    return 0;
}
