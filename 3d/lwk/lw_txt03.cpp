// The material dialog: the temporary texture composed from the shader vocabulary, the field
// pages of its shaders with their item callback, the loading of a stored texture into the
// dialog and its storing back into the table, and the colour window of a field page.
#include "lw_cmd.h"
#include "lw_tab.h"
#include "lw_txt.h"
#include "zvlwk.h"

#include "ba_sta.h"
#include "bd_loc.h"
#include "ba_str.h"
#include "gr_fen_trav.h"
#include "io_dev.h"
#include "io_fic.h"
#include "io_ini.h"
#include "io_pan.h"
#include "x11_evt.h"
#include "x11_fen.h"
#include "x11_ini.h"
#include "x11_itm.h"
#include "x11_ope.h"
#include "x11_sel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The dialog's temporary texture.
struct Temporaire {
    // Names and argument lists of the four categories, owned here. The material below is derived
    // from them by reconstruit_materiau, so a change to inst shows only after that call.
    t_instance_shader inst;
    LiMaterial materiau;
    t_texture_space espace;
    // While false, the functions that load, change or hand out the temporary texture return at
    // once.
    bool actif;
};
Temporaire tmp{};

// 0 without a field page, else 1 + the category of the open page.
int page_courante = 0;
// The open field page's window (-1 none) and whether a colour window is open.
int fenetre_page = -1;
// Keeps the event loop of lwk_page_shader running and makes shader_general ignore the colour
// buttons while it is true.
bool fenetre_couleur = false;
// The chooser root and directory of the field pages' browse button.
char racine[LONG_SSTATE] = {};
char repertoire[LONG_SSTATE] = {};
// The configuration directory the preview saves its images in.
char config_memo[LONG_SSTATE] = {};
// The last file chosen with the browse button, kept by the dialog.
char fichier_choisi[LONG_SSTATE] = {};
char repertoire_choisi[LONG_SSTATE] = {};
// Palette entries B to B + 2 show the colours of a field page.
int base_couleurs = 0;

const int32_t classes[4] = {LI_SHADER_COLOUR, LI_SHADER_TRANSPARENCY, LI_SHADER_REFLECTANCE, LI_SHADER_DISPLACEMENT};

// Truncates to n - 1 characters, terminates the result, and takes a null source as an empty
// string.
void copie(char* dst, const char* src, size_t n) { std::snprintf(dst, n, "%s", src ? src : ""); }

// The vocabulary shader of the category whose identifier is id (the first), else null.
t_shader* par_identifiant(int categorie, int id)
{
    // A category outside 0 to 3 and a category without vocabulary give the same null as an unknown
    // identifier.
    if (categorie < 0 || categorie > 3 || !shaders[categorie])
        return nullptr;
    for (int i = 0; i < nb_shader[categorie]; i++)
        if (shaders[categorie][i].ind_istate == id)
            return &shaders[categorie][i];
    return nullptr;
}

// The last vocabulary shader of the category with that name, else null.
t_shader* par_nom(int categorie, const char* nom)
{
    // No range check here: the category must be 0 to 3.
    t_shader* v = nullptr;
    for (int i = 0; shaders[categorie] && i < nb_shader[categorie]; i++)
        if (!std::strcmp(shaders[categorie][i].nom_shader, nom))
            v = &shaders[categorie][i];
    return v;
}

