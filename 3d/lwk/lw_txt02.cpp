// The texture table as the material dialog changes it: adding, replacing and removing textures
// with their icon images, the texture list, the icon mosaic and the texture library command.
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_tab.h"
#include "lw_txt.h"
#include "zvlwk.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_fic.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_sys.h"
#include "bd_loc.h"
#include "gr_ent.h"
#include "gr_gfx.h"
#include "io_fer.h"
#include "io_pan.h"
#include "x11_evt.h"
#include "x11_lst.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const base_icones = "DEFAULT.";

// Grows or shrinks a table block from n to m records, the common part kept; false when memory
// is short (the block is then unchanged).
template <class T> bool retaille(T*& p, size_t n, size_t m)
{
    // With m at 0 nothing is allocated: q stays null, the old block is freed and p ends up null,
    // which still counts as success.
    T* q = m ? static_cast<T*>(mallocC_vierge(unsigned(m * sizeof(T)))) : nullptr;
    if (m && !q)
        return false;
    if (p && q)
        std::memcpy(q, p, std::min(n, m) * sizeof(T));
    // freeC is given the size in bytes, so n must be the record count the block was allocated
    // with.
    if (p)
        freeC(p, unsigned(n * sizeof(T)));
    p = q;
    return true;
}

// Null comes back both for an empty array and for a failed allocation, so the caller has to derive
// its count from the returned pointer.
template <class T> T* copie_bloc(const T* p, size_t n)
{
    if (!p || !n)
        return nullptr;
    T* q = static_cast<T*>(mallocC(unsigned(n * sizeof(T))));
    if (q)
        std::memcpy(q, p, n * sizeof(T));
    return q;
}

// Entry p takes the names, model and copies of the argument arrays of entry q.
void copie_instance(t_instance_shader& p, const t_instance_shader& q)
{
    // The old argument arrays go first because their pointers are overwritten below. p and q must
    // be different entries, or the source would be freed before it is copied. ind_icone is not
    // copied: lwk_supp_texture still needs both icon numbers afterwards.
    libere_arguments_shader(p);
    std::memcpy(p.nom_text, q.nom_text, sizeof p.nom_text);
    p.modele = q.modele;
    for (int c = 0; c < 4; c++) {
        t_shader_unitaire& a = p.comp[c];
        const t_shader_unitaire& b = q.comp[c];
        std::memcpy(a.nom_shader, b.nom_shader, sizeof a.nom_shader);
        a.arg_int = copie_bloc(b.arg_int, b.nb_int);
        a.arg_dou = copie_bloc(b.arg_dou, b.nb_dou);
        a.arg_str = copie_bloc(b.arg_str, b.nb_str);
        // A count is kept only with its block, so a failed copy leaves an empty list and not a
        // count over a null pointer.
        a.nb_int = a.arg_int ? b.nb_int : 0;
        a.nb_dou = a.arg_dou ? b.nb_dou : 0;
        a.nb_str = a.arg_str ? b.nb_str : 0;
    }
}

void detruit_espace(t_texture_space& e)
{
    if (e.ex && e.ts)
        LiShaderDestroy(e.ts);
    // Clearing the entry makes a second call on it find nothing to destroy.
    e = t_texture_space{};
}

// Icon number 7 gives "DEFAULT.007".
std::string nom_icone(int n)
{
    char nom[32];
    lwk_compose_nom_texture(base_icones, n, nom);
    return nom;
}

// The file operations on icon images report what fails, with the file's name.
void signale(int numero, const std::string& nom)
{
    dispetc(numero, 0, 0, (" " + std::string(sstate[1]) + (sstate[1][0] ? "/" : "") + nom).c_str());
}

void rafraichit_liste(void)
{
    maj_liste_state(8);
    grx_modif_items_liste(8);
}

} // namespace

// Returns -1 for a name that can't be stored: empty, the "******" left by a removal, or the name
// of entry 0. Otherwise the result comes from texture_nommee, and lwk_aj_textures takes a positive
// value as the entry to replace and 0 as a new texture.
int texture_existe(void)
{
    const char* nom = sstate[53];
    if (!nom[0] || !std::strcmp(nom, "******") || (tab_inst && !std::strcmp(nom, tab_inst[0].nom_text)))
        return -1;
    return texture_nommee(nom);
}

