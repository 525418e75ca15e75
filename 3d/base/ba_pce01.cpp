// Piece files: the header record (general record, windows, view types, drawing sheet, cutting)
// around the body and the solid bodies; what a header read applies; older headers; the
// automatic save pair, the save question and the clear and reload commands.
#include "ba_pce.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "agc.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_cfg.h"
#include "ba_dmo.h"
#include "ba_eta.h"
#include "ba_fic.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_bin.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bd_tra.h"
#include "bd_unx.h"
#include "bd_uti.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_ini.h"
#include "x11_pal.h"
#include "zvacis.h"
#include "zvgda.h"
#include "zvlwk.h"

namespace {

// Counts of the last header read: geometry, profile and trajectory entities.
int16_t nb_geo_lu, nb_pro_lu, nb_tra_lu;

const char SAUV[] = "SAUV_BDD", SAUV_SOLIDES[] = "SAUV_ACI";

// Annex setting files: header text, extension, directory and name slots, writer, reader.
struct Annexe {
    int texte;
    const char* extension;
    int repertoire, nom;
    int (*ecrit)(const char*, const char*);
    void (*lit)(const char*, const char*);
};

void lit_materiau(const char* d, const char* n)
{
    desalloue_materiau();
    alloue_materiau_nom(d, n);
}
void lit_couches(const char* d, const char* n) { lit_couches_nom(d, n); }
void lit_palette(const char* d, const char* n)
{
    lit_palette_nom(d, n);
    grx_maj_palette_trace();
    grx_maj_palette_reserve();
}
void lit_initialisation(const char* d, const char* n) { lit_init_nom(d, n); }
void lit_equivalences(const char* d, const char* n) { lit_equivalences_plotter(d, n); }
void lit_textures(const char* d, const char* n) { lit_tout_lwk_nom(1, d, n, "", ""); }
void lit_composites(const char* d, const char* n) { lit_tout_lwk_nom(2, d, "", n, ""); }
void lit_cameras(const char* d, const char* n) { lit_tout_lwk_nom(3, d, "", "", n); }

const Annexe annexes[] = {
    {2, ".MAT", 49, 75, ecrit_materiau_nom, lit_materiau},
    {3, ".LAY", 51, 76, ecrit_couches_nom, lit_couches},
    {4, ".COL", 52, 77, ecrit_palette_nom, lit_palette},
    {5, ".INI", 3, 95, ecrit_init_nom, lit_initialisation},
    {6, ".EQU", 93, 94, ecrit_equivalences_plotter, lit_equivalences},
    {7, ".TTU", 50, 96, sauvegarde_textures, lit_textures},
    {8, ".CPO", 50, 97, sauvegarde_composites, lit_composites},
    {9, ".CAM", 50, 98, sauvegarde_cameras, lit_cameras},
};
// The directory of the piece being written or read: its annex files go beside it. Null outside
// a write or read, when the annex directories serve.
const char* repertoire_piece = nullptr;

struct PieceEn {
    explicit PieceEn(const char* repertoire) : ancien(repertoire_piece) { repertoire_piece = repertoire; }
    ~PieceEn() { repertoire_piece = ancien; }
    const char* ancien;
};

const char* repertoire_annexe(const Annexe& a) { return repertoire_piece ? repertoire_piece : sstate[a.repertoire]; }

// The files a save wrote beside the piece, which the piece's general record names with their
// sizes and fingerprints (fields 3 and 4) for the reader to know them.
struct Ecrit {
    std::string nom;
    int64_t taille;
    uint64_t empreinte;
};
std::vector<Ecrit> ecrits;

// While a save writes its set.
bool en_lot = false;

// Writes one file of the piece's set under a name beside its own, through its writer; false
// when it failed. A writer that wrote nothing leaves the former file (as it always did).
bool ecrit_membre(const char* repertoire, const char* nom, int (*ecrit)(const char*, const char*))
{
    // A header written on its own (outside a save) writes its files in their places.
    if (!en_lot) {
        ecrit(repertoire, nom);
        return true;
    }
    char temp[TAILLE_NOM_FIC], adresse[TAILLE_ADRESSE_FIC];
    if (bin_lot_temporaire(repertoire, nom, temp, int(sizeof temp)) != 0)
        return false;
    errno = 0;
    if (ecrit(repertoire, temp) != 0) {
        bin_lot_echec(errno);
        return false;
    }
    int64_t taille = 0;
    uint64_t empreinte = 0;
    if (compose_adresse_fichier(repertoire, temp, adresse) != 0 || bin_empreinte(adresse, &taille, &empreinte) != 0) {
        bin_lot_echec(errno);
        return false;
    }
    if (taille == 0)
        bin_lot_retire();
    else
        ecrits.push_back({nom, taille, empreinte});
    return bin_lot_erreur(nullptr, 0, nullptr) == 0;
}

// The solid file an open could not read, the piece's solids kept without their bodies; its
// bytes are kept beside it under ".DAMAGED". Empty when none.
std::string solides_illisibles;

// A file's path as the messages name it; empty when it cannot be composed.
std::string adresse_de(const char* repertoire, const char* nom)
{
    char adresse[TAILLE_ADRESSE_FIC];
    if (!nom || !nom[0] || compose_adresse_fichier(repertoire, nom, adresse) != 0)
        return {};
    return std::filesystem::path(adresse).lexically_normal().string();
}

// What an open says and keeps of a solid file it could not read (`lu`: 1 missing, 2 damaged or
// foreign; 0 read whole, saved by a piece whose solids had no body) when solids from `premier`
// on are left without bodies.
void garde_solides_illisibles(const char* repertoire, const char* solides, int lu, int premier)
{
    const int sans_corps = nb_solides_sans_corps(premier);
    const std::string adresse = adresse_de(repertoire, solides);
    if (sans_corps == 0 || adresse.empty())
        return;
    if (lu == 0) {
        disperr((adresse + " : " + std::to_string(sans_corps) + " solids of the piece have no body").c_str());
        return;
    }
    solides_illisibles = adresse;
    std::string texte = adresse + (lu == 1 ? " is missing" : " is damaged or is not a solid file");
    if (lu == 2) {
        const std::string garde = adresse + ".DAMAGED";
        std::error_code e;
        std::filesystem::copy_file(adresse, garde, std::filesystem::copy_options::overwrite_existing, e);
        texte += e ? " (it could not be copied)" : " (kept as " + garde + ")";
    }
    texte += " : " + std::to_string(sans_corps) + " solids of the piece are kept without their bodies";
    disperr(texte.c_str());
}

// Before a save writes over the solid file an open could not read, its bodies are kept aside
// (the open made the copy; it is made again when missing): false, said, when they cannot be.
bool solides_a_l_abri(const char* repertoire, const char* solides)
{
    const std::string adresse = adresse_de(repertoire, solides);
    if (solides_illisibles.empty() || solides_illisibles != adresse || nb_solides_sans_corps(0) == 0)
        return true;
    const std::string garde = adresse + ".DAMAGED";
    std::error_code e;
    if (std::filesystem::exists(garde, e) || !std::filesystem::exists(adresse, e))
        return true;
    std::filesystem::copy_file(adresse, garde, e);
    if (!e)
        return true;
    disperr((adresse + " could not be kept as " + garde + " : it is not written over").c_str());
    return false;
}

// What a save says of the solids it wrote without a body.
void dit_solides_sans_corps(const char* repertoire, const char* solides)
{
    const int sans_corps = nb_solides_sans_corps(0);
    const std::string adresse = adresse_de(repertoire, solides);
    if (sans_corps == 0 || adresse.empty())
        return;
    std::string texte = adresse + " : " + std::to_string(sans_corps) + " solids of the piece have no body";
    std::error_code e;
    if (solides_illisibles == adresse && std::filesystem::exists(adresse + ".DAMAGED", e))
        texte += " (the bodies that could not be read are in " + adresse + ".DAMAGED)";
    disperr(texte.c_str());
}

// What an open says of the element records its reader left out, each alone; the file is kept
// beside the piece under ".DAMAGED", since a save writes the piece without them.
void dit_elts_ecartes(const char* repertoire, const char* nom)
{
    const int nb = elts_ecartes_lecture(0, nullptr, nullptr);
    const std::string adresse = adresse_de(repertoire, nom);
    if (nb == 0 || adresse.empty())
        return;
    std::string texte = adresse + " : " + std::to_string(nb) +
                        " elements left out, their curves or surfaces hold values the database does not take (";
    for (int i = 0; i < nb; ++i) {
        int32_t rang = 0, type = 0;
        elts_ecartes_lecture(i, &rang, &type);
        texte += (i ? ", record " : "record ") + std::to_string(rang) + " of type " + std::to_string(type);
    }
    const std::string garde = adresse + ".DAMAGED";
    std::error_code e;
    std::filesystem::copy_file(adresse, garde, std::filesystem::copy_options::overwrite_existing, e);
    texte += e ? ") : the file could not be copied" : ") : the file is kept as " + garde;
    disperr(texte.c_str());
}

// The order in which the annex files of an opened file are applied.
const int ordre_lecture[] = {5, 2, 3, 4, 6, 7, 8, 9};

char* texte_de(GLOBALE* g, int champ, int i) { return g->chp[champ] + i * 80; }

// A field of nombre values, zeroed so that no slot left unwritten carries stray bytes to the file.
bool champ(GLOBALE* g, int c, int type, int32_t nombre)
{
    g->nbe[c] = nombre;
    g->typ[c] = static_cast<int16_t>(type);
    if (alloue_champs_globale(nombre, type, &g->chp[c]) != 1)
        return false;
    if (type != GLO_GLOBALE && nombre > 0)
        memset(g->chp[c], 0, size_t(nombre) * size_t(determine_taille_globale(type)));
    return true;
}

GLOBALE* sous_bloc(GLOBALE* g, int c, int i) { return reinterpret_cast<GLOBALE*>(g->chp[c]) + i; }

// A text into an 80-byte slot, cut to 79 characters.
void copie_80(char* slot, const char* texte)
{
    const size_t n = strnlen(texte, LONG_SSTATE - 1);
    memcpy(slot, texte, n);
    slot[n] = 0;
}

void copie_slot(int slot, const char* texte) { copie_80(sstate[slot], texte); }

// Closes every open window, for the windows of a file to replace them.
void ferme_fenetres(int a_ouvrir)
{
    if (bstate[BS_AJOUT_FENETRES] && istate[IS_NB_FENETRES] + a_ouvrir <= 16)
        return;
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k) {
        select_fenetre(ordfen[k]);
        sysclearall();
        close_fenetre_graphique(ordfen[k]);
    }
    istate[IS_NB_FENETRES] = 0;
}

