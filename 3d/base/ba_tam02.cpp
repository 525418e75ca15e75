// Navigation in a contour set of the buffer table: the next and previous entry of a contour, the
// rank of an entry's contour, the plane distance of two points, and the orientation of islands.
#include "ba_tam.h"

#include "ba_cal.h"
#include "ba_tami.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "ge_tgt.h"
#include "po_con.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// An entry of type 0 has no geometry and stands between two contours of a set. The contour walks
// below stop at it, or at the bounds of the range.
bool separateur(int n) { return l_typetam(n) == 0; }

// Position (1 inside, 0 on, -1 outside) against contour ideb .. ifin of a point just left of its
// first entry's middle; 2 when that entry cannot be loaded.
int cote_gauche_contour(int ideb, int ifin)
{
    int type = 0, sens = 0;
    double v[9];
    if (lit_caractam(ideb, &type, &sens, v) != 0)
        return 2;
    // A clockwise arc is run against its stored order, so its left is on the other side.
    const int cote = type == 3 && !sens ? -1 : 1;
    // The point is moved off the entry by more than tolC, so that it does not count as lying on
    // the contour.
    const double d = 5 * tolC;
    int it = type;
    dec_elt(cote, d, d, &it, v);
    double pt[3] = {};
    pt_sur_elt(0, 2, type, v, pt);
    int position = -1;
    if (point_contour_tam(pt, ideb, ifin, &position) != 0)
        return 2;
    return position;
}

// Copies entries ideb .. ifin after the table, reversed or not, each keeping its kind and layer
// and taking colour couleur; *pos the index the next copy gets.
void copie_contour(int ideb, int ifin, bool inverse, int couleur, int* pos)
{
    for (int k = 0; k <= ifin - ideb; k++) {
        // Reversing a contour takes both steps: the entries are read from the last back, and each
        // is turned round below. A failure stops the copy silently; *pos then shows how far it
        // got.
        const int n = inverse ? ifin - k : ideb + k;
        if (!lit_tam(n))
            return;
        const int type = l_typetam(n);
        if (inverse)
            inverse_elt_tam(type);
        if (ajoute_copie_tam(type, l_couchetam(n), couleur, pos) != 0)
            return;
    }
}

}  // namespace

int elt_plus1(int idep, int ifin, int* ielts)
{
    // With a separator at 4 and a contour 5 .. 7 ending the range, 5 leads to 6 and 7 leads back
    // to 5. A contour of one entry leads to itself.
    int n = *ielts + 1;
    if (n <= ifin && !separateur(n)) {
        *ielts = n;
        return 0;
    }
    // Past the contour's last entry: back to its first.
    while (n > idep && !separateur(n - 1))
        n--;
    *ielts = n;
    return 0;
}

int elt_moins1(int idep, int ifin, int* ielts)
{
    // The mirror of elt_plus1: with the contour 5 .. 7 after a separator at 4, entry 5 leads to 7.
    int n = *ielts - 1;
    if (n >= idep && !separateur(n)) {
        *ielts = n;
        return 0;
    }
    // Before the contour's first entry: on to its last.
    while (n < ifin && !separateur(n + 1))
        n++;
    *ielts = n;
    return 0;
}

int num_contour(int idep, int, int ielt, int* pro)
{
    // Separators up to and including ielt are counted, so ranks start at 0: with separators at 4
    // and 9, entry 6 has rank 1. The same rank picks the matching contour in another set through
    // bornes_contour.
    int nb = 0;
    for (int n = idep; n <= ielt; n++)
        if (separateur(n))
            nb++;
    *pro = nb;
    return 0;
}

double distpp(const double* pt1, const double* pt2)
{
    // Heights take no part: two points that differ only in their third coordinate are at distance
    // 0.
    const double dx = pt1[0] - pt2[0], dy = pt1[1] - pt2[1];
    return std::sqrt(dx * dx + dy * dy);
}

int inverse_elt_tam(int type)
{
    // This works on the entry buffer alone, so the caller loads the entry first and then appends
    // or writes it. A segment exchanges its ends; any other kind keeps its points and has its
    // direction flag flipped.
    if (type == 2) {
        double v[9];
        l_fcatam(v);
        inv_sens(v);
        e_fcatam(v);
    } else if (l_senstam()) {
        e_senshtam();
    } else {
        e_sensttam();
    }
    return 0;
}

int traite_inverse_tam(int ipro1, int ipro2, int* cote, int* isens1, int* isens2)
{
    *cote = 1;
    // The copies start right after the present end of the table. If nothing is copied, both bounds
    // stay at this index, one past the last entry.
    const int debut = dernier_tam() + 1;
    *isens1 = *isens2 = debut;
    const int couleur = l_colortam(ipro1);
    int pos = debut;
    bool premier = true;
    for (int i = ipro1; i <= ipro2;) {
        if (separateur(i)) {
            i++;
            continue;
        }
        int fin = i;
        while (fin < ipro2 && !separateur(fin + 1))
            fin++;
        const int position = cote_gauche_contour(i, fin);
        // When the side cannot be determined the work stops, and the contours already copied are
        // kept.
        if (position == 2)
            break;
        if (premier) {
            *cote = position;
            *isens1 = pos;
        }
        // An island whose left side lies as the outer contour's does runs the same way.
        copie_contour(i, fin, !premier && position == *cote, couleur, &pos);
        premier = false;
        // The separator is carried over only when another contour may follow, and it takes the
        // common colour like the other copies.
        if (fin < ipro2 && lit_tam(fin + 1) && separateur(fin + 1))
            ajoute_copie_tam(0, l_couchetam(fin + 1), couleur, &pos);
        i = fin + 2;
    }
    if (pos > debut)
        *isens2 = pos - 1;
    return 0;
}

