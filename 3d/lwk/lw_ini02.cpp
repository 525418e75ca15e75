// The rendering tables and their files: the shader vocabulary read from "RES_SHAD.DAT", the
// texture, composite and camera tables with their text files, the file commands of the rendering
// dialog, the start-up state file's entries, the numbered icon copies and the image files that
// textures name.
//
// A table file is read into a table of its own; the table in use is replaced only when the file
// was opened, had its header and was read to its end whole. Copies, moves and removals are file
// calls, never a shell.
#include "lw_tab.h"

#include "ba_fic.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_sys.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "io_fer.h"
#include "io_pan.h"
#include "zvlwk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int select_un_fic(int mode, char* rep_icones, char* repertoire, char* extension, char* nom, int* erreur);

// Indexed by category in the order of the categories table below: 0 COL, 1 TRA, 2 REF, 3 BUM.
// nb_shader holds the matching counts, which are also the sizes given back when the arrays are
// freed.
t_shader* shaders[4] = {};
int nb_shader[4] = {};
t_pan_lwk* panel_lwk = nullptr;
int nb_panel_lwk = 0;
// Taken from the V line of the vocabulary file; it stays 1 when the file has no such line.
float texture_space_factor = 1.0f;
// tab_inst, tab_text and tab_space run in parallel: entry i of each belongs to the same texture,
// and nb_textures is the length of all three. They must be grown, freed and forgotten together.
t_instance_shader* tab_inst = nullptr;
LiMaterial* tab_text = nullptr;
t_texture_space* tab_space = nullptr;
int nb_textures = 0;
lw_composite* tab_comp = nullptr;
int nb_comp = 0;
lw_camera* tab_camera = nullptr;
int nb_camera = 0;

namespace {

// Each text is searched for inside the first line of a file, not compared with the whole of it, so
// the longer header lines written by the save functions are accepted. A change here must be
// matched in those functions.
const char* const entete_textures = "#  Fichier de type texture";
const char* const entete_composites = "#  Fichier de type composite";
const char* const entete_cameras = "#  Fichier de type camera";
// The position in this list is the category number used for shaders, for the comp entries of an
// instance and in classe_categorie.
const char* const categories[4] = {"COL", "TRA", "REF", "BUM"};

// A copy of a text into a field of n bytes, cut to n - 1 characters.
void copie(char* champ, size_t n, const std::string& texte)
{
    // n must be at least 1, since n - 1 would wrap on 0. With n = 8, "ABCDEFGHIJ" is stored as
    // "ABCDEFG" and its final zero.
    const size_t l = std::min(texte.size(), n - 1);
    std::memcpy(champ, texte.data(), l);
    champ[l] = 0;
}

std::string sans_blancs(const std::string& s)
{
    size_t a = 0, b = s.size();
    // The cast matters: isspace is undefined for a negative char, which an accented letter can be.
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        a++;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        b--;
    return s.substr(a, b - a);
}

// The tokens of a line between its "|": an empty stretch gives no token, each is stripped.
std::vector<std::string> jetons(const std::string& ligne)
{
    std::vector<std::string> t;
    size_t debut = 0;
    while (debut <= ligne.size()) {
        // "A | | B" gives "A", "" and "B", because the middle stretch holds a blank, whereas
        // "A||B" gives only "A" and "B". The writers put blanks round their bars, so an empty
        // field between two bars keeps its position when read back.
        size_t fin = ligne.find('|', debut);
        if (fin == std::string::npos)
            fin = ligne.size();
        if (fin > debut)
            t.push_back(sans_blancs(ligne.substr(debut, fin - debut)));
        // After the last stretch debut becomes size + 1, which ends the loop. A line ending in "|"
        // reaches debut == size once more, finds an empty stretch and adds nothing.
        debut = fin + 1;
    }
    return t;
}

// The lines of a text file, stripped; false when it cannot be opened. cut is set when the last
// line has no line end (a file cut short).
bool lignes(const char* repertoire, const char* nom, std::vector<std::string>& l, bool* coupe)
{
    l.clear();
    *coupe = false;
    if (!nom || !*nom)
        return false;
    FILE* f = fopen_zor(repertoire ? repertoire : "", nom, 2);
    if (!f)
        return false;
    std::string s;
    int c;
    // c is an int so that EOF stays distinct from every byte value.
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            // Files with either kind of line end are read alike: "A\r\nB\n" gives "A" and "B".
            if (!s.empty() && s.back() == '\r')
                s.pop_back();
            l.push_back(sans_blancs(s));
            s.clear();
        } else
            s.push_back(char(c));
    }
    // The error state has to be taken before the close, after which the stream may no longer be
    // used. A read error makes the whole call fail even though lines were gathered.
    const bool erreur = std::ferror(f);
    std::fclose(f);
    // Characters left over mean that no line end followed them. The line is still delivered, and
    // the caller decides through coupe whether a cut file is acceptable.
    if (!s.empty()) {
        l.push_back(sans_blancs(s));
        *coupe = true;
    }
    return !erreur;
}

std::string nombre(double x, int largeur, int decimales)
{
    char t[64];
    str_ftoa(t, x, largeur, decimales);
    return t;
}

// Writes the lines to the file, replacing it: 0, 1 when it cannot be opened, 2 when a write
// failed.
int ecrit_lignes(const char* repertoire, const char* nom, const std::vector<std::string>& l)
{
    if (!nom || !*nom)
        return 1;
    // Written beside, the file takes its place whole or not at all.
    FILE* f = nullptr;
    if (ftext_open(&f, repertoire ? repertoire : "", nom, MODE_FIC_W) != 0)
        return 1;
    bool ok = true;
    // The first failed write stops all later ones, but the loop still leads to ftext_close, which
    // has to run in either case.
    for (const std::string& s : l)
        if (ok && (std::fputs(s.c_str(), f) < 0 || std::fputc('\n', f) == EOF))
            ok = false;
    // A write that failed leaves the stream in error: the close keeps the former file.
    if (ftext_close(f) != 0)
        ok = false;
    return ok ? 0 : 2;
}