// k above 0 replaces that entry, 0 appends one. The return value is 0 even on failure, so a caller
// that must know whether an entry was added compares nb_textures before and after.
int ajoute_liste_shader(int k)
{
    const bool nouvelle = k == 0;
    if (k > 0) {
        if (k >= nb_textures)
            return 0;
        // The entry's arguments, material and texture space are released here because
        // recup_shader_tmp writes new handles over them.
        libere_arguments_shader(tab_inst[k]);
        lwk_delete_materiau(&tab_text[k]);
        detruit_espace(tab_space[k]);
    } else {
        const size_t n = size_t(nb_textures);
        // Appending needs an existing entry, since the new icon number is the last entry's plus
        // one.
        if (n == 0)
            return 0;
        // The three arrays grow together or not at all.
        auto* i = static_cast<t_instance_shader*>(mallocC_vierge(unsigned((n + 1) * sizeof(t_instance_shader))));
        auto* t = static_cast<LiMaterial*>(mallocC_vierge(unsigned((n + 1) * sizeof(LiMaterial))));
        auto* e = static_cast<t_texture_space*>(mallocC_vierge(unsigned((n + 1) * sizeof(t_texture_space))));
        if (!i || !t || !e) {
            if (i)
                freeC(i, unsigned((n + 1) * sizeof(t_instance_shader)));
            if (t)
                freeC(t, unsigned((n + 1) * sizeof(LiMaterial)));
            if (e)
                freeC(e, unsigned((n + 1) * sizeof(t_texture_space)));
            return 0;
        }
        // These are raw copies: the argument arrays and the material and shader handles pass to
        // the new blocks. That is why the old blocks are freed without releasing what their
        // records point to.
        std::memcpy(i, tab_inst, n * sizeof *i);
        std::memcpy(t, tab_text, n * sizeof *t);
        std::memcpy(e, tab_space, n * sizeof *e);
        freeC(tab_inst, unsigned(n * sizeof *i));
        freeC(tab_text, unsigned(n * sizeof *t));
        freeC(tab_space, unsigned(n * sizeof *e));
        tab_inst = i, tab_text = t, tab_space = e;
        k = int(n);
        tab_inst[k].ind_icone = int16_t(tab_inst[k - 1].ind_icone + 1);
    }
    tab_space[k] = t_texture_space{};
    recup_shader_tmp(&tab_text[k], &tab_inst[k], &tab_space[k]);
    tab_inst[k].modele = int8_t(istate ? istate[IS_PRIMITIVE_APERCU] : 0);
    // The count goes up once the new entry is filled, and before the list is refreshed.
    if (nouvelle)
        nb_textures++;
    rafraichit_liste();
    return 0;
}

int lwk_aj_textures(void)
{
    int k = texture_existe();
    if (k == -1) {
        bufi[1] = 8;
        agt_erreur(12);
        return 0;
    }
    if (k > 0) {
        int fenetre = 0, reponse = 0;
        // Replacing needs answer 2, and panel 108 must still be open once the question has been
        // answered.
        if (question_mess(11, 8, &fenetre, &reponse) != 0 || reponse != 2 || !panel_ouvert_ref(108))
            return 0;
    }
    const int avant = nb_textures;
    ajoute_liste_shader(k);
    if (k == 0) {
        // An unchanged count means the append failed. The temporary texture is then kept as it
        // was.
        if (nb_textures == avant)
            return 0;
        k = nb_textures - 1;
    }
    const std::string icone = nom_icone(tab_inst[k].ind_icone);
    // The preview image becomes the icon of the entry. A failure here is reported, but the texture
    // stays in the table.
    if (fct_system(2, sstate[1], "IMGTMP", sstate[1], icone.c_str()) != 0)
        signale(3151, "IMGTMP");
    detruit_shader_tmp();
    init_shader_tmp();
    return 0;
}