namespace {

// The defaults matter: t and c are built from them, with direction 1 and every coordinate not set
// left at 0.
struct EntreeTam {
    int type = 0, sens = 1;
    double v[9] = {};
};

// The answer is 0 on success, unlike charge_piece and charge further down, which answer true.
int charge_tam(int n, EntreeTam& e) { return lit_caractam(n, &e.type, &e.sens, e.v); }

// Points that a and b share, bounded by both (up to two, into p[0], p[1]); their count.
int points_communs(const EntreeTam& a, const EntreeTam& b, double p[2][3])
{
    double r1[3] = {}, r2[3] = {};
    int nb = 0;
    const int r = intersec(a.type, b.type, a.v, b.v, r1, r2, &nb);
    // Codes 53 to 56 are accepted along with 0; any other code counts as no common point.
    if (r != 0 && (r < 53 || r > 56))
        return 0;
    int k = 0;
    const double* rs[2] = {r1, r2};
    for (int i = 0; i < nb && i < 2; i++)
        if (pappa_elt(rs[i], a.type, 1, a.v) && pappa_elt(rs[i], b.type, 1, b.v)) {
            // Accepted points are packed from the front: if only the second crossing lies on both
            // entries, it lands in p[0], and the count is 1.
            for (int c = 0; c < 3; c++)
                p[k][c] = rs[i][c];
            k++;
        }
    return k;
}

// A segment from p to q inserted at pos with layer and colour of entry ref.
int insere_segment(const double* p, const double* q, int ref, int pos)
{
    // Layer and colour are read before the insertion, which shifts the numbering: when ref equals
    // pos, the index would afterwards mean the new segment itself.
    const int couche = l_couchetam(ref), couleur = l_colortam(ref);
    raz_tam();
    const double v[9] = {p[0], p[1], p[2], q[0], q[1], q[2], 0, 0, 0};
    e_fcatam(v);
    return insere_elt_tam(2, couche, couleur, pos);
}

// Where B's entries cross the circle of radius lg about centre, searched from B's first entry
// on (depuis_fin 0) or from its last back (1); entries found not crossing are deleted. The
// crossing into *pt; 1 when none crosses.
int croise_cercle(double lg, const double* centre, int depuis_fin, int* pos03, int* pos04,
                  double* pt)
{
    // Start and end are the same point, lg to the right of the centre. As nothing bounds the
    // circle, crossings are checked below against the entry of B alone.
    EntreeTam c;  // the whole circle, unbounded
    c.type = 6;
    c.v[0] = centre[0] + lg, c.v[1] = centre[1];
    c.v[3] = c.v[0], c.v[4] = c.v[1];
    c.v[6] = centre[0], c.v[7] = centre[1];
    while (*pos03 <= *pos04) {
        const int n = depuis_fin ? *pos04 : *pos03;
        EntreeTam b;
        if (charge_tam(n, b) != 0)
            return MAXTAM;
        double r1[3] = {}, r2[3] = {};
        int nb = 0;
        const int r = intersec(b.type, 6, b.v, c.v, r1, r2, &nb);
        double p[2][3];
        int k = 0;
        const double* rs[2] = {r1, r2};
        for (int i = 0; (r == 0 || (r >= 53 && r <= 56)) && i < nb && i < 2; i++)
            if (pappa_elt(rs[i], b.type, 1, b.v)) {
                for (int j = 0; j < 3; j++)
                    p[k][j] = rs[i][j];
                k++;
            }
        if (k > 0) {
            // With two crossings, the search from the front takes the first in the order set by
            // choix_point, and the search from the back takes the second.
            if (k == 2)
                choix_point(b.type, b.sens, b.v, p[0], p[1]);
            const double* choisi = depuis_fin && k == 2 ? p[1] : p[0];
            for (int j = 0; j < 3; j++)
                pt[j] = choisi[j];
            return 0;
        }
        // A deleted entry keeps its number: the part only shrinks from that side.
        sup_bdd_tam(n);
        if (depuis_fin)
            (*pos04)--;
        else
            (*pos03)++;
    }
    // By now every entry of the part has been deleted and *pos03 has passed *pos04.
    return 1;
}

// First junction: the end of A's last entry to the start of B's first.
int jonction_fin_a(double lg, int pos02, int* pos03, int* pos04, int* posfin)
{
    EntreeTam a, b;
    if (charge_tam(pos02, a) != 0 || charge_tam(*pos03, b) != 0)
        return MAXTAM;
    double p[2][3];
    double jonction[3];
    // Three ways are tried in turn: a crossing of the two entries as they are, then a crossing of
    // B with A's end prolonged straight by lg, then the circle of radius lg about B's start. The
    // first one cuts A back; the others keep A whole and add a segment.
    int k = points_communs(a, b, p);
    if (k > 0) {
        if (k == 2)
            choix_point(a.type, a.sens, a.v, p[0], p[1]);
        for (int c = 0; c < 3; c++)
            jonction[c] = p[0][c];
        // The last argument says which end is moved to the point: 1 the running end, 0 the running
        // start.
        limite_elt(a.type, a.sens, a.v, jonction, 1);
        if (ecrit_caractam(pos02, a.type, a.sens, a.v) != 0)
            return MAXTAM;
    } else {
        const double* fin_a = fin_courante_tam(a.type, a.sens, a.v);
        const double bout[3] = {fin_a[0], fin_a[1], fin_a[2]};
        // The prolongation is worked on a copy, because A's own entry must not change. It is a
        // straight segment even when A ends in an arc, hence type 2 and direction 1.
        EntreeTam t = a;
        calcul_surlong_parallele(1, a.type, a.sens, t.v, lg);
        t.type = 2, t.sens = 1;
        k = points_communs(t, b, p);
        if (k > 0) {
            if (k == 2)
                choix_point(2, 1, t.v, p[0], p[1]);
        } else if (croise_cercle(lg, debut_courant_tam(b.type, b.sens, b.v), 0, pos03, pos04,
                                 p[0]) != 0) {
            return 1;
        }
        for (int c = 0; c < 3; c++)
            jonction[c] = p[0][c];
        // The segment takes the place of B's first entry and pushes B up by one: with B at 5 .. 8
        // it goes to 5 and B becomes 6 .. 9. The three indices after it follow below.
        const int r = insere_segment(bout, jonction, pos02, *pos03);
        if (r != 0)
            return r;
        (*pos03)++, (*pos04)++, (*posfin)++;
    }
    // B's first entry is loaded afresh, since the circle search may have deleted some entries and
    // moved *pos03 to another one.
    if (charge_tam(*pos03, b) != 0)
        return MAXTAM;
    limite_elt(b.type, b.sens, b.v, jonction, 0);
    return ecrit_caractam(*pos03, b.type, b.sens, b.v) != 0 ? MAXTAM : 0;
}

// Second junction: the end of B's last entry to the start of A's first.
int jonction_debut_a(double lg, int* pos01, int* pos02, int* pos03, int* pos04, int* posfin)
{
    EntreeTam a, b;
    if (charge_tam(*pos01, a) != 0 || charge_tam(*pos04, b) != 0)
        return MAXTAM;
    double p[2][3];
    double jonction[3];
    int k = points_communs(a, b, p);
    if (k > 0) {
        if (k == 2)
            choix_point(a.type, a.sens, a.v, p[0], p[1]);
        // When there are two crossings the second is taken here, the first junction having taken
        // the first one.
        const double* loin = p[k - 1];
        for (int c = 0; c < 3; c++)
            jonction[c] = loin[c];
        limite_elt(a.type, a.sens, a.v, jonction, 0);
        if (ecrit_caractam(*pos01, a.type, a.sens, a.v) != 0)
            return MAXTAM;
    } else {
        const double* deb_a = debut_courant_tam(a.type, a.sens, a.v);
        // A's start is kept because the inserted segment runs from the junction to it, in the
        // direction of the contour.
        const double bout[3] = {deb_a[0], deb_a[1], deb_a[2]};
        EntreeTam t = a;
        calcul_surlong_parallele(0, a.type, a.sens, t.v, lg);
        t.type = 2, t.sens = 1;
        k = points_communs(t, b, p);
        if (k > 0) {
            if (k == 2)
                choix_point(2, 1, t.v, p[0], p[1]);
            const double* second = p[k - 1];
            for (int c = 0; c < 3; c++)
                jonction[c] = second[c];
        } else {
            if (croise_cercle(lg, fin_courante_tam(b.type, b.sens, b.v), 1, pos03, pos04, p[0]) != 0)
                return 1;
            for (int c = 0; c < 3; c++)
                jonction[c] = p[0][c];
        }
        // Inserting in front of A moves everything, so all five indices go up by one and again
        // name the entries they named before.
        const int r = insere_segment(jonction, bout, *pos01, *pos01);
        if (r != 0)
            return r;
        (*pos01)++, (*pos02)++, (*pos03)++, (*pos04)++, (*posfin)++;
    }
    if (charge_tam(*pos04, b) != 0)
        return MAXTAM;
    limite_elt(b.type, b.sens, b.v, jonction, 1);
    return ecrit_caractam(*pos04, b.type, b.sens, b.v) != 0 ? MAXTAM : 0;
}

}  // namespace

