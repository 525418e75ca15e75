// Drawing of one element or of a whole window: decorations, display cache, dispatch by type.
#include "ge_tra.h"

#include "agc.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fil.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_prj.h"
#include "ge_pro.h"
#include "ge_tgt.h"
#include "ge_hac.h"
#include "zvacis.h"
#include "zvco.h"
#include "zvsu.h"
#include "zvogl.h"
#include "ge_blo.h"
#include "ge_hel.h"
#include "ge_rev.h"
#include "ge_rch.h"
#include "ge_cot.h"
#include "ge_tex.h"
#include "gr_uti.h"
#include "x11_des.h"
#include "x11_ini.h"
#include "x11_ope.h"
#include "x11_sys.h"
#include "zvgfx.h"

#include <cmath>
#include <functional>
#include <cstring>
#include <string>

namespace {

constexpr int NB_FEN = 18;
constexpr double TRANCHE = 0.1;  // seconds between two pushes of the window image

bool fenetre_ok(int w) { return w >= 0 && w < NB_FEN; }
bool construction(int t) { return t == 5 || t == 6 || t == 9 || t == 19 || t == 66; }
bool courbe(int t) { return t >= 100 && t <= 103; }
bool sans_selection_couleur(int t) { return t == 201 || t == 202 || t == 50; }

// Points in place by the projection mode: none in 0, developed in 20, projected otherwise.
void transforme(int mode, int n, double* p)
{
    if (mode == 20)
        devproj_3d(n, p);
    else if (mode != 0)
        proj_3d(n, p);
}

void transforme_vecteur(int mode, double* v)
{
    if (mode == 20)
        rotdevproj_3d(1, v);
    else if (mode != 0)
        rotproj_3d(1, v);
}

int couleur_selection(int t, int couleur, int contrastee)
{
    return construction(t) && bstate[12] ? contrastee : couleur;
}

void marque(int symbole, int fen, int plan, const double* p)
{
    double q[3] = {p[0], p[1], p[2]};
    plinter_3d(symbole, fen, plan, q);
}

// Triangle at a profile's first or last element, and the direction arrow at the middle of the
// first one.
void extremites_profil(int fen, int e, int t, int mode, const double* ext)
{
    if (!(t == 2 || t == 3 || t == 63 || courbe(t)))
        return;
    const int mx = MAXELT_gen;
    const bool premier = l_propr(e) >= mx, dernier = l_prosu(e) >= mx;
    if (!premier && !dernier)
        return;
    const bool inv = l_sinv(e) != 0;
    double p[3];
    const double* src = premier ? (inv ? ext + 3 : ext) : (inv ? ext : ext + 3);
    memcpy(p, src, sizeof p);
    transforme(mode, 1, p);
    istate[75] = recup_couleur_mire();
    init_attribut_tracer();
    marque(premier ? 11 : 12, fen, l_plan(e), p);
    if (!premier || std::hypot(ext[3] - ext[0], ext[4] - ext[1]) <= tolC)
        return;
    double pt[3] = {}, dir[3] = {};
    if (courbe(t)) {
        COURBE c{};
        if (!l_struct_courbe(&c, e) || !c.adrpts)
            return;
        double q[4] = {};
        pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, 0.51, q);
        memcpy(pt, ext + 6, sizeof pt);
        for (int i = 0; i < 3; i++)
            dir[i] = q[i] - pt[i];
    } else {
        double rec[9];
        memcpy(rec, ext, sizeof rec);
        if (vecteur_tgt(0, 2, t == 3 ? 3 : 2, t == 3 ? 3 : 2, 0, rec, dir, pt) != 0)
            return;
        if (t == 63)
            memcpy(pt, ext + 6, sizeof pt);
    }
    if (inv)
        for (double& d : dir)
            d = -d;
    transforme(mode, 1, pt);
    transforme_vecteur(mode, dir);
    const double l2 = dir[0] * dir[0] + dir[1] * dir[1];
    if (l2 <= tolC * tolC)
        return;
    const double l = std::sqrt(l2);
    xfleche(pt[0], pt[1], dir[0] / l, dir[1] / l, 1.0, 3, 0);
}

