// Profile input: the input record, the step machine of the profile dialogue with its back
// stack, the approach and retreat vectors, the plane of work and the message read.
#include <cmath>
#include <cstring>

#include "agc_bdd.h"
#include "ba_mon.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_boi.h"
#include "ba_pro.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_pro.h"
#include "ge_tgt.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"

namespace {

// Turns picks, a lasso or typed answers into a list of profile references with their plane,
// altitude and depth, then asks for approach and retreat vectors if wanted. Dialogue moves from
// step to step until FINI, keeping a stack of the steps left for the way back, and resultat() then
// builds s->lprof. agc_alloue_saisie_profil runs Dialogue, then Vecteurs, and starts over when the
// user goes back from the approach. The record must first go through agc_init_cree_profil, and
// agc_desalloue_saisie_profil releases its list. Many calls take arguments from the shared bufi
// array, so the slots are filled just before each call.
bool special(int type) { return type == 1 || type == 6 || type == 9 || type == 19 || type == 200; }
bool sans_bouts(int type) { return type == 6 || type == 9 || type == 19; }

void copie3(double* d, const double* s)
{
    for (int i = 0; i < 3; ++i)
        d[i] = s[i];
}
void oppose3(double* d, const double* s)
{
    for (int i = 0; i < 3; ++i)
        d[i] = -s[i];
}

// What each element mask gives: the filter of the first pick, the element-kind switches kept
// during the lasso (segments, arcs, curves, circles) and whether points stay on at the first pick.
struct Masque {
    int filtre;
    bool seg, arc, bez, cer, pts;
};
// Indexed by s->masq, which lance() checks to be 0 to 9 before it copies a row. Row 2, the default
// set by agc_init_cree_profil, filters the first pick with 67 and keeps all four element kinds in
// the lasso, with points off at the pick.
constexpr Masque masques[10] = {
    {53, true, true, false, true, false},   {66, true, true, true, false, false},
    {67, true, true, true, true, false},    {6, false, false, false, true, false},
    {9, false, false, false, false, false}, {33, false, false, false, false, false},
    {39, false, false, false, true, false}, {22, true, true, false, true, false},
    {53, true, true, false, true, true},    {155, true, true, false, true, true},
};

// One end of the chain: its point with the travel direction there (into the chain at its start,
// out of it at its end), and the other extremity of the same element with the direction this
// end would have there.
struct Bout {
    // Both extremities are kept with their directions so that reversing an end is a plain swap of
    // pt with loin and dir with dirloin, without reading the element again.
    double pt[3], dir[3], loin[3], dirloin[3];
};

// Step 2 sets NOUVEAU, EXISTANT or SPECIAL from the picked element and step 12 sets LASSO. The
// value decides how resultat() builds the list and what efface_retour() removes. A lasso that
// yields profiles ends as NOUVEAU.
enum Genre { AUCUN, NOUVEAU, EXISTANT, SPECIAL, LASSO };
enum { FINI = 0 };
// The longest route, 1, 2, 10, 3, 11, 4, 7, 5, 6, leaves five entries on the stack (1, 2, 3, 4 and
// 5), since a step left with va() is not pushed.
constexpr int MAX_PILE = 12;

// The record s belongs to the caller and receives the answers while the steps run. A step that
// returns without calling avance, va, recule or termine leaves etape unchanged, so the loop in
// lance() asks the same question again.
struct Dialogue {
    AGC_SAISIE_PROFIL* s;
    Masque masque{};
    AGC_ELT premier{}, dernier{}, courant{};
    bool premier_lu = false, dernier_lu = false;
    Genre genre = AUCUN;
    int type_special = 0;  // the element type (100 for a point), negated inside a profile
    int ext_special = 0;
    Bout debut{}, fin{};
    int pile[MAX_PILE] = {};
    int nb_pile = 0;
    int etape = 2;
    int reponse = 0;
    bool abandon = false;  // typed at the first prompt with retour: no profile, nothing drawn
    int fen = 0;           // window of the first pick
    double pick[2] = {};
    CREATION_BOITE boite{};
    AGT_ENTREE ent{};
    AGT_RECHERCHE rech{};

    // Step moves: forward pushes the step being left, `va` goes on without pushing.
    void avance(int suivante)
    {
        if (nb_pile < MAX_PILE) pile[nb_pile++] = etape;
        etape = suivante;
    }
    void va(int suivante) { etape = suivante; }
    void recule()
    {
        reponse = 0;
        // With nothing pushed there is no step to return to, so the dialogue ends with 35, the
        // answer step 2 also gives when s->points is off.
        if (nb_pile == 0) {
            reponse = 35;
            etape = FINI;
            return;
        }
        etape = pile[--nb_pile];
    }
    void termine(int r)
    {
        reponse = r;
        etape = FINI;
    }