int corrige_tam_2pros(double lg, int pos01, int pos02, int pos03, int pos04, int* posfin)
{
    // The end of A is joined first: its insertion falls after A, so pos01 and pos02 still hold,
    // and the shifted pos03 and pos04 are handed to the second junction. The caller's positions
    // are passed by value; only *posfin reports the shift.
    const int r = jonction_fin_a(lg, pos02, &pos03, &pos04, posfin);
    if (r != 0)
        return r;
    return jonction_debut_a(lg, &pos01, &pos02, &pos03, &pos04, posfin);
}

int decale_tam_ouvert(int itypdec, double dec, double surep, double debord, int ideb, int ifin,
                      int* posdeb, int* posfin)
{
    const int debut = dernier_tam() + 1;
    *posdeb = *posfin = debut;
    const int couleur = l_colortam(ideb);
    bool premier = true;
    for (int i = ideb; i < ifin;) {
        if (separateur(i)) {
            i++;
            continue;
        }
        int fin = i;
        while (fin < ifin && !separateur(fin + 1))
            fin++;
        // Closing entries are those of layer 2 at the contour's end. With layers 1 1 1 2 2 on
        // entries 10 .. 14, propre is 12 and the closing run is 13 .. 14. The first entry is never
        // counted as closing.
        int propre = fin;
        while (propre > i && l_couchetam(propre) == 2)
            propre--;
        // The results are separated in the same way as the source, with no separator before the
        // first.
        if (!premier) {
            raz_tam();
            int k = 0;
            ajoute_elt_tam(0, 1, couleur, &k);
        }
        premier = false;
        int a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        // Nothing but the first entry precedes the closing run, or the contour has a single entry:
        // it is copied without an offset.
        if (propre == i) {
            for (int n = i; n <= fin; n++) {
                int pos = 0;
                if (lit_tam(n))
                    ajoute_copie_tam(l_typetam(n), l_couchetam(n), l_colortam(n), &pos);
            }
        } else if (propre == fin) {
            // Without a closing run the whole contour is offset at once. Otherwise the two parts
            // are treated apart and joined again by corrige_tam_2pros.
            decalee_contour_eba_tam(itypdec, 0, 0, dec, surep, 0, i, fin, &a1, &a2);
        } else if (decalee_contour_eba_tam(itypdec, 0, 0, dec, surep, 1, i, propre, &a1, &a2) ==
                   0) {
            int r = 0;
            // The closing run gets its own offset, debord, on the opposite type; when that is no
            // more than tolC its entries are copied as they are.
            if (debord > tolC) {
                r = decalee_contour_eba_tam(-itypdec, 0, 0, 0.0, debord, 1, propre + 1, fin, &b1,
                                            &b2);
            } else {
                b1 = dernier_tam() + 1;
                for (int n = propre + 1; n <= fin && r == 0; n++) {
                    int pos = 0;
                    r = lit_tam(n) ? ajoute_copie_tam(l_typetam(n), l_couchetam(n),
                                                      l_colortam(n), &pos)
                                   : MAXTAM;
                }
                b2 = dernier_tam();
            }
            // The end is tracked in a local, as *posfin is taken from the table's real end after
            // the last contour.
            int pf = b2;
            if (r == 0)
                corrige_tam_2pros(dec + surep + debord, a1, a2, b1, b2, &pf);
        }
        i = fin + 2;
    }
    if (dernier_tam() >= debut)
        *posfin = dernier_tam();
    return 0;
}

// --- Merging of crossing contours ---

namespace {

// A working copy of one entry: it can be cut or turned round during the walk without touching the
// table.
struct Piece {
    int type = 0, sens = 1;
    double v[9] = {};
};

bool charge_piece(int n, Piece* e) { return lit_caractam(n, &e->type, &e->sens, e->v) == 0; }

void bornes_du_contour(int ideb, int ifin, int n, int* a, int* b)
{
    *a = *b = n;
    while (*a > ideb && !separateur(*a - 1))
        (*a)--;
    while (*b < ifin && !separateur(*b + 1))
        (*b)++;
}

// A clockwise arc starts at its second stored point. The pointer leads into e, so it follows later
// changes to e and must not outlive it.
const double* debut_course(const Piece& e) { return e.type == 3 && !e.sens ? e.v + 3 : e.v; }
const double* fin_course(const Piece& e) { return e.type == 3 && !e.sens ? e.v : e.v + 3; }

// A segment exchanges its two points, heights included. For an arc flipping the flag is enough,
// because debut_course and fin_course choose the ends from it.
void retourne(Piece* e)
{
    if (e->type == 2)
        for (int k = 0; k < 3; k++)
            std::swap(e->v[k], e->v[3 + k]);
    else
        e->sens = !e->sens;
}

// In the region: inside the first contour and outside every island, the contour a .. b aside.
bool dans_region(int ideb, int ifin, int a, int b, const double* pt)
{
    bool premier = true;
    for (int i = ideb; i <= ifin;) {
        if (separateur(i)) {
            i++;
            continue;
        }
        int j = i;
        while (j < ifin && !separateur(j + 1))
            j++;
        if (j < a || i > b) {
            int pos = 0;
            // A point lying on a contour, position 0, excludes nothing. A contour that cannot be
            // tested is passed over as well.
            if (point_contour_tam(pt, i, j, &pos) == 0) {
                if (premier && pos == -1)
                    return false;
                if (!premier && pos == 1)
                    return false;
            }
        }
        // This is cleared even if the first contour was the one set aside, so that the next one is
        // not mistaken for the outer contour.
        premier = false;
        i = j + 1;
    }
    return true;
}

bool pres(const double* p, const double* q) { return distpp(p, q) <= tolC; }

}  // namespace