void ordres_depouille(int fen, int e, int mode, const double* ext)
{
    if (!tes_edm_elt(e))
        return;
    int m1 = 0, m2 = 0;
    if (!l_marqueurs_edm_elt(&m1, &m2, e) || !(mode == 0 || mode == 1 || mode == 20) || (!m1 && !m2))
        return;
    double p[3];
    memcpy(p, l_sinv(e) ? ext : ext + 3, sizeof p);
    transforme(mode, 1, p);
    init_attribut_tracer_elt(-1, e);
    istate[75] = recup_couleur_contrastee();
    init_attribut_tracer();
    if (m1)
        marque(11, fen, l_plan(e), p);
    if (m2)
        marque(12, fen, l_plan(e), p);
}

void fleche_fin(int e, int t, int mode, const double* ext)
{
    if (!(t == 2 || courbe(t)) || !l_blov(e))
        return;
    double pt[3] = {}, dir[3] = {};
    if (courbe(t)) {
        COURBE c{};
        if (!l_struct_courbe(&c, e) || !c.adrpts || vecteur_tgt(1, 0, t, c.nbp, c.rat, c.adrpts, dir, pt) != 0)
            return;
    } else {
        double rec[9];
        memcpy(rec, ext, sizeof rec);
        if (vecteur_tgt(1, 0, 2, 2, 0, rec, dir, pt) != 0)
            return;
    }
    transforme(mode, 1, pt);
    transforme_vecteur(mode, dir);
    init_attribut_tracer_elt(-1, e);
    xfleche(pt[0], pt[1], dir[0], dir[1], 1.0, 4, 0);
}

// The stored points stand in for what the extremity reader leaves unwritten.
void extrema(int membre, int e, double* ext)
{
    memset(ext, 0, 9 * sizeof(double));
    double* fca = nullptr;
    int32_t nb = 0;
    if ((membre < 0 ? l_adrfca(3, &nb, &fca, e) : l_adrfca_grp(3, &nb, &fca, membre, e)) && fca && nb > 0)
        memcpy(ext, fca, size_t(nb < 3 ? nb : 3) * 3 * sizeof(double));
    if (membre < 0)
        lit_extrema_eltgeo(ext, e);
    else
        lit_extrema_eltgeo_grp(ext, membre, e);
}

int trace_groupe(int mode, double* cadre, int e, int fen, int couleur)
{
    const int contrastee = recup_couleur_contrastee();
    int r = 0;
    char vide[1] = "", texte[80] = "";
    for (int i = 0; i < tes_grp(e); i++) {
        const int t = l_type_grp(i, e);
        if (couleur != -1 && t != 201 && t != 202 &&
            couleur_selection(t, l_color_grp(i, e), contrastee) != couleur)
            continue;
        init_attribut_tracer_elt(i, e);
        double ext[9];
        extrema(i, e, ext);
        if (t == 200 || t == 201) {
            r = plbloc_grp(mode, i, e, fen, couleur);
            continue;
        }
        double* pts = ext;
        int32_t n = 3;
        if (t == 4 || t == 40) {
            double* tab = nullptr;
            int nb = 0;
            int32_t nbp = 0;
            if (t == 4 ? !l_adrelt_grp(3, &nbp, &tab, i, e) : !l_adrhac_grp(&nb, &tab, i, e))
                continue;
            pts = tab;
            n = t == 4 ? nbp : nb;
            if (!pts)
                continue;
        }
        r = plelt_3d(mode, 0, cadre, pts, vide, t, n, fen, texte, bstate[51], bstate[53]);
    }
    return r;
}