int lwk_supp_texture(void)
{
    if (!listate || !lcstate || listate[8] < 1 || !lcstate[8])
        return 0;
    const int c = lcstate[8][0] + 1;
    // The built-in entry 0 is never removed.
    if (c < 1 || c >= nb_textures)
        return 0;
    const std::string supprimee = nom_icone(tab_inst[c].ind_icone);
    if (fct_system(11, sstate[1], supprimee.c_str(), "", "") != 0)
        signale(3152, supprimee);
    static const int32_t classes[4] = {LI_SHADER_COLOUR, LI_SHADER_TRANSPARENCY, LI_SHADER_REFLECTANCE,
                                       LI_SHADER_DISPLACEMENT};
    // Entries above c move down by one. With 5 entries and c = 2, entry 2 takes 3 and entry 3
    // takes 4; entry 4 is released after the loop.
    for (int p = c; p <= nb_textures - 2; p++) {
        lwk_delete_materiau(&tab_text[p]);
        tab_text[p] = LiMaterialCopy(tab_text[p + 1]);
        // Entry p gets its own copy of the shaders, because the material of p + 1 is deleted in
        // the next round or after the loop.
        for (int32_t classe : classes)
            if (const LiShader s = LiMaterialGetShader(tab_text[p + 1], classe))
                LiMaterialSetShader(tab_text[p], LiShaderCopy(s));
        detruit_espace(tab_space[p]);
        tab_space[p].ex = tab_space[p + 1].ex;
        tab_space[p].ts = tab_space[p + 1].ex ? LiShaderCopy(tab_space[p + 1].ts) : 0;
        copie_instance(tab_inst[p], tab_inst[p + 1]);
        const std::string de = nom_icone(tab_inst[p + 1].ind_icone), vers = nom_icone(tab_inst[p].ind_icone);
        if (fct_system(5, sstate[1], de.c_str(), sstate[1], vers.c_str()) != 0)
            signale(3155, de);
        tab_inst[p].ind_icone = int16_t(p);
    }
    const size_t n = size_t(nb_textures), last = n - 1;
    // What the last entry owns must be released before the arrays shrink: retaille moves bytes and
    // frees nothing the records point to.
    lwk_delete_materiau(&tab_text[last]);
    detruit_espace(tab_space[last]);
    libere_arguments_shader(tab_inst[last]);
    retaille(tab_inst, n, n - 1);
    retaille(tab_text, n, n - 1);
    retaille(tab_space, n, n - 1);
    nb_textures--;
    rafraichit_liste();
    // texture_existe refuses this name, so the removed texture can't be stored again until a name
    // is entered.
    std::strcpy(sstate[53], "******");
    return 0;
}

int lwk_txt_maj_lst(void)
{
    const int ajout = nb_textures - 1;
    if (ajout <= 0 || !lsstate || !lnstate)
        return 0;
    const size_t n = size_t(lnstate[8]);
    // A local pointer is resized so that a failed allocation leaves the list's own pointer and
    // count as they were. After success the old block is gone, and the new pointer must be stored
    // back.
    char* lignes = lsstate[8];
    if (!retaille(lignes, n * LONG_SSTATE, (n + size_t(ajout)) * LONG_SSTATE))
        return 0;
    for (int i = 1; i < nb_textures; i++)
        std::snprintf(lignes + (n + size_t(i - 1)) * LONG_SSTATE, LONG_SSTATE, "%s", tab_inst[i].nom_text);
    lsstate[8] = lignes;
    lnstate[8] = int32_t(n) + ajout;
    return 0;
}

// An empty or null base gives an empty name. Numbers from 1000 on take more than three digits, so
// out needs room for the base, the digits and the final zero.
int lwk_compose_nom_texture(const char* base, int n, char* out)
{
    if (!base || !base[0]) {
        out[0] = 0;
        return 0;
    }
    std::sprintf(out, "%s%03d", base, n);
    return 0;
}

int lwk_affiche_mosaique(int page)
{
    if (!panel_ouvert_ref(110))
        affiche_panel_ref(110);
    grx_flush_tous_evenements();
    int nb = 1, fenetre[5] = {}, largeur[5] = {}, hauteur[5] = {};
    recupere_info_zone_graph(&nb, 10, 7, fenetre, largeur, hauteur);
    if (nb < 1)
        return 0;
    const int W = largeur[0], H = hauteur[0];
    select_bouton(fenetre[0]);
    sysclearall_bouton();
    // Eight square icons with nine gaps of at least 2 pixels. W = 818 and H = 120 give C = 100, Y
    // = 10 and X = 2. With H = 80 the height decides: C = 70, Y = 5, and X grows to about 28.7.
    int C = (W - 18) / 8;
    double Y = 5.0;
    if (int(H - 2 * 5.0) < C)
        C = int(H - 2 * 5.0);
    else
        Y = (H - C) / 2;
    const double X = (W - 8 * C) / 9.0;
    for (int i = 0; i < 8; i++) {
        // Entry 0 is skipped: page 0 shows entries 1 to 8, page 1 entries 9 to 16.
        const int t = page * 8 + i + 1;
        if (t >= nb_textures)
            break;
        std::string icone = nom_icone(tab_inst[t].ind_icone);
        lwk_definition_palette(0);
        lwk_bouton(1, &fenetre[0]);
        lwk_set_control_values(5, 0);
        // With C = 100 and X = 2, the icons start at 2, 104, 206 and so on.
        lwk_set_control_values(6, int(X + i * (C + X)));
        lwk_set_control_values(7, int(Y));
        lwk_set_control_values(4, 2);
        lwk_set_control_values(9, C);
        lwk_set_control_values(10, C);
        lwk_lit_fichier(sstate[1], icone.data());
        lwk_libere_image();
    }
    return 0;
}

int lwk_lib_textures(int, int)
{
    lwk_set_decalage(0, 0);
    lwk_affiche_mosaique(0);
    return 0;
}