// Puts a window that just opened at the front of the window order.
void en_tete(int fenetre)
{
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k)
        ordfen[k + 1] = ordfen[k];
    ordfen[1] = fenetre;
    ++istate[IS_NB_FENETRES];
}

void copie_slot_c(int i, const char* texte) { copie_80(cstate[i], texte); }

void ajoute_fichier_lu(const char* nom)
{
    int& nombre = istate[IS_NB_PIECES_LUES];
    if (nombre < 0 || nombre > NB_FICHIERS_LUS)
        nombre = 0;
    if (nombre < NB_FICHIERS_LUS) {
        copie_slot_c(nombre, nom);
        ++nombre;
        return;
    }
    for (int k = 1; k < NB_FICHIERS_LUS; ++k)
        strcpy(cstate[k - 1], cstate[k]);
    copie_slot_c(NB_FICHIERS_LUS - 1, nom);
}

void montre(int r, bool systeme_aussi)
{
    if (r < 0 && systeme_aussi)
        xerreur(r);
    else if (r > 0)
        dispe(r, 0, 0);
}

// A file the body reader refuses is named with the reason in words: it cannot be opened, there
// is no memory to read it, or it is damaged or truncated (the codes of values not read, which
// some memory failures share, count as damage). A code of the header steps is a message number.
void montre_lecture(int r, bool systeme_aussi, const char* nom)
{
    if (r > 0) {
        dispe(r, 0, 0);
        return;
    }
    if (!systeme_aussi)
        return;
    switch (r) {
    case FIC_ERR_OUVERTURE: dispetc(612, 0, 0, (std::string(" ") + nom).c_str()); break;
    case FIC_ERR_MEM: case FIC_ERR_MEM_INDEX: case FIC_ERR_MEM_BLOC: case FIC_ERR_MEM_ANCIEN: dispe(8, 0, 0); break;
    default: dispetc(611, 0, 0, (std::string(" ") + nom).c_str()); break;
    }
}

}  // namespace