// Null for an empty list or a failed allocation; pose_categorie then records a count of 0.
template <class T> T* bloc(const std::vector<T>& v)
{
    if (v.empty())
        return nullptr;
    T* p = static_cast<T*>(mallocC(unsigned(v.size() * sizeof(T))));
    if (p)
        std::memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

// Wraps the 80 characters so that a vector can hold them. The records lie end to end, which lets
// pose_categorie use the block as an array of char[80].
struct Texte {
    char s[80];
};

// The category takes the shader's name and these argument lists.
void pose_categorie(t_shader_unitaire& u, const char* nom, const std::vector<int>& ni, const std::vector<double>& nd,
                    const std::vector<Texte>& ns)
{
    libere_categorie_shader(u);
    copie(u.nom_shader, nom, sizeof u.nom_shader);
    u.arg_int = bloc(ni);
    u.arg_dou = bloc(nd);
    u.arg_str = reinterpret_cast<char(*)[80]>(bloc(ns));
    // Counts are stored in one byte, hence the cap: a list of 300 values is recorded as 255.
    u.nb_int = uint8_t(u.arg_int ? std::min<size_t>(ni.size(), 255) : 0);
    u.nb_dou = uint8_t(u.arg_dou ? std::min<size_t>(nd.size(), 255) : 0);
    u.nb_str = uint8_t(u.arg_str ? std::min<size_t>(ns.size(), 255) : 0);
}

void copie_categorie(t_shader_unitaire& a, const t_shader_unitaire& b)
{
    // A null array gives an empty range, whatever its count says.
    std::vector<int> ni(b.arg_int, b.arg_int + (b.arg_int ? b.nb_int : 0));
    std::vector<double> nd(b.arg_dou, b.arg_dou + (b.arg_dou ? b.nb_dou : 0));
    std::vector<Texte> ns;
    for (int k = 0; b.arg_str && k < b.nb_str; k++) {
        Texte t{};
        std::memcpy(t.s, b.arg_str[k], sizeof t.s);
        ns.push_back(t);
    }
    pose_categorie(a, b.nom_shader, ni, nd, ns);
}

// The temporary material built again from the temporary texture.
void reconstruit_materiau(void)
{
    // The old material is deleted before its handle is replaced; the new one is then filled from
    // the names and arguments in tmp.inst.
    lwk_delete_materiau(&tmp.materiau);
    tmp.materiau = LiMaterialCreate();
    cree_state_shader(&tmp.inst, &tmp.materiau, &tmp.espace);
}

// Never returns 0, as maj_shader_tmp divides by it.
double coef_unite(void) { return rstate && rstate[RS_COEF_UNITE] != 0 ? rstate[RS_COEF_UNITE] : 1.0; }

// The three integer entries of colour button n (10 to 12): on a field page the integer slots
// from IS_COULEUR_OPTION_ALLUMEE on hold the buttons' red, green and blue, three each.
int* rgb_bouton(int n) { return &istate[IS_COULEUR_OPTION_ALLUMEE + 3 * (n - 10)]; }

// The range matches the three rows of Couleurs and the three palette entries: n - 10 is the index
// into both.
bool bouton_couleur(int n) { return n >= 10 && n <= 12; }

// ---- The fields of a page shown in their state entries.

struct Couleurs {
    // Row k holds the red, green and blue, 0 to 255, for colour button 10 + k.
    int rgb[3][3];
    // Rows that were filled; lwk_page_shader sets a palette entry for these and leaves the other
    // buttons alone.
    bool note[3];
};

// Writes the vocabulary values into the state entries the page's items show, typ_st choosing the
// state array and type the scale. maj_shader_tmp applies the inverse scales, so a change to one
// must be made in the other.
void montre_champs(const t_shader& v, Couleurs& c)
{
    const double u = coef_unite();
    // Integers before the first text field are shown times 10 (3 appears as 30), those after it
    // unscaled. maj_shader_tmp keeps the same flag, which makes the field order matter.
    bool texte_vu = false;
    int suivante = 0;
    for (int k = 0; k < v.nb_chp && k < 11; k++) {
        const t_shader_unit& f = v.comp[k];
        const int n = f.no_st;
        switch (f.typ_st) {
        case 'R':
            if (f.type == 1 || f.type == 2)
                rstate[n] = f.tri[0];
            else if (f.type == 6)
                rstate[n] = f.tri[0] * u;
            else if (f.type == 3 || f.type == 4)
                for (int i = 0; i < 3; i++)
                    rstate[n + i] = f.tri[i] * (f.type == 4 ? u : 1);
            break;
        case 'I':
            if (f.type == 1 && !texte_vu)
                istate[n] = int(f.tri[0] * 10);
            else if (f.type == 2)
                istate[n] = int(f.tri[0] * 100);
            // A length is taken back / 100 / unit coefficient: it is shown the other way round.
            else if (f.type == 6)
                istate[n] = int(f.tri[0] * 100 * u);
            else if (f.type == 3 || f.type == 4) {
                // Components from 0 to 1 become 0 to 255 with truncation: 0.5 is shown as 127 and
                // read back as about 0.498.
                for (int i = 0; i < 3; i++)
                    istate[n + i] = int(f.tri[i] * 255);
                // Colours held in integer entries take the rows in field order, up to three; a
                // colour through a flag goes straight to the row of its button.
                if (f.type == 3 && suivante < 3) {
                    for (int i = 0; i < 3; i++)
                        c.rgb[suivante][i] = istate[n + i];
                    c.note[suivante++] = true;
                }
            } else
                istate[n] = int(f.tri[0]);
            break;
        case 'B':
            // A colour through a flag is colour button n, its red, green and blue in its entries.
            if ((f.type == 3 || f.type == 4) && bouton_couleur(n)) {
                int* e = rgb_bouton(n);
                for (int i = 0; i < 3; i++)
                    e[i] = c.rgb[n - 10][i] = int(f.tri[i] * 255);
                c.note[n - 10] = true;
            } else
                bstate[n] = int(f.tri[0]);
            break;
        case 'S':
            copie(sstate[n], f.str, LONG_SSTATE);
            texte_vu = true;
            break;
        default: break;
        }
    }
}

// The text between the first two bars, without outer blanks: "| TAILLE |120,300|" gives "TAILLE".
// Without a second bar it runs to the end of the line; without any bar it is empty.
std::string cle(const char* ligne)
{
    const char* a = std::strchr(ligne, '|');
    if (!a)
        return "";
    const char* b = std::strchr(a + 1, '|');
    std::string k(a + 1, b ? size_t(b - a - 1) : std::strlen(a + 1));
    const size_t d = k.find_first_not_of(" \t"), f = k.find_last_not_of(" \t");
    return d == std::string::npos ? "" : k.substr(d, f - d + 1);
}

// "TAILLE": height, then width; one number is the width; missing or zero 105 and 400.
void taille(const char* ligne, int* hauteur, int* largeur)
{
    // "|TAILLE|120,300|" gives height 120 and width 300; "|TAILLE|300|" gives 105 and 300.
    const char* a = std::strchr(ligne, '|');
    const char* b = a ? std::strchr(a + 1, '|') : nullptr;
    int h = 0, l = 0;
    if (b) {
        const std::string v(b + 1, std::strcspn(b + 1, "|"));
        const size_t virgule = v.find(',');
        if (virgule == std::string::npos)
            l = std::atoi(v.c_str());
        else
            h = std::atoi(v.substr(0, virgule).c_str()), l = std::atoi(v.substr(virgule + 1).c_str());
    }
    *hauteur = h > 0 ? h : 105;
    *largeur = l > 0 ? l : 400;
}

// lwk_page_shader switches these items off while a field page is open and on again at its end, so
// a return added in between must restore them.
void active_panel_materiau(int actif)
{
    for (int k : {154, 155, 156, 157, 158, 282})
        change_activite_un_item_panels(FAM_ISTATE, k, actif);
    change_activite_un_item_panels(FAM_SSTATE, 53, actif);
    for (int k : {202, 204, 256, 257})
        change_activite_un_item_panels(FAM_BSTATE, k, actif);
}

// Width of the material panel's window.
int largeur_panel_materiau(void)
{
    // Returns 0 when panel 108 has no window; the callers then place their window from the panel
    // position alone.
    const int ipan = indice_panel_ref(108);
    if (ipan < 0 || !Tab_pan || Tab_pan[ipan].nofen == -1)
        return 0;
    int l = 0, h = 0;
    grx_recup_taille_fenetre(Tab_pan[ipan].nofen, &l, &h);
    return l;
}

void rafraichit(void)
{
    // Commit is 0: the temporary texture and the preview follow the state entries, while the
    // vocabulary keeps its values until the page is closed.
    if (page_courante > 0)
        maj_shader_tmp(page_courante - 1, istate[IS_SHADER_PAGE + page_courante], 0);
}

// The browse button: the chosen file goes into the dialog's own entries and the text fields of
// the open page's shader (file name, then directory); the configuration directory is left alone.
void parcourt(void)
{
    // The chooser works on a copy, so giving up leaves the stored directory as it was.
    char dir[LONG_SSTATE], nom[LONG_SSTATE] = {};
    copie(dir, repertoire, sizeof dir);
    int erreur = 0;
    if (select_un_fic(0, racine, dir, const_cast<char*>(""), nom, &erreur) != 1 || !nom[0])
        return;
    // Choosing the same file again causes no rebuild of the material.
    if (!std::strcmp(nom, fichier_choisi) && !std::strcmp(dir, repertoire_choisi))
        return;
    copie(fichier_choisi, nom, sizeof fichier_choisi);
    copie(repertoire_choisi, dir, sizeof repertoire_choisi);
    if (page_courante > 0)
        if (const t_shader* v = par_identifiant(page_courante - 1, istate[IS_SHADER_PAGE + page_courante])) {
            // The first text field gets the file name and the second the directory; further ones
            // are left alone.
            int textes = 0;
            for (int k = 0; k < v->nb_chp && k < 11 && textes < 2; k++)
                if (v->comp[k].type == 5 && v->comp[k].typ_st == 'S') {
                    copie(sstate[v->comp[k].no_st], textes == 0 ? nom : dir, LONG_SSTATE);
                    reaffiche_un_item_panels(FAM_SSTATE, v->comp[k].no_st);
                    textes++;
                }
        }
    rafraichit();
}

} // namespace