int traite_inter_tam(int ideb, int ifin, int* posdeb, int* posfin)
{
    const int debut = dernier_tam() + 1;
    *posdeb = *posfin = debut;
    // A range outside the table, an entry that cannot be read and a table too full for the
    // boundary are refused with the table as it was, not answered 0 over a partial boundary.
    if (ideb < 0 || ifin < ideb || ifin > dernier_tam())
        return -1;
    // Colours serve as marks during the walk, 1 for not reached and 0 for done, so the real ones
    // are saved in order to be put back if the table proves too full.
    std::vector<int> anciennes;
    double lg_dec = 0;
    for (int n = ideb; n <= ifin; n++) {
        Piece e;
        if (!separateur(n)) {
            if (!charge_piece(n, &e))
                return -1;
            // The total length of the source bounds the walk: once the kept pieces exceed it by
            // more than tolC, the loop ends.
            lg_dec += longueur_elt(e.type, e.v);
        } else if (!lit_tam(n)) {
            return -1;
        }
        anciennes.push_back(l_colortam(n));
    }
    // The colour for the result is read before the marks overwrite it. After a successful run the
    // range keeps the marks.
    const int couleur = l_colortam(ideb);
    for (int n = ideb; n <= ifin; n++)
        e_colortam(1, n);

    double lg_int = 0;
    int cur = ideb, a = ideb, b = ideb;
    // valide says that the pieces walked belong to the boundary; while it is false the walk goes
    // backwards and keeps nothing. coupe says that the current entry starts at the crossing ptc,
    // and termine that the contour being followed has closed.
    bool fini = false, debut_contour = true, valide = true, coupe = false, termine = false;
    double ptdep[3] = {}, ptc[3] = {};
    // Each step leaves an entry or a crossing behind; the cap only guards against a loop.
    const long pas_max = 16L * (ifin - ideb + 2) * (ifin - ideb + 2) + 64;
    // The boundary is gathered first and appended whole, so that a full table changes nothing.
    std::vector<std::pair<Piece, int>> res;
    auto ajoute = [&](const Piece& e, int co) { res.emplace_back(e, co); };
    for (long pas = 0; !fini && lg_int <= lg_dec + tolC && pas < pas_max; pas++) {
        if (termine) {
            // The next contour not reached yet, from its separator.
            termine = false;
            int n = cur, trouve = -1;
            // The search goes round the whole range from cur, since a walk may have left its
            // starting contour and ended before contours not yet reached.
            for (int k = 0; k <= ifin - ideb; k++) {
                n = n >= ifin ? ideb : n + 1;
                if (n == cur)
                    break;
                if (separateur(n) && l_colortam(n) != 0) {
                    trouve = n;
                    break;
                }
            }
            if (trouve < 0) {
                fini = true;
                break;
            }
            cur = trouve;
            debut_contour = true;
        }
        if (separateur(cur)) {
            ajoute(Piece{}, l_couchetam(cur));
            e_colortam(0, cur);
            if (cur >= ifin) {
                termine = true;
                continue;
            }
            cur++;
            debut_contour = true;
            continue;
        }
        if (debut_contour) {
            debut_contour = false;
            coupe = false;
            // A contour begins with a test of its start against all the others. If that point is
            // outside the region, the walk goes back from it, entry by entry, until a crossing
            // leads onto the boundary.
            bornes_du_contour(ideb, ifin, cur, &a, &b);
            Piece e;
            charge_piece(cur, &e);
            for (int k = 0; k < 3; k++)
                ptdep[k] = debut_course(e)[k];
            valide = dans_region(ideb, ifin, a, b, ptdep);
            if (!valide)
                elt_moins1(ideb, ifin, &cur);
        }
        Piece e;
        if (!charge_piece(cur, &e))
            break;
        // An entry walked backwards is turned round in the copy, so that the cuts and lengths
        // below can still speak of its start and end.
        if (!valide)
            retourne(&e);
        if (coupe)
            limite_elt(e.type, e.sens, e.v, ptc, 0);
        auto suivant = [&] {
            if (valide)
                elt_plus1(ideb, ifin, &cur);
            else
                elt_moins1(ideb, ifin, &cur);
        };
        if (longueur_elt(e.type, e.v) <= tolC) {
            // Too short to cross anything: kept while valid, and the walk goes on along the
            // same contour. Taking the next index as the start of a new contour would bring
            // the walk round again over the entries before this one, copied twice.
            e_colortam(0, cur);
            if (valide && !coupe)
                ajoute(e, l_couchetam(cur));
            coupe = false;
            if (pres(fin_course(e), ptdep)) {
                termine = true;
                continue;
            }
            suivant();
            continue;
        }
        // The nearest crossing with another contour ahead of the running start.
        Piece t = e;
        // The start is moved by -2 tolC so that the crossing just used is not found again, and the
        // end by 2 tolC so that one falling right on it is not missed.
        calcul_surlong(0, t.type, t.sens, t.v, -2 * tolC);
        calcul_surlong(1, t.type, t.sens, t.v, 2 * tolC);
        double best = infiniC, px[3] = {};
        int croise = -1;
        for (int n = ideb; n <= ifin; n++) {
            if ((n >= a && n <= b) || separateur(n))
                continue;
            Piece o;
            if (!charge_piece(n, &o))
                continue;
            double p1[3] = {}, p2[3] = {};
            int nb = 0;
            const int r = intersec(t.type, o.type, t.v, o.v, p1, p2, &nb);
            if ((r != 0 && (r < 53 || r > 56)) || nb < 1)
                continue;
            if (nb > 1)
                choix_point(t.type, t.sens, t.v, p1, p2);
            // The distance to a crossing is measured along the entry, by cutting a copy there and
            // taking its length, so that arcs and segments compare alike.
            double w[9];
            for (int k = 0; k < 9; k++)
                w[k] = t.v[k];
            limite_elt(t.type, t.sens, w, p1, 1);
            const double d = longueur_elt(t.type, w);
            // A later crossing has to be nearer by more than tolC. Where two neighbouring entries
            // are crossed at their shared point, the lower index is therefore kept.
            if (d < best - tolC) {
                best = d, croise = n;
                for (int k = 0; k < 3; k++)
                    px[k] = p1[k];
            }
        }
        e_colortam(0, cur);
        if (croise >= 0) {
            limite_elt(e.type, e.sens, e.v, px, 1);
            if (valide) {
                // A remnant no longer than tolC is left out of the boundary, although the walk
                // still goes on from the crossing.
                if (longueur_elt(e.type, e.v) > tolC)
                    ajoute(e, l_couchetam(cur));
                lg_int += longueur_elt(e.type, e.v);
                if (pres(px, ptdep)) {
                    termine = true;
                    continue;
                }
                // The boundary leaves the current contour at the crossing and goes on along the
                // other one; coupe makes its entry start there.
                cur = croise;
            } else {
                int ca = 0, cb = 0;
                bornes_du_contour(ideb, ifin, croise, &ca, &cb);
                // The crossing becomes the start of the boundary if it lies in the region of the
                // remaining contours. Otherwise cur is unchanged, and the same entry is taken
                // again, backwards, from beyond this crossing.
                if (dans_region(ideb, ifin, ca, cb, px)) {
                    for (int k = 0; k < 3; k++)
                        ptdep[k] = px[k];
                    valide = true;
                    cur = croise;
                }
            }
            for (int k = 0; k < 3; k++)
                ptc[k] = px[k];
            coupe = true;
            bornes_du_contour(ideb, ifin, cur, &a, &b);
            // The separator before the contour just joined is marked done, so that the search for
            // the next contour does not start it again.
            if (a > ideb)
                e_colortam(0, a - 1);
            continue;
        }
        if (valide) {
            ajoute(e, l_couchetam(cur));
            lg_int += longueur_elt(e.type, e.v);
        }
        coupe = false;
        if (pres(fin_course(e), ptdep)) {
            termine = true;
            continue;
        }
        suivant();
    }
    // The last index after the append would be dernier_tam() plus the number of pieces, and it may
    // be at most MAXTAM - 1. From MAXTAM - 3, two pieces fit and three are refused.
    if (dernier_tam() + static_cast<long>(res.size()) > MAXTAM - 1) {
        for (int n = ideb; n <= ifin; n++)
            e_colortam(anciennes[size_t(n - ideb)], n);
        return TAM_PLEIN;
    }
    for (const auto& [e, co] : res) {
        raz_tam();
        e_fcatam(e.v);
        // The direction is written in both cases, so that it never depends on the state raz_tam
        // leaves.
        if (e.sens)
            e_sensttam();
        else
            e_senshtam();
        int pos = 0;
        const int r = ajoute_elt_tam(e.type, co, couleur, &pos);
        if (r != 0)
            return r;
    }
    if (dernier_tam() >= debut)
        *posfin = dernier_tam();
    return 0;
}