// ---- Writing.

int determine_entete_nom(char* base, const char* nom)
{
    base[0] = 0;
    if (strstr(nom, "SAUV_BDD") || strstr(nom, "SAUV_ELT"))
        return 0;
    char t[TAILLE_NOM_FIC];
    snprintf(t, sizeof t, "%s", nom);
    str_trim(base, t);
    const size_t l = strlen(base);
    if (l > 4 && base[l - 4] == '.')
        base[l - 4] = 0;
    return base[0] ? 1 : 0;
}

int ecrit_entete_fichier_binaire_general(const char* nom, GLOBALE* g)
{
    if (!alloue_stucture_globale(5, g))
        return 0;
    char base[TAILLE_NOM_FIC];
    const bool avec_base = determine_entete_nom(base, nom) == 1;
    int version = 0, release = 0;
    char date[16] = "";
    lit_caracs_version(1, &version, &release, date);
    if (!champ(g, 0, GLO_INT2, 6) || !champ(g, 1, GLO_TXT80, 13) || !champ(g, 2, GLO_REEL8, 3))
        return 0;
    int16_t* s = reinterpret_cast<int16_t*>(g->chp[0]);
    s[0] = static_cast<int16_t>(version);
    s[1] = static_cast<int16_t>(release);
    s[2] = static_cast<int16_t>(nb_entites_fichier_geo());
    s[3] = static_cast<int16_t>(nb_entites_fichier_pro());
    s[4] = static_cast<int16_t>(nb_entites_fichier_tra());
    s[5] = static_cast<int16_t>(nb_entites_fichier_eta());
    char nom_version[256] = "";
    indique_nom_version(nom_version);
    snprintf(texte_de(g, 1, 0), 80, "%.79s", nom_version);
    snprintf(texte_de(g, 1, 1), 80, "%s", date);
    for (const Annexe& a : annexes) {
        char* t = texte_de(g, 1, a.texte);
        t[0] = 0;
        if (!avec_base)
            continue;
        char fichier[80];
        snprintf(fichier, sizeof fichier, "%.70s%s", base, a.extension);
        if (!ecrit_membre(repertoire_annexe(a), fichier, a.ecrit))
            return 0;
        if (!strstr(fichier, "DEFAULT"))
            snprintf(t, 80, "%s", fichier);
    }
    double* d = reinterpret_cast<double*>(g->chp[2]);
    d[0] = tolc_bdd_uni_gen[indpiece_bdd];
    d[1] = coef_bdd_uni_gen[indpiece_bdd];
    d[2] = coef_bdd_dim_gen[indpiece_bdd];
    return 1;
}

// The files written beside, in fields 3 (names) and 4 (size and fingerprint, as text).
bool note_ecrits(GLOBALE* g)
{
    const int32_t n = int32_t(ecrits.size());
    if (!champ(g, 3, GLO_TXT80, n) || !champ(g, 4, GLO_TXT80, n))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        copie_80(texte_de(g, 3, i), ecrits[size_t(i)].nom.c_str());
        snprintf(texte_de(g, 4, i), 80, "%lld %016llx", static_cast<long long>(ecrits[size_t(i)].taille),
                 static_cast<unsigned long long>(ecrits[size_t(i)].empreinte));
    }
    return true;
}