// The pointer is to the static buffer, whose content changes with the next lwk_memorise_sst.
const char* lwk_repertoire_memo(void) { return config_memo; }

int lwk_memorise_sst(void)
{
    copie(config_memo, sstate[1], sizeof config_memo);
    return 0;
}

int lwk_active_fenetre_memo(void)
{
    grx_affecte_fenetre_a_digitaliser(fenetre_page);
    return 0;
}

int lwk_edit_shader(int, int)
{
    // The directory is noted even when the panel is already open and nothing else is done.
    lwk_memorise_sst();
    if (panel_ouvert_ref(108))
        return 0;
    copie(racine, sstate[21], sizeof racine);
    copie(repertoire, sstate[50], sizeof repertoire);
    if (fenetre_speciale_existe()) {
        detruit_primitives_lwk();
        close_fenetre_speciale();
    }
    for (int k = 201; k <= 208; k++)
        bstate[k] = 0;
    affiche_panel_ref(108);
    page_courante = 0;
    fenetre_couleur = false;
    // The temporary texture is set up before the preview is created and drawn.
    init_shader_tmp();
    cree_prim_preview();
    affiche_prim_preview(0, 1);
    return 0;
}

int fin_edit_shader(void)
{
    detruit_shader_tmp();
    detruit_prim_preview();
    return 0;
}

