// The elevation: profiles swept along a vector into a solid, full or thin-walled; its monitor,
// writer, re-execution, re-edit, dialog state and the preview of its vector.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_ele.h"
#include "ai_err.h"
#include "ai_mon.h"
#include "ai_pro.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_tam.h"
#include "ba_trc.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_pla.h"
#include "bd_tam.h"
#include "fa_poc.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "ge_vec.h"
#include "gr_ent.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "po_con.h"
#include "tk_lis.h"
#include "zvacis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Sweeps profiles along a vector into a solid and keeps a construction record from which it can be
// rebuilt or edited. A step loop gathers the profiles, then the vector, from the panel or from
// values or points asked for; the writer stores them in the element's history, and the
// re-execution reads that history back to make the body. The record must therefore be complete
// before it is executed. Thickness and panel vector live in the shared rstate and bstate arrays,
// which the dialog functions load from a record and write back to it.
constexpr int CMD_VALEURS = 30100, CMD_POINTS = 30101, REEXEC = 30200;
constexpr int TYPE_ELEVATION = 153;

// The kit's body of a loop of edges swept along v; the edges are used up whatever happens.
int balaie(EDGE** aretes, int n, const vector& v, BODY** corps)
{
    const int err = rswp_profil(n, aretes, v, corps);
    if (aretes) freeC(aretes, n * sizeof(EDGE*));
    return err;
}

// Edges handed back by a conversion that failed: deleted, the array freed.
void jette(EDGE** aretes, int n)
{
    // A conversion may stop with some slots still null, so each slot is tested before its edge is
    // deleted.
    for (int i = 0; i < n; ++i)
        if (aretes[i]) api_del_entity(aretes[i]);
    if (aretes) freeC(aretes, n * sizeof(EDGE*));
}

// The four columns of the profiles of the record: first, its flag, last, its flag.
struct Colonnes {
    int n = 0;
    int* c[4] = {nullptr, nullptr, nullptr, nullptr};
    bool alloue(int nb)
    {
        // The size is set before the first allocation: if the third mallocC returns null, the
        // destructor still frees the first two columns with the right size and skips the null
        // ones.
        n = nb;
        for (int*& x : c)
            if (!(x = static_cast<int*>(mallocC(nb * sizeof(int))))) return false;
        return true;
    }
    ~Colonnes()
    {
        for (int* x : c)
            if (x) freeC(x, n * sizeof(int));
    }
};

// The full solid: each profile swept, the bodies of a nesting group united, its holes taken off.
int solide_plein(int elt, int plan, const Colonnes& col, const vector& v, BODY** resultat)
{
    // Lists of profile indices: in each group the first index is an outline and those after it are
    // its holes.
    LLI groupes = Tlli0;
    int* tables[4] = {col.c[0], col.c[1], col.c[2], col.c[3]};
    // One profile nests in nothing: its group is itself.
    if (col.n == 1) {
        LI seul = Tli0;
        const bool fait = Tliappend(0, &seul) == 0 && Tlliappend(&seul, &groupes) == 0;
        Tlifree(&seul);
        if (!fait) {
            Tllifree(&groupes);
            return ERR_MODELEUR;
        }
    } else if (ordonne_liste_poche(col.n, tables, plan, &groupes) != 0) {
        Tllifree(&groupes);
        return ERR_MODELEUR;
    }
    // One swept body per profile, null until made, so the deletion loop below can run after a
    // failure and touch just the bodies that exist.
    std::vector<BODY*> corps(col.n, nullptr);
    int err = 0;
    for (int i = 0; i < col.n && err == 0; ++i) {
        EDGE** aretes = nullptr;
        int nb = 0;
        err = cree_profil_edges(l_plan(elt), std::abs(col.c[0][i]), &aretes, &nb);
        if (err != 0)
            jette(aretes, nb);
        else
            err = balaie(aretes, nb, v, &corps[i]);
    }
    BODY* r = nullptr;
    // The result starts as an empty body, so the first outline is united with it like the later
    // ones. Groups {0,1} and {2} give ((empty + P0) - P1) + P2.
    if (err == 0 && !api_body(r).ok()) err = ERR_MODELEUR;
    // The order of the groups matters. An island P2 standing in the hole P1 of P0 survives when
    // {0,1} comes before {2}, since it is added after the cut; the other way round, subtracting P1
    // would remove it.
    for (int g = 0; g < groupes.n && err == 0; ++g) {
        const LI& groupe = groupes.l[g];
        for (int k = 0; k < groupe.n && err == 0; ++k) {
            const int i = groupe.l[k];
            BODY* copie = nullptr;
            // The Boolean uses up its tool, so it is given a copy and corps[i] stays for the
            // deletion loop. An index out of range or a missing body stops the build.
            if (i < 0 || i >= col.n || !corps[i] || !api_copy_body(corps[i], copie).ok()) {
                err = ERR_MODELEUR;
                break;
            }
            if (!api_boolean(copie, r, k == 0 ? UNION : SUBTRACTION).ok()) {
                api_delent(copie);
                err = ERR_MODELEUR;
            }
        }
    }
    for (BODY* b : corps)
        if (b && !api_del_entity(b).ok()) {
            // Reported, and the body still goes.
            err = ERR_MODELEUR;
            api_delent(b);
        }
    Tllifree(&groupes);
    // A deletion that failed just above also leads here: the finished result is dropped too, and
    // the caller gets null with the error.
    if (err != 0 && r) api_delent(r);
    *resultat = err == 0 ? r : nullptr;
    return err;
}