int ecrit_entete_fichier_binaire_fen(int f, GLOBALE* g)
{
    if (!alloue_stucture_globale(4, g) || !champ(g, 0, GLO_GLOBALE, 1) ||
        !champ(g, 1, GLO_REEL8, 22) || !champ(g, 2, GLO_NOPLAN, 2) || !champ(g, 3, GLO_INT2, 1))
        return 0;
    ETAT etat;
    initialise_etats_a_t(f, 0, &etat);
    if (!e_tout_eta(sous_bloc(g, 0, 0), &etat))
        return 0;
    select_fenetre(f);
    int x = 0, y = 0, l = 0, h = 0, x0 = 0, y0 = 0, W = 1, H = 1;
    recup_position_fenetre_graphique(f, &x, &y);
    recup_taille_fenetre_graphique(f, &l, &h);
    position_fenetre_travail(&W, &x0, &H, &y0);
    if (W <= 0) W = 1;
    if (H <= 0) H = 1;
    double* d = reinterpret_cast<double*>(g->chp[1]);
    d[0] = static_cast<double>(x) / W;
    d[1] = static_cast<double>(y) / H;
    d[2] = static_cast<double>(l) / W;
    d[3] = static_cast<double>(h) / H;
    d[4] = get_xut_min(f);
    d[5] = get_yut_min(f);
    d[6] = get_xut_max(f);
    d[7] = get_yut_max(f);
    for (int k = 0; k < 12; ++k)
        d[8 + k] = ma[f][k];
    d[20] = cf0[f];
    d[21] = cf1[f];
    int16_t* p = reinterpret_cast<int16_t*>(g->chp[2]);
    p[0] = static_cast<int16_t>(np[f]);
    p[1] = static_cast<int16_t>(nv[f] < 0 ? -nv[f] : MAXPLA_gen);
    reinterpret_cast<int16_t*>(g->chp[3])[0] = static_cast<int16_t>(nv[f]);
    return 1;
}

int ecrit_entete_fichier_binaire_toutes_fen(GLOBALE* entete)
{
    const int n = istate[IS_NB_FENETRES];
    if (!champ(entete, 1, GLO_GLOBALE, n))
        return 0;
    for (int k = n - 1; k >= 0; --k)
        if (!ecrit_entete_fichier_binaire_fen(ordfen[k + 1], sous_bloc(entete, 1, k)))
            return 0;
    return 1;
}

int ecrit_entete_fichier_binaire_vue(int vue, GLOBALE* g) { return ecrit_vue_globale(vue, g) ? 1 : 0; }

int ecrit_entete_fichier_binaire_gdao(GLOBALE* g) { return gd_ecrit_gdao_globale(g) ? 1 : 0; }

int ecrit_entete_fichier_binaire_tdecoupe(GLOBALE* g) { return ecrit_tdecoupe(g) == 0 ? 1 : 0; }

int ecrit_entete_fichier_binaire(int mode, const char* nom, GLOBALE* entete)
{
    if (!alloue_stucture_globale(5, entete))
        return 8;
    if (!champ(entete, 0, GLO_GLOBALE, 1) ||
        !ecrit_entete_fichier_binaire_general(nom, sous_bloc(entete, 0, 0)))
        return 8;
    if (!ecrit_entete_fichier_binaire_toutes_fen(entete))
        return 8;
    const int vues = nombre_typevue() - 1;
    if (!champ(entete, 2, GLO_GLOBALE, vues > 0 ? vues : 0))
        return 8;
    for (int i = 0; i < vues; ++i)
        if (!ecrit_entete_fichier_binaire_vue(i, sous_bloc(entete, 2, i)))
            return 8;
    if (!champ(entete, 3, GLO_GLOBALE, 1))
        return 8;
    if (mode == 1 ? !ecrit_entete_fichier_binaire_gdao(sous_bloc(entete, 3, 0))
                  : !alloue_stucture_globale(0, sous_bloc(entete, 3, 0)))
        return 8;
    if (!champ(entete, 4, GLO_GLOBALE, 1) ||
        !ecrit_entete_fichier_binaire_tdecoupe(sous_bloc(entete, 4, 0)))
        return 8;
    return 0;
}

int ecrit_bdd_elt_general(int mode, const char* repertoire, const char* nom, const char* solides,
                          const char*)
{
    if (istate[IS_SANS_ECRITURE_PIECE] != 0)
        return 1;
    sysmire(3, 0, 0, 7);
    demarre_alarme(1);
    if (mode != 2)
        annule_dmoins();
    GLOBALE entete{};
    const PieceEn piece(repertoire);
    // The annex files, the solid file and the piece file are written as one set: the piece file,
    // which records the others, goes in its place last, and only once all were written whole.
    ecrits.clear();
    bin_lot_ouvre();
    en_lot = true;
    int r = ecrit_entete_fichier_binaire(mode, nom, &entete);
    const bool avec_solides = solides && solides[0];
    bool corps_refuse = false;
    if (r == 0 && avec_solides && !solides_a_l_abri(repertoire, solides))
        r = 8;
    if (r == 0 && avec_solides && !ecrit_membre(repertoire, solides, ecrit_bdd_objets_acis)) {
        r = 8;
        corps_refuse = refus_objets_acis()[0] != 0;
    }
    if (r == 0 && !note_ecrits(sous_bloc(&entete, 0, 0)))
        r = 8;
    if (r == 0) {
        // Solids shown in a command's corner display are saved with their own types.
        const int coins = a6_types_coins(0);
        r = ecrit_bdd_bin(repertoire, nom, &entete);
        if (coins) a6_types_coins(1);
    }
    if (r == 0 && bin_lot_valide() != 0)
        r = 8;
    if (r != 0)
        bin_lot_abandonne();
    en_lot = false;
    desalloue_stucture_globale(&entete);
    arrete_alarme();
    sysmire(0, 0, 0, 7);
    if (r == 0) {
        if (avec_solides && mode != 2 && strcmp(solides, SAUV_SOLIDES) != 0)
            dit_solides_sans_corps(repertoire, solides);
        return 1;
    }
    char fichier[TAILLE_ADRESSE_FIC];
    int erreur = 0;
    if (bin_lot_erreur(fichier, sizeof fichier, &erreur)) {
        // A body the kit would not save is the reason, not the system's error that stands for it.
        const std::string pourquoi = corps_refuse ? std::string("a solid's body cannot be saved: ") + refus_objets_acis()
                                                  : std::string(strerror(erreur));
        disperr((std::filesystem::path(fichier).lexically_normal().string() + " not written (" + pourquoi +
                 ") : the files saved before are kept")
                    .c_str());
    } else
        montre(r, true);
    return 0;
}