    // The optional questions keep a fixed order: end point (4), plane (7), altitude (5), depth
    // (6). With points 0 and plan, altitude and profon 1, the route is 7, 5, 6. Depth is reached
    // only through the altitude step, so profon alone asks nothing.
    int apres_profil() const
    {
        return s->points ? 4 : s->plan ? 7 : s->altitude ? 5 : FINI;
    }
    int apres_point_fin() const { return s->plan ? 7 : s->altitude ? 5 : FINI; }
    int apres_plan() const { return s->altitude ? 5 : FINI; }
    int apres_altitude() const { return s->profon ? 6 : FINI; }

    int demande(int genre_entree, int message, int groupe, int filtre, int mode)
    {
        // The cursor feedback is armed for picks only, not for the question.
        if (filtre >= 0) init_mask_flying_enculator(0, 0, filtre, mode, 0, 0);
        bufi[0] = message;
        bufi[1] = groupe;
        int r = agt_entree(genre_entree, &ent);
        if (filtre >= 0) annule_mask_flying_enculator();
        return r;
    }
    bool tape() const { return ent.iclav != 0; }
    bool dans_fenetre() const { return ent.iclav == 0 && ent.fen > 0; }
    int cherche(int filtre, int mode)
    {
        // The filter and mode reach the search through bufi[2] and bufi[5]. The position is the
        // one the last demande() left in ent, and the element found comes back in rech.
        bufi[2] = filtre;
        bufi[5] = mode;
        return agt_recherche(ent.fen, ent.xut, ent.yut, &rech);
    }

    // Feedback of the chain ends and of the highlighted elements.
    void trace_elt(int elt, int mode)
    {
        bufi[1] = mode;
        agt_trace_elt(elt);
    }
    void efface_elt(int elt)
    {
        trace_elt(elt, -16);
        trace_elt(elt, 0);
    }
    void trace_bout(const Bout& b, int marque, int fleche, int couleur, int mode)
    {
        AGT_TRACER t{};
        double p[3], v[3];
        copie3(p, b.pt);
        copie3(v, b.dir);
        t.pt = p;
        t.ps = v;
        bufi[0] = 0;
        bufi[1] = mode;
        bufi[2] = s->nplanusi;
        agt_trace(-marque, couleur, t);
        // The same three slots are filled again for the arrow, so the second trace does not depend
        // on what the first call left in bufi.
        bufi[0] = 0;
        bufi[1] = mode;
        bufi[2] = s->nplanusi;
        agt_trace(-fleche, couleur, t);
    }
    void trace_debut(int mode) { trace_bout(debut, 1, 11, premier.couleur, mode); }
    void trace_fin(int mode) { trace_bout(fin, 2, 14, dernier.couleur, mode); }

    // The chain starts (or ends) at extremity k (0 start, 1 end) of e.
    static void bout_depart(Bout& b, const AGC_ELT& e, int k)
    {
        copie3(b.pt, e.elt + 3 * k);
        copie3(b.loin, e.elt + 3 * (1 - k));
        // e.tgt holds the start direction in 0 to 2 and the end direction in 3 to 5. Leaving a
        // segment (0,0) to (10,0) from its end, k is 1: pt is (10,0), dir is (-1,0), loin is (0,0)
        // and dirloin is (1,0).
        if (k == 0) {
            copie3(b.dir, e.tgt);
            oppose3(b.dirloin, e.tgt + 3);
        } else {
            oppose3(b.dir, e.tgt + 3);
            copie3(b.dirloin, e.tgt);
        }
    }
    static void bout_arrivee(Bout& b, const AGC_ELT& e, int k)
    {
        copie3(b.pt, e.elt + 3 * k);
        copie3(b.loin, e.elt + 3 * (1 - k));
        // An arrival points out of the element, so the signs are the reverse of a departure.
        // Arriving at the start of the segment (0,0) to (10,0), k is 0: pt is (0,0) and dir is
        // (-1,0), the negated start tangent.
        if (k == 1) {
            copie3(b.dir, e.tgt + 3);
            oppose3(b.dirloin, e.tgt);
        } else {
            oppose3(b.dir, e.tgt);
            copie3(b.dirloin, e.tgt + 3);
        }
    }
    // Used when the last element is also the first and the end lies on the start point. The end
    // then takes the travel direction of the start instead of one pointing out of the element; its
    // pt and loin stay as they are.
    void directions_du_debut()
    {
        copie3(fin.dir, debut.dir);
        copie3(fin.dirloin, debut.dirloin);
    }

    int lit(int elt, AGC_ELT* e) { return agc_lit_elt_repere(s->nplanusi, elt, e); }

    void etape1()
    {
        int r = demande(3, 119, s->nover, 1, -1);
        if (r) {
            termine(r);
            return;
        }
        // s->choix makes the point optional: a typed answer, or a pick that finds nothing, goes on
        // to step 2 with itabpa untouched. Without choix both cases give warning 139 and the
        // question is asked again.
        if (tape() && s->choix) return avance(2);
        if (dans_fenetre() && cherche(1, 0) > 0) {
            s->itabpa = rech.pos1;
            return avance(2);
        }
        agt_warning(139);
        if (s->choix) avance(2);
    }