// The loaded profile from premier to dernier laid on its plane at the height of its start. The
// pieces of an element of another plane come projected with the heights of their points (an arc
// of a tilted plane is cut along its ellipse, climbing as its plane does): the wall is taken in
// the profile's plane, where its outline is plane and can be covered. The command orders a
// profile on its first element's plane, so a profile drawn flat on one plane stays where it is.
void pose_a_plat(int premier, int dernier)
{
    bool vu = false;
    double z = 0;
    for (int k = premier; k <= dernier; ++k) {
        const int type = l_typetam(k);
        // lit_tam comes before l_fcatam and l_senstam, which read the element it has loaded.
        // Entries of a type other than 2 or 3, or that cannot be read, keep their heights.
        if ((type != 2 && type != 3) || !lit_tam(k)) continue;
        double c[9];
        l_fcatam(c);
        // The first piece accepted fixes the height for the whole range. An arc stored with
        // heights 2 and 6 whose sense is not 1 gives z = 6, and its places 2, 5 and 8 then receive
        // 6.
        if (!vu) {
            // A clockwise arc runs from its stored end.
            z = type == 3 && l_senstam() != 1 ? c[5] : c[2];
            vu = true;
        }
        e_reetam(2, z, k);
        e_reetam(5, z, k);
        if (type == 3) e_reetam(8, z, k);
    }
}