int dispatch(int mode, double* cadre, int e, int fen, int couleur, int t, double* ext)
{
    char nom[256] = "", texte[80] = "";
    if (t == 29)
        l_snom(nom, e);
    switch (t) {
    case 4: {
        int32_t n = 0;
        double* p = nullptr;
        l_adrelt(3, &n, &p, e);
        return 0;
    }
    case 40: {
        int n = 0;
        double* p = nullptr;
        l_adrhac(&n, &p, e);
        return 0;
    }
    case 41:
        return dessin_hachure(fen, e);
    case 26:
    case 27:
        return trace_texte(mode, cadre, e, fen);
    case 28:
        return trace_texte_bloc(mode, cadre, e, fen, 0);
    case 80:
        return plpol_3d(mode, cadre, e, 80, fen);
    case 50:
        return trace_groupe(mode, cadre, e, fen, couleur);
    default:
        break;
    }
    if (t >= 20 && t <= 25)
        return trace_cote(mode, cadre, e, fen);
    if (t >= 200 && t <= 202)
        return plbloc_uni(mode, e, fen, couleur);
    if (t >= 70 && t <= 74)
        return plsur_3d(mode, cadre, e, t, fen);
    if (t >= 600 && t <= 999)
        return agu_trace_elt(mode, cadre, e, t, lecattribut_tracer_couleur(), fen, 0);
    return plelt_3d(mode, 0, cadre, ext, nom, t, 3, fen, texte, bstate[51], bstate[53]);
}

void marqueurs_extremites(int mode, int fen, int e, int t, double* ext)
{
    const int plan = l_plan(e);
    if (t == 4) {
        int32_t n = 0;
        double* p = nullptr;
        if (l_adrelt(3, &n, &p, e) && p && n > 0)
            affiche_extremite_pol(mode, n, p, fen, plan, e);
    } else if (t == 2 || t == 3) {
        affiche_extremite_elt(mode, ext, fen, plan, e);
    } else if (courbe(t) || t == 63 || t == 66) {
        affiche_extremite_cou(mode, t, fen, plan, e);
    }
}

struct Tranche {
    int vitesse;
    const GRX_TRACES* traces;
    double debut = 0;
    bool arret = false;
    long premiere = -1;  // primitives kept by the end of the first slice
    Tranche(int v, const GRX_TRACES* t) : vitesse(v), traces(t) { chrono_top(&debut); }
    // After each element: the image pushed at the end of each slice, then the stop test.
    void fin_element()
    {
        if (arret || !chrono_delai(debut, TRANCHE))
            return;
        if (premiere < 0)
            premiere = grx_taille_traces(traces);
        grx_trace_image(1);
        chrono_top(&debut);
        if (vitesse == 2) {
            arret = true;
            return;
        }
        const int k = brkmou();
        arret = k == 1 || k == -2;
    }
};

// What a window's drawing of its elements depends on besides the elements: the window's extent,
// pixel bounds, view, filters and display switches, the state blocks and the arguments of the
// pass. Two passes with the same key over unchanged elements, starting from the same drawing
// attributes, send the same primitives. The attributes (istate items 1 and 75 to 78 and those of
// the pixel primitives) change as the pass draws: they are left out here.
std::string cle_passe(int fen, int vitesse, int m0, const double* cadre, int couleur)
{
    std::string k;
    auto ajoute = [&k](const void* p, size_t n) { k.append(static_cast<const char*>(p), n); };
    const uint64_t gen = generation_elts();
    const int entiers[] = {fen, vitesse == 2, m0, couleur, indice_passerelle_bdd(), dernier_elt(), type_periph,
                           get_xfen_g(fen), get_xfen_d(fen), get_yfen_b(fen), get_yfen_h(fen),
                           grx_recup_hauteur_fenetre(get_nofen_systeme(fen)), get_nofen_systeme(fen)};
    ajoute(&gen, sizeof gen);
    ajoute(entiers, sizeof entiers);
    const double reels[] = {get_xut_min(fen), get_xut_max(fen), get_yut_min(fen), get_yut_max(fen),
                            get_xutsys(fen), get_yutsys(fen), get_rap_search(), al[fen], ec[fen], cf0[fen], cf1[fen]};
    ajoute(reels, sizeof reels);
    ajoute(cadre, 4 * sizeof(double));
    ajoute(ma[fen], sizeof ma[fen]);
    for (const int32_t* t : {gl, gi, di, cl, ax, bc, nc, bn, nn, bp, np, bt, nt, ba, bf, bd, tp, nv})
        ajoute(&t[fen], sizeof t[fen]);
    for (auto* m : {cv, fc, qk, fn, tv, ft})
        ajoute(m[fen], LONG_MASQUE_STATE);
    ajoute(pv[fen], LONG_MASQUE_PLAN_STATE);
    ajoute(fp[fen], LONG_MASQUE_PLAN_STATE);
    ajoute(bits_filtre_couleur, LONG_MASQUE_STATE);
    ajoute(bstate, size_t(nbt_bstate) * sizeof *bstate);
    ajoute(istate + 2, 73 * sizeof *istate);
    ajoute(istate + 79, size_t(nbt_istate - 79) * sizeof *istate);
    ajoute(rstate, size_t(nbt_rstate) * sizeof *rstate);
    ajoute(sstate, size_t(nbt_sstate) * sizeof *sstate);
    return k;
}