// The panel would stay up with no texture to compose (and could not be opened again): OK
// closes it, which saves the table as closing it does.
int lwk_ok_textures(void)
{
    // Guards against re-entry: if closing the panel leads back here, the inner call doesn't close
    // it a second time.
    static bool en_cours = false;
    fin_edit_shader();
    if (!en_cours && panel_ouvert_ref(108)) {
        en_cours = true;
        supprime_panel_ref(108);
        en_cours = false;
    }
    return 0;
}

int lwk_abandon_textures(void)
{
    fin_edit_shader();
    supprime_panel_ref(108);
    return 0;
}

// page is 1 + the category. It must be set before lwk_page_shader runs, since rafraichit and the
// final commit find the category through it; lwk_page_shader sets it back to 0.
int lwk_type_fen2(int page)
{
    page_courante = page;
    return 0;
}

int init_shader_tmp(void)
{
    if (tmp.actif)
        detruit_shader_tmp();
    tmp.inst = t_instance_shader{};
    tmp.materiau = LiMaterialCreate();
    tmp.espace = t_texture_space{};
    // Must be set before the loop, because maj_shader_init does nothing while the texture is
    // inactive.
    tmp.actif = true;
    for (int k = 0; k < 4; k++)
        maj_shader_init(k, istate[IS_SHADER_PAGE_1 + k]);
    return 0;
}

// Arrays and handles are released before the structure is blanked, as blanking drops the pointers.
// A later call then finds no handles or arrays left.
int detruit_shader_tmp(void)
{
    for (t_shader_unitaire& u : tmp.inst.comp)
        libere_categorie_shader(u);
    if (tmp.espace.ex && tmp.espace.ts)
        LiShaderDestroy(tmp.espace.ts);
    tmp.espace = t_texture_space{};
    lwk_delete_materiau(&tmp.materiau);
    tmp.inst = t_instance_shader{};
    tmp.actif = false;
    return 0;
}