    void etape2()
    {
        int r = demande(3, s->nomess, s->nover, masque.filtre, 2);
        if (r == RETOUR) {
            if (!s->points) return termine(35);
            // Going back to step 1 forgets the start point, so a point then skipped through choix
            // does not leave the earlier pick in the record.
            s->itabpa = MAXELT_gen;
            return recule();
        }
        if (r) return termine(r);
        if (tape()) {
            if (s->retour) {
                abandon = true;
                termine(0);
            }
            return;
        }
        if (!dans_fenetre()) return;
        fen = ent.fen;
        pick[0] = ent.xut;
        pick[1] = ent.yut;
        // The switch is turned off for this one search when the mask excludes points, and put back
        // at once, before any of the returns below.
        const int points = bstate[BS_POINTTROU];
        if (!masque.pts) bstate[BS_POINTTROU] = 0;
        int n = cherche(masque.filtre, 2);
        bstate[BS_POINTTROU] = points;
        if (n <= 0) {
            if (s->lasso) avance(12);
            return;
        }
        const int elt = rech.pos1;
        // The plane has to be set before lit(), which reads the element in the frame of
        // s->nplanusi.
        s->nplanusi = rech.npl1;
        int res = lit(elt, &premier);
        if (res) {
            agt_warning(res);
            return;
        }
        premier_lu = true;
        const int type = premier.type;
        if (special(type)) {
            genre = SPECIAL;
            // Type 1 is held as 100 and type_resultat() turns it back into 1. The sign records
            // membership: a type 19 element already inside a profile becomes -19, which lance()
            // and efface_retour() treat as existing.
            type_special = type == 1 ? 100 : type;
            if (l_prof(elt)) type_special = -type_special;
            dernier = premier;
            ext_special = type == 200 ? rech.ext1 : 0;
            trace_elt(elt, 16);
            return avance(apres_profil());
        }
        if (l_prof(elt)) {
            genre = EXISTANT;
            s->iprof = elt;
            agt_trace_profil(elt);
            int a = elt, b = elt;
            agc_debut_fin_profil(elt, &a, &b);
            // The ends may come back negative, so the absolute value is the element index. premier
            // and dernier then frame the whole profile, whichever of its elements was picked.
            lit(std::abs(a), &premier);
            lit(std::abs(b), &dernier);
            dernier_lu = true;
            return avance(apres_profil());
        }
        genre = NOUVEAU;
        // An ext1 of 2 selects extremity 1, the end of the element; other values select its start.
        // The chain has a single element at this point, so fin is a copy of debut until step 3
        // gives the real end.
        bout_depart(debut, premier, rech.ext1 == 2 ? 1 : 0);
        fin = debut;
        trace_elt(elt, 16);
        trace_debut(16);
        courant = premier;
        avance(10);
    }

    void etape3()
    {
        int r = demande(2, s->nomess + 1, s->nover, 66, 2);
        if (r == RETOUR) {
            trace_debut(-16);
            efface_elt(premier.pos_bdd);
            return recule();
        }
        if (r) return termine(r);
        if (ent.fen <= 0 || cherche(66, 2) <= 0) return;
        const int elt = rech.pos1;
        // Read into a local, so that a failed read or an element already in a profile leaves
        // dernier as it was.
        AGC_ELT e;
        int res = lit(elt, &e);
        if (res) {
            agt_warning(res);
            return;
        }
        if (l_prof(elt)) {
            agt_warning(122);
            return;
        }
        dernier = e;
        dernier_lu = true;
        bout_arrivee(fin, dernier, rech.ext1 == 2 ? 1 : 0);
        if (dernier.pos_bdd == premier.pos_bdd && agm_test_pts_confondu(fin.pt, debut.pt))
            directions_du_debut();
        trace_elt(elt, 16);
        trace_fin(16);
        courant = dernier;
        avance(11);
    }