int ecrit_bdd_elt(const char* repertoire, const char* nom, const char* solides, const char* inutile)
{
    return ecrit_bdd_elt_general(0, repertoire, nom, solides, inutile);
}

int save_bdd_elt(int, int)
{
    if (gd_is_fiche_remplie() || !existe_elts_autres_que_vue())
        return 0;
    ecrit_bdd_elt(sstate[1], SAUV, SAUV_SOLIDES, sstate[10]);
    affecte_nom_fenetre(0);
    return 1;
}

// ---- Reading.

int lit_entete_fichier_binaire_general(int mode, GLOBALE* g)
{
    if (g->nbt < 3 || g->nbe[0] < 5 || g->nbe[2] < 3)
        return 8;
    const int16_t* s = reinterpret_cast<const int16_t*>(g->chp[0]);
    nb_geo_lu = s[2];
    nb_pro_lu = s[3];
    nb_tra_lu = s[4];
    const double tol = tolc_bdd_uni_gen[indpiece_bdd], uni = coef_bdd_uni_gen[indpiece_bdd],
                 dim = coef_bdd_dim_gen[indpiece_bdd];
    if (mode == 0 || mode == 1) {
        const int textes = g->nbe[1];
        for (int t : ordre_lecture) {
            if (t >= textes || (t == 6 && textes < 7) || (t >= 7 && textes < 8))
                continue;
            const Annexe* a = nullptr;
            for (const Annexe& x : annexes)
                if (x.texte == t)
                    a = &x;
            char nom[81];
            snprintf(nom, sizeof nom, "%.80s", texte_de(g, 1, t));
            if (!nom[0])
                continue;
            // Beside the piece first; a piece saved before kept its annexes in their directories.
            const char* rep = repertoire_annexe(*a);
            if (test_fic_zor(rep, nom, 2) != 0)
                rep = sstate[a->repertoire];
            if (test_fic_zor(rep, nom, 2) != 0)
                continue;
            copie_slot(a->nom, nom);
            a->lit(rep, nom);
        }
    }
    const double* d = reinterpret_cast<const double*>(g->chp[2]);
    if ((d[0] != tol || d[1] != uni || d[2] != dim) && (mode == 0 || mode == 1 || mode == 5))
        dispe(435, 0, 1);
    if (mode != 4 && mode != 5) {
        tolc_bdd_uni_gen[indpiece_bdd] = d[0];
        coef_bdd_uni_gen[indpiece_bdd] = d[1];
        coef_bdd_dim_gen[indpiece_bdd] = d[2];
    }
    return 0;
}

int lit_entete_fichier_binaire_fen(GLOBALE* g)
{
    if (g->nbt < 4 || g->nbe[1] < 21 || g->nbe[2] < 2 || g->nbe[3] < 1)
        return 0;
    const double* d = reinterpret_cast<const double*>(g->chp[1]);
    int x0 = 0, y0 = 0, W = 0, H = 0;
    position_fenetre_travail(&W, &x0, &H, &y0);
    const int x = static_cast<int>(std::trunc(d[0] * W)), y = static_cast<int>(std::trunc(d[1] * H));
    const int droite = x + static_cast<int>(std::trunc(d[2] * W));
    const int bas = y + static_cast<int>(std::trunc(d[3] * H));
    const int f = open_fenetre(x, droite, y, bas);
    if (f <= 0)
        return 0;
    en_tete(f);
    select_fenetre(f);
    setscale(d[4], d[6], d[5], d[7]);
    for (int k = 0; k < 12; ++k)
        ma[f][k] = d[8 + k];
    cf0[f] = d[20];
    cf1[f] = g->nbe[1] >= 22 ? d[21] : d[20];
    ETAT etat;
    if (g->nbe[0] >= 1 && l_tout_eta(sous_bloc(g, 0, 0), &etat))
        reinjecte_etats_a_t(f, 0, &etat);
    const int16_t* p = reinterpret_cast<const int16_t*>(g->chp[2]);
    nv[f] = reinterpret_cast<const int16_t*>(g->chp[3])[0];
    np[f] = p[0];
    if (p[1] < MAXPLA_gen)
        nv[f] = -p[1];
    return 0;
}

int lit_entete_fichier_binaire_toutes_fen(GLOBALE* entete)
{
    const int n = entete->nbe[1];
    // A piece saved without windows is shown in the windows already open.
    if (n <= 0)
        return 0;
    ferme_fenetres(n);
    // Opened in the saved order, so that they take their numbers again; each went to the front
    // of the window order, which is turned back.
    const int avant = istate[IS_NB_FENETRES];
    for (int k = 0; k < n; ++k)
        lit_entete_fichier_binaire_fen(sous_bloc(entete, 1, k));
    std::reverse(ordfen + 1, ordfen + 1 + (istate[IS_NB_FENETRES] - avant));
    dependance_fenetre();
    return 0;
}

int lit_entete_fichier_binaire_vue(int, GLOBALE* g) { return lit_vue_globale(g) ? 0 : 8; }
int lit_entete_fichier_binaire_gdao(GLOBALE* g) { return gd_lit_gdao_globale(g) ? 0 : 8; }
int lit_entete_fichier_binaire_tdecoupe(GLOBALE* g) { return lit_tdecoupe(g) == 0 ? 0 : 8; }