// Fills the category from the values in the vocabulary, not from the state entries. An unknown
// identifier leaves the category as it was.
int maj_shader_init(int categorie, int id)
{
    if (!tmp.actif)
        return 0;
    const t_shader* v = par_identifiant(categorie, id);
    if (!v)
        return 0;
    std::vector<int> ni;
    std::vector<double> nd;
    std::vector<Texte> ns;
    for (int k = 0; k < v->nb_chp && k < 11; k++) {
        const t_shader_unit& f = v->comp[k];
        // Values go into one list per kind, in field order. Fields of types 3, 2 and 1 give four
        // reals and one integer. charge_shader_tmp reads the lists back in this same order.
        switch (f.type) {
        case 1: ni.push_back(int(f.tri[0])); break;
        case 2:
        case 6: nd.push_back(f.tri[0]); break;
        case 3:
        case 4: nd.insert(nd.end(), f.tri, f.tri + 3); break;
        case 5: {
            Texte t{};
            std::memcpy(t.s, f.str, sizeof t.s);
            ns.push_back(t);
            break;
        }
        default: break;
        }
    }
    pose_categorie(tmp.inst.comp[categorie], v->nom_shader, ni, nd, ns);
    reconstruit_materiau();
    return 0;
}

// Takes the field values from the state entries. Without commit the material and the preview are
// rebuilt; with commit the values are also written into the vocabulary, and the material stays as
// last built.
int maj_shader_tmp(int categorie, int id, int commit)
{
    if (!tmp.actif)
        return 0;
    t_shader* v = par_identifiant(categorie, id);
    if (!v)
        return 0;
    const double u = coef_unite();
    std::vector<int> ni;
    std::vector<double> nd;
    std::vector<Texte> ns;
    bool texte_vu = false;
    for (int k = 0; k < v->nb_chp && k < 11; k++) {
        t_shader_unit& f = v->comp[k];
        const int n = f.no_st;
        // Starts from the vocabulary values, so a field whose typ_st is not handled for its type
        // keeps them.
        double r[3] = {f.tri[0], f.tri[1], f.tri[2]};
        switch (f.type) {
        case 1: {
            int e = int(f.tri[0]);
            if (f.typ_st == 'I')
                e = texte_vu ? istate[n] : istate[n] / 10;
            else if (f.typ_st == 'B')
                e = bstate[n];
            else if (f.typ_st == 'R')
                e = int(rstate[n]);
            ni.push_back(e);
            r[0] = e;
            break;
        }
        case 2:
        case 6: {
            // Lengths are divided by the unit coefficient: with a coefficient of 1000, an entry of
            // 50000 is 50000 / 100 / 1000 = 0.5.
            const double c = f.type == 6 ? u : 1.0;
            if (f.typ_st == 'I')
                r[0] = istate[n] / 100.0 / c;
            else if (f.typ_st == 'B')
                r[0] = bstate[n];
            else if (f.typ_st == 'R')
                r[0] = rstate[n] / c;
            nd.push_back(r[0]);
            break;
        }
        case 3:
        case 4:
            for (int i = 0; i < 3; i++) {
                if (f.typ_st == 'I')
                    r[i] = istate[n + i] / 255.0;
                else if (f.typ_st == 'B' && bouton_couleur(n))
                    r[i] = rgb_bouton(n)[i] / 255.0;
                else if (f.typ_st == 'R')
                    r[i] = f.type == 4 ? rstate[n + i] / u : rstate[n + i];
            }
            nd.insert(nd.end(), r, r + 3);
            break;
        case 5: {
            Texte t{};
            std::memcpy(t.s, f.str, sizeof t.s);
            if (f.typ_st == 'S') {
                copie(t.s, sstate[n], sizeof t.s);
                texte_vu = true;
            }
            ns.push_back(t);
            if (commit)
                std::memcpy(f.str, t.s, sizeof f.str);
            // A text field has no numbers to commit, so the copy into tri below is skipped.
            continue;
        }
        default: continue;
        }
        if (commit)
            std::memcpy(f.tri, r, sizeof r);
    }
    pose_categorie(tmp.inst.comp[categorie], v->nom_shader, ni, nd, ns);
    if (!commit) {
        reconstruit_materiau();
        affiche_prim_preview(0, 1);
    }
    return 0;
}