    // Steps 10 and 11: accept, walk one way or the other, or reverse the current end.
    void etape_extension(bool au_debut)
    {
        Bout& b = au_debut ? debut : fin;
        auto efface = [&] {
            if (au_debut)
                trace_debut(-16);
            else
                trace_fin(-16);
            efface_elt(courant.pos_bdd);
        };
        auto retrace = [&] {
            trace_elt(courant.pos_bdd, 16);
            if (au_debut)
                trace_debut(16);
            else
                trace_fin(16);
        };
        int r = demande(1, 736, 0, -1, 0);
        if (r == RETOUR) {
            efface();
            return recule();
        }
        if (r) return termine(r);
        if (ent.ires == 1) {
            if (au_debut) {
                // The accepted element becomes the first and fin restarts from debut. If its two
                // extremities coincide it closes on itself, so it is also the last element and
                // step 3 is skipped. va() is used because step 2 is already on the stack for the
                // way back.
                premier = courant;
                fin = debut;
                if (agm_test_pts_confondu(courant.elt, courant.elt + 3)) {
                    dernier = courant;
                    dernier_lu = true;
                    return va(apres_profil());
                }
                return va(3);
            }
            dernier = courant;
            return va(apres_profil());
        }
        if (ent.ires == 4) {
            efface();
            double t[3];
            copie3(t, b.pt), copie3(b.pt, b.loin), copie3(b.loin, t);
            copie3(t, b.dir), copie3(b.dir, b.dirloin), copie3(b.dirloin, t);
            return retrace();
        }
        if (ent.ires != 2 && ent.ires != 3) return;
        // The old highlight must go before courant and the end change below. When the walk reports
        // an error or warning, courant keeps its element and retrace() draws it again.
        efface();
        agc_affecte_etat_profil(0, s);
        int elt = courant.pos_bdd, orientation = 0;
        // Answers 2 and 3 become a direction relative to the end being moved: -1 and 0 at the
        // start of the chain, 0 and 1 at its end.
        int res = agc_suivant_precedent(ent.ires - (au_debut ? 3 : 2), *s, &elt, b.pt, b.loin,
                                        &orientation);
        if (res < 0)
            agt_error(res);
        else if (res > 0)
            agt_warning(res);
        else if (lit(elt, &courant) == 0) {
            if (au_debut) {
                bout_depart(b, courant, orientation == 1 ? 0 : 1);
                premier = courant;
            } else {
                bout_arrivee(b, courant, orientation == 1 ? 0 : 1);
                dernier = courant;
                if (courant.pos_bdd == premier.pos_bdd && agm_test_pts_confondu(b.pt, debut.pt))
                    directions_du_debut();
            }
        }
        retrace();
    }

    void efface_fin_de_chaine()
    {
        if (genre == NOUVEAU && !sans_bouts(premier.type)) trace_fin(-16);
        // dernier_lu keeps this from touching an element that was never read, as with a special
        // element, where dernier is only a copy of premier.
        if (dernier_lu) trace_elt(dernier.pos_bdd, 0);
    }

    void etape4()
    {
        int r = demande(3, 120, s->nover, 1, -1);
        if (r == RETOUR) {
            efface_fin_de_chaine();
            return recule();
        }
        if (r) return termine(r);
        if (tape() && s->choix) return avance(apres_point_fin());
        if (dans_fenetre() && cherche(1, 0) > 0) {
            s->itabpr = rech.pos1;
            return avance(apres_point_fin());
        }
        agt_warning(139);
        if (s->choix) avance(apres_point_fin());
    }

    // Shared by the plane and altitude steps. With s->points the way back leads to step 4, so the
    // end point is forgotten and the chain stays highlighted. Without it the way back leads to the
    // choice of the chain, so the feedback of its end is removed.
    void retour_altitude()
    {
        if (!s->points)
            efface_fin_de_chaine();
        else
            s->itabpr = MAXELT_gen;
        recule();
    }

    // The z of the picked extremity in the plane of the profile, shown after message `message`.
    double cote_choisie(int elt, int ext, int message)
    {
        AGC_ELT e;
        lit(elt, &e);
        const double z = ext == 2 ? e.elt[5] : e.elt[2];
        char texte[AGC_TEXTE] = "", valeur[64] = "";
        // agc_litmess takes its second argument from bufi[1] and calls agc_raz_buf before
        // returning, so the slots for agt_affiche are filled only after it.
        bufi[1] = 0;
        agc_litmess(message, texte);
        ags_str_ftoa(valeur, z, 8, 4);
        // The room left is counted from the current length, less one for the terminator that
        // strncat adds, so a long message cuts the value short instead of writing past texte.
        std::strncat(texte, " ", sizeof texte - std::strlen(texte) - 1);
        std::strncat(texte, valeur, sizeof texte - std::strlen(texte) - 1);
        bufi[0] = 1;
        bufi[1] = 1;
        agt_affiche(texte);
        return z;
    }

    void etape5()
    {
        // altitude equal to 2 looks at the profile altitude, other values at the current altitude.
        // If the matching state is set, the step answers itself and leaves with va(), so going
        // back from the depth does not land on a question that was not asked.
        const bool depuis_etat = s->altitude == 2 ? bstate[BS_ALTA_PROFIL_ETAT] != 0 : bstate[BS_ALTA_ALTITUDE_COURANTE] != 0;
        if (depuis_etat) {
            s->alta = s->altitude == 2 ? rstate[RS_ALTA_PROFIL] : rstate[RS_ALTITUDE];
            s->iextra = 1;
            return va(apres_altitude());
        }
        int r = demande(3, s->altitude == 2 ? 827 : 225, 0, 71, 2);
        if (r == RETOUR) return retour_altitude();
        if (r) return termine(r);
        if (tape()) {
            s->alta = ent.tabvn[0];
            s->iextra = 1;
            return avance(apres_altitude());
        }
        if (!dans_fenetre()) return;
        // Unlike in the depth step, a pick that meets no element is accepted here: itaba becomes
        // MAXELT_gen and alta keeps its value.
        if (cherche(71, 2) <= 0) {
            s->itaba = MAXELT_gen;
        } else {
            s->iextra = rech.ext1 == 2 ? 1 : 0;
            s->itaba = rech.pos1;
            s->alta = cote_choisie(rech.pos1, rech.ext1, 226);
        }
        avance(apres_altitude());
    }