// The thin wall of one profile: the band between the profile and its offset by the thickness
// when it is open; the profile's solid less its offset's (or the reverse) when it is closed.
int solide_mince(int elt, int plan, int premier_elt, double epaisseur, const vector& v, BODY** resultat)
{
    *resultat = nullptr;
    // No return stands between this call and desallocation_tampon: errors are carried in err, so
    // the buffer is released on failure too.
    allocation_tampon("");
    int premier = ajoute_tam(), dernier = premier, ouvert = 0, premier2 = MAXTAM, dernier2 = MAXTAM;
    int err = projete_profil_ds_tam(1, 0, rstate[RS_TOLERANCE_COURBE], 0, 1, premier_elt, 0, plan, plan, 1, 1, &ouvert, &dernier);
    // The projection leaves dernier one past the profile's last entry; taking one off makes the
    // range inclusive, as the loop of pose_a_plat needs.
    --dernier;
    if (err == 0) pose_a_plat(premier, dernier);
    // The offset is taken after the flattening, so it starts from an outline at one height and not
    // from points at several.
    if (err == 0) err = decalee_contour_eba_tam(1, 1, 0, epaisseur, 0, ouvert, premier, dernier, &premier2, &dernier2);
    if (err == 0) {
        EDGE** aretes = nullptr;
        int nb = 0;
        if (ouvert) {
            // Given both ranges, the conversion joins the profile and its offset into the outline
            // of the band, so one sweep is enough. The 0, 0 passed for a closed profile asks for a
            // single outline, and each is swept apart.
            err = cree_profil_edges_tam(l_plan(elt), premier, dernier, premier2, dernier2, &aretes, &nb);
            if (err != 0)
                jette(aretes, nb);
            else
                err = balaie(aretes, nb, v, resultat);
        } else {
            int e = 0;
            // The sense decides which solid is the inner one: with 0 the offset's solid b encloses
            // the profile's solid a, so a is the tool; otherwise the roles are exchanged.
            const int sens = sens_prof(premier, dernier, &e);
            BODY *a = nullptr, *b = nullptr;
            err = cree_profil_edges_tam(l_plan(elt), premier, dernier, 0, 0, &aretes, &nb);
            if (err != 0)
                jette(aretes, nb);
            else
                err = balaie(aretes, nb, v, &a);
            if (err == 0) {
                err = cree_profil_edges_tam(l_plan(elt), premier2, dernier2, 0, 0, &aretes, &nb);
                if (err != 0)
                    jette(aretes, nb);
                else
                    err = balaie(aretes, nb, v, &b);
            }
            if (err == 0) {
                // The inner solid is taken off the outer one.
                BODY* outil = sens == 0 ? a : b;
                BODY* reste = sens == 0 ? b : a;
                if (api_boolean(outil, reste, SUBTRACTION).ok()) {
                    *resultat = reste;
                    // The tool is used up and the other body now belongs to the caller; clearing
                    // both names keeps the two deletions below from touching them.
                    a = b = nullptr;
                } else {
                    err = ERR_MODELEUR;
                }
            }
            if (a) api_delent(a);
            if (b) api_delent(b);
        }
    }
    desallocation_tampon("");
    return err;
}

// The sweep vector of the record; 0 or an error.
int vecteur_du_record(int elt, int commande, vector* v)
{
    *v = vector(0, 0, 0);
    if (commande == CMD_VALEURS) {
        double x = 0, y = 0, z = 0;
        l_dou_his(1, &x, elt);
        l_dou_his(2, &y, elt);
        l_dou_his(3, &z, elt);
        *v = vector(x, y, z);
        // The components are tested one by one and the vector is refused when the three are below
        // tolC: (0, 0, 5) passes, (0, 0, 0) does not.
        if (std::fabs(x) < tolC && std::fabs(y) < tolC && std::fabs(z) < tolC) return ERR_VECTEUR_NUL;
    } else if (commande == CMD_POINTS) {
        // The points are recorded as elements with a modifier each, not as coordinates, so the
        // vector is computed again at each re-execution from the elements as they then stand.
        int e1 = 0, e2 = 0, m1 = 0, m2 = 0;
        l_pnt_his(0, &e1, elt);
        l_pnt_his(1, &e2, elt);
        l_mod_his(0, &m1, elt);
        l_mod_his(1, &m2, elt);
        double w[3] = {0, 0, 0};
        if (const int err = calcul_vecteur_2extremites_valnum(1, l_plan(elt), std::abs(e1), m1, std::abs(e2), m2, w))
            return err;
        *v = vector(w[0], w[1], w[2]);
    }
    return 0;
}

int moniteur(int code, int elt);

}  // namespace