int lwk_page_shader(int categorie, int id)
{
    // The last three entries below the sum of both maxima: 16 and 240 give 253, so the page uses
    // entries 253 to 255. A sum under 3 gives 0.
    base_couleurs = std::max(0, grx_recup_max_couleur_reserve() + grx_recup_max_couleur_trace() - 3);
    lwk_memorise_sst();
    const t_shader* v = par_identifiant(categorie, id);
    // Returns 1 before anything is switched off or created when the shader has no field page.
    if (!v || v->no_panel == -1 || v->no_panel < 0 || v->no_panel >= nb_panel_lwk || !panel_lwk)
        return 1;
    active_panel_materiau(0);
    debut_creation_fenetres_items(shader_general);
    for (int k : {10, 11, 12, 62, 63, 64, 65, 66, 67})
        bstate[k] = 0;
    Couleurs c{};
    // The state entries are filled before the items that show them are created; the colours are
    // kept aside until the window exists.
    montre_champs(*v, c);
    affecte_fichier_message(8);
    int H = 105, W = 400;
    const t_pan_lwk& p = panel_lwk[v->no_panel];
    for (int k = 0; k < p.nb_chp && p.chp_pan; k++) {
        char ligne[81] = {};
        // At most 80 characters are taken from the row; the extra byte of ligne guarantees the
        // final zero.
        std::memcpy(ligne, p.chp_pan[k], 80);
        // A size line sets the window's dimensions and creates no item.
        if (cle(ligne) == "TAILLE")
            taille(ligne, &H, &W);
        else
            cree_item(0, ligne);
    }
    int x = 0, y = 0;
    recup_pos_panel_fonction(&x, &y);
    const int P = largeur_panel_materiau(), car = grx_recup_lar_carac_alpha(), hc = grx_recup_hau_carac_alpha();
    const int b = grx_get_tabord_sans_resize();
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    // Left of the material panel if the width fits there, else right of it. With car = 8, W = 400
    // and b = 4 the page needs 320: x = 500 puts it at 172, while x = 100 with a 300 wide panel
    // puts it at 408.
    f.x = car * (W / 10) < x ? x - car * (W / 10) - 2 * b : x + P + 2 * b;
    f.y = y - hc * (H / 10);
    f.droite = W;
    f.haut = H;
    copie(f.titre, v->nom_shader, sizeof f.titre);
    const int ipan = cree_fenetre_items(0, &f);
    affecte_fichier_message(0);
    for (int k = 0; k < 3; k++)
        if (c.note[k]) {
            put_RGB_palette(base_couleurs + k, c.rgb[k]);
            change_couleur_un_item_panels(FAM_BSTATE, 10 + k, base_couleurs + k);
        }
    fenetre_page = ipan >= 0 ? Tab_pan[ipan].nofen : -1;
    if (fenetre_page != -1) {
        grx_affecte_fenetre_a_digitaliser(fenetre_page);
        // The handler is run again as long as a colour window is open, so the page isn't taken
        // down beneath it.
        do
            gere_action_fenetres_items();
        while (fenetre_couleur);
    }
    fin_creation_fenetres_items();
    // Reached also when no window could be created, so the page state is reset and the material
    // panel is usable again in both cases.
    fenetre_page = -1;
    page_courante = 0;
    grx_affecte_fenetre_a_digitaliser(-1);
    active_panel_materiau(1);
    return 0;
}