// --- Hatch path traversal ---

namespace {

struct Ent {
    int type = 0, sens = 1;
    double v[9] = {};
};

bool charge(int n, Ent* e) { return lit_caractam(n, &e->type, &e->sens, e->v) == 0; }

// Reals 12 and 13 of a hatch line hold the index of the profile entry on which its end 0 or 1
// lies. The value is stored as a double, so it is rounded to the nearest integer; r keeps -1 if
// the read does not set it.
int reel_tam(int k, int n)
{
    double r = -1;
    l_reetam(k, &r, n);
    return static_cast<int>(std::lround(r));
}

// Length along e from its running start to q (e cut to end at q).
double longueur_jusqua(const Ent& e, const double* q)
{
    // The cut is made on a copy, because the caller compares several points against the same
    // entry.
    double w[9];
    for (int k = 0; k < 9; k++)
        w[k] = e.v[k];
    limite_elt(e.type, e.sens, w, q, 1);
    return longueur_elt(e.type, w);
}

// Length along e from q to its running end.
double longueur_depuis(const Ent& e, const double* q)
{
    double w[9];
    for (int k = 0; k < 9; k++)
        w[k] = e.v[k];
    limite_elt(e.type, e.sens, w, q, 0);
    return longueur_elt(e.type, w);
}

// Appends e with that layer and colour (reversed first when inverse); the append's code.
int ajoute_piece(const Ent& e, bool inverse, int plan, int couche, int couleur)
{
    raz_tam();
    e_fcatam(e.v);
    // The direction has to be set before the reversal, since inverse_elt_tam flips the one found
    // in the buffer.
    if (e.sens)
        e_sensttam();
    else
        e_senshtam();
    if (inverse)
        inverse_elt_tam(e.type);
    int pos = 0;
    (void)plan;
    return ajoute_elt_tam(e.type, couche, couleur, &pos);
}

const double* debut_course(const Ent& e) { return e.type == 3 && !e.sens ? e.v + 3 : e.v; }
const double* fin_course(const Ent& e) { return e.type == 3 && !e.sens ? e.v : e.v + 3; }

double corde(const Ent& e)
{
    const double* a = e.v;
    const double* b = e.v + 3;
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// Common walk of the two searches; immediate: ignore ends at pt, block on a used end.
int cherche(bool immediate, int inverse, int color_test, double dist_ok, double dist_max,
            int icont1, int icont2, int ihach1, int ihach2, int ielt, const double* pt,
            int* ielts, int* isegs, int* parite, int* trouve, double* longueur)
{
    *trouve = 0;
    *longueur = 0;
    *ielts = ielt;
    int cur = ielt;
    bool premier = true;
    for (;;) {
        Ent e;
        if (!charge(cur, &e))
            break;
        // Only the part of the first entry beyond pt counts: walking forward its start is moved to
        // pt, walking backwards its end.
        if (premier)
            limite_elt(e.type, e.sens, e.v, pt, inverse ? 1 : 0);
        // If no line ends on this entry, its whole length is walked. With 7 left on the first
        // entry and a line found 4 into the second, *longueur ends at 11.
        double meilleur = longueur_elt(e.type, e.v);
        bool stop = false;
        for (int h = ihach1; h <= ihach2 && !stop; h++) {
            Ent l;
            if (!charge(h, &l))
                break;
            // The ordinary search looks through lines of another colour; the immediate one keeps
            // them, because they can block the way.
            if (!immediate && l_colortam(h) != color_test)
                continue;
            for (int par = 1; par >= 0 && !stop; par--) {
                if (reel_tam(12 + par, h) != cur)
                    continue;
                const double* q = l.v + 3 * par;
                // On the first entry, an end behind pt is not ahead of the walk and is ignored.
                if (premier && !pappa_elt(q, e.type, 1, e.v))
                    continue;
                // The line just left ends at pt itself and would otherwise be found at distance 0.
                if (immediate && distpp(q, pt) < tolC)
                    continue;
                const double lg = inverse ? longueur_depuis(e, q) : longueur_jusqua(e, q);
                if (lg > meilleur)
                    continue;
                meilleur = lg;
                *ielts = cur;
                *isegs = h;
                *parite = par;
                *trouve = !immediate || l_colortam(h) == color_test ? 1 : -1;
                // A line this close is accepted without looking for a nearer one on the same
                // entry.
                if (*longueur + meilleur + tolmC < dist_ok)
                    stop = true;
            }
        }
        *longueur += meilleur;
        if (*trouve != 0)
            break;
        // The limit is checked after whole entries, so a line found on the entry where it is
        // passed is still accepted.
        if (!immediate && *longueur > dist_max)
            break;
        if (inverse)
            elt_moins1(icont1, icont2, &cur);
        else
            elt_plus1(icont1, icont2, &cur);
        premier = false;
        // Back at the starting entry, the whole contour has been searched.
        if (cur == ielt)
            break;
    }
    // The answer is 1 for a usable line, -1 for an immediate search blocked by a line of another
    // colour, and 0 for none. The length is infinite only for 0, so callers must test *trouve
    // before comparing lengths.
    if (*trouve != 1) {
        *trouve = *trouve == -1 ? -1 : 0;
        if (*trouve == 0)
            *longueur = infiniC;
    }
    return 0;
}

// Colour c on every entry of the contour of ielt in the set idep .. ifin.
void colore_contour(int idep, int ifin, int ielt, int c)
{
    int a = ielt, b = ielt;
    while (a > idep && !separateur(a - 1))
        a--;
    while (b < ifin && !separateur(b + 1))
        b++;
    for (int n = a; n <= b; n++)
        e_colortam(c, n);
}

// Bounds of the contour of rank r in idep .. ifin; false when there is none.
bool bornes_contour(int idep, int ifin, int r, int* a, int* b)
{
    // Passing r separators leads to the contour: with separators at 4 and 9 in a range 0 .. 12,
    // rank 1 gives 5 .. 8.
    int rang = 0, n = idep;
    while (n <= ifin && rang < r) {
        if (separateur(n))
            rang++;
        n++;
    }
    if (rang != r || n > ifin)
        return false;
    *a = n;
    while (n < ifin && !separateur(n + 1))
        n++;
    *b = n;
    return true;
}

// Point of entry e met by the normal through pt; the nearer end when it misses.
void pied_normale(const Ent& e, const double* pt, double* res)
{
    const double* a = e.v;
    const double* b = e.v + 3;
    // The nearer end is stored first and stands as the answer unless a foot is found on the entry.
    const double da = distpp(pt, a), db = distpp(pt, b);
    const double* bout = da <= db ? a : b;
    for (int k = 0; k < 3; k++)
        res[k] = bout[k];
    if (e.type == 2) {
        const double dx = b[0] - a[0], dy = b[1] - a[1], l2 = dx * dx + dy * dy;
        if (l2 <= 0)
            return;
        // t is the foot's position along the segment, 0 at a and 1 at b. From (0, 0) to (10, 0)
        // with pt at (4, 3), t is 0.4 and the foot (4, 0); the height is interpolated likewise.
        const double t = ((pt[0] - a[0]) * dx + (pt[1] - a[1]) * dy) / l2;
        if (t < -tolmC || t > 1 + tolmC)
            return;
        res[0] = a[0] + t * dx, res[1] = a[1] + t * dy, res[2] = a[2] + t * (b[2] - a[2]);
        return;
    }
    const double* c = e.v + 6;
    const double r = distpp(a, c), d = distpp(pt, c);
    // From the centre every direction is normal to the arc, so none can be chosen.
    if (d <= tolmC)
        return;
    // The line through the centre meets the circle twice; the point on the side of pt is tried
    // first, then the opposite one.
    for (int s : {1, -1}) {
        const double q[3] = {c[0] + s * r * (pt[0] - c[0]) / d, c[1] + s * r * (pt[1] - c[1]) / d,
                             pt[2]};
        if (pappa_elt(q, 3, 1, e.v)) {
            for (int k = 0; k < 3; k++)
                res[k] = q[k];
            return;
        }
    }
}

}  // namespace

int recherche_hach_immediate(int inverse, int color_test, double dist_ok, int icont1, int icont2,
                             int ihach1, int ihach2, int ielt, const double* pt, int* ielts,
                             int* isegs, int* parite, int* trouve, double* longueur)
{
    // The walk has no length limit, but it stops at the nearest line end, whether that line is
    // usable or not.
    return cherche(true, inverse, color_test, dist_ok, infiniC, icont1, icont2, ihach1, ihach2,
                   ielt, pt, ielts, isegs, parite, trouve, longueur);
}

int recherche_hach(int inverse, int color_test, double dist_ok, double dist_max, int icont1,
                   int icont2, int ihach1, int ihach2, int ielt, const double* pt, int* ielts,
                   int* isegs, int* parite, int* trouve, double* longueur)
{
    return cherche(false, inverse, color_test, dist_ok, dist_max, icont1, icont2, ihach1, ihach2,
                   ielt, pt, ielts, isegs, parite, trouve, longueur);
}

int suivi_profil(int inverse, int marque, int icont1, int icont2, int ielt1, int ielt2,
                 const double* pt1, const double* pt2, int* posfin)
{
    *posfin = dernier_tam() + 1;
    Ent e;
    if (!charge(ielt1, &e))
        return -1;
    // limite_elt moves the running end when this is 1. Walking backwards, pt1 therefore cuts the
    // end, and ajoute_piece then turns the piece round so that it starts at pt1.
    const int fin_debut = inverse ? 1 : 0;
    limite_elt(e.type, e.sens, e.v, pt1, fin_debut);
    bool un_seul = false;
    // If pt2 lies on what is left of the entry after the cut, one piece is enough. Equal points
    // are excluded on purpose: they ask for a whole turn, which passe relies on.
    if (ielt2 == ielt1 && pappa_elt(pt2, e.type, 1, e.v) &&
        (std::fabs(pt1[0] - pt2[0]) > tolC || std::fabs(pt1[1] - pt2[1]) > tolC)) {
        limite_elt(e.type, e.sens, e.v, pt2, 1 - fin_debut);
        un_seul = true;
    }
    if (corde(e) > tolC)
        ajoute_piece(e, inverse, 0, l_couchetam(ielt1), l_colortam(ielt1));
    // The mark comes after the copy, which takes the entry's own colour.
    if (marque)
        e_colortam(0, ielt1);
    if (un_seul)
        return 0;
    int cur = ielt1;
    for (;;) {
        if (inverse)
            elt_moins1(icont1, icont2, &cur);
        else
            elt_plus1(icont1, icont2, &cur);
        // The last entry is not added here, because it has to be cut at pt2 first.
        if (cur == ielt2)
            break;
        if (!charge(cur, &e))
            return -1;
        ajoute_piece(e, inverse, 0, l_couchetam(cur), l_colortam(cur));
        if (marque)
            e_colortam(0, cur);
        // Coming back to the first entry without having met ielt2 ends the walk, which would
        // otherwise go round for ever.
        if (cur == ielt1)
            break;
    }
    if (!charge(ielt2, &e))
        return -1;
    limite_elt(e.type, e.sens, e.v, pt2, 1 - fin_debut);
    if (corde(e) > tolC)
        ajoute_piece(e, inverse, 0, l_couchetam(ielt2), l_colortam(ielt2));
    if (marque)
        e_colortam(0, ielt2);
    return 0;
}

int recherche_pt_contour(const double* pt, double surep, int ipro1, int ipro2, int ieltpro,
                         int icont1, int icont2, int* ieltcnt, double* ptcnt)
{
    // With no allowance the point is its own answer, and the index given belongs to the profile
    // set.
    if (surep < tolC) {
        *ieltcnt = ieltpro;
        for (int k = 0; k < 3; k++)
            ptcnt[k] = pt[k];
        return 0;
    }
    int r = 0, a = 0, b = 0;
    // The offset contour is matched by rank, so both sets must hold their contours in the same
    // order.
    num_contour(ipro1, ipro2, ieltpro, &r);
    if (!bornes_contour(icont1, icont2, r, &a, &b))
        return TAM_PLEIN;
    double best = infiniC;
    Ent choisi;
    *ieltcnt = a;
    for (int n = a; n <= b; n++) {
        Ent e;
        if (!charge(n, &e))
            return TAM_PLEIN;
        const double d = e.type == 3 ? pdistc(pt, e.v, 1) : pdistd(pt, e.v, 1);
        if (d < best) {
            best = d, choisi = e, *ieltcnt = n;
            // An entry about surep away is the one facing the point, and the search need not go
            // on.
            if (d < surep + tolmC)
                break;
        }
    }
    pied_normale(choisi, pt, ptcnt);
    return 0;
}

int seg_approche(const double* pt1, const double* pt2, int couche, int couleur, int* pos)
{
    const double v[9] = {pt1[0], pt1[1], pt1[2], pt2[0], pt2[1], pt2[2], 0, 0, 0};
    // Points that coincide in the plane add nothing; 0 is returned and *pos is left untouched, so
    // it cannot tell whether a segment was added.
    if (std::hypot(v[3] - v[0], v[4] - v[1]) <= tolC)
        return 0;
    raz_tam();
    e_fcatam(v);
    return ajoute_elt_tam(2, couche, couleur, pos);
}

int parcours_hachures(int ouvert, int contour, double dist_test, double suivimax, int approche,
                      const double* pta, double cote, double surlong, double surep, int ihach1,
                      int ihach2, int ipro1, int ipro2, int icont1, int icont2, int* posdeb,
                      int* posfin)
{
    (void)cote;
    *posdeb = *posfin = dernier_tam() + 1;
    const bool ouv = ouvert != 0;
    const int couleur = l_colortam(icont1), couche = l_couchetam(icont1);
    // contour chooses when the contours are run: -1 before the lines, 1 after them, 0 not at all.
    if (ihach2 < ihach1)
        return -1;
    // Lines too short to run with a contour pass; the first other one is the candidate.
    std::vector<char> court(static_cast<size_t>(ihach2 - ihach1 + 1), 0);
    int candidat = -1;
    for (int h = ihach1; h <= ihach2; h++) {
        Ent l;
        if (!charge(h, &l))
            break;
        if (contour != 0 && distpp(l.v, l.v + 3) < dist_test / 2)
            court[size_t(h - ihach1)] = 1;
        else if (candidat < 0)
            candidat = h;
        // Without a contour pass no line is set aside, so the first one is the candidate and the
        // rest need no look.
        if (contour == 0)
            break;
    }
    if (candidat < 0)
        return -1;
    // From here on colours are states: a profile entry is 1 until its contour has been run and
    // then 0; a hatch line is 1 while free, 0 once run and 2 when set aside as too short.
    for (int n = ipro1; n <= ipro2; n++)
        if (!separateur(n))
            e_colortam(1, n);
    int faits = 0;
    for (int h = ihach1; h <= ihach2; h++) {
        const bool c = h - ihach1 < int(court.size()) && court[size_t(h - ihach1)];
        e_colortam(c ? 2 : 1, h);
        // Short lines count as done from the start. With 10 lines of which 2 are short, the main
        // loop ends after 8 others.
        faits += c;
    }

    // Lead-in of length surlong before the running start of e (end 0) or after its end (1).
    auto prolonge = [&](const Ent& e, int bout) {
        if (surlong <= tolC)
            return;
        Ent x = e;
        calcul_surlong_parallele(bout, x.type, x.sens, x.v, surlong);
        const double* p = bout ? fin_course(e) : debut_course(e);
        x.v[2] = x.v[5] = p[2];
        int pf = 0;
        seg_approche(x.v, x.v + 3, couche, couleur, &pf);
    };
    // Open profile, pass before: the open part of the first offset contour, run once.
    double courant[3] = {};
    if (contour == -1 && ouv) {
        int o2 = icont1;
        // The open part stops before the first entry of layer 2, the closing run, which this pass
        // does not follow.
        while (o2 < icont2 && !separateur(o2 + 1) && l_couchetam(o2 + 1) != 2)
            o2++;
        Ent e1, e2;
        if (!charge(icont1, &e1) || !charge(o2, &e2))
            return 1;
        colore_contour(ipro1, ipro2, ipro1, 0);
        prolonge(e1, 0);
        for (int n = icont1; n <= o2; n++) {
            Ent e;
            if (!charge(n, &e))
                return 1;
            ajoute_piece(e, false, 0, l_couchetam(n), l_colortam(n));
            e_colortam(0, n);
        }
        prolonge(e2, 1);
        Ent der;
        // The position reached is read from the last entry appended, so it includes the lead-out
        // if there was one.
        if (charge(dernier_tam(), &der))
            for (int k = 0; k < 3; k++)
                courant[k] = fin_course(der)[k];
    }
    // An end lies on a closing entry of an open profile.
    auto sur_fermeture = [&](int h, int par) { return l_couchetam(reel_tam(12 + par, h)) == 2; };

    // First line and its entered end.
    int cour = candidat, parite = 0;
    bool ouverte = false;
    {
        double best = infiniC;
        for (int h = candidat; h <= ihach2; h++) {
            if (l_colortam(h) != 1)
                continue;
            Ent l;
            if (!charge(h, &l))
                break;
            bool fini = false;
            for (int par = 0; par <= 1; par++) {
                // Without an approach point every distance is 0, so end 0 of the candidate wins at
                // once. For an open profile the distance is replaced below: ends away from the
                // closing entries are ruled out unless the contour was run first.
                double d = approche ? distpp(l.v + 3 * par, pta) : 0;
                if (ouv)
                    d = contour == -1 || sur_fermeture(h, par) ? distpp(l.v + 3 * par, courant)
                                                               : infiniC;
                if (d < best) {
                    best = d, cour = h, parite = par;
                }
                // An end closer than dist_test is good enough, and the remaining lines are not
                // examined.
                if (d < dist_test) {
                    fini = true;
                    break;
                }
            }
            if (fini)
                break;
        }
        ouverte = ouv && contour == 0 && sur_fermeture(cour, parite);
    }
    // A whole turn of the offset contour facing pt on profile entry ielt, marking it done.
    auto passe = [&](int ielt, const double* pt, bool liaisons) -> bool {
        int ec = 0, pf = 0;
        double pc[3];
        if (recherche_pt_contour(pt, surep, ipro1, ipro2, ielt, icont1, icont2, &ec, pc) != 0)
            return false;
        colore_contour(ipro1, ipro2, ielt, 0);
        if (liaisons && surep > tolC)
            seg_approche(pt, pc, couche, couleur, &pf);
        // The same entry and the same point given twice ask suivi_profil for one whole turn, and
        // its mark colours the offset entries 0.
        if (suivi_profil(0, 1, icont1, icont2, ec, ec, pc, pc, &pf) != 0)
            return false;
        if (liaisons && surep > tolC)
            seg_approche(pc, pt, couche, couleur, &pf);
        // With links the path returns to the profile point, without them it stays on the offset
        // contour.
        for (int k = 0; k < 3; k++)
            courant[k] = liaisons ? pt[k] : pc[k];
        return true;
    };
    if (contour == -1) {
        Ent l;
        if (!charge(cour, &l))
            return 1;
        const double* pe = l.v + 3 * parite;
        if (!ouv && !passe(reel_tam(12 + parite, cour), pe, false))
            return 1;
        int pf = 0;
        seg_approche(courant, pe, couche, couleur, &pf);
    }
    // inverse is the direction along the profile from one line to the next, and retour is 1 while
    // a line is being run back. plonge marks a start not linked to the line before.
    int inverse = 1, retour = 0;
    bool plonge = contour != -1;
    int voisin = -1, voisin_elt = -1, voisin_inverse = 0;
    double voisin_pt[3] = {};
    const double dok = 2 * dist_test;
    for (;;) {
        Ent l;
        if (!charge(cour, &l))
            break;
        // The line is entered at end parite and left at the other: for parite 0, real 12 gives the
        // entry side and real 13 the exit side. The swap below makes the points run that way too.
        const int sortie = reel_tam(13 - parite, cour), entree = reel_tam(12 + parite, cour);
        if (parite)
            for (int k = 0; k < 3; k++)
                std::swap(l.v[k], l.v[3 + k]);
        if (plonge && ouverte) {
            Ent x = l;
            x.type = 2;
            prolonge(x, 0);
        } else if (plonge && voisin >= 0) {
            // The path starts at the neighbour's end found earlier and follows the profile to the
            // point where this line is entered.
            int pf = 0;
            suivi_profil(voisin_inverse, 0, ipro1, ipro2, voisin_elt, entree, voisin_pt, l.v,
                         &pf);
        }
        plonge = false;
        voisin = -1;
        ajoute_piece(l, false, 0, couche, couleur);
        e_colortam(0, cour);
        const double* ps = l.v + 3;
        // When a line first arrives at a contour not yet run, that contour is run from there, with
        // links out and back.
        if (contour == -1 && l_colortam(sortie) == 1 && !passe(sortie, ps, true))
            return 1;
        int r0 = 0;
        num_contour(ipro1, ipro2, sortie, &r0);
        // For a pass after the lines, the contour waits until fewer than two ends of free lines
        // remain on it. The first contour of an open profile is left for the end of the function.
        if (contour == 1 && l_colortam(sortie) == 1 && !(ouv && r0 == 0)) {
            int a = sortie, b = sortie, libres = 0;
            while (a > ipro1 && !separateur(a - 1))
                a--;
            while (b < ipro2 && !separateur(b + 1))
                b++;
            for (int h = ihach1; h <= ihach2; h++)
                if (l_colortam(h) == 1)
                    for (int k = 12; k <= 13; k++) {
                        const int el = reel_tam(k, h);
                        libres += el >= a && el <= b;
                    }
            if (libres < 2 && !passe(sortie, ps, true))
                return 1;
        }
        // Once every line is counted, no further link is looked for.
        if (++faits > ihach2 - ihach1)
            break;
        int e1 = 0, s1 = 0, p1 = 0, t1 = 0, e2 = 0, s2 = 0, p2 = 0, t2 = 0;
        double lg1 = infiniC, lg2 = infiniC;
        auto deux = [&](double dmax) {
            if (suivimax > tolmC) {
                recherche_hach(inverse, 1, dok, dmax, ipro1, ipro2, ihach1, ihach2, sortie, ps,
                               &e2, &s2, &p2, &t2, &lg2);
                recherche_hach(1 - inverse, 1, dok, dmax, ipro1, ipro2, ihach1, ihach2, sortie,
                               ps, &e1, &s1, &p1, &t1, &lg1);
            } else {
                recherche_hach_immediate(inverse, 1, dok, ipro1, ipro2, ihach1, ihach2, sortie,
                                         ps, &e2, &s2, &p2, &t2, &lg2);
                recherche_hach_immediate(1 - inverse, 1, dok, ipro1, ipro2, ihach1, ihach2,
                                         sortie, ps, &e1, &s1, &p1, &t1, &lg1);
            }
        };
        // A short search comes first; the full distance suivimax is tried only if neither
        // direction found a line.
        deux(4 * dist_test);
        if (t1 != 1 && t2 != 1 && suivimax > tolmC)
            deux(suivimax);
        if (t1 == 1 || t2 == 1) {
            int ef, sf, pf;
            // The shorter link wins. Going the other way, which also wins a tie, flips inverse for
            // the lines that follow.
            if (t2 == 1 && (t1 != 1 || lg2 < lg1))
                ef = e2, sf = s2, pf = p2;
            else
                ef = e1, sf = s1, pf = p1, inverse = 1 - inverse;
            Ent n;
            if (!charge(sf, &n))
                break;
            int pos = 0;
            // The link follows the profile itself from the end of this line to the chosen end of
            // the next one, without marking the entries.
            suivi_profil(inverse, 0, ipro1, ipro2, sortie, ef, ps, n.v + 3 * pf, &pos);
            cour = sf, parite = pf, retour = 0;
            continue;
        }
        if (retour == 0 && suivimax > tolmC) {
            const int num = [&] { int r = 0; num_contour(ipro1, ipro2, entree, &r); return r; }();
            bool ok = false;
            // At a dead end, the contour on which this line was entered is examined: if a free
            // line ending there has a free line within reach, it pays to go back.
            for (int h = ihach1; h <= ihach2 && !ok; h++) {
                if (l_colortam(h) != 1)
                    continue;
                Ent c;
                if (!charge(h, &c))
                    break;
                for (int par = 0; par <= 1 && !ok; par++) {
                    const int el = reel_tam(12 + par, h);
                    int r = -1;
                    num_contour(ipro1, ipro2, el, &r);
                    if (r != num)
                        continue;
                    for (int sens = 0; sens <= 1 && !ok; sens++) {
                        int a, b, c2, t = 0;
                        double lg;
                        recherche_hach(sens, 1, dok, suivimax, ipro1, ipro2, ihach1, ihach2, el,
                                       c.v + 3 * par, &a, &b, &c2, &t, &lg);
                        ok = t == 1;
                    }
                }
            }
            if (ok) {
                retour = 1;
                // The line is appended a second time with its ends exchanged, and the count is
                // lowered because it will be counted again. retour prevents a second return in a
                // row.
                faits--;
                parite = 1 - parite;
                continue;
            }
        }
        retour = 0;
        int libre = -1, bout_ouvert = -1;
        for (int h = ihach1; h <= ihach2; h++)
            if (l_colortam(h) == 1) {
                // For an open profile a line reaching the closing run is preferred, since it can
                // be entered from the open side.
                if (!ouv) {
                    libre = h;
                    break;
                }
                if (sur_fermeture(h, 0) || sur_fermeture(h, 1)) {
                    libre = h, bout_ouvert = sur_fermeture(h, 0) ? 0 : 1;
                    break;
                }
                libre = h;  // the last free line when none reaches a closing entry
            }
        if (libre < 0)
            break;
        Ent c;
        if (!charge(libre, &c))
            break;
        double best = infiniC;
        int gagne = -1, e[4], s[4], p[4], t[4];
        double lg[4];
        ouverte = bout_ouvert >= 0;
        for (int k = 0; k < 4 && !ouverte; k++) {
            // k covers both ends and both directions: 0 and 1 are end 0 forward and backward, 2
            // and 3 the same for end 1. So k / 2 gives the end back and k % 2 the direction.
            const int par = k / 2, sens = k % 2 ? 1 : 0;
            recherche_hach(sens, 1, dok, suivimax, ipro1, ipro2, ihach1, ihach2,
                           reel_tam(12 + par, libre), c.v + 3 * par, &e[k], &s[k], &p[k], &t[k],
                           &lg[k]);
            if (t[k] == 1 && (lg[k] < best || (k == 3 && lg[k] <= best)))
                best = lg[k], gagne = k;
        }
        parite = ouverte ? bout_ouvert : 0;
        if (gagne >= 0) {
            parite = gagne / 2;
            Ent n;
            if (charge(s[gagne], &n)) {
                voisin = s[gagne];
                voisin_elt = e[gagne];
                // The search went from the line to its neighbour, while the path runs from the
                // neighbour to the line, hence the opposite direction.
                voisin_inverse = 1 - (gagne % 2);
                for (int k = 0; k < 3; k++)
                    voisin_pt[k] = n.v[3 * p[gagne] + k];
            }
        }
        // A separator marks the break in the path; the buffer is cleared so that it carries no
        // leftover points.
        raz_tam();
        int pos = 0;
        ajoute_elt_tam(0, couche, couleur, &pos);
        cour = libre;
        plonge = true;
    }
    // Open profiles, pass after: a whole turn of the first offset contour from its first entry
    // (the last of its closing run when it holds nothing else).
    if (contour == 1 && ouv) {
        int o = icont1, fin = icont1;
        while (fin < icont2 && !separateur(fin + 1))
            fin++;
        bool que_fermeture = true;
        for (int n = icont1; n <= fin; n++)
            que_fermeture = que_fermeture && l_couchetam(n) == 2;
        if (que_fermeture)
            o = fin;
        Ent e;
        if (!charge(o, &e))
            return 1;
        raz_tam();
        int pos = 0;
        ajoute_elt_tam(0, couche, couleur, &pos);
        prolonge(e, 0);
        // Starting and finishing at the same point of entry o gives the whole turn, closing run
        // included.
        if (suivi_profil(0, 1, icont1, icont2, o, o, debut_course(e), debut_course(e), &pos) != 0)
            return 1;
    }
    *posfin = dernier_tam();
    return 0;
}