int ecrit_acis_objet_elevation(int nouveau, int commande, int n, TRIPLET* profils, int plan, int elt1, int mod1,
                               int elt2, int mod2, double* vecteur, double epaisseur, int trait, int couche,
                               int couleur, int plan_travail, ETAT etat, int type, int ngda, int groupe, int* elt)
{
    // This call settles *elt, the element whose history is filled below; a non-zero return leaves
    // before that filling starts.
    if (int r = ai_debut_ecriture(nouveau, elt)) return r;
    const int e = *elt;
    all_tri_his(n, e);
    for (int i = 0; i < n; ++i) {
        // Starting from init_triplet gives the fields that are not copied from the caller a
        // defined value.
        TRIPLET t;
        init_triplet(&t);
        t.p0 = profils[i].p0, t.m0 = profils[i].m0, t.p1 = profils[i].p1, t.m1 = profils[i].m1;
        e_tri_his(i, t, e);
    }
    all_ent_his(5, e);
    e_ent_his(0, commande, e);
    e_ent_his(1, REEXEC, e);
    e_ent_his(2, n, e);
    e_ent_his(3, plan, e);
    // Both layouts keep the thickness in double 0, so it can be read without knowing the command.
    // Values add the components in doubles 1 to 3; points go to the pnt and mod arrays, and no
    // vector is stored.
    if (commande == CMD_VALEURS) {
        all_dou_his(4, e);
        e_dou_his(0, epaisseur, e);
        for (int i = 0; i < 3; ++i) e_dou_his(1 + i, vecteur[i], e);
    } else {
        all_pnt_his(2, e);
        all_mod_his(2, e);
        all_dou_his(1, e);
        e_pnt_his(0, elt1, e);
        e_pnt_his(1, elt2, e);
        e_mod_his(0, mod1, e);
        e_mod_his(1, mod2, e);
        e_dou_his(0, epaisseur, e);
    }
    ai_attributs_ecriture(e, trait, couche, couleur, plan_travail, etat, type, ngda, groupe);
    return 0;
}

int exec_acis_objet_elevation(int, int elt)
{
    if (!tes_his(elt)) return ERR_PAS_HISTOIRE;
    int commande = 0, n = 0, plan = 0;
    double epaisseur = 0;
    l_ent_his(0, &commande, elt);
    l_ent_his(2, &n, elt);
    l_ent_his(3, &plan, elt);
    l_dou_his(0, &epaisseur, elt);
    vector v;
    BODY* corps = nullptr;
    int err = vecteur_du_record(elt, commande, &v);
    if (err == 0) {
        Colonnes col;
        if (n < 1 || !col.alloue(n)) {
            err = ERR_MODELEUR;
        } else {
            for (int i = 0; i < n; ++i) {
                TRIPLET t;
                l_tri_his(i, &t, elt);
                col.c[0][i] = t.p0, col.c[1][i] = t.m0, col.c[2][i] = t.p1, col.c[3][i] = t.m1;
            }
            // A thickness below tolC means no wall and gives the full solid. From tolC up a wall
            // is made for a single profile; two or more end in ERR_MODELEUR.
            if (epaisseur < tolC)
                err = solide_plein(elt, plan, col, v, &corps);
            else if (n > 1)
                err = ERR_MODELEUR;
            else
                err = solide_mince(elt, plan, std::abs(col.c[0][0]), epaisseur, v, &corps);
        }
    }
    // The builders leave the body null when they fail, so the attribute is added on success alone;
    // ai_fin_reexecution is called in both cases.
    if (err == 0) err = cree_attrib_body(corps);
    return ai_fin_reexecution(elt, err, corps);
}

// The command's panel is shown first: its flag chooses between the panel's vector and one typed
// or picked, and it holds the wall thickness.
int acis_objet_elevation(int code, int)
{
    affiche_panel_nofo(code);
    // MAXELT_gen tells the monitor that no existing element is being edited.
    return moniteur(code, MAXELT_gen);
}

int acis_objet_elevation_modif(int code, int elt)
{
    // The state is loaded before the panels are shown again and the monitor starts, because both
    // depend on it: the vector flag set here chooses the monitor's step after the profiles.
    affecte_state_acis_elevation(elt);
    reaffiche_panels_complets();
    return moniteur(code, elt);
}

int affecte_state_acis_elevation(int elt)
{
    int commande = 0;
    l_ent_his(0, &commande, elt);
    l_dou_his(0, &rstate[RS_EPAISSEUR_OBJET], elt);
    const bool valeurs = commande == CMD_VALEURS;
    for (int i = 0; i < 3; ++i) {
        // Zeroed first, so that a record made from two points does not leave the components of an
        // earlier vector in the panel.
        rstate[RS_NORMALE_X + i] = 0;
        if (valeurs) l_dou_his(1 + i, &rstate[RS_NORMALE_X + i], elt);
        change_activite_un_item_panels(4, 168 + i, valeurs ? 1 : 0);
    }
    bstate[BS_VECTEUR_ELEVATION_PANEL] = valeurs ? 1 : 0;
    // The preview reads doubles 1 to 3, which a record made from points does not hold.
    if (valeurs) a6_trace_elevation(elt);
    change_activite_un_item_panels(2, 130, 0);
    return commande;
}