    void etape6()
    {
        if (bstate[BS_ALTP_PROFIL_ETAT]) {
            s->altp = rstate[RS_ALTP_PROFIL];
            s->iextrp = 1;
            return va(FINI);
        }
        int r = demande(3, 380, 0, 71, 2);
        if (r == RETOUR) {
            s->iextra = 1;
            s->itaba = MAXELT_gen;
            return recule();
        }
        if (r) return termine(r);
        if (tape()) {
            // A typed depth may be zero or fall below it by less than tolmC. A value such as -5
            // gives message 225 and the question is asked again.
            if (ent.tabvn[0] > -tolmC) {
                s->altp = ent.tabvn[0];
                s->iextrp = 1;
                return va(FINI);
            }
            dispe(225, 0, 0);
            return;
        }
        if (!dans_fenetre() || cherche(71, 2) <= 0) return;
        s->iextrp = rech.ext1 == 2 ? 1 : 0;
        s->itabp = rech.pos1;
        s->altp = cote_choisie(rech.pos1, rech.ext1, 380);
        va(FINI);
    }

    void etape7()
    {
        bufi[0] = 1;
        bufi[2] = s->nplanusi;
        bufi[3] = s->tyref;
        int r = agc_caracteristiques_plan(&s->nplanusi);
        if (r == RETOUR) return retour_altitude();
        if (r) return termine(r);
        // Left with va(), so going back from the altitude lands on the step before the plane, not
        // on the plane itself.
        va(apres_plan());
    }

    void etape12()
    {
        init_moni_manip(&boite);
        boite.flag_pt = 1;
        // The position picked in step 2, where no element was found, is handed over with its
        // window as the point the box starts from.
        boite.f1 = fen;
        boite.npl = s->nplanusi;
        boite.box.pmi.pt[0] = pick[0];
        boite.box.pmi.pt[1] = pick[1];
        int r = moni_manip(&boite);
        if (r == RETOUR) return recule();
        if (r) return termine(r);
        genre = LASSO;
        va(apres_profil());
    }

    void efface_retour()
    {
        if (genre == EXISTANT || (genre == SPECIAL && type_special < 0)) {
            agt_trace_profil(premier.pos_bdd);
            return;
        }
        if (genre == NOUVEAU) {
            trace_debut(-16);
            if (dernier_lu) trace_fin(-16);
        }
        if (premier_lu) efface_elt(premier.pos_bdd);
        // A chain of one element has the same pos_bdd at both ends and is erased once.
        if (dernier_lu && dernier.pos_bdd != premier.pos_bdd) efface_elt(dernier.pos_bdd);
    }

    int alloue_un_profil(AGC_REF_PROFIL ref)
    {
        // Room for one reference. The size has to agree with agc_desalloue_saisie_profil, which
        // frees nbprof times 16 bytes. nbprof becomes 1 only after the allocation succeeds.
        s->lprof = static_cast<AGC_REF_PROFIL*>(mallocC(16));
        if (!s->lprof) return AGC_ERR_ALLOCATION;
        s->lprof[0] = ref;
        s->nbprof = 1;
        return 0;
    }

    void resultat_lasso()
    {
        // A kind the mask excludes is forced to 0, and one it keeps follows the user's current
        // switch. The values are read before the state is saved and reset, applied for the box
        // search alone, then dropped by recupere_etat_a_t.
        const int v9 = masque.seg ? bstate[BS_DROITE] : 0, v10 = masque.arc ? bstate[BS_CERCLE] : 0;
        const int v34 = masque.bez ? bstate[BS_COURBE] : 0, v307 = masque.cer ? bstate[BS_TRICER] : 0;
        sup_elts_manipes(fen, 0);
        memorise_annule_etat_a_t();
        bstate[BS_DROITE] = v9;
        bstate[BS_CERCLE] = v10;
        bstate[BS_COURBE] = v34;
        bstate[BS_TRICER] = v307;
        ecr_eff_bit_mani(1, &boite);
        recupere_etat_a_t();
        lasso_traite_profil(0, fen, s);
        // An empty lasso falls back on a search around the first pick; error 121 is given only if
        // that leaves the list empty too.
        if (s->nbprof == 0) recherche_plus_proche_seg_arc(0, s->nplanusi, fen, pick, s);
        if (s->nbprof == 0) {
            agt_erreur(121);
            return;
        }
        // Closed profiles turn counter-clockwise; the word tells whether they agree.
        const int etat = istate[IS_PROFIL];
        int mot = etat;
        enum { PAREIL, CHANGE, MIXTE } accord = PAREIL;
        // The final word differs from etat only if mot stayed different after each profile. If the
        // first call changes mot and the second brings it back to etat, accord goes from CHANGE to
        // MIXTE and etat is kept for the whole list.
        for (int i = 0; i < s->nbprof; ++i) {
            AGC_REF_PROFIL& p = s->lprof[i];
            int d = p.debut, id = p.invdeb, f = p.fin, ifn = p.invfin;
            oriente_trigo_profil_ferme(s->eta.oui_3d, s->nplanusi, &d, &id, &f, &ifn, &mot);
            p = {d, id, f, ifn};
            if (i == 0)
                accord = mot == etat ? PAREIL : CHANGE;
            else if ((accord == PAREIL && mot != etat) || (accord == CHANGE && mot == etat))
                accord = MIXTE;
            if (accord == MIXTE) mot = etat;
        }
        s->eta.profil = mot;
        genre = NOUVEAU;
    }