// The drawing attributes in force: istate items 1 and 75 to 78, then those of the pixel
// primitives.
struct Attributs {
    int32_t etat[5] = {};
    int trace[5] = {};
    static Attributs lus()
    {
        Attributs a;
        a.etat[0] = istate[1];
        for (int i = 0; i < 4; i++)
            a.etat[1 + i] = istate[75 + i];
        lecattribut_tracer(&a.trace[0], &a.trace[1], &a.trace[2], &a.trace[3], &a.trace[4]);
        return a;
    }
    void remet() const
    {
        istate[1] = etat[0];
        for (int i = 0; i < 4; i++)
            istate[75 + i] = etat[1 + i];
        sysattribut_tracer(trace[0], trace[1], trace[2], trace[3], trace[4]);
    }
    bool operator==(const Attributs& b) const
    {
        return memcmp(etat, b.etat, sizeof etat) == 0 && memcmp(trace, b.trace, sizeof trace) == 0;
    }
};

// The last complete pass of each window over its elements, kept as the primitives it sent, with
// the key and the attributes it started from and the attributes it left.
struct PasseGardee {
    std::string cle;
    Attributs avant, apres;
    GRX_TRACES* traces = nullptr;
    long premiere = -1;  // primitives of its first slice when it took more than one
    void oublie()
    {
        grx_libere_traces(traces);
        traces = nullptr;
        cle.clear();
    }
};

PasseGardee passes[NB_FEN];

// Sends the kept pass again when its key still holds; true when it did.
bool rejoue_passe(int fen, const std::string& cle)
{
    PasseGardee& p = passes[fen];
    if (!p.traces || p.cle != cle || !(p.avant == Attributs::lus()))
        return false;
    select_fenetre(fen);
    // A pass that took several slices stops at the first as it did when drawn, when the user
    // asks for it, with that slice pushed to the screen.
    if (p.premiere >= 0) {
        const int k = brkmou();
        if (k == 1 || k == -2) {
            grx_rejoue_traces(p.traces, p.premiere);
            grx_trace_image(1);
            p.apres.remet();
            return true;
        }
    }
    grx_rejoue_traces(p.traces);
    p.apres.remet();
    return true;
}

// Draws the element once in window w as pleltgeo_c does for each window.
void dessine_une_fois(int w, int e, double* cadre, int* mode)
{
    if (elt_valid_ssfiltre(w, mode, e, cadre, 1))
        trace_elt_geo(0, w, e, cadre, *mode, -1);
    if (lit_bit_dra(e))
        trace_direct_geo(0, e, w);
}

}  // namespace

void init_attribut_tracer_elt(int membre, int e)
{
    int couleur = membre < 0 ? l_color(e) : l_color_grp(membre, e);
    if (bstate[485] == 0 && couleur != recup_couleur_neutre())
        couleur = istate[2];
    const int style = l_trait(e);
    const int epaisseur = bstate[484] ? style / 100 : 0;
    const int reste = style - 100 * epaisseur;
    int trait = reste >= 1 && reste <= 7 ? reste : 0;
    int ep = epaisseur;
    if (couleur != recup_couleur_mire()) {
        const int t = l_type(e);
        if (construction(t) && bstate[12]) {
            couleur = recup_couleur_contrastee();
            ep = 0;
        }
        if (t == 1)
            ep = 0;
        if (l_prof(e))
            couleur = istate[14] < 7 ? istate[14] : 3;
        if (l_manip(e))
            couleur = 5;
    }
    istate[75] = couleur;
    istate[76] = trait;
    istate[77] = ep;
    istate[78] = 0;
    init_attribut_tracer();
}