int lit_entete_fichier_binaire(int mode, GLOBALE* entete)
{
    nb_geo_lu = nb_pro_lu = nb_tra_lu = 0;
    if (entete->nbt == 3)
        return analyse_lecture_bdd_inf4_0(mode, reinterpret_cast<int32_t*>(entete->chp[0]),
                                          entete->nbe[0], reinterpret_cast<double*>(entete->chp[1]),
                                          entete->nbe[1], entete->chp[2], entete->nbe[2]);
    if (entete->nbt < 4 || entete->nbe[0] < 1)
        return 8;
    int r = lit_entete_fichier_binaire_general(mode, sous_bloc(entete, 0, 0));
    if (r != 0)
        return r;
    const bool fenetres = mode == 0 || mode == 8;
    if (fenetres)
        lit_entete_fichier_binaire_toutes_fen(entete);
    if (fenetres)
        for (int i = 0; i < entete->nbe[2]; ++i)
            if ((r = lit_entete_fichier_binaire_vue(i, sous_bloc(entete, 2, i))) != 0)
                return r;
    if ((mode == 1 || mode == 8) && entete->nbe[3] >= 1 &&
        (r = lit_entete_fichier_binaire_gdao(sous_bloc(entete, 3, 0))) != 0)
        return r;
    if (fenetres && entete->nbt >= 5 && entete->nbe[4] >= 1 &&
        (r = lit_entete_fichier_binaire_tdecoupe(sous_bloc(entete, 4, 0))) != 0)
        return r;
    return 0;
}

int init_caracs_fenetre_inf4_0(double* reels)
{
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k) {
        const int f = ordfen[k];
        memozr[f][0] = reels[0];
        memozr[f][6] = reels[1];
        memozr[f][12] = reels[2];
        memozr[f][18] = reels[3];
        memozi[f][0] = 1;
        memozi[f][1] = 0;
        select_fenetre(f);
        setscale(reels[0], reels[1], reels[2], reels[3]);
        gere_plan_fen(f);
    }
    dependance_fenetre();
    return 0;
}

int affecte_caracs_fenetre_inf4_0(int version, int f, int enregistrement, int32_t* entiers,
                                  double* reels, char*)
{
    const int32_t* e = entiers + (version < 3003 ? 14 : 15) + 10 * (enregistrement - 1);
    const double* d = reels + 27 + 9 * (enregistrement - 1);
    select_fenetre(f);
    setscale(d[4], d[6], d[5], d[7]);
    gl[f] = e[0];
    gi[f] = e[1];
    di[f] = e[2];
    cl[f] = e[3];
    bc[f] = e[4];
    bp[f] = e[5];
    bf[f] = e[6];
    np[f] = e[8] + (version < 4000 ? 1 : 0);
    tp[f] = e[9];
    cf0[f] = cf1[f] = d[8];
    int32_t nombre = 12;
    l_tabfca(1, &nombre, ma[f], lire_pos_pla(np[f]));
    return 0;
}

int lire_caracs_fenetre_inf4_0(int version, int mode, int nombre, int32_t* entiers, double* reels,
                               char* noms)
{
    if (nombre <= 0)
        return 0;
    if (mode != 0)
        return affecte_caracs_fenetre_inf4_0(version, 0, 1, entiers, reels, noms);
    ferme_fenetres(nombre);
    int x0 = 0, y0 = 0, W = 0, H = 0;
    position_fenetre_travail(&W, &x0, &H, &y0);
    for (int i = 1; i <= nombre; ++i) {
        const double* d = reels + 27 + 9 * (i - 1);
        const int x = x0 + static_cast<int>(std::trunc(d[0] * W));
        const int y = y0 + static_cast<int>(std::trunc(d[1] * H));
        const int f = open_fenetre(x, x + static_cast<int>(std::trunc(d[2] * W)), y,
                                   y + static_cast<int>(std::trunc(d[3] * H)));
        if (f <= 0)
            continue;
        en_tete(f);
        affecte_caracs_fenetre_inf4_0(version, f, i, entiers, reels, noms);
        memozr[f][0] = get_xut_min(f);
        memozr[f][6] = get_xut_max(f);
        memozr[f][12] = get_yut_min(f);
        memozr[f][18] = get_yut_max(f);
        memozi[f][0] = 1;
        memozi[f][1] = 0;
    }
    dependance_fenetre();
    return 0;
}

int analyse_lecture_bdd_inf4_0(int mode, int32_t* entiers, int32_t nb_entiers, double* reels,
                               int32_t nb_reels, char* noms, int32_t)
{
    if (nb_entiers < 2 || entiers[1] <= 0 || nb_reels < 7)
        return 0;
    const int version = entiers[0];
    tolc_bdd_uni_gen[indpiece_bdd] = reels[4];
    coef_bdd_uni_gen[indpiece_bdd] = reels[5];
    coef_bdd_dim_gen[indpiece_bdd] = reels[6];
    if (mode == 0)
        init_caracs_fenetre_inf4_0(reels);
    if (version < 3001) {
        historiquev2_v3();
    } else {
        historiquev3_v3(version);
        if (mode != 2 && mode != 5 && mode != 7) {
            if (version >= 3003 && mode == 0 && nb_entiers > 10)
                bstate[BS_SUPPRO] = entiers[10];
            const int index = version < 3003 ? 10 : 11;
            int nombre = nb_entiers > index ? entiers[index] : 0;
            // Only the window records the arrays hold are applied.
            const int premier = version < 3003 ? 14 : 15;
            while (nombre > 0 && (premier + 10 * nombre > nb_entiers || 27 + 9 * nombre > nb_reels))
                --nombre;
            lire_caracs_fenetre_inf4_0(version, mode, nombre, entiers, reels, noms);
        }
    }
    historiquev3_v4();
    return 0;
}