    // Builds the result; true when an error was found.
    bool resultat()
    {
        if (genre == LASSO) {
            resultat_lasso();
            return false;
        }
        const int elt = premier.pos_bdd;
        if (genre == EXISTANT)
            return alloue_un_profil({premier.pos_bdd, l_sinv(premier.pos_bdd), dernier.pos_bdd,
                                     l_sinv(dernier.pos_bdd)}) != 0;
        if (genre == SPECIAL) {
            // Only an element outside any profile is written here; one already inside is just
            // referenced.
            if (type_special > 0) agc_ecrit_un_elt_profil(elt, MAXELT_gen, MAXELT_gen);
            return alloue_un_profil({elt, ext_special, elt, ext_special}) != 0;
        }
        if (genre != NOUVEAU) return false;
        // A flag of 0 means the element runs from its own start to its end. The first is compared
        // with the point the chain leaves from, the last with the far point it comes from:
        // arriving at (10,0) on the segment (0,0) to (10,0), fin.loin is (0,0), so invfin is 0.
        const int invdeb = agm_test_pts_confondu(premier.elt, debut.pt) ? 0 : 1;
        const int invfin = agm_test_pts_confondu(dernier.elt, fin.loin) ? 0 : 1;
        if (alloue_un_profil({elt, invdeb, dernier.pos_bdd, invfin})) return true;
        // Unless open profiles are allowed, the two outer points of the chain, chosen by the
        // flags, must meet within tolmC. The reference is already allocated when error 92 is
        // raised, and lance() releases it.
        if (!s->ouvert) {
            const double* a = invdeb ? premier.elt + 3 : premier.elt;
            const double* b = invfin ? dernier.elt : dernier.elt + 3;
            if (dist_2pts_2d(a, b) > tolmC) {
                agt_erreur(92);
                return true;
            }
        }
        bufi[0] = 0;
        int r = agc_cree_profil_unitaire(0, s, nullptr);
        // One open element picked twice at the same end, on no loop that leads back there:
        // the element alone is the profile.
        if (r > 0 && elt == dernier.pos_bdd && agm_test_pts_confondu(debut.pt, fin.pt) &&
            !agm_test_pts_confondu(premier.elt, premier.elt + 3)) {
            // The chain the failed walk began is undone first.
            agc_annule_profil(elt);
            // For a segment picked twice at its start, debut.pt and fin.pt are both that start,
            // giving invdeb 0 and invfin 1. The retry replaces {elt, 0, elt, 1} with {elt, 0, elt,
            // 0}.
            s->lprof[0] = {elt, invdeb, elt, invdeb};
            bufi[0] = 0;
            r = agc_cree_profil_unitaire(0, s, nullptr);
        }
        if (r < 0) agt_error(r);
        if (r > 0) agt_erreur(r);
        return r != 0;
    }

    int type_resultat() const
    {
        switch (genre) {
        case SPECIAL:
            return std::abs(type_special) == 100 ? 1 : std::abs(type_special);
        default:
            return 1;
        }
    }