int charge_direct(int, int mode, int limite, double*, int e, int fen)
{
    int n = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pix = nullptr;
    if (!lit_dra(e, &n, &nbp, &pts, &pix) || n <= 0 || !nbp || !pts || !pix)
        return 0;
    if (limite > 0 && limite < n)
        n = limite;
    select_fenetre(fen);
    int total = 0;
    for (int k = 0; k < n; k++)
        total += nbp[k];
    double* q = pts;
    const unsigned taille = 24u * unsigned(total);
    if (mode != 0) {
        q = static_cast<double*>(mallocC(taille));
        if (!q)
            return 0;
        memcpy(q, pts, taille);
        transforme(mode, total, q);
    }
    int debut = 0;
    for (int k = 0; k < n; k++) {
        xpolyline_calcul(q + 3 * debut, pix + debut, nbp[k]);
        debut += nbp[k];
    }
    if (q != pts)
        freeC(q, taille);
    ecrit_bit_dra(e);
    return 1;
}

int trace_direct_geo(int limite, int e, int fen)
{
    const int mode = istate[1];
    int n = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pix = nullptr;
    if (!lit_dra(e, &n, &nbp, &pts, &pix) || n <= 0 || !nbp || !pix)
        return 0;
    if (limite > 0 && limite < n)
        n = limite;
    select_fenetre(fen);
    init_attribut_tracer_elt(-1, e);
    int debut = 0;
    for (int k = 0; k < n; k++) {
        if (nbp[k] == 2)
            syssegment(pix + debut);
        else
            syspolyline(pix + debut, nbp[k]);
        debut += nbp[k];
    }
    istate[1] = mode;
    return 1;
}

int trace_elt_geo(int c0, int fen, int e, double* cadre, int mode, int couleur)
{
    const int t = l_type(e);
    if (t == 3001) {
        init_attribut_tracer_elt(-1, e);
        return plrevolution(0, mode, cadre, e, fen);
    }
    double ext[9] = {};
    bool lu = false;
    if (c0 == 0 && l_prof(e)) {
        extrema(-1, e, ext);
        lu = true;
        extremites_profil(fen, e, t, mode, ext);
        ordres_depouille(fen, e, mode, ext);
    }
    if (c0 == 0) {
        if (!lu && (t == 2 || courbe(t)) && l_blov(e)) {
            extrema(-1, e, ext);
            lu = true;
        }
        fleche_fin(e, t, mode, ext);
    }
    int r = 0;
    const int cache = charge_direct(c0, mode, 0, cadre, e, fen);
    if (cache != 1 && c0 == 0) {
        if (mode == 20) {
            init_attribut_tracer_elt(-1, e);
            r = plhelice(0, mode, cadre, e, fen);
        } else {
            if (!(couleur != -1 && sans_selection_couleur(t)))
                init_attribut_tracer_elt(-1, e);
            if (!lu) {
                extrema(-1, e, ext);
                lu = true;
            }
            r = dispatch(mode, cadre, e, fen, couleur, t, ext);
        }
    }
    if (c0 == 0) {
        if (bstate[5]) {
            if (!lu)
                extrema(-1, e, ext);
            marqueurs_extremites(mode, fen, e, t, ext);
        }
        calc_boite_bdd_dra(fen, e, mode);
    }
    return r;
}

int pleltgeo_c(int fen, int e, int, int)
{
    if (e < 0 || e >= MAXELT_gen || fin_elt(e))
        return 0;
    // An element drawn again has changed: the kept passes no longer hold.
    change_dessin_elts();
    for (int i = istate[5]; i >= 1; i--) {
        const int w = ordfen[i];
        if (!fenetre_ok(w) || (w != fen && indfen[w]))
            continue;
        int mode = 1;
        double cadre[4];
        select_fenetre(w);
        cadre_exact_fenetre(w, cadre);
        annule_bit_dra(e);
        supp_boite_bdd_dra(w, e);
        if (!mire_en_cours()) {
            const int sys = get_nofen_systeme(w);
            grx_enable_backingstore(sys, 1);
            dessine_une_fois(w, e, cadre, &mode);
            grx_enable_backingstore(sys, 0);
        }
        dessine_une_fois(w, e, cadre, &mode);
    }
    return 0;
}