// Callback for the items of the field page and of the colour window: genre 0 is a text, 1 a
// button, 2 an integer, 3 a real and 4 the closing of a window. A changed value is put into its
// state entry, then rafraichit rebuilds the texture from the entries.
int shader_general(int genre, int item, int* ival, double* dval, char* texte)
{
    switch (genre) {
    case 0:
        if (item >= 0 && item < nbt_sstate && texte && std::strncmp(texte, sstate[item], LONG_SSTATE) != 0) {
            copie(sstate[item], texte, LONG_SSTATE);
            rafraichit();
        }
        break;
    case 1:
        if (bouton_couleur(item)) {
            if (fenetre_couleur)
                break;
            // Button 11 uses entry base_couleurs + 1. The entry is made active before the palette
            // window is called, then read back into the button's three integers, from which the
            // rebuild takes the colour.
            const int entree = base_couleurs + item - 10;
            grx_affecte_couleur_active(entree);
            change_couleur_un_item_panels(FAM_BSTATE, item, entree);
            affiche_fenetre_modif_palette_couleurs(0, 0, 1);
            get_RGB_palette(entree, rgb_bouton(item));
            rafraichit();
        } else if (item == 100) {
            parcourt();
        }
        break;
    case 2: {
        if (!ival || item < 0 || item >= nbt_istate || *ival == istate[item])
            break;
        // Items 10 to 18 are the red, green and blue of the colour buttons.
        const int haut = item == 20 ? 360 : item >= 10 && item <= 18 ? 255 : 100;
        *ival = std::clamp(*ival, 0, haut);
        istate[item] = *ival;
        reaffiche_un_item_panels(FAM_ISTATE, item);
        rafraichit();
        break;
    }
    case 3:
        if (dval && item >= 0 && item < nbt_rstate && *dval != rstate[item]) {
            rstate[item] = *dval;
            rafraichit();
        }
        break;
    case 4: {
        // Window 0 is the field page, window 1 the colour window.
        const int k = panel_items(item);
        if (k == 0 && page_courante > 0) {
            // Closing the page commits its values to the vocabulary. page_courante is cleared
            // after that, so later item events no longer rebuild the texture.
            maj_shader_tmp(page_courante - 1, istate[IS_SHADER_PAGE + page_courante], 1);
            page_courante = 0;
        } else if (k == 1 && fenetre_couleur) {
            // Input goes back to the field page before the flag lets its loop end.
            lwk_active_fenetre_memo();
            fenetre_couleur = false;
        }
        break;
    }
    default: break;
    }
    return 0;
}

// Returns 1 when nothing was loaded: no active dialog, no name, an unknown name or entry 0. On
// success the stored values also go into the vocabulary, so a field page opened next shows them.
int charge_shader_tmp(void)
{
    if (!tmp.actif || !sstate[53][0])
        return 1;
    const int t = texture_nommee(sstate[53]);
    if (t <= 0)
        return 1;
    detruit_shader_tmp();
    init_shader_tmp();
    const t_instance_shader& s = tab_inst[t];
    for (int c = 0; c < 4; c++) {
        const t_shader_unitaire& u = s.comp[c];
        copie_categorie(tmp.inst.comp[c], u);
        t_shader* v = par_nom(c, u.nom_shader);
        // A shader name missing from the vocabulary keeps its stored arguments in the temporary
        // texture, and the category shows identifier 1.
        if (!v) {
            istate[IS_SHADER_PAGE_1 + c] = 1;
            continue;
        }
        istate[IS_SHADER_PAGE_1 + c] = v->ind_istate;
        // One position per list, advanced in field order as the lists were filled. When a list
        // runs out, the remaining fields keep their vocabulary values.
        int ni = 0, nd = 0, ns = 0;
        for (int k = 0; k < v->nb_chp && k < 11; k++) {
            t_shader_unit& f = v->comp[k];
            switch (f.type) {
            case 1:
                if (u.arg_int && ni < u.nb_int)
                    f.tri[0] = u.arg_int[ni++];
                break;
            case 2:
            case 6:
                if (u.arg_dou && nd < u.nb_dou)
                    f.tri[0] = u.arg_dou[nd++];
                break;
            case 3:
            case 4:
                for (int i = 0; i < 3 && u.arg_dou && nd < u.nb_dou; i++)
                    f.tri[i] = u.arg_dou[nd++];
                break;
            case 5:
                if (u.arg_str && ns < u.nb_str)
                    std::memcpy(f.str, u.arg_str[ns++], sizeof f.str);
                break;
            default: break;
            }
        }
    }
    istate[IS_PRIMITIVE_APERCU] = s.modele;
    change_prim_preview(istate[IS_PRIMITIVE_APERCU]);
    reconstruit_materiau();
    return 0;
}

// Line p of the list is entry p + 1, as entry 0 isn't listed.
int lwk_txt_maj_sst(int p)
{
    if (p < 0 || p + 1 >= nb_textures || !tab_inst)
        return 0;
    const char* nom = tab_inst[p + 1].nom_text;
    // The length is bounded by the field, so a name that fills it without a final zero is still
    // read correctly.
    copie(sstate[53], std::string(nom, strnlen(nom, sizeof tab_inst[p + 1].nom_text)).c_str(), LONG_SSTATE);
    if (charge_shader_tmp() == 1)
        return 0;
    if (tab_inst[p + 1].ind_icone != 0)
        affiche_prim_preview(tab_inst[p + 1].ind_icone, 1);
    reaffiche_un_item_panels(FAM_SSTATE, 53);
    for (int k = 154; k <= 158; k++)
        reaffiche_un_item_panels(FAM_ISTATE, k);
    return 0;
}