    int lance()
    {
        const int m = s->masq;
        if (m < 0 || m > 9) {
            agt_error(-11600);
            return 0;
        }
        masque = masques[m];
        agc_init_elt(&premier);
        agc_init_elt(&dernier);
        agc_init_elt(&courant);
        s->nplanusi = 0;
        etape = s->points ? 1 : 2;
        for (;;) {
            switch (etape) {
            case 1: etape1(); break;
            case 2: etape2(); break;
            case 3: etape3(); break;
            case 4: etape4(); break;
            case 5: etape5(); break;
            case 6: etape6(); break;
            case 7: etape7(); break;
            case 10: etape_extension(true); break;
            case 11: etape_extension(false); break;
            case 12: etape12(); break;
            default: etape = FINI; break;
            }
            if (etape == FINI) break;
        }
        if (premier_lu || genre == LASSO) note_profil_trace();
        if (abandon) return 0;
        // Done before the answer is tested, so the temporary feedback is removed for a cancelled
        // dialogue too.
        efface_retour();
        if (reponse != 0) return reponse;
        s->fen = fen;
        agc_affecte_etat_profil(0, s);
        const bool erreur = resultat();
        if (s->nbprof > 0) {
            // Step 2 has already set iprof when an existing profile was picked; otherwise the
            // first profile of the list gives it.
            if (s->iprof == MAXELT_gen) s->iprof = s->lprof[0].debut;
            s->typdef = type_resultat();
            const bool existant = genre == EXISTANT || (genre == SPECIAL && type_special < 0);
            for (int i = 0; i < s->nbprof; ++i) {
                bufi[0] = s->fen;
                if (bstate[BS_VISUANALYSE])
                    agc_trace_analyse_profil(s->lprof[i].debut);
                else
                    agt_trace_profil(s->lprof[i].debut);
                if (!existant) note_profil_neuf(s->lprof[i].debut);
            }
        }
        // After an error the caller receives 0 with nbprof at 0, just as when no profile was
        // chosen.
        if (erreur) agc_desalloue_saisie_profil(s);
        return 0;
    }
};

// The profile dialogue; 0 with the list (possibly empty), or the answer that ended it.
int agc_moni_profil(AGC_SAISIE_PROFIL* s)
{
    Dialogue d{s};
    return d.lance();
}

// Approach (step 2) and retreat (step 3) vectors of the first profile.
struct Vecteurs {
    AGC_SAISIE_PROFIL* s;
    double p1[3] = {}, p2[3] = {}, depart[2] = {}, bout[2] = {};
    double angle_app = 0, angle_ret = 0, l = 0;
    bool app_trace = false, ret_trace = false;

    void calcule()
    {
        agc_calcul_vecteur_profil(s->nplanusi, s->lprof[0].debut, 0, &angle_app, p1);
        agc_calcul_vecteur_profil(s->nplanusi, s->lprof[0].fin, 1, &angle_ret, p2);
        s->vectapp.pt[0] = angle_app;
        s->vectret.pt[0] = angle_ret;
        // A fifth of the x and y gaps added together is the length drawn when no free point is
        // picked: with p1 at (0,0) and p2 at (30,20), l is 10.
        l = (std::fabs(p1[0] - p2[0]) + std::fabs(p1[1] - p2[1])) / 5;
    }

    int demande(int message, int mire, const double* ancre, AGT_ENTREE* e)
    {
        e->mire.t = mire;
        e->mire.fen = s->fen;
        e->mire.e1[0] = ancre[0];
        e->mire.e1[1] = ancre[1];
        init_mask_flying_enculator(0, 0, 67, -1, 0, 0);
        bufi[0] = message;
        bufi[1] = 0;
        bufi[2] = 1;
        int r = agt_entree(3, e);
        annule_mask_flying_enculator();
        return r;
    }

    // The vector's direction and its free point: typed angle, picked point or tangent kept.
    // 1 when done, 0 to ask again, or the answer that ended the step (returned in *r).
    bool saisit(int message, int mire, const double* p, int elt_tangent, double tangente,
                TRIPLET* v, double* libre, bool approche, int* r)
    {
        AGT_ENTREE e{};
        *r = demande(message, mire, p, &e);
        if (*r) return true;
        double a = tangente;
        v->m0 = 0;
        if (e.iclav != 0) {
            a = e.tabvn[0] * M_PI / 180.0;
        } else if (e.fen > 0) {
            AGT_RECHERCHE rech{};
            bufi[2] = 67;
            int n = agt_recherche(e.fen, e.xut, e.yut, &rech);
            // Picking the profile's own end element keeps the tangent found by calcule() and marks
            // this in m0; a typed angle or a free point leaves m0 at 0.
            if (n > 0 && rech.pos1 == elt_tangent) {
                v->m0 = 1;
            } else {
                libre[0] = e.xut;
                libre[1] = e.yut;
                // The vector follows the travel, towards p for the approach and away from it for
                // the retreat. With p at (10,0) and a pick at (4,0), the differences are (6,0) for
                // the approach and (-6,0) for the retreat.
                a = approche ? angle(p[0] - e.xut, p[1] - e.yut) : angle(e.xut - p[0], e.yut - p[1]);
                v->pt[0] = a;
                return true;
            }
        } else {
            return false;
        }
        v->pt[0] = a;
        // The free point lies behind p for an approach and ahead of it for a retreat: with a at 0
        // and l at 10, libre is p moved by -10 or +10 in x.
        const double sg = approche ? -1.0 : 1.0;
        libre[0] = p[0] + sg * l * std::cos(a);
        libre[1] = p[1] + sg * l * std::sin(a);
        return true;
    }

    void trace_app(int couleur)
    {
        agc_trace_vecteur_profil(p1[0], p1[1], depart[0], depart[1], s->vectapp.pt[0], s->fen,
                                 couleur);
    }
    void trace_ret(int couleur)
    {
        agc_trace_vecteur_profil(bout[0], bout[1], p2[0], p2[1], s->vectret.pt[0], s->fen,
                                 couleur);
    }
};

}  // namespace