int plgeo_matcalculee_c(int c0, int fen, int vitesse, int m0, double* cadre, int couleur)
{
    if (!fenetre_ok(fen))
        return 0;
    const int contrastee = recup_couleur_contrastee();
    passerelle_bdd(bd[fen]);
    if (indice_passerelle_bdd() != bd[fen])
        return 0;
    const int g = ogl_prepare_vue_opengl(fen);
    // A pass on the screen without OpenGL is kept, and sent again while nothing it depends on
    // has changed.
    const bool gardable = g != 0 && ogl_get_type_fen(fen) != 2 && c0 == 0 && type_periph != PERIPH_TRACEUR &&
                          type_periph != PERIPH_IMPRIMANTE;
    std::string cle;
    if (gardable) {
        cle = cle_passe(fen, vitesse, m0, cadre, couleur);
        if (rejoue_passe(fen, cle))
            return 0;
    }
    passes[fen].oublie();
    const Attributs avant = Attributs::lus();
    GRX_TRACES* traces = gardable ? grx_debut_traces(get_nofen_systeme(fen)) : nullptr;
    Tranche tr(vitesse, traces);
    for (int e = 0; !fin_elt(e) && !tr.arret; e++) {
        const int t = l_type(e);
        bool choisi = true;
        if (couleur != -1 && !sans_selection_couleur(t))
            choisi = couleur_selection(t, l_color(e), contrastee) == couleur;
        annule_bit_dra(e);
        supp_boite_bdd_dra(fen, e);
        int m = m0;
        if (choisi && elt_valid_c(fen, &m, e, cadre, 0)) {
            if (t != 200 && t != 201)
                trace_elt_geo(c0, fen, e, cadre, m, couleur);
            else if (g != 0 || ogl_get_validite_bdd(e) == 0)
                trace_elt_geo(c0, fen, e, cadre, m, couleur);
        }
        tr.fin_element();
    }
    for (int e = 0; !fin_elt(e) && !tr.arret; e++) {
        if (lit_bit_dra(e) && (g != 0 || ogl_get_validite_bdd(e) == 0)) {
            trace_direct_geo(0, e, fen);
            tr.fin_element();
        }
    }
    if (g == 0) {
        for (int e = 0; !fin_elt(e) && !tr.arret; e++) {
            int m = m0;
            if (ogl_get_validite_bdd(e) == 1 && elt_valid_c(fen, &m, e, cadre, 0)) {
                ogl_trace_elt(fen, e, -1);
                ogl_flush_trace();
                tr.fin_element();
            }
        }
    }
    if (ogl_get_type_fen(fen) == 2) {
        for (int e = 0; !fin_elt(e) && !tr.arret; e++) {
            const int t = l_type(e);
            int m = m0;
            if ((t == 200 || t == 201) && elt_valid_c(fen, &m, e, cadre, 0)) {
                trace_elt_geo(c0, fen, e, cadre, m, couleur);
            } else if (t != 200 && t != 201 && ogl_get_validite_bdd(e) == 1 && lit_bit_dra(e)) {
                trace_direct_geo(0, e, fen);
                tr.fin_element();
            }
        }
    }
    // Kept only when whole: not stopped, every primitive kept, and the elements and the state
    // left as they were found (a drawing that changes them is not the same drawing twice).
    if (grx_fin_traces(traces) && !tr.arret && cle_passe(fen, vitesse, m0, cadre, couleur) == cle) {
        PasseGardee& p = passes[fen];
        p.cle = std::move(cle);
        p.avant = avant;
        p.apres = Attributs::lus();
        p.traces = traces;
        p.premiere = tr.premiere;
        traces = nullptr;
    }
    grx_libere_traces(traces);
    return 0;
}

long segments_passe_gardee(int fen)
{
    if (!fenetre_ok(fen) || !passes[fen].traces)
        return -1;
    return grx_nombre_segments_traces(passes[fen].traces);
}

const GRX_TRACES* passe_gardee(int fen) { return fenetre_ok(fen) ? passes[fen].traces : nullptr; }

int plgeo_c(int fen, int vitesse)
{
    double cadre[4];
    cadre_exact_fenetre(fen, cadre);
    return plgeo_matcalculee_c(1, fen, vitesse, 1, cadre, -1);
}