namespace {

// The files beside a piece just read, as its general record knows them: a file that a save
// killed part way left new beside a former piece is put back as it was.
void controle_lot(const char* repertoire, const char* solides, GLOBALE* entete)
{
    std::vector<std::string> connus;
    GLOBALE* g = entete->nbt >= 4 && entete->nbe[0] >= 1 ? sous_bloc(entete, 0, 0) : nullptr;
    char adresse[TAILLE_ADRESSE_FIC];
    if (g && g->nbt >= 5 && g->typ[3] == GLO_TXT80 && g->typ[4] == GLO_TXT80 && g->nbe[3] == g->nbe[4]) {
        for (int i = 0; i < g->nbe[3]; ++i) {
            char nom[81], trace[81];
            snprintf(nom, sizeof nom, "%.80s", texte_de(g, 3, i));
            snprintf(trace, sizeof trace, "%.80s", texte_de(g, 4, i));
            long long taille = 0;
            unsigned long long empreinte = 0;
            if (!nom[0] || sscanf(trace, "%lld %llx", &taille, &empreinte) != 2 ||
                compose_adresse_fichier(repertoire, nom, adresse) != 0)
                continue;
            connus.emplace_back(nom);
            bin_lot_controle(adresse, 1, taille, empreinte);
        }
    }
    // A piece that records nothing of a file takes back the former one a killed save kept.
    std::vector<std::string> autres;
    if (solides && solides[0])
        autres.emplace_back(solides);
    if (g && g->nbt >= 2 && g->typ[1] == GLO_TXT80)
        for (const Annexe& a : annexes)
            if (a.texte < g->nbe[1])
                autres.emplace_back(std::string(texte_de(g, 1, a.texte), strnlen(texte_de(g, 1, a.texte), 80)));
    for (const std::string& n : autres) {
        bool connu = false;
        for (const std::string& c : connus)
            connu = connu || c == n;
        if (!connu && !n.empty() && compose_adresse_fichier(repertoire, n.c_str(), adresse) == 0)
            bin_lot_controle(adresse, 0, 0, 0);
    }
}

}  // namespace

int lire_bdd_elt_general(int mode, const char* repertoire, const char* nom, const char* solides,
                         char* nom_lu)
{
    const int premier_nouveau = dernier_elt() + 1;
    int mode_corps = 0, option = 0;
    if (istate[IS_OPTION_LECTURE_GEOMETRIE] == 1)
        mode_corps = 1;
    else if (istate[IS_OPTION_LECTURE_GEOMETRIE] == 2)
        option = 1;
    if (mode == 6)
        mode_corps = 3;
    sysmire(3, 0, 0, 7);
    demarre_alarme(1);
    snprintf(nom_lu, TAILLE_NOM_FIC, "%s", nom);
    GLOBALE entete{};
    int version = 0;
    int r = lire_bdd_bin(mode_corps, repertoire, nom, option, &version, &entete);
    arrete_alarme();
    if (r == 0) {
        dit_elts_ecartes(repertoire, nom);
        controle_lot(repertoire, solides, &entete);
        const int lu = lire_bdd_objets_acis(repertoire, solides, premier_nouveau);
        if (mode == 0 || mode == 8)
            solides_illisibles.clear();
        if (lu != 0 || mode == 0 || mode == 8)
            garde_solides_illisibles(repertoire, solides, lu, premier_nouveau);
        const PieceEn piece(repertoire);
        r = lit_entete_fichier_binaire(mode, &entete);
    }
    if (r != 0) {
        montre_lecture(r, mode == 0 || mode == 1 || mode == 5, nom);
        desalloue_stucture_globale(&entete);
        sysmire(0, 0, 0, 7);
        return 0;
    }
    istate[IS_TRAJET_SUIVANT] = dernier_tra() + 1;
    rstate[RS_TOLERANCE] = tolc_bdd_uni_gen[indpiece_bdd];
    rstate[RS_COEF_UNITE] = coef_bdd_uni_gen[indpiece_bdd];
    rstate[RS_COEF_DIMENSION] = coef_bdd_dim_gen[indpiece_bdd];
    tolC = rstate[RS_TOLERANCE];
    init_tol_acis(tolC);
    if (mode == 0 || mode == 8) {
        char t[TAILLE_NOM_FIC];
        snprintf(t, sizeof t, "%s", nom_lu);
        str_trim(nom_lu, t);
        str_upr(nom_lu);
        if (strstr(nom_lu, "SAUV_BDD"))
            sstate[10][0] = 0;
        else if (!strstr(nom_lu, "SAUV_ELT"))
            copie_slot(10, nom_lu);
        affecte_nom_fenetre(0);
        ajoute_fichier_lu(nom_lu);
        if (bstate[BS_SUPERPOSITION]) {
            dispm(576, 0);
            suppres_superposes();
        }
        qk_maj_machine_bdd();
    }
    if (mode != 4)
        traite_bdd_dra(0, dernier_elt());
    if (mode == 0 || mode == 5 || mode == 8)
        reaffiche_panels_complets_occupations();
    desalloue_stucture_globale(&entete);
    if (version < 4002)
        historiquev41_v42();
    compact(0);
    sysmire(0, 0, 0, 7);
    return 1;
}

int lire_bdd_elt(const char* repertoire, const char* nom, const char* solides, char* nom_lu)
{
    return lire_bdd_elt_general(0, repertoire, nom, solides, nom_lu);
}