int agc_init_cree_profil(AGC_SAISIE_PROFIL* s)
{
    // The record is overwritten without looking at lprof, so a list it still holds must be
    // released first.
    std::memset(s, 0, sizeof *s);
    const int aucun = MAXELT_gen;
    s->masq = 2;
    s->nomess = 2;
    s->lasso = 1;
    s->ouvert = 1;
    s->maxpro = aucun;
    // MAXELT_gen, not the 0 left by memset, marks an element index as empty; lance() tests iprof
    // against it.
    s->itabpa = s->itabpr = s->itaba = s->itabp = s->iprof = aucun;
    s->nplanusi = -1;
    init_trietat(&s->eta);
    init_triplet(&s->vectapp);
    init_triplet(&s->vectret);
    s->lprof = nullptr;
    return 0;
}

int agc_alloue_saisie_profil(AGC_SAISIE_PROFIL* s)
{
    for (;;) {
        int r = agc_moni_profil(s);
        if (r) return r;
        // The dialogue also returns 0 when it was abandoned or failed, so nbprof is tested before
        // Vecteurs reads lprof[0].
        if (!s->vecteur || s->nbprof == 0) return 0;
        Vecteurs v{s};
        v.calcule();
        for (int etape = 2;;) {
            int rep = 0;
            if (etape == 2) {
                if (!v.saisit(585, 65, v.p1, s->lprof[0].debut, v.angle_app, &s->vectapp, v.depart,
                              true, &rep))
                    continue;
                if (rep == RETOUR) break;
                if (rep) return rep;
                v.trace_app(20);
                v.app_trace = true;
                etape = 3;
            } else {
                if (!v.saisit(586, 66, v.p2, s->lprof[0].fin, v.angle_ret, &s->vectret, v.bout,
                              false, &rep))
                    continue;
                // Going back from the retreat clears the approach vector and asks for it again.
                // Going back from the approach leaves this inner loop instead, and the profile
                // itself is asked for again.
                if (rep == RETOUR) {
                    v.trace_app(0);
                    v.app_trace = false;
                    etape = 2;
                    continue;
                }
                if (rep) return rep;
                v.trace_ret(22);
                v.ret_trace = true;
                v.trace_ret(0);
                v.trace_app(0);
                return 0;
            }
        }
        // Back from the approach: the dialogue runs again on a released list.
        agc_desalloue_saisie_profil(s);
    }
}

int agc_desalloue_saisie_profil(AGC_SAISIE_PROFIL* s)
{
    // The size is worked out from nbprof, so the count must still match the allocation. Clearing
    // both fields makes a second call harmless and lets the record be filled again.
    if (s->nbprof > 0 && s->lprof) freeC(s->lprof, (unsigned)s->nbprof * 16u);
    s->nbprof = 0;
    s->lprof = nullptr;
    return 0;
}

int agc_affecte_etat_profil(int, AGC_SAISIE_PROFIL* s)
{
    initialise_etats_a_t(s->fen, 0, &s->eta);
    return 0;
}

int agc_litmess(int numero, char* texte)
{
    // bufi[1] is an input here and must be set by the caller; it is read before agc_raz_buf runs.
    litmess(numero, bufi[1], texte);
    agc_raz_buf();
    return 0;
}

int agc_caracteristiques_plan(int* plan)
{
    // The four arguments are copied out first, because agc_raz_buf and the calls after it share
    // the same buffer.
    const int mode = bufi[0], controle = bufi[1], reference = bufi[2], attendu = bufi[3];
    agc_raz_buf();
    int fenetre = 0, p = 0;
    int r = caracteristiques_plan_fenetre(&fenetre, &p);
    if (r) return r;
    if (p < 0) {
        agt_warning(102);
        return ANNULE;
    }
    int q = p, genre = 10;
    if (mode == 1)
        plan_usinage(bstate[BS_OUI_3D], p, &q);
    else if (mode == 2)
        plan_specifique(p, &q, &genre);
    else
        reference_vue(bstate[BS_OUI_3D], p, &q);
    p = q;
    if (controle) {
        int err = 0;
        validite_projection(reference, p, &err);
        if (err) {
            agt_warning(err);
            return ANNULE;
        }
    }
    *plan = p;
    if (attendu == 0) return 0;
    if (mode != 2) {
        // Mode 2 already has the type from plan_specifique. In the other modes it is read from the
        // element of the plane, and a plane without one counts as type 10.
        int e = lire_pos_pla(p);
        genre = e ? l_type(e) : 10;
    }
    // An expected type of 10 also admits 13 and 14, while any other must match exactly: a plane of
    // type 13 passes for 10 or 13 but is refused for 14.
    const bool accepte = attendu == 10 ? (genre == 10 || genre == 13 || genre == 14) : genre == attendu;
    if (!accepte) {
        agt_warning(102);
        return ANNULE;
    }
    return 0;
}