template <class T> T* bloc(size_t n)
{
    // A count of 0 gives a null pointer, so an empty table is a null pointer with a count of 0
    // throughout.
    return n ? static_cast<T*>(mallocC_vierge(unsigned(n * sizeof(T)))) : nullptr;
}
template <class T> void libere(T*& p, size_t n)
{
    // freeC is given the size of the block, so n must be the very count the block was taken with.
    // That is why counts are reset only after their arrays have been freed.
    if (p && n)
        freeC(p, unsigned(n * sizeof(T)));
    p = nullptr;
}
// The elements are copied byte by byte, so T must be a plain structure. Any pointer it holds is
// copied as it stands, not what it points to.
template <class T> T* bloc_de(const std::vector<T>& v)
{
    T* p = bloc<T>(v.size());
    if (p)
        std::memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

// The tables live in the tracked allocator: one taken under another generation of it went with
// the allocator it came from (created again meanwhile) and is forgotten, never freed or read.
uint32_t generation_shaders = 0, generation_textures = 0, generation_composites = 0, generation_cameras = 0;

// The pointers are dropped without a free when the generations differ. generation_shaders itself
// is left alone, so calling this again before the next read does no harm.
void oublie_shaders_perimes()
{
    if (generation_shaders == generation_allocC())
        return;
    for (int c = 0; c < 4; c++)
        shaders[c] = nullptr, nb_shader[c] = 0;
    panel_lwk = nullptr;
    nb_panel_lwk = 0;
}

// Where the vocabulary in use was read from, kept outside the allocator; empty when none is.
std::string repertoire_vocabulaire;
// True from a successful opening of the vocabulary until it is freed. It tells a vocabulary that
// was lost with its allocator, and must be read again, from one that was released on purpose.
bool vocabulaire_lu = false;

// The vocabulary of a former allocator is read again from where it came from: the textures are
// built with it.
void vocabulaire_a_jour()
{
    if (generation_shaders == generation_allocC())
        return;
    oublie_shaders_perimes();
    if (vocabulaire_lu) {
        // A copy is passed because lit_tableau_shaders assigns to repertoire_vocabulaire; the
        // argument must not point into the string being replaced.
        const std::string r = repertoire_vocabulaire;
        lit_tableau_shaders(r.c_str());
    }
}

void oublie_textures_perimees()
{
    // Materials and texture spaces are not destroyed here: their handles were held in arrays that
    // can no longer be read.
    if (generation_textures == generation_allocC())
        return;
    tab_inst = nullptr, tab_text = nullptr, tab_space = nullptr;
    nb_textures = 0;
}

// ---- Shader vocabulary.

struct Vocabulaire {
    // Everything is gathered in vectors first. lit_tableau_shaders then copies it into blocks of
    // the exact size, which the tracked allocator needs to know when freeing.
    std::vector<t_shader> cat[4];
    std::vector<std::vector<std::string>> pages;
    float facteur = 1.0f;
};

void lit_vocabulaire(const std::vector<std::string>& l, Vocabulaire& v)
{
    // The shader that receives the "-" lines that follow. It points into a vector of v.cat, which
    // may move when it grows, so it is set anew straight after every push_back.
    t_shader* courant = nullptr;
    int slot = 0;
    for (const std::string& s : l) {
        if (s.empty())
            continue;
        const char c = s[0];
        int categorie = -1;
        // The first character alone decides what a line is. A line starting with none of the known
        // characters, such as a "#" remark, falls through all the branches and is ignored.
        switch (c) {
        case 'C': categorie = 0; break;
        case 'T': categorie = 1; break;
        case 'R': categorie = 2; break;
        case 'B': categorie = 3; break;
        default: break;
        }
        if (categorie >= 0) {
            std::vector<std::string> t;
            // The category words are removed wherever they stand, so the positions below count
            // from the shader name: name, ind_istate, nb_chp, no_panel.
            for (const std::string& j : jetons(s)) {
                bool mot_cle = false;
                for (const char* k : categories)
                    mot_cle = mot_cle || j == k;
                if (!mot_cle)
                    t.push_back(j);
            }
            t_shader n{};
            n.no_panel = -1;
            if (t.size() > 0)
                copie(n.nom_shader, sizeof n.nom_shader, t[0]);
            if (t.size() > 1)
                n.ind_istate = std::atoi(t[1].c_str());
            // comp is filled up to eleven entries, so the count read is brought into 0 to 11: 15
            // becomes 11 and -2 becomes 0. It comes from this line, not from the number of field
            // lines that follow.
            if (t.size() > 2)
                n.nb_chp = std::max(0, std::min(11, std::atoi(t[2].c_str())));
            if (t.size() > 3)
                n.no_panel = std::atoi(t[3].c_str());
            v.cat[categorie].push_back(n);
            // Only a line with exactly four values accepts fields. With fewer or more the shader
            // is still added, but its "-" lines are dropped.
            courant = t.size() == 4 ? &v.cat[categorie].back() : nullptr;
            slot = 0;
        } else if (c == '-') {
            // A field with no shader, or past the eleventh, is dropped.
            if (!courant || slot >= 11)
                continue;
            std::vector<std::string> t = jetons(s);
            if (t.empty())
                continue;
            // The first token still carries the "-" that marked the line: "- Ka" becomes "Ka".
            t[0] = sans_blancs(t[0].substr(1));
            t_shader_unit& u = courant->comp[slot++];
            u = t_shader_unit{};
            copie(u.chp, sizeof u.chp, t[0]);
            if (t.size() > 1)
                u.type = std::atoi(t[1].c_str());
            if (t.size() > 2 && !t[2].empty())
                u.typ_st = t[2][0];
            if (t.size() > 3)
                u.no_st = std::atoi(t[3].c_str());
            // Values start at the fifth token. A field of type 5 keeps a text, the last one given;
            // any other type keeps at most three numbers.
            for (size_t k = 4, n = 0; k < t.size(); k++) {
                if (u.type == 5)
                    copie(u.str, sizeof u.str, t[k]);
                else if (n < 3) {
                    char b[80];
                    copie(b, sizeof b, t[k]);
                    double x = 0;
                    if (!str_atof(b, &x))
                        x = 0;
                    // Type 1 is stored in a double but cut to a whole number: 2.7 becomes 2 and
                    // -2.7 becomes -2.
                    u.tri[n++] = u.type == 1 ? double(long(x)) : x;
                }
            }
        } else if (c == 'P') {
            v.pages.emplace_back();
        } else if (c == '|') {
            // The page keeps the line as it stands, with its bars, cut to the 79 characters that a
            // chp_pan entry can hold. Lines met before the first P line belong to no page and are
            // dropped.
            if (!v.pages.empty())
                v.pages.back().push_back(s.substr(0, 79));
        } else if (c == 'V') {
            for (const std::string& j : jetons(s))
                if (j != "VALEUR") {
                    // The last value on the line wins, and one that str_atof refuses gives 0, not
                    // the default of 1.
                    char b[80];
                    copie(b, sizeof b, j);
                    double x = 0;
                    if (!str_atof(b, &x))
                        x = 0;
                    v.facteur = float(x);
                }
        }
    }
}

// ---- Textures.

struct Texture {
    // During reading the counts live in inst.comp and the values in the vectors below. The
    // argument pointers of inst stay null until pose_arguments gives them blocks.
    t_instance_shader inst{};
    std::vector<int> ints[4];
    std::vector<double> dous[4];
    std::vector<std::string> strs[4];
};

// An expected value line: category, kind (0 integers, 1 reals, 2 texts) and count.
struct Attendu {
    int categorie, genre, nombre;
};

std::vector<Attendu> attendus(const std::vector<std::string>& t)
{
    std::vector<Attendu> a;
    // Twelve counts are laid out as three kinds for each of four categories. Position 7 is
    // therefore category 7 / 3 = 2 and kind 7 % 3 = 1: the reals of REF.
    for (size_t k = 0; k < 12 && k < t.size(); k++) {
        const std::string j = k == 0 ? t[0].substr(1) : t[k];
        // The limit of 255 is what the uint8_t counts of an instance can hold; without it 256
        // would be stored as 0 while 256 values were read.
        const int n = std::max(0, std::min(255, std::atoi(j.c_str())));
        // A zero count gives no entry because no "+" line is written for it. An entry here would
        // take the value line of the next kind.
        if (n)
            a.push_back({int(k / 3), int(k % 3), n});
    }
    return a;
}

// false when the file's header is missing or its last texture lacks value lines.
bool lit_textures(const std::vector<std::string>& l, std::vector<Texture>& out)
{
    if (l.empty() || l[0].find(entete_textures) == std::string::npos)
        return false;
    // The value lines still due for the current texture, in file order; suivant is the next one to
    // fill. The texture is complete when suivant reaches the size of the list.
    std::vector<Attendu> file;
    size_t suivant = 0;
    for (size_t i = 1; i < l.size(); i++) {
        const std::string& s = l[i];
        if (s.empty())
            continue;
        if (s[0] == 'D') {
            // A new texture while value lines are still due means the previous one is incomplete,
            // and the whole file is refused. The same test guards the "-" line and the end of the
            // file.
            if (suivant < file.size())
                return false;
            Texture x;
            std::vector<std::string> t;
            for (const std::string& j : jetons(s))
                if (j != "DTEXT")
                    t.push_back(j);
            if (t.size() > 0)
                copie(x.inst.nom_text, sizeof x.inst.nom_text, t[0]);
            // Tokens 1 to 4 are the shader names of the four categories, token 5 is the icon
            // number and token 6 the modele. Absent tokens leave zero or an empty name.
            for (int c = 0; c < 4; c++)
                if (t.size() > size_t(1 + c))
                    copie(x.inst.comp[c].nom_shader, sizeof x.inst.comp[c].nom_shader, t[size_t(1 + c)]);
            if (t.size() > 5)
                x.inst.ind_icone = int16_t(std::atoi(t[5].c_str()));
            if (t.size() > 6)
                x.inst.modele = int8_t(std::atoi(t[6].c_str()));
            out.push_back(std::move(x));
            file.clear();
            suivant = 0;
        } else if (s[0] == '-' && !out.empty()) {
            if (suivant < file.size())
                return false;
            file = attendus(jetons(s));
            suivant = 0;
            t_instance_shader& inst = out.back().inst;
            // Cleared first because attendus lists only the counts that are not zero.
            for (int c = 0; c < 4; c++)
                inst.comp[c].nb_int = inst.comp[c].nb_dou = inst.comp[c].nb_str = 0;
            for (const Attendu& a : file) {
                t_shader_unitaire& u = inst.comp[a.categorie];
                (a.genre == 0 ? u.nb_int : a.genre == 1 ? u.nb_dou : u.nb_str) = uint8_t(a.nombre);
            }
        } else if (s[0] == '+' && !out.empty()) {
            // A value line beyond what the counts declare is dropped.
            if (suivant >= file.size())
                continue;
            const Attendu a = file[suivant++];
            std::vector<std::string> t = jetons(s);
            // The "+" is glued to the first value: "+ 12 | 7 |" gives the tokens "+ 12" and "7",
            // then "12" and "7". If the first value is an empty text, the token is "+" alone and
            // becomes "", so the second value keeps its place.
            if (!t.empty())
                t[0] = sans_blancs(t[0].substr(1));
            Texture& x = out.back();
            for (int k = 0; k < a.nombre; k++) {
                // The declared count rules, not the number of tokens: missing values are filled
                // with 0 or an empty text and extra ones ignored. A line declared with 3 integers
                // and holding "5 | 6" gives 5, 6, 0.
                const std::string j = size_t(k) < t.size() ? t[size_t(k)] : std::string();
                if (a.genre == 0)
                    x.ints[a.categorie].push_back(std::atoi(j.c_str()));
                else if (a.genre == 1)
                    x.dous[a.categorie].push_back(std::atof(j.c_str()));
                else
                    x.strs[a.categorie].push_back(j.substr(0, 79));
            }
        }
    }
    // Textures already placed in out are of no use when this is false; lit_tableau_textures
    // discards them.
    return suivant >= file.size();
}

// Fills the argument arrays of an instance from the lists read.
void pose_arguments(const Texture& x, t_instance_shader& inst)
{
    // The structure copy brings the names and counts. The arrays are then allocated separately, so
    // the instance owns them and libere_arguments_shader must release them.
    inst = x.inst;
    for (int c = 0; c < 4; c++) {
        t_shader_unitaire& u = inst.comp[c];
        u.arg_int = nullptr, u.arg_dou = nullptr, u.arg_str = nullptr;
        if (u.nb_int)
            u.arg_int = bloc_de(x.ints[c]);
        if (u.nb_dou)
            u.arg_dou = bloc_de(x.dous[c]);
        if (u.nb_str) {
            u.arg_str = bloc<char[80]>(u.nb_str);
            for (size_t k = 0; u.arg_str && k < x.strs[c].size(); k++)
                copie(u.arg_str[k], 80, x.strs[c][k]);
        }
    }
}

// Grows the three texture arrays by one entry.
void ajoute_texture(const t_instance_shader& inst, LiMaterial m)
{
    const size_t n = size_t(nb_textures);
    // The new arrays are filled before the old ones are freed. Only the outer arrays are released:
    // the argument blocks and the material handles are carried over by the byte copy and now
    // belong to the new entries.
    t_instance_shader* i = bloc<t_instance_shader>(n + 1);
    LiMaterial* t = bloc<LiMaterial>(n + 1);
    t_texture_space* e = bloc<t_texture_space>(n + 1);
    if (n) {
        std::memcpy(i, tab_inst, n * sizeof *i);
        std::memcpy(t, tab_text, n * sizeof *t);
        std::memcpy(e, tab_space, n * sizeof *e);
    }
    libere(tab_inst, n);
    libere(tab_text, n);
    libere(tab_space, n);
    tab_inst = i, tab_text = t, tab_space = e;
    tab_inst[n] = inst;
    tab_text[n] = m;
    tab_space[n] = t_texture_space{};
    nb_textures = int(n + 1);
}

// Builds the texture table from the textures read: per-colour materials, the built-in entry,
// then each texture with its material, shaders and space.
void pose_textures(const std::vector<Texture>& lues)
{
    init_def_colors();
    init_text_light();
    // The textures are first added with no material, then given one in the loop below. By then the
    // arrays have stopped growing, so the addresses handed to cree_state_shader are those of the
    // final entries.
    for (const Texture& x : lues) {
        t_instance_shader inst{};
        pose_arguments(x, inst);
        ajoute_texture(inst, 0);
    }
    if (nb_textures > 0) {
        tab_space[0].ex = 1;
        tab_space[0].ts = LiShaderCreate(LI_SHADER_TEXTURE_SPACE, "auto axis");
    }
    // Entry 0 is skipped: it gets only the "auto axis" texture space above, not a material made
    // here.
    for (int i = 1; i < nb_textures; i++) {
        tab_space[i] = t_texture_space{};
        tab_text[i] = LiMaterialCreate();
        cree_state_shader(&tab_inst[i], &tab_text[i], &tab_space[i]);
    }
    // Ties the arrays to the allocator they were taken from. Without it the next call would take
    // them for lost ones and drop them unfreed.
    generation_textures = generation_allocC();
}

std::vector<std::string> lignes_textures()
{
    std::vector<std::string> l{"#  Fichier de type texture      : Ne pas modifier cette Ligne :"};
    // Entry 0 is not saved, since pose_textures sets up the built-in entry again at each load.
    for (int i = 1; i < nb_textures; i++) {
        const t_instance_shader& x = tab_inst[i];
        std::string s = "DTEXT | " + std::string(x.nom_text);
        for (const t_shader_unitaire& u : x.comp)
            s += " | " + std::string(u.nom_shader);
        s += " | " + nombre(x.ind_icone, 3, 0) + " | " + nombre(x.modele, 1, 0) + " | ";
        l.push_back(s);
        // Twelve counts in the order that attendus expects: integers, reals and texts of COL, then
        // those of TRA, REF and BUM. The "+" lines below must follow the same order, as they carry
        // no mark of what they hold.
        s = "-";
        for (const t_shader_unitaire& u : x.comp)
            for (int n : {u.nb_int, u.nb_dou, u.nb_str})
                s += nombre(n, 2, 0) + " | ";
        l.push_back(s);
        for (const t_shader_unitaire& u : x.comp) {
            if (u.nb_int) {
                s = "+";
                for (int k = 0; k < u.nb_int; k++)
                    s += nombre(u.arg_int ? u.arg_int[k] : 0, 3, 0) + " | ";
                l.push_back(s);
            }
            if (u.nb_dou) {
                s = "+";
                // Reals are written with five decimals, so a value such as 0.1234567 comes back
                // rounded after a save and a load.
                for (int k = 0; k < u.nb_dou; k++)
                    s += nombre(u.arg_dou ? u.arg_dou[k] : 0, 4, 5) + " | ";
                l.push_back(s);
            }
            if (u.nb_str) {
                s = "+";
                for (int k = 0; k < u.nb_str; k++)
                    s += std::string(u.arg_str ? u.arg_str[k] : "") + " | ";
                l.push_back(s);
            }
        }
    }
    return l;
}

// ---- Composites and cameras.

bool entete(const std::vector<std::string>& l, const char* texte)
{
    return !l.empty() && l[0].find(texte) != std::string::npos;
}

// A short line is not an error: a token that is missing reads as 0, or as an empty text with
// texte. Composites and cameras are therefore never refused for a missing column.
double reel(const std::vector<std::string>& t, size_t k) { return k < t.size() ? std::atof(t[k].c_str()) : 0; }
int entier(const std::vector<std::string>& t, size_t k) { return k < t.size() ? std::atoi(t[k].c_str()) : 0; }
std::string texte(const std::vector<std::string>& t, size_t k) { return k < t.size() ? t[k] : std::string(); }

std::vector<lw_composite> lit_composites(const std::vector<std::string>& l)
{
    std::vector<lw_composite> out;
    for (size_t i = 1; i < l.size(); i++) {
        if (l[i].empty() || l[i][0] == '#')
            continue;
        const std::vector<std::string> t = jetons(l[i]);
        lw_composite c{};
        copie(c.nom, sizeof c.nom, texte(t, 0));
        // The token positions mirror the order written by sauvegarde_composites: 0 the name, 1 to
        // 3 whole numbers, 4 to 6 pt_off, 7 to 9 reals, 10 car, 11 fon. A new column must be added
        // in both places.
        c.col = entier(t, 1), c.tra = entier(t, 2), c.typ = entier(t, 3);
        for (int k = 0; k < 3; k++)
            c.pt_off[k] = reel(t, size_t(4 + k));
        c.pas = reel(t, 7), c.ang = reel(t, 8), c.tai = reel(t, 9);
        c.car = entier(t, 10);
        copie(c.fon, sizeof c.fon, texte(t, 11));
        out.push_back(c);
    }
    return out;
}

std::vector<lw_camera> lit_cameras(const std::vector<std::string>& l)
{
    std::vector<lw_camera> out;
    for (size_t i = 1; i < l.size(); i++) {
        if (l[i].empty() || l[i][0] == '#')
            continue;
        const std::vector<std::string> t = jetons(l[i]);
        lw_camera c{};
        copie(c.nom, sizeof c.nom, texte(t, 0));
        // The two points are read in one loop but stand one after the other in the file: oeil in
        // tokens 1 to 3, cible in 4 to 6, as sauvegarde_cameras writes them.
        for (int k = 0; k < 3; k++)
            c.oeil[k] = reel(t, size_t(1 + k)), c.cible[k] = reel(t, size_t(4 + k));
        c.fov = reel(t, 7), c.clipping = reel(t, 8);
        c.type_pers = entier(t, 9);
        out.push_back(c);
    }
    return out;
}

// ---- Numbered copies and image files.

// The entries of a directory that are numbered copies of base: base, a point, three digits.
std::vector<std::string> copies_numerotees(const char* repertoire, const char* base)
{
    std::vector<std::string> noms;
    char motif[256];
    convert_pattern4grep((std::string(base) + ".[0-9][0-9][0-9]").c_str(), motif);
    DIR* d = opendir(repertoire && *repertoire ? repertoire : ".");
    if (!d)
        return noms;
    // The length test comes on top of the pattern and pins the name to base plus four characters.
    // For "DEFAULT", "DEFAULT.007" has 7 + 4 = 11 characters and is kept. remp_fics relies on this
    // when it cuts off the last four.
    while (dirent* e = readdir(d)) {
        char nom[256];
        copie(nom, sizeof nom, e->d_name);
        if (std::strlen(nom) == std::strlen(base) + 4 && select_file_jocker(nom, motif))
            noms.emplace_back(e->d_name);
    }
    closedir(d);
    return noms;
}

void signale(int numero, const std::string& nom) { dispetc(numero, 0, 0, (" " + nom).c_str()); }

std::string chemin(const char* repertoire, const char* nom)
{
    std::string r = repertoire ? repertoire : "";
    // An empty directory adds no "/", so the name stays relative and does not become a path from
    // the root.
    if (!r.empty() && r.back() != '/')
        r += '/';
    return r + nom;
}

bool fichier_regulier(const std::string& p)
{
    struct stat s;
    // A missing file, a directory, a device or a pipe all give false.
    return stat(p.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// An image name a texture may give: one name, neither a path nor "..".
bool nom_image_sur(const std::string& nom)
{
    return !nom.empty() && nom.find('/') == std::string::npos && nom != "." && nom != "..";
}

// A directory named by a texture: no ".." component.
bool repertoire_sur(const std::string& r)
{
    size_t debut = 0;
    while (debut <= r.size()) {
        size_t fin = r.find('/', debut);
        if (fin == std::string::npos)
            fin = r.size();
        // Whole components are compared: "img/../x" and ".." are refused, while "a..b" is an
        // ordinary name and passes.
        if (r.compare(debut, fin - debut, "..") == 0 && fin - debut == 2)
            return false;
        debut = fin + 1;
    }
    return true;
}

// Copies one image file by file calls: only a regular file; each failure reported. 0 done.
int copie_image(const std::string& repertoire, const std::string& nom, const char* destination)
{
    // The names come from a texture file or table, so they are checked before any path is built
    // from them. The two causes have their own messages: 3153 for a refused name, 3151 for a copy
    // that could not be made.
    if (!nom_image_sur(nom) || !repertoire_sur(repertoire)) {
        signale(3153, nom);
        return 1;
    }
    if (!fichier_regulier(chemin(repertoire.c_str(), nom.c_str())) ||
        fct_system(2, repertoire.c_str(), nom.c_str(), destination, nom.c_str()) != 0) {
        signale(3151, chemin(repertoire.c_str(), nom.c_str()));
        return 1;
    }
    return 0;
}

// ---- File commands.

struct Commande {
    // What sets one file command apart: the extension offered, the sstate entry holding the chosen
    // name, the reference of the panel whose title shows it, the list refreshed after a load, and
    // the default file name that the command will not touch.
    const char* extension;
    int etat_nom;
    int reference;
    int liste;
    const char* defaut;
};

int commande_fichier(const Commande& c, int code, int (*ecrit)(const char*, const char*),
                     int (*lit)(const char*, const char*), bool icones)
{
    // select_un_fic takes a writable text, so the constant extension is copied first.
    char extension[8];
    copie(extension, sizeof extension, c.extension);
    int erreur = 0;
    // Any result but 1 ends the command with nothing read, written or retitled.
    if (select_un_fic(code == 1 ? 0 : 1, sstate[21], sstate[50], extension, sstate[c.etat_nom], &erreur) != 1)
        return 0;
    char nom[LONG_SSTATE];
    copie(nom, sizeof nom, sstate[c.etat_nom]);
    // Only the copy is put in capitals, so "default.ttu" is recognised as the default file while
    // sstate keeps the name as it was given.
    str_upr(nom);
    if (!std::strcmp(nom, c.defaut))
        return 0;
    // The title is set before the file is touched, so it shows the chosen name even if the read or
    // the write then fails.
    const int ipan = indice_panel_ref(c.reference);
    if (ipan >= 0)
        compose_titre_panel(ipan, c.etat_nom, const_cast<char*>(c.defaut));
    char* fichier = sstate[c.etat_nom];
    std::string base(fichier);
    // Drops the point and the three-letter extension: "SHIP.TTU" gives "SHIP", the base of the
    // icon copies "SHIP.000" to "SHIP.999".
    base = base.size() > 4 ? base.substr(0, base.size() - 4) : base;
    if (code == 0) {
        // On a save the icons go from the working copies "DEFAULT.nnn" in sstate[1] to the base
        // name in sstate[50]; on a load they go the other way. Either happens only after the table
        // file itself succeeded, so that icons and table stay matched.
        if (ecrit(sstate[50], fichier) != 0)
            signale(3150, chemin(sstate[50], fichier));
        else if (icones) {
            char b[LONG_SSTATE], d[8] = "DEFAULT";
            copie(b, sizeof b, base);
            remp_fics(sstate[50], b, sstate[1], d);
        }
    } else if (code == 1) {
        if (lit(sstate[50], fichier) != 0)
            signale(3154, chemin(sstate[50], fichier));
        else {
            if (icones) {
                char b[LONG_SSTATE], d[8] = "DEFAULT";
                copie(b, sizeof b, base);
                remp_fics(sstate[1], d, sstate[50], b);
            }
            // The list and the panels are refreshed last, once both the table and the icons are in
            // place.
            maj_liste_state(c.liste);
            reaffiche_panels_complets();
        }
    }
    // Failures are reported through signale, not through the result, which is 0 on every path.
    return 0;
}

bool nom_donne(const char* nom) { return nom && *nom; }

}  // namespace

void libere_categorie_shader(t_shader_unitaire& u)
{
    // The counts serve as block sizes, so they are cleared only after the three frees. With null
    // pointers and zero counts, a second call does nothing.
    libere(u.arg_int, u.nb_int);
    libere(u.arg_dou, u.nb_dou);
    libere(u.arg_str, u.nb_str);
    u.nb_int = u.nb_dou = u.nb_str = 0;
}

void libere_arguments_shader(t_instance_shader& inst)
{
    for (t_shader_unitaire& u : inst.comp)
        libere_categorie_shader(u);
}

int32_t classe_categorie(int categorie)
{
    // Same order as categories; a category outside 0 to 3 gives 0.
    static const int32_t classes[4] = {LI_SHADER_COLOUR, LI_SHADER_TRANSPARENCY, LI_SHADER_REFLECTANCE,
                                       LI_SHADER_DISPLACEMENT};
    return categorie >= 0 && categorie < 4 ? classes[categorie] : 0;
}

int init_tableau_textures(void)
{
    // In spite of its name this resets the shader vocabulary and its pages, not the texture table.
    // It frees nothing, so blocks still in use must be released first, as libere_tableau_shaders
    // does.
    for (int c = 0; c < 4; c++)
        shaders[c] = nullptr, nb_shader[c] = 0;
    panel_lwk = nullptr;
    nb_panel_lwk = 0;
    return 0;
}

int lit_tableau_shaders(const char* repertoire)
{
    // A vocabulary read before is freed, not lost.
    libere_tableau_shaders();
    std::vector<std::string> l;
    bool coupe = false;
    if (!lignes(repertoire, "RES_SHAD.DAT", l, &coupe))
        return 1;
    // Recorded only once the file has been read. After a failure vocabulaire_lu stays false, as
    // the free above left it, and vocabulaire_a_jour will not try again.
    repertoire_vocabulaire = repertoire ? repertoire : "";
    vocabulaire_lu = true;
    Vocabulaire v;
    lit_vocabulaire(l, v);
    for (int c = 0; c < 4; c++) {
        shaders[c] = bloc_de(v.cat[c]);
        // The count follows the pointer, so a block that could not be had leaves an empty category
        // and not a count without an array.
        nb_shader[c] = shaders[c] ? int(v.cat[c].size()) : 0;
    }
    panel_lwk = bloc<t_pan_lwk>(v.pages.size());
    nb_panel_lwk = panel_lwk ? int(v.pages.size()) : 0;
    for (int p = 0; p < nb_panel_lwk; p++) {
        t_pan_lwk& page = panel_lwk[p];
        page.chp_pan = bloc<char[80]>(v.pages[size_t(p)].size());
        page.nb_chp = page.chp_pan ? int(v.pages[size_t(p)].size()) : 0;
        for (int k = 0; k < page.nb_chp; k++)
            copie(page.chp_pan[k], 80, v.pages[size_t(p)][size_t(k)]);
    }
    texture_space_factor = v.facteur;
    generation_shaders = generation_allocC();
    return 0;
}

int libere_tableau_shaders(void)
{
    // Must come first: the loops below would otherwise read and free blocks of an allocator that
    // is gone.
    oublie_shaders_perimes();
    vocabulaire_lu = false;
    for (int c = 0; c < 4; c++)
        libere(shaders[c], size_t(nb_shader[c]));
    // The lines of each page are freed before the page array, which holds the only pointers to
    // them.
    for (int p = 0; p < nb_panel_lwk; p++)
        libere(panel_lwk[p].chp_pan, size_t(panel_lwk[p].nb_chp));
    libere(panel_lwk, size_t(nb_panel_lwk));
    return init_tableau_textures();
}

int lit_tableau_textures(const char* repertoire, const char* nom)
{
    std::vector<std::string> l;
    std::vector<Texture> lues;
    bool coupe = false;
    // The file is read and checked in full before anything in use is touched. A file cut short is
    // refused even if its textures look complete.
    const bool lu = lignes(repertoire, nom, l, &coupe) && !coupe && lit_textures(l, lues);
    if (!lu) {
        // A table that does not exist yet is made empty; one in use is kept.
        oublie_textures_perimees();
        // The result is still 1 here, so a caller cannot tell an empty table just made from a
        // former one that was kept.
        if (!tab_inst)
            pose_textures({});
        return 1;
    }
    // The order counts: the old table is freed, then the vocabulary is brought up to date, and
    // only then are the new textures built, since their shaders depend on it.
    libere_tableau_textures();
    vocabulaire_a_jour();
    pose_textures(lues);
    return 0;
}

int sauvegarde_textures(const char* repertoire, const char* nom)
{
    return ecrit_lignes(repertoire, nom, lignes_textures());
}

int libere_tableau_textures(void)
{
    oublie_textures_perimees();
    for (int i = 0; i < nb_textures; i++) {
        // Materials, arguments and texture spaces are released through the arrays, so the arrays
        // themselves go last.
        if (tab_text && tab_text[i])
            lwk_delete_materiau(&tab_text[i]);
        libere_arguments_shader(tab_inst[i]);
        if (tab_space && tab_space[i].ex && tab_space[i].ts)
            LiShaderDestroy(tab_space[i].ts);
    }
    const size_t n = size_t(nb_textures);
    libere(tab_inst, n);
    libere(tab_text, n);
    libere(tab_space, n);
    nb_textures = 0;
    // The counterpart of init_def_colors in pose_textures. It runs even when the table was empty
    // or had been forgotten.
    libere_def_colors();
    return 0;
}

// To be called each time a new table is put in place. The free functions compare this mark with
// the current generation, and a table left unmarked would be dropped instead of freed.
void note_table_composites(void) { generation_composites = generation_allocC(); }
void note_table_cameras(void) { generation_cameras = generation_allocC(); }

int init_tableau_composites(void)
{
    tab_comp = nullptr;
    nb_comp = 0;
    return 0;
}

int init_tableau_cameras(void)
{
    tab_camera = nullptr;
    nb_camera = 0;
    return 0;
}

int libere_tableau_composite(void)
{
    // Once the table is forgotten nb_comp is 0, so the free below is skipped and no block of a
    // former allocator is handed to freeC.
    if (generation_composites != generation_allocC())
        init_tableau_composites();
    if (nb_comp > 0 && tab_comp)
        libere(tab_comp, size_t(nb_comp));
    return init_tableau_composites();
}

int libere_tableau_cameras(void)
{
    if (generation_cameras != generation_allocC())
        init_tableau_cameras();
    if (nb_camera > 0 && tab_camera)
        libere(tab_camera, size_t(nb_camera));
    return init_tableau_cameras();
}

int lit_tableau_composites(const char* repertoire, const char* nom)
{
    std::vector<std::string> l;
    bool coupe = false;
    if (!lignes(repertoire, nom, l, &coupe) || coupe || !entete(l, entete_composites))
        return 1;
    // The lines are turned into a table before the old one is released, and every refusal has
    // returned by now. A file holding only its header is valid and gives an empty table.
    const std::vector<lw_composite> c = lit_composites(l);
    libere_tableau_composite();
    tab_comp = bloc_de(c);
    nb_comp = tab_comp ? int(c.size()) : 0;
    note_table_composites();
    return 0;
}

int lit_tableau_cameras(const char* repertoire, const char* nom)
{
    std::vector<std::string> l;
    bool coupe = false;
    if (!lignes(repertoire, nom, l, &coupe) || coupe || !entete(l, entete_cameras))
        return 1;
    const std::vector<lw_camera> c = lit_cameras(l);
    libere_tableau_cameras();
    tab_camera = bloc_de(c);
    nb_camera = tab_camera ? int(c.size()) : 0;
    note_table_cameras();
    return 0;
}

int sauvegarde_composites(const char* repertoire, const char* nom)
{
    // This line must contain entete_composites, or the file could not be read back.
    std::vector<std::string> l{"#  Fichier de type composite      : Ne pas modifier cette Ligne :"};
    for (int i = 0; i < nb_comp; i++) {
        const lw_composite& c = tab_comp[i];
        std::string s = std::string(c.nom) + " | " + nombre(c.col, 3, 0) + " | " + nombre(c.tra, 3, 0) + " | " +
                        nombre(c.typ, 1, 0) + " | ";
        for (double x : {c.pt_off[0], c.pt_off[1], c.pt_off[2], c.pas, c.ang, c.tai})
            s += nombre(x, 5, 3) + " | ";
        s += nombre(c.car, 3, 0) + " | " + std::string(c.fon) + " | ";
        l.push_back(s);
    }
    return ecrit_lignes(repertoire, nom, l);
}

int sauvegarde_cameras(const char* repertoire, const char* nom)
{
    std::vector<std::string> l{"#  Fichier de type camera      : Ne pas modifier cette Ligne :"};
    for (int i = 0; i < nb_camera; i++) {
        const lw_camera& c = tab_camera[i];
        std::string s = std::string(c.nom) + " | ";
        // Eight reals in the order that lit_cameras expects; the positions are the only link
        // between the two.
        for (double x : {c.oeil[0], c.oeil[1], c.oeil[2], c.cible[0], c.cible[1], c.cible[2], c.fov, c.clipping})
            s += nombre(x, 5, 3) + " | ";
        s += nombre(c.type_pers, 3, 0) + " | ";
        l.push_back(s);
    }
    return ecrit_lignes(repertoire, nom, l);
}

int ecrit_textures(void)
{
    // These are the working files that alloue_tout_lwk reads back. The three saves are
    // independent, and the result is 0 whatever they return.
    sauvegarde_textures(sstate[1], "DEFAULT.TTU");
    sauvegarde_composites(sstate[1], "DEFAULT.CPO");
    sauvegarde_cameras(sstate[1], "DEFAULT.CAM");
    return 0;
}

int lit_tout_lwk_nom(int genre, const char* repertoire, const char* textures, const char* composites,
                     const char* cameras)
{
    // A name that is null, empty or not readable is passed over, which leaves the table concerned
    // as it was. genre 0 means all three tables; 1, 2 and 3 mean textures, composites and cameras
    // alone.
    auto lisible = [&](const char* nom) { return nom_donne(nom) && test_fic_zor(repertoire, nom, 2) == 0; };
    if ((genre == 0 || genre == 1) && lisible(textures))
        lit_tableau_textures(repertoire, textures);
    if ((genre == 0 || genre == 2) && lisible(composites))
        lit_tableau_composites(repertoire, composites);
    if ((genre == 0 || genre == 3) && lisible(cameras))
        lit_tableau_cameras(repertoire, cameras);
    return 0;
}

int ecrit_tout_lwk_nom(const char* repertoire, const char* textures, const char* composites, const char* cameras)
{
    // Every named table is attempted even after a failure. The results are merged bit by bit: one
    // save giving 1 and another giving 2 return 3.
    int r = 0;
    if (nom_donne(textures))
        r |= sauvegarde_textures(repertoire, textures);
    if (nom_donne(composites))
        r |= sauvegarde_composites(repertoire, composites);
    if (nom_donne(cameras))
        r |= sauvegarde_cameras(repertoire, cameras);
    return r;
}

int alloue_tout_lwk(int genre)
{
    if (genre == 0 || genre == 1) {
        lit_tableau_textures(sstate[1], "DEFAULT.TTU");
        // The chosen file name is cleared because the table now comes from the default file.
        // Entries 96, 97 and 98 are the ones the file commands below use for their names.
        sstate[96][0] = 0;
    }
    if (genre == 0 || genre == 2) {
        lit_tableau_composites(sstate[1], "DEFAULT.CPO");
        sstate[97][0] = 0;
    }
    if (genre == 0 || genre == 3) {
        lit_tableau_cameras(sstate[1], "DEFAULT.CAM");
        sstate[98][0] = 0;
    }
    return 0;
}

int fichier_textures(int code)
{
    // Textures are the only kind that has icons, hence the true; the other commands move no
    // numbered copies.
    return commande_fichier({"TTU", 96, 108, 8, "DEFAULT.TTU"}, code, sauvegarde_textures, lit_tableau_textures, true);
}

int fichier_composites(int code)
{
    return commande_fichier({"CPO", 97, 113, 18, "DEFAULT.CPO"}, code, sauvegarde_composites, lit_tableau_composites,
                            false);
}

int fichier_cameras(int code)
{
    return commande_fichier({"CAM", 98, 101, 19, "DEFAULT.CAM"}, code, sauvegarde_cameras, lit_tableau_cameras, false);
}

int fichier_batch(int code)
{
    // Batch files have no table here: the same steps of choosing, titling and reporting are
    // wrapped round the batch reader and writer.
    return commande_fichier({"BTC", 99, 109, 14, "DEFAULT.BTC"}, code, lwk_ecrit_fichier_batch, lwk_lit_fichier_batch,
                            false);
}

// The source's copies are made first; the destination's former copies that no source copy
// replaced are removed after, unless a copy failed: then they are kept. Each failed copy or
// removal is reported; 0, or 1 after a failure.
int remp_fics(char* rep_dest, char* nom_dest, char* rep_source, char* nom_source)
{
    if (!nom_dest || !nom_source || !*nom_dest || !*nom_source)
        return 1;
    // Both lists are taken before the first copy, so only copies that were already there can be
    // removed later.
    const std::vector<std::string> anciennes = copies_numerotees(rep_dest, nom_dest);
    const std::vector<std::string> sources = copies_numerotees(rep_source, nom_source);
    std::vector<std::string> faites;
    int r = 0;
    for (const std::string& s : sources) {
        // The last four characters are the point and the number: "SHIP.003" copied to the base
        // "DEFAULT" becomes "DEFAULT.003". If "DEFAULT.001" and "DEFAULT.003" existed before, the
        // second is replaced and the first removed.
        const std::string cible = std::string(nom_dest) + s.substr(s.size() - 4);
        if (fct_system(2, rep_source, s.c_str(), rep_dest, cible.c_str()) != 0) {
            signale(3151, chemin(rep_source, s.c_str()));
            r = 1;
        }
        faites.push_back(cible);
    }
    for (const std::string& a : anciennes) {
        // Covers a failed copy above as well as a failed removal in this loop: either one ends the
        // removals.
        if (r)
            break;
        bool remplacee = false;
        for (const std::string& f : faites)
            remplacee = remplacee || f == a;
        if (!remplacee && fct_system(11, rep_dest, a.c_str(), "", "") != 0) {
            signale(3152, chemin(rep_dest, a.c_str()));
            r = 1;
        }
    }
    return r;
}

int lwk_trans_image_mappee(char* rep_source, char* liste, char* rep_dest)
{
    std::vector<std::string> l;
    bool coupe = false;
    if (!lignes(rep_source, liste, l, &coupe))
        return 1;
    // A list of another type names no images, so there is nothing to copy and this counts as
    // success.
    if (!entete(l, entete_textures))
        return 0;
    std::vector<Attendu> file;
    size_t suivant = 0;
    int r = 0;
    for (size_t i = 1; i < l.size(); i++) {
        const std::string& s = l[i];
        if (s.empty())
            continue;
        if (s[0] == 'D')
            file.clear(), suivant = 0;
        else if (s[0] == '-')
            file = attendus(jetons(s)), suivant = 0;
        else if (s[0] == '+' && suivant < file.size()) {
            // The entry is used up even when the line holds numbers; skipping it without advancing
            // would shift all the following lines to the wrong kind.
            const Attendu a = file[suivant++];
            if (a.genre != 2)
                continue;
            std::vector<std::string> t = jetons(s);
            if (t.size() < 2)
                continue;
            // The first text is the image name and the second its directory: "+photo.rgb | /img |"
            // copies photo.rgb from /img. A line with a single text names no image to copy.
            t[0] = sans_blancs(t[0].substr(1));
            // A failed image is reported by copie_image and the walk goes on with the next.
            r |= copie_image(t[1], t[0], rep_dest);
        }
    }
    (void)r;
    return 0;
}

int lwk_recup_image_mappee(char* rep_source, char* rep_dest)
{
    for (int i = 0; i < nb_textures; i++)
        for (t_shader_unitaire& u : tab_inst[i].comp) {
            // Exactly two texts are taken as an image name followed by its directory, the same
            // layout that lwk_trans_image_mappee reads from a file.
            if (u.nb_str != 2 || !u.arg_str)
                continue;
            // The directory of the texture is changed only after its image has arrived, so a
            // failed copy leaves it pointing to the former place. Only the table in memory
            // changes; a save is needed to keep it.
            if (copie_image(rep_source ? rep_source : "", u.arg_str[0], rep_dest) == 0)
                copie(u.arg_str[1], 80, rep_dest ? rep_dest : "");
        }
    return 0;
}