int reinjecte_state_acis_elevation(int elt)
{
    int commande = 0;
    l_ent_his(0, &commande, elt);
    // The recorded command is not changed. A record made from points takes the new thickness,
    // while the vector in the state is ignored.
    if (commande == CMD_VALEURS)
        for (int i = 0; i < 3; ++i) e_dou_his(1 + i, rstate[RS_NORMALE_X + i], elt);
    e_dou_his(0, rstate[RS_EPAISSEUR_OBJET], elt);
    return commande;
}

void a6_trace_elevation(int elt)
{
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) l_dou_his(1 + i, &v[i], elt);
    TRIPLET t;
    l_tri_his(0, &t, elt);
    double depart[9] = {0};
    carac_1elt(1, l_plan(elt), std::abs(t.p0), t.m0, depart);
    char texte[64] = "", morceau[32], net[32];
    for (int i = 0; i < 3; ++i) {
        str_ftoa(morceau, v[i], 7, 2);
        str_trim(net, morceau);
        if (i) std::strcat(texte, ",");
        std::strcat(texte, net);
    }
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k) {
        const int f = ordfen[k];
        double cadre[4];
        cadre_exact_fenetre(f, cadre);
        // Copied afresh for each window, because the projection changes them in place. The vector
        // is a displacement, so it goes through rotproj_3d and not through proj_3d like the point.
        double p[3] = {depart[0], depart[1], depart[2]}, w[3] = {v[0], v[1], v[2]};
        int e = 0;
        if (validite_projection(np[f], l_plan(elt), &e)) {
            proj_3d(1, p);
            rotproj_3d(1, w);
        }
        istate[IS_ATTR_COULEUR] = 5, istate[IS_ATTR_TYPE_TRAIT] = 0, istate[IS_ATTR_EPAISSEUR] = 1;
        init_attribut_tracer();
        xline(p[0], p[1], p[0] + w[0], p[1] + w[1]);
        // The norm is taken in three dimensions, so a vector leaning out of the view gives a
        // shorter direction on screen: (3, 0, 4) gives (0.6, 0, 0.8). One no longer than tolC is
        // not divided.
        const double norme = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        double u[3] = {w[0], w[1], w[2]};
        if (norme > tolC)
            for (double& c : u) c /= norme;
        xfleche(p[0] + w[0], p[1] + w[1], u[0], u[1], 1.0, 1, 0);
        istate[IS_ATTR_EPAISSEUR] = 0;
        init_attribut_tracer();
        plch_pix(p[0] + w[0] / 2, p[1] + w[1] / 2, 15, 7, texte);
    }
}

SaisieElevation::SaisieElevation() : p0(MAXELT_gen), p1(MAXELT_gen) { std::memset(&profil, 0, sizeof profil); }

void SaisieElevation::libere()
{
    // The flag makes a second call, or a call before any input, do nothing.
    if (faite) agc_desalloue_saisie_profil(&profil);
    faite = false;
}