// The table entry receives its own copies, so lwk_aj_textures can destroy the temporary texture
// right after storing it. The argument arrays of instance must be valid or null on entry, since
// copie_categorie releases them first.
int recup_shader_tmp(LiMaterial* materiau, t_instance_shader* instance, t_texture_space* espace)
{
    if (!tmp.actif || !materiau || !instance || !espace)
        return 0;
    *materiau = LiMaterialCopy(tmp.materiau);
    for (int32_t c : classes)
        if (const LiShader s = LiMaterialGetShader(tmp.materiau, c))
            LiMaterialSetShader(*materiau, LiShaderCopy(s));
    espace->ex = tmp.espace.ex;
    espace->ts = tmp.espace.ex && tmp.espace.ts ? LiShaderCopy(tmp.espace.ts) : 0;
    copie(instance->nom_text, sstate[53], sizeof instance->nom_text);
    for (int c = 0; c < 4; c++)
        copie_categorie(instance->comp[c], tmp.inst.comp[c]);
    return 0;
}

int affecte_shader_tmp(LiPrimitive primitive)
{
    if (!tmp.actif || !primitive)
        return 0;
    // The primitive is given the temporary material itself, not a copy.
    LiPrimitiveSetMaterial(primitive, tmp.materiau);
    if (tmp.espace.ex && tmp.espace.ts)
        LiPrimitiveSetTextureSpace(primitive, tmp.espace.ts);
    return 0;
}

int lwk_page_couleur(int k)
{
    char n[8] = {};
    // Button k, from 1 to 3, uses integer items 3k + 7 to 3k + 9: k = 2 gives 13, 14 and 15. These
    // are the items shader_general limits to 255.
    str_ftoa(n, 3 * k + 7, 2, 0);
    char n1[8] = {}, n2[8] = {};
    str_ftoa(n1, 3 * k + 8, 2, 0);
    str_ftoa(n2, 3 * k + 9, 2, 0);
    const std::string lignes[6] = {
        std::string("|ISTATE|") + n + "|3|1|||0,15,15,1|",   std::string("|ISTATE|") + n1 + "|3|1|||12,15,15,1|",
        std::string("|ISTATE|") + n2 + "|3|1|||24,15,15,1|", std::string("|ISTATE|") + n + "|0|1||R|0,190,3|",
        std::string("|ISTATE|") + n1 + "|0|1||G|12,190,3|",  std::string("|ISTATE|") + n2 + "|0|1||B|24,190,3|"};
    for (const std::string& l : lignes) {
        // cree_item is given a writable, zero-terminated copy of the line.
        std::vector<char> ligne(l.begin(), l.end());
        ligne.push_back(0);
        cree_item(1, ligne.data());
    }
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    int longueur = 0;
    f_me_lire(8, 16, f.titre, &longueur);
    f.droite = 250;
    f.haut = 40;
    int x = 0, y = 0;
    recup_pos_panel_fonction(&x, &y);
    const int c = grx_recup_lar_carac_alpha(), h = grx_recup_hau_carac_alpha(), b = grx_get_tabord_sans_resize();
    f.x = 25 * c < x ? x - 25 * c - 2 * b : x + largeur_panel_materiau() + 2 * b;
    // The panel's height on screen serves as fallback when the field page has no window.
    int py = y;
    const int page = indice_panel_items(0);
    if (Tab_pan && page >= 0 && Tab_pan[page].nofen != -1) {
        int px = 0;
        grx_recup_position_fenetre(Tab_pan[page].nofen, &px, &py);
    }
    // Above the field page by four text lines, a title bar and two borders: py = 300, h = 16, a
    // title of 20 and b = 4 give 208.
    f.y = py - 4 * h - grx_get_tatitre() - 2 * b;
    const int ipan = cree_fenetre_items(1, &f);
    fenetre_couleur = true;
    if (ipan >= 0)
        grx_affecte_fenetre_a_digitaliser(Tab_pan[ipan].nofen);
    return 0;
}