int affiche_extremite_elt(int mode, double* ext, int fen, int plan, int)
{
    double p[6];
    memcpy(p, ext, sizeof p);
    transforme(mode, 2, p);
    marque(13, fen, plan, p);
    marque(13, fen, plan, p + 3);
    return 0;
}

int affiche_extremite_cou(int mode, int type, int fen, int plan, int e)
{
    double p[6] = {};
    if (courbe(type)) {
        COURBE c{};
        if (!l_struct_courbe(&c, e) || !c.adrpts || c.nbp < 1)
            return 0;
        const int dim = c.rat ? 4 : 3;
        for (int k = 0; k < 2; k++) {
            const double* q = c.adrpts + size_t(k ? c.nbp - 1 : 0) * dim;
            const double w = c.rat && std::fabs(q[3]) > tolmC ? q[3] : 1.0;
            for (int i = 0; i < 3; i++)
                p[3 * k + i] = q[i] / w;
        }
    } else {
        int32_t n = 2;
        if (!l_tabfca(3, &n, p, e) || n < 2)
            return 0;
    }
    transforme(mode, 2, p);
    marque(13, fen, plan, p);
    marque(13, fen, plan, p + 3);
    return 0;
}

int affiche_extremite_pol(int mode, int nb, double* pts, int fen, int plan, int)
{
    if (nb < 1 || !pts)
        return 0;
    double p[6];
    memcpy(p, pts, 3 * sizeof(double));
    memcpy(p + 3, pts + 3 * (nb - 1), 3 * sizeof(double));
    transforme(mode, 2, p);
    marque(13, fen, plan, p);
    marque(13, fen, plan, p + 3);
    return 0;
}

int plpolyedre_simple(int mode, double*, int nb, int32_t* aretes, double* coords)
{
    for (int k = 0; k < nb; k++) {
        double s[6];
        memcpy(s, coords + aretes[2 * k], 3 * sizeof(double));
        memcpy(s + 3, coords + aretes[2 * k + 1], 3 * sizeof(double));
        if (mode != 0)
            proj_3d(2, s);
        xline(s[0], s[1], s[3], s[4]);
        const int c = brkkbd();
        if (c == 1 || c == 5)
            return c;
    }
    return 0;
}

namespace {

// The windows that show loose geometry of the plane: window 17 alone, any other with the windows
// that are not independent (none in single-window mode).
int parcours_geometrie(int fen, int plan, const std::function<void(int, int, double*)>& trace)
{
    if (fen < 0)
        return 0;
    if (fen != 17)
        return parcours_fenetres(fen, plan, false, trace);
    int proj = 0;
    double cadre[4];
    select_fenetre(fen);
    cadre_exact_fenetre(fen, cadre);
    if (affecte_proj_valid(fen, fen, plan, &proj))
        trace(fen, proj, cadre);
    select_fenetre(fen);
    return 0;
}

int geometrie_libre(int type, int nombre, int fen, int plan, double* points)
{
    return parcours_geometrie(fen, plan, [&](int w, int proj, double* cadre) {
        char vide[1] = "";
        plelt_3d(proj, 1, cadre, points, vide, type, nombre, w, sstate[86], bstate[51], bstate[53]);
    });
}

}  // namespace

int plpolygone(int nombre, int fen, int plan, double* points) { return geometrie_libre(4, nombre, fen, plan, points); }

int plhachure(int nombre, int fen, int plan, double* valeurs) { return geometrie_libre(40, nombre, fen, plan, valeurs); }

int plpolyedre(int fen, int plan, int32_t* aretes, double* sommets, int nb_aretes)
{
    return parcours_geometrie(fen, plan, [&](int, int proj, double* cadre) {
        plpolyedre_simple(proj, cadre, nb_aretes, aretes, sommets);
    });
}

int plpol_3d(int mode, double* cadre, int e, int type, int fen)
{
    if (type != 80)
        return 0;
    select_fenetre(fen);
    int nbs = 0, nba = 0;
    void* s = nullptr;
    void* a = nullptr;
    if (!l_adrpol(0, &nbs, &s, e) || !l_adrpol(1, &nba, &a, e) || !s || !a)
        return 0;
    const int r = plpolyedre_simple(mode, cadre, nba, static_cast<int32_t*>(a), static_cast<double*>(s));
    return r == 5 ? 0 : r;
}