void ai_saisie_elevation(EtapesSolide& m, int elt, const ReglesElevation& r, SaisieElevation& s)
{
    // Step 1 takes the profiles, step 2 asks for the vector, step 3 copies the panel's. A step is
    // repeated as long as it neither moves on, sets m.commande nor leaves a non-zero answer.
    while (m.en_cours()) {
        switch (m.etape) {
        case 1:
            if (s.faite) agc_desalloue_saisie_profil(&s.profil);
            agc_init_cree_profil(&s.profil);
            s.profil.masq = 2, s.profil.nomess = r.nomess, s.profil.nover = r.nover, s.profil.plan = 0;
            s.faite = true;
            m.reponse = agc_alloue_saisie_profil(&s.profil);
            // No step comes before this one, so a step back is turned into 0 and the profiles are
            // asked for again.
            if (m.reponse == RETOUR) {
                m.reponse = 0;
            } else if (m.reponse == 0 && s.profil.nbprof == 0) {
                agc_desalloue_saisie_profil(&s.profil);
                s.faite = false;
            } else if (m.reponse == 0 && (!r.un_seul || s.profil.nbprof == 1)) {
                // Reached with at least one profile, and with exactly one under r.un_seul. Several
                // profiles under that rule match no branch: the step is repeated and its first
                // line releases them.
                m.avance(bstate[BS_VECTEUR_ELEVATION_PANEL] ? 3 : 2);
            }
            break;
        case 2: {
            int a = MAXELT_gen, b = MAXELT_gen;
            m.reponse = moniteur_vecteur_2extremites_valnum(1166, 0, elt, s.profil.plan, &a, &s.m0, &b, &s.m1, s.vec);
            // Both marks of absence are brought to MAXELT_gen, so the choice of command below
            // needs one test: no first point means that the vector was given by values.
            s.p0 = a == -1 ? MAXELT_gen : a;
            s.p1 = b == -1 ? MAXELT_gen : b;
            if (m.reponse == RETOUR)
                m.recule();
            else if (m.reponse == 0)
                m.commande = s.p0 == MAXELT_gen ? r.par_valeurs : r.par_points;
            break;
        }
        default:
            for (int i = 0; i < 3; ++i) s.vec[i] = rstate[RS_NORMALE_X + i];
            if (r.efface_bouts) s.p0 = s.p1 = MAXELT_gen;
            m.commande = r.par_valeurs;
            break;
        }
    }
}

namespace {

int moniteur(int code, int elt)
{
    change_activite_un_item_panels(2, 130, 1);
    acis_maj_state(1, 130, bstate[BS_VECTEUR_ELEVATION_PANEL], 0, nullptr, 0);
    agt_allumefctm(code, 2);
    EtapesSolide m;
    SaisieElevation s;
    ai_saisie_elevation(m, elt, {10, 7, false, false, CMD_VALEURS, CMD_POINTS}, s);
    const AGC_SAISIE_PROFIL& saisie = s.profil;
    if (m.reponse == 0) {
        int nouveau = 1;
        ETAT etat;
        initialise_etats_a_t(saisie.fen, 0, &etat);
        int e = MAXELT_gen;
        // An element that passes this test is rewritten in place; otherwise a new one is made and
        // the writer returns its number in e.
        if (elt != MAXELT_gen && !agc_fin_bdd_elt(elt)) {
            nouveau = 0;
            e = elt;
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(0, elt, 0, 0);
            istate[IS_MODE_TRACE] = 0;
        }
        const int n = saisie.nbprof;
        auto* profils = static_cast<TRIPLET*>(mallocC(n * sizeof(TRIPLET)));
        // Set beforehand, so that a refused allocation reaches ai_fin_tour as an error without a
        // branch of its own.
        int err = ERR_ALLOCATION;
        if (profils) {
            for (int i = 0; i < n; ++i) {
                init_triplet(&profils[i]);
                profils[i].p0 = saisie.lprof[i].debut, profils[i].m0 = saisie.lprof[i].invdeb;
                profils[i].p1 = saisie.lprof[i].fin, profils[i].m1 = saisie.lprof[i].invfin;
            }
            const int plan = l_plan(saisie.lprof[0].debut);
            err = ecrit_acis_objet_elevation(nouveau, m.commande, n, profils, plan, s.p0, s.m0, s.p1, s.m1, s.vec, rstate[RS_EPAISSEUR_OBJET],
                                             istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR], istate[IS_PLAN_ACTIF], etat, TYPE_ELEVATION,
                                             istate[IS_MATERIAU], istate[IS_GROUPE], &e);
            freeC(profils, n * sizeof(TRIPLET));
            // The body is built from the record just written, so a first build and a later
            // re-execution follow the same path.
            if (err == 0) err = exec_acis_objet_elevation(code, e);
        }
        // Error 6 is ERR_PLEIN: no element could be added, so ai_fin_tour is not told of a new
        // one.
        m.reponse = ai_fin_tour(code, err, nouveau && err != 6, e);
    }
    // Released outside the test, so that an abandoned input is freed too, and after the last use
    // of saisie, which refers to s.profil.
    s.libere();
    agt_allumefctm(code, 15);
    return m.reponse == ANNULE ? 0 : m.reponse;
}

}  // namespace
