// ASCII dump of the piece, the reader of interface files, DWG and DXF exports, the image store.
#include "ba_asc.h"
#include "fi_ent.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "ba_apr.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_fic.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_sys.h"
#include "ba_vue.h"
#include "bd_asc.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_uti.h"
#include "fi_sel.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_uti.h"
#include "x11_sys.h"
#include "zvacis.h"
#include "zvco.h"
#include "zvdwg.h"

namespace {

// The first element that the dump writes: those below belong to every piece.
constexpr int PREMIER_ELT_DUMP = 12;

bool entre(int t, int a, int b) { return t >= a && t <= b; }
bool est_texte(int t) { return t == 26 || t == 28; }
bool rationnel(int t) { return t == 101 || t == 103 || t == 111 || t == 113; }

// Taken before a read, this is the start of the range of elements the read adds; dernier_elt
// afterwards gives its end.
int32_t premier_nouveau(void) { return dernier_elt() + 1; }

// ---- Writing.

void ecrit_ligne_elt(int type, int couleur, int couche, const double* fca, const char* nom)
{
    ecritascifca(type, couleur, couche, fca, nom);
}

// A curve goes out as a patch with a single row, so one writer serves both curves and surfaces.
// The arrays still belong to the curve in the table, so the patch is not freed here.
void ecrit_courbe(int n, int type)
{
    COURBE c;
    init_courbe(&c);
    if (l_struct_courbe(&c, n) != 1)
        return;
    CARREAU car;
    init_carreau(&car);
    car.rat = type == 101 || type == 103 ? 1 : 0;
    car.cas = c.cas;
    car.nbpu = c.nbp;
    car.nbpv = 1;
    car.degu = c.deg;
    car.nbnu = c.nbn;
    car.adrpts = c.adrpts;
    car.adrnou = c.adrnod;
    ecritascisur(car);
}

// The patch only borrows fca, the same reals that the element's line has just carried.
void ecrit_cercle(double* fca)
{
    CARREAU car;
    init_carreau(&car);
    car.nbpu = 3;
    car.nbpv = 1;
    car.adrpts = fca;
    ecritascisur(car);
}

// Every patch, row by row, each after the element's line.
void ecrit_surface(int n, int type, int couleur, int couche, const double* fca, const char* nom)
{
    // Each patch repeats the element's line, so a surface of 2 by 3 patches is written as six
    // entries. cree_surface builds surfaces of one patch, so reading the file back gives six
    // elements.
    SURF s;
    init_surface(&s);
    if (l_struct_surface(&s, n) != 1)
        return;
    for (int i = 0; i < s.nbcv; ++i) {
        for (int j = 0; j < s.nbcu; ++j) {
            CARREAU car;
            init_carreau(&car);
            // A patch that cannot be read is skipped before its line is written, so no line is
            // left without its data.
            if (l_carreau_surface(&car, i, j, n) != 1)
                continue;
            ecrit_ligne_elt(type, couleur, couche, fca, nom);
            ecritascisur(car);
        }
    }
}

// Array 0 holds the points as doubles; arrays 1 and 2 hold the edges and faces as 32-bit integers.
// They stay the property of the table.
void ecrit_polyedre(int n)
{
    int nb[3] = {0, 0, 0};
    void* t[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 3; ++k)
        l_adrpol(k, &nb[k], &t[k], n);
    ecritascipol(nb[0], nb[1], nb[2], static_cast<const double*>(t[0]), static_cast<const int32_t*>(t[1]),
                 static_cast<const int32_t*>(t[2]));
}

void ecrit_elements(void)
{
    for (int n = PREMIER_ELT_DUMP; !fin_elt(n); ++n) {
        const int type = l_type(n);
        if (entre(type, 10, 14)) {
            // With the loop's own increment this moves five numbers on, past the element and its
            // four dependents.
            n += 4;  // the four elements that belong to it
            continue;
        }
        // These types and invalid elements are not written; on reading, types 20 to 25 are dropped
        // in the same way.
        if (entre(type, 20, 25) || est_texte(type) || !valid_elt(n))
            continue;
        // Colour and line style share one number: colour 3 with style 2 is written as 19.
        const int couleur = l_color(n) + 8 * l_trait(n);
        const int couche = l_couche(n);
        char nom[ASC_TAILLE_NOM] = "";
        l_snom(nom, n);
        int32_t nbfca = 0;
        double* fca = nullptr;
        l_adrfca(1, &nbfca, &fca, n);
        // The reals are copied into a zeroed array of 11, so an element with fewer, or with none,
        // still gives the writer defined values.
        double coord[11] = {0};
        if (fca)
            std::memcpy(coord, fca, sizeof(double) * static_cast<size_t>(nbfca < 11 ? nbfca : 11));
        // Surfaces are left out because ecrit_surface writes their line itself, once for each
        // patch.
        if (!type_carreau(type))
            ecrit_ligne_elt(type, couleur, couche, coord, nom);
        if (type_courbe(type))
            ecrit_courbe(n, type);
        else if (type == 63 || type == 66)
            ecrit_cercle(coord);
        else if (type_carreau(type) && type != 114)
            ecrit_surface(n, type, couleur, couche, coord, nom);
        else if (type == 80)
            ecrit_polyedre(n);
    }
}

// ---- Reading.

// Frees the arrays of a patch read that no element took over.
void libere_lu(CARREAU& car)
{
    // The reinitialisation makes a second call harmless. That is needed because cree_courbe calls
    // this and traite_elt_unitaire_interface calls it again afterwards.
    libere_carreau(car);
    init_carreau(&car);
}

// Moves the arrays of the patch into a curve and hands that to the table. If the element cannot be
// made a curve, the patch is left whole for the caller to free. Failures give 6.
int cree_courbe(int n, int type, int courbe_defaut, CARREAU& car)
{
    if (cre_cou(n) != 1)
        return 6;
    COURBE c;
    init_courbe(&c);
    c.rat = type == 101 || type == 103 ? 1 : 0;
    // Types 100 to 103 give cases 1 to 4.
    c.cas = type - 99;
    c.nb = courbe_defaut;
    c.nbp = car.nbpu;
    c.adrpts = car.adrpts;
    // Clearing the pointer in the patch marks the points as moved. Without it, libere_lu below
    // would free an array that the curve now holds.
    car.adrpts = nullptr;
    // Only types 102 and 103 take their degree and nodes from the file; for other types, nodes
    // left in the patch are freed with it.
    if (type == 102 || type == 103) {
        c.deg = car.degu;
        c.nbn = car.nbnu;
        c.adrnod = car.adrnou;
        car.adrnou = nullptr;
        car.nbnu = 0;
    }
    car.nbpu = 0;
    libere_lu(car);
    if (e_struct_courbe(&c, n) != 1) {
        // Until the table accepts the curve its arrays belong to this function, so a refusal must
        // free them here.
        libere_courbe(c);
        return 6;
    }
    return 0;
}

// A circle is not stored as read: its reals are converted to a rational curve with nodes, case 4,
// the same case that cree_courbe gives type 103.
int cree_cercle(int n, int type, int courbe_defaut, const double* fca)
{
    if (cre_cou(n) != 1)
        return 6;
    COURBE c;
    init_courbe(&c);
    const int r = chge_cercle_3d_nurbs(fca, type - 63, &c.adrpts, &c.nbp, &c.deg, &c.adrnod, &c.nbn);
    // Set before the error test, so that libere_courbe also sees a rational curve when the
    // conversion fails after allocating its points.
    c.rat = 1;
    if (r != 0) {
        if (c.adrpts)
            libere_courbe(c);
        return r;
    }
    c.nb = courbe_defaut;
    c.cas = 4;
    if (e_struct_courbe(&c, n) != 1) {
        libere_courbe(c);
        return 6;
    }
    return 0;
}

// Creates the surface with one patch, then gives it the patch that was read. On failure the patch
// still belongs to the caller, which frees it and deletes the element.
int cree_surface(int n, int type, int plan, int courbe_defaut, int u_defaut, int v_defaut, CARREAU& car)
{
    if (cre_sur(n) != 1)
        return 6;
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1;
    // Types 110 to 113 give cases 1 to 4.
    s.cas = type - 109;
    s.rat = rationnel(type) ? 1 : 0;
    s.nb = courbe_defaut;
    // A zero count in the file means that none was given, so the caller's default is used.
    s.nbu = car.nbu ? car.nbu : u_defaut;
    s.nbv = car.nbv ? car.nbv : v_defaut;
    if (e_struct_surface(&s, n) != 1)
        return 6;
    // The patch takes over the surface's case, rational flag and counts, so that the two agree
    // when it is stored.
    car.nplan = plan;
    car.cas = s.cas;
    car.rat = s.rat;
    car.nb = s.nb;
    car.nbu = s.nbu;
    car.nbv = s.nbv;
    if (e_carreau_surface(&car, 0, 0, n) != 1)
        return 6;
    // The patch is emptied without being freed, because the surface now holds its arrays. The
    // caller's libere_lu then finds nothing to free.
    init_carreau(&car);  // taken over
    return 0;
}

// The pointers are taken by reference and cleared once the element has become a polyhedron, so the
// caller's libere_polyedre frees them only when cre_pol failed.
int cree_polyedre(int n, int nbpts, int nbare, int nbfac, double*& pts, int32_t*& aretes, int32_t*& faces)
{
    if (cre_pol(n) != 1)
        return 6;
    void* t[3] = {pts, aretes, faces};
    const int nb[3] = {nbpts, nbare, nbfac};
    pts = nullptr;
    aretes = faces = nullptr;
    for (int k = 0; k < 3; ++k)
        e_adrpol(k, nb[k], t[k], n);
    return 0;
}

// Sizes are rebuilt from the counts: three doubles for a point, two integers for an edge, three
// for a face. A null array is skipped.
void libere_polyedre(int nbpts, int nbare, int nbfac, double* pts, int32_t* aretes, int32_t* faces)
{
    if (pts)
        freeC(pts, static_cast<unsigned>(sizeof(double) * 3 * static_cast<unsigned>(nbpts)));
    if (aretes)
        freeC(aretes, static_cast<unsigned>(sizeof(int32_t) * 2 * static_cast<unsigned>(nbare)));
    if (faces)
        freeC(faces, static_cast<unsigned>(sizeof(int32_t) * 3 * static_cast<unsigned>(nbfac)));
}

// A tolerance or a coefficient read from a file is taken only when it can be one.
bool valeur_sure(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

// ---- The dump.

int ecritbddasc(const char* repertoire, const char* nom, const int32_t* logo, int, const double* echelle, int,
                const char* nom_dump, int)
{
    void* travail = mallocC(ASC_MEMOIRE_TRAVAIL);
    if (!travail)
        return ASC_ERR_TRAVAIL;
    int r = ouvreasci(repertoire, nom, 1);
    if (r < 0) {
        freeC(travail, ASC_MEMOIRE_TRAVAIL);
        return r;
    }
    ecritascirem("");
    ecritascilogo(logo[0], logo[1], nom_dump);
    ecritascirem("");
    ecritasciscale(echelle[0], echelle[1], echelle[2], echelle[3], echelle[4], echelle[5], echelle[6]);
    ecritascirem("");
    annule_dmoins();
    if (r == 0)
        ecrit_elements();
    ecritascirem("");
    ecritascibot();
    // The file is closed even after an error, and the closing result counts only when nothing had
    // gone wrong before it.
    const int f = fermeasci();
    if (r == 0)
        r = f;
    freeC(travail, ASC_MEMOIRE_TRAVAIL);
    return r >= 0 ? 1 : r;
}

namespace {

// An exchange file's result: 1 done; otherwise the error is shown and 0.
int resultat_echange(int r)
{
    // 0 is itself a failure here, shown as error 6, while negative codes go to xerreur.
    if (r > 0)
        return 1;
    if (r == 0)
        dispe(6, 0, 0);
    else
        xerreur(r);
    return 0;
}

}  // namespace

int ecrit_bdd_asc(const char* repertoire, const char* nom, const char* nom_dump)
{
    int version = 0, release = 0, date = 0;
    char texte_date[16] = "";
    lit_caracs_version(1, &version, &release, texte_date);
    decode_date_version(texte_date, &date);
    annule_dmoins();
    // When this state forbids writing the piece, the call answers 1 as if it had been done and
    // shows nothing.
    if (istate[IS_SANS_ECRITURE_PIECE])
        return 1;
    dispm(430, 0);
    selectionne_curseur_attente();
    const int32_t logo[2] = {version, date};
    // Four bounds, the tolerance, then the unit and dimension coefficients. lire_bdd_asc fills and
    // reads its array in the same order.
    const double echelle[7] = {zstate[0], zstate[1], zstate[2], zstate[3], rstate[RS_TOLERANCE], rstate[RS_COEF_UNITE], rstate[RS_COEF_DIMENSION]};
    const int r = ecritbddasc(repertoire, nom, logo, 2, echelle, 27, nom_dump, 1);
    deselectionne_curseur_attente();
    dispm(431, 0);
    return resultat_echange(r);
}

// Nothing is written unless a file was chosen. Errors are shown by ecrit_bdd_asc, so the answer is
// 0 either way.
int ecriture_fichier_ascii(int, int)
{
    int erreur = 0;
    char ext[] = "ASG";
    if (select_un_fic(1, sstate[21], sstate[7], ext, sstate[11], &erreur) == 1)
        ecrit_bdd_asc(sstate[7], sstate[11], sstate[11]);
    return 0;
}

// ---- Interface files.

int ouvre_fichier_interface(int* genre, const char* repertoire, const char* nom)
{
    // genre becomes 1 only when the file opened. With 0, ferme_fichier_interface closes nothing
    // and lire_element_interface reports the end at once.
    const int r = ouvreasci(repertoire, nom, 2);
    *genre = r == 0 ? 1 : 0;
    return r;
}

int ferme_fichier_interface(int genre) { return genre == 1 ? fermeasci() : 0; }

// Reads one element's line and then the data block that its type calls for, which leaves the file
// at the next element. The outputs are reset first, so the caller gets null arrays and zero counts
// for types without a block.
int lire_element_interface(int genre, int* fin, int* type, int* couleur, int* couche, double* fca, char* nom,
                           int* nbpts, int* nbare, int* nbfac, double** pts, int32_t** aretes, int32_t** faces,
                           CARREAU* car)
{
    *fin = 0;
    *nbpts = *nbare = *nbfac = 0;
    *pts = nullptr;
    *aretes = *faces = nullptr;
    init_carreau(car);
    for (int i = 0; i < 11; ++i)
        fca[i] = 0;
    nom[0] = 0;
    if (genre != 1) {
        *fin = 1;
        return 0;
    }
    const int r = lireascifca(type, couleur, couche, fca, nom);
    // From lireascifca, 1 means the end of the file, 0 an element read, and anything else an error
    // to pass on.
    if (r == 1) {
        *fin = 1;
        return 0;
    }
    if (r != 0)
        return r;
    if (*type == 80)
        return lireascipol(nbpts, nbare, nbfac, pts, aretes, faces);
    if (*type == 63 || *type == 66 || type_courbe(*type) || type_carreau(*type))
        return lireascisur(rationnel(*type) ? 1 : 0, car);
    return 0;
}

// Reads one element and adds it to the database. The arrays pass from the reader to one of the
// cree_ functions, which clears what it hands over, and the rest is freed here. An element that
// cannot be completed is deleted again.
int traite_elt_unitaire_interface(int genre, int plan, int courbe_defaut, int u_defaut, int v_defaut, int* fin)
{
    int type = 0, couleur = 0, couche = 0, nbpts = 0, nbare = 0, nbfac = 0;
    double fca[11];
    char nom[ASC_TAILLE_NOM];
    double* pts = nullptr;
    int32_t *aretes = nullptr, *faces = nullptr;
    CARREAU car;
    int r = lire_element_interface(genre, fin, &type, &couleur, &couche, fca, nom, &nbpts, &nbare, &nbfac, &pts,
                                   &aretes, &faces, &car);
    if (r != 0 || *fin)
        return r;
    // These types are dropped only after their line has been read, so the next call starts at the
    // following element.
    if (entre(type, 20, 25)) {
        libere_lu(car);
        libere_polyedre(nbpts, nbare, nbfac, pts, aretes, faces);
        return 0;
    }
    const int n = aj_bdd_elt();
    if (n <= 0) {
        libere_lu(car);
        libere_polyedre(nbpts, nbare, nbfac, pts, aretes, faces);
        // Number 0 from the append means that no element was made and is turned into error 6;
        // negative codes pass unchanged.
        return n == 0 ? 6 : n;
    }
    reel_progression_bdd = n;
    if (type == 80)
        r = cree_polyedre(n, nbpts, nbare, nbfac, pts, aretes, faces);
    else if (type == 63 || type == 66)
        r = cree_cercle(n, type, courbe_defaut, fca);
    else if (type_courbe(type))
        r = cree_courbe(n, type, courbe_defaut, car);
    else if (type_carreau(type))
        r = cree_surface(n, type, plan, courbe_defaut, u_defaut, v_defaut, car);
    // Safe to run after success and failure alike, because whatever the element took over has
    // already been cleared.
    libere_lu(car);
    libere_polyedre(nbpts, nbare, nbfac, pts, aretes, faces);
    if (r != 0) {
        sup_bdd_elt(n);
        return r;
    }
    // Texts keep 11 reals, other elements 9.
    e_tabfca(1, est_texte(type) ? 11 : 9, fca, n);
    e_plan(plan, n);
    e_snom(nom, n);
    e_type(type, n);
    e_couche(couche, n);
    // The dump writes colour plus 8 times the line style, so a value below 8 has style 0. It is
    // moved up to style 1: 3 is stored as 11.
    e_color(couleur < 8 ? couleur + 8 : couleur, n);
    if (est_texte(type))
        traite_texte_v41_v42(n, type);
    return 0;
}

// The scale comes before the elements in the file, so it must be read first. The loop stops at the
// first error, and the elements already created stay in the database.
int traite_interface(int genre, int plan, int courbe_defaut, int u_defaut, int v_defaut, double* xmin,
                     double* xmax, double* ymin, double* ymax, double* tolerance, double* unite,
                     double* dimension)
{
    if (genre == 1) {
        const int r = lireasciscale(xmin, xmax, ymin, ymax, tolerance, unite, dimension);
        if (r != 0)
            return r;
    }
    for (;;) {
        int fin = 0;
        const int r = traite_elt_unitaire_interface(genre, plan, courbe_defaut, u_defaut, v_defaut, &fin);
        if (r != 0)
            return r;
        if (fin)
            return 0;
    }
}

// Gives 1 when the file was read, 0 when it stopped on a positive error such as 6, and a negative
// code otherwise. The file is closed in each case once it has been opened.
int lirebddasc(const char* repertoire, const char* nom, const char* texte_logo, int courbe_defaut, int u_defaut,
               int v_defaut, int32_t* logo, int* nb1, int* nb2, int* nb3, double* echelle, char* nom_lu,
               int projection)
{
    *nb1 = 2;
    *nb2 = 9;
    *nb3 = 1;
    nom_lu[0] = 0;
    int genre = 0;
    int r = ouvre_fichier_interface(&genre, repertoire, nom);
    if (r != 0)
        return r;
    if (genre == 1) {
        int version = 0, date = 0;
        char texte[ASC_TAILLE_NOM];
        std::snprintf(texte, sizeof texte, "%s", texte_logo ? texte_logo : "");
        r = lireascilogo(texte, &version, &date, nom_lu);
        logo[0] = version;
        logo[1] = date;
    }
    int premier = 0, dernier = 0;
    // Elements are read only when the logo was read without error, as they follow it in the file.
    if (r == 0) {
        annule_dmoins();
        const int plan = projection == 1 ? test_revolution() : 1;
        // The range is noted around the read so that traite_bdd_dra works only on the new
        // elements.
        premier = premier_nouveau();
        demarre_alarme(1);
        type_progression_bdd = 3;
        r = traite_interface(genre, plan, courbe_defaut, u_defaut, v_defaut, &echelle[0], &echelle[1],
                             &echelle[2], &echelle[3], &echelle[4], &echelle[5], &echelle[6]);
        arrete_alarme();
        dernier = dernier_elt();
    }
    const int f = ferme_fichier_interface(genre);
    if (r == 0)
        r = f;
    if (r < 0)
        return r;
    // Positive errors become 0, which resultat_echange later shows as message 6.
    if (r > 0)
        return 0;
    traite_bdd_dra(premier, dernier);
    return 1;
}

int lire_bdd_asc(const char* repertoire, const char* nom, char* nom_lu)
{
    selectionne_curseur_attente();
    const int premier = premier_nouveau();
    int32_t logo[2] = {0, 0};
    int nb1, nb2, nb3;
    // Unread values keep the piece's own.
    double echelle[7] = {zstate[0], zstate[1], zstate[2], zstate[3], rstate[RS_TOLERANCE], rstate[RS_COEF_UNITE], rstate[RS_COEF_DIMENSION]};
    char lu[ASC_TAILLE_NOM] = "";
    const int r = lirebddasc(repertoire, nom, sstate[8], istate[IS_NB_COURBES], istate[IS_NBU_SURFACES], istate[IS_NBV_SURFACES], logo, &nb1, &nb2,
                             &nb3, echelle, lu, istate[IS_GENRE_TRAVAIL]);
    const int dernier = dernier_elt();
    deselectionne_curseur_attente();
    // 0 is let through too: a read that stopped partway has left elements behind, and they still
    // need the treatment below.
    if (r >= 0) {
        traite_bdd_dra(premier, dernier);
        if (valeur_sure(echelle[4])) {
            // The tolerance is kept in four places, namely the piece's table, the state block,
            // tolC and the ACIS setting, and they must be changed together.
            tolc_bdd_uni_gen[indpiece_bdd] = rstate[RS_TOLERANCE] = echelle[4];
            tolC = echelle[4];
            init_tol_acis(tolC);
        }
        if (valeur_sure(echelle[5]))
            coef_bdd_uni_gen[indpiece_bdd] = rstate[RS_COEF_UNITE] = echelle[5];
        if (valeur_sure(echelle[6]))
            coef_bdd_dim_gen[indpiece_bdd] = rstate[RS_COEF_DIMENSION] = echelle[6];
        // The four bounds read are copied into each of the six groups of zstate; for group 2,
        // bound 1 goes to entry 9.
        for (int g = 0; g < 6; ++g)
            for (int i = 0; i < 4; ++i)
                zstate[4 * g + i] = echelle[i];
        // The caller's buffer must have room for ASC_TAILLE_NOM characters.
        std::snprintf(nom_lu, ASC_TAILLE_NOM, "%s", lu);
        std::snprintf(sstate[10], LONG_SSTATE, "%.79s", lu);
        if (bstate[BS_SUPERPOSITION]) {
            dispm(576, 0);
            selectionne_curseur_attente();
            suppres_superposes();
            deselectionne_curseur_attente();
        }
    }
    return resultat_echange(r);
}

// ---- Exports.

namespace {

// Shared path of both exports, with the format's own create, save and close functions passed in.
// The result is that of the first step to fail, or of the save.
int exporte(const char* repertoire, const char* nom, int version, int (*cree)(const char*, int),
            int (*sauve)(void), int (*ferme)(void))
{
    tabchar adresse;
    string_init(&adresse);
    int r = compose_adr_fic(repertoire, nom, &adresse);
    if (r != 0)
        return r;
    r = cree(adresse.str, version);
    if (r == 0) {
        r = sauve();
        // The file is closed whether or not the save worked, but only when it had been created.
        ferme();
    }
    string_desalloc(&adresse);
    return r;
}

}  // namespace

int export_fic_dwg(const char* repertoire, const char* nom, int version)
{
    return exporte(repertoire, nom, version, cree_fic_dwg, sauve_bdd_en_dwg, ferme_fic_dwg);
}

int export_fic_dxf(const char* repertoire, const char* nom, int version)
{
    return exporte(repertoire, nom, version, cree_fic_dxf, sauve_bdd_en_dxf, ferme_fic_dxf);
}

// ---- The image store.

int copie_image_disquette(const char* repertoire, const char* nom)
{
    std::string chemin;
    {
        tabchar t;
        string_init(&t);
        if (compose_adr_fic(repertoire, nom, &t) != 0)
            return -1;
        chemin.assign(t.str, static_cast<size_t>(t.len));
        string_desalloc(&t);
    }
    // The two characters skipped are the drive letter and its colon, so the name must have at
    // least two. "a:/img/x.BMP" becomes "img/x.BMP".
    const char* sur_disque = nom + 2;
    while (*sur_disque == '/')
        ++sur_disque;
    // Drive a gives "0" and any other letter "1". The null entry ends the argument list.
    const char* const args[] = {nom[0] == 'a' || nom[0] == 'A' ? "0" : "1", chemin.c_str(), sur_disque, nullptr};
    const int r = appel_system("doscpvek", args);
    // The local image goes only once it is safe on the disc.
    if (r == 0)
        suppfic(chemin.data());
    return r;
}

int stocke_image_nom(char* nom)
{
    // Separators are unified in place first, since copie_image_disquette strips only forward
    // slashes.
    for (char* c = nom; *c; ++c)
        if (*c == '\\')
            *c = '/';
    char ext[] = "BMP";
    // The extension may be added to the caller's own buffer, so nom needs spare room beyond its
    // text.
    verifie_extension(ext, nom);
    // The bitmap writer's result: 0 written. A cancelled pointing writes nothing.
    int status = 1;
    if (ecriture_image_std(0, sstate[48], nom, 0, 320, 232, &status) != 0 || status != 0) {
        dispe(108, 0, 0);
        return 1;
    }
    // Only a name that starts with a letter and a colon is also copied to a disc.
    if (std::isalpha(static_cast<unsigned char>(nom[0])) && nom[1] == ':')
        copie_image_disquette(sstate[48], nom);
    return 0;
}

// Asks for a name until one is given or the entry is left. RETOUR and a blank name both ask again.
int mac_stocke_image(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int reponse = 0;
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int fenetre = 0;
        // Room for the extension that may be added.
        char texte[LONG_CHAINE_ENTREE + 8] = "";
        reponse = entreec(98, 0, &mire, &fenetre, texte);
        if (reponse == RETOUR)
            continue;
        if (reponse != 0)
            break;
        // As long as texte, because stocke_image_nom may lengthen the trimmed name.
        char rogne[LONG_CHAINE_ENTREE + 8];
        str_trim(rogne, texte);
        if (!rogne[0])
            continue;
        stocke_image_nom(rogne);
        reponse = 0;
        break;
    }
    allumefctm(nofo, 15);
    // Cancelling counts as a normal end and gives 0; other answers go back to the caller.
    return reponse == ANNULE ? 0 : reponse;
}