int caracs_bdd_elt(const char* repertoire, const char* nom, char* nom_lu, int* version,
                   int16_t* nb_geo, int16_t* nb_pro, int16_t* nb_tra)
{
    GLOBALE entete{};
    int r = lire_bdd_bin(2, repertoire, nom, 0, version, &entete);
    if (r != 0)
        return r;
    r = lit_entete_fichier_binaire(4, &entete);
    *nb_geo = nb_geo_lu;
    *nb_pro = nb_pro_lu;
    *nb_tra = nb_tra_lu;
    strcpy(nom_lu, nom);
    desalloue_stucture_globale(&entete);
    return r;
}

int relit_bdd_general(int, const char* nom, const char* solides)
{
    const int garde = bstate[BS_AJOUT_FENETRES];
    bstate[BS_AJOUT_FENETRES] = 0;
    char lu[TAILLE_NOM_FIC];
    const int r = lire_bdd_elt(sstate[1], nom, solides, lu);
    bstate[BS_AJOUT_FENETRES] = garde;
    return r;
}

// ---- The question and the commands.

int utilite_sauvegarde(void)
{
    char nom[LONG_SSTATE];
    get_nom_fichier_bdd_annexe(nom);
    if (!existe_elts_autres_que_vue())
        return 0;
    if (bstate[BS_SAUVE_FIN_TRAVAIL] && !nom[0])
        return 0;
    return bstate[BS_PIECE_MODIFIEE] ? 1 : 0;
}

int monit_fin_fichier_en_cours(void)
{
    sauv_config_bdd_elt();
    if (bstate[BS_MODE_FEUILLE] == 1)
        passerelle_bdd(3);
    if (!utilite_sauvegarde())
        return 0;
    char repertoire[LONG_SSTATE], nom[LONG_SSTATE], genre[8];
    get_caracs_fichier_bdd_annexe(repertoire, nom, genre);
    char message[256] = "", texte[400], boutons[256] = "";
    litmess(1313, 0, boutons);
    if (!boutons[0])
        strcpy(boutons, "-Yes-No-Cancel");
    if (nom[0]) {
        char adresse[TAILLE_ADRESSE_FIC] = "";
        // The directory's own closing '/' is not doubled.
        char dossier[LONG_SSTATE];
        snprintf(dossier, sizeof dossier, "%s", repertoire);
        for (size_t l = strlen(dossier); l > 1 && dossier[l - 1] == '/'; --l)
            dossier[l - 1] = 0;
        compose_adresse_fichier(dossier, nom, adresse);
        litmess(1312, 0, message);
        const char* debut = message[0] ? message : "Saves changes to";
        // The question and its answers hold 80 characters: a longer path gives up its start,
        // never its name.
        const size_t place = 80 - std::min<size_t>(strlen(debut) + 5 + strlen(boutons), 60), l = strlen(adresse);
        if (snprintf(texte, sizeof texte, "%s < %s%s >", debut, l > place ? "..." : "",
                     l > place ? adresse + l - (place - 3) : adresse) < 0)
            texte[0] = 0;
    } else {
        litmess(1314, 0, message);
        snprintf(texte, sizeof texte, "%s", message[0] ? message : "Saves changes to the current file");
    }
    int r = 0, choix = 0, fenetre = 0;
    do {
        r = question_mess_str(texte, boutons, &fenetre, &choix);
        if (r == ANNULE)
            return ANNULE;
    } while (r != 0 || choix < 2);
    if (choix == 3)
        return 0;
    if (choix != 2)
        return ANNULE;
    int erreur = 0, resultat = 0;
    const int mode = nom[0] ? 2 : 5;
    const int fait = indice_passerelle_bdd() == 3
                         ? gd_gere_fiche(mode, repertoire, genre, nom, &erreur, &resultat)
                         : gere_piece(mode, repertoire, genre, nom, &erreur, &resultat);
    if (erreur)
        dispe(108, 0, 0);
    return fait == 1 ? 0 : 17;
}

int monit_sup_memoire(int* drapeau)
{
    const int r = monit_fin_fichier_en_cours();
    *drapeau = r == 0 ? 1 : 0;
    return r;
}

int sup_memoire(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    int drapeau = 0;
    const int r = monit_sup_memoire(&drapeau);
    int suite = 0;
    if (r == 0) {
        if (bstate[BS_MODE_FEUILLE])
            gd_nouvelle_fenetre_base_gdao(25049, 0);
        else
            suppression_bdd_reinit_trace();
    } else if (r != ANNULE) {
        suite = r;
    }
    agt_allumefctm(nofo, 15);
    return suite;
}

int relit_bdd(int nofo, int)
{
    if (gd_is_fiche_remplie())
        return 0;
    agt_allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int r = 0, choix = 2;
    if (existe_elts_autres_que_vue()) {
        do {
            AGT_ENTREE e{};
            bufi[0] = 264;
            r = agt_entree(10, &e);
            const int valeur = e.ires;
            if (r == RETOUR)
                r = 0;
            if (r == 0 && (valeur == 2 || valeur == 3)) {
                choix = valeur - 1;
                break;
            }
        } while (r == 0);
    }
    if (r == 0) {
        // The automatic save must be readable before the piece is cleared for it.
        if (choix == 1 && test_fic_zor(sstate[1], SAUV, 2) != 0) {
            disperr("SAUV_BDD cannot be read : the piece is kept");
        } else {
            if (choix == 1)
                suppression_bdd();
            relit_bdd_general(0, SAUV, SAUV_SOLIDES);
            redessine_toutes_fenetres();
        }
    }
    if (r == ANNULE)
        r = 0;
    agt_allumefctm(nofo, 15);
    return r;
}
