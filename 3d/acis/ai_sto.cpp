// The solid file beside the piece file, the bodies of deleted solids, the upgrade of previous
// version solids and the import of foreign solid files.
#include "ai_att.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_unx.h"
#include "zvacis.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool solide(int n) { return type_solide(l_type(n)); }

// The solid elements from element 12 on, in order, as the element table stands: they are
// looked for again only once the table has changed (a type is written through the accessors).
const std::vector<int>& solides_table()
{
    static ETAT_TABLE_ELTS pris;
    static std::vector<int> solides;
    const ETAT_TABLE_ELTS etat = etat_table_elts();
    if (!(etat == pris)) {
        solides.clear();
        int32_t nb = 0;
        const int16_t* types = types_elts(&nb);
        for (int n = 12; !fin_elt(n); ++n)
            if (type_solide(types && n < nb ? types[n] : l_type(n))) solides.push_back(n);
        pris = etat;
    }
    return solides;
}

// The solid elements from premier to the end of the table, in order: the reader's steps look at
// these alone.
std::vector<int> solides_depuis(int premier)
{
    std::vector<int> v;
    int n = std::max(premier, 0);
    for (; n < 12; ++n) {
        if (fin_elt(n)) return v;
        if (solide(n)) v.push_back(n);
    }
    // From 12 on, the table's list, made again only when the table changed.
    const std::vector<int>& t = solides_table();
    v.insert(v.end(), std::lower_bound(t.begin(), t.end(), n), t.end());
    return v;
}

void donne_corps(int n, void* corps)
{
    ACISBODY aci;
    init_acisbody(&aci);
    l_struct_aci_elt(&aci, n);
    aci.pnt = corps;
    e_struct_aci_elt(&aci, n);
}

// The tag of a saved body: its rank among the piece's solids, on the body itself, where no
// number is ever kept otherwise.
ATTRIB_PTR* etiquette(BODY* body) { return attrib_ptr_de(body); }

void enleve_etiquette(BODY* body)
{
    cadre_api cadre;
    if (ATTRIB_PTR* a = etiquette(body))
        a->lose();
}

// The bodies read back given to the solids from premier on: by their tags, or in order for a
// file written without them.
void place_corps(const ENTITY_LIST& corps, const std::vector<int>& places, const std::vector<int>& elements,
                 int premier)
{
    std::vector<int> solides;
    for (int n : elements)
        if (n >= premier && valid_elt(n) && l_exis(n)) solides.push_back(n);
    bool etiquetes = corps.count() > 0;
    for (int i = 0; i < corps.count() && etiquetes; ++i)
        etiquetes = etiquette(static_cast<BODY*>(corps[i])) != nullptr;
    for (int i = 0; i < corps.count(); ++i) {
        BODY* b = static_cast<BODY*>(corps[i]);
        size_t rang = static_cast<size_t>(places[i]);
        if (etiquetes) {
            rang = static_cast<size_t>(etiquette(b)->ref_value);
            enleve_etiquette(b);
        }
        if (rang < solides.size()) donne_corps(solides[rang], b);
    }
}

// A pointer from another run would dangle: the solids read get none.
void efface_corps(const std::vector<int>& solides, int premier)
{
    for (int n : solides)
        if (n >= premier && tes_aci_elt(n)) donne_corps(n, nullptr);
}

void efface_corps(int premier) { efface_corps(solides_depuis(premier), premier); }

// The bodies of the deleted solids among `solides` (from element 12 on) are deleted.
void supprime_corps_effaces(const std::vector<int>& solides)
{
    for (int n : solides) {
        if (n < 12 || valid_elt(n) || !tes_aci_elt(n))
            continue;
        ACISBODY aci;
        init_acisbody(&aci);
        l_struct_aci_elt(&aci, n);
        if (!aci.pnt)
            continue;
        api_delent(static_cast<BODY*>(aci.pnt));
        init_acisbody(&aci);
        e_struct_aci_elt(&aci, n);
    }
}

std::string sat_repertoire, sat_nom;
std::string refus_ecriture;

}  // namespace

int ecrit_bdd_objets_acis(const char* repertoire, const char* nom)
{
    refus_ecriture.clear();
    ENTITY_LIST liste;
    std::vector<BODY*> etiquetes;
    int rang = 0;
    for (int n : solides_table()) {
        if (!valid_elt(n) || !l_exis(n))
            continue;
        BODY* b = corps_elt(n);
        if (b && liste.lookup(b) < 0 && ajoute_attribut(b, rang) == 0) {
            liste.add(b);
            etiquetes.push_back(b);
        }
        ++rang;
    }
    // Written in memory first: a body the kit refuses leaves the file as it was.
    char* octets = nullptr;
    size_t taille = 0;
    FILE* m = open_memstream(&octets, &taille);
    const outcome o = m ? api_save_entity_list(m, 1, liste) : outcome(KIT_NO_MEMORY);
    if (m)
        std::fclose(m);
    for (BODY* b : etiquetes) enleve_etiquette(b);
    if (!o.ok()) {
        std::free(octets);
        refus_ecriture = find_err_mess(o.error_number());
        windows_printf("Erreur d'ecriture fichier acis \n");
        errno = 0;
        return 1;
    }
    FILE* f = nullptr;
    int r = ftext_open(&f, repertoire, nom, MODE_FIC_W) != 0 ? 1 : 0;
    if (r == 0 && std::fwrite(octets, 1, taille, f) != taille)
        r = 1;
    std::free(octets);
    if (f && ftext_close(f) != 0)
        r = 1;
    return r;
}

const char* refus_objets_acis(void) { return refus_ecriture.c_str(); }

int lire_bdd_objets_acis(const char* repertoire, const char* nom, int premier)
{
    FILE* f = nullptr;
    if (ftext_open(&f, repertoire, nom, MODE_FIC_R) != 0) {
        efface_corps(premier);
        return 1;
    }
    // Body by body: a damaged body costs its own solid only.
    ENTITY_LIST liste;
    std::vector<int> places;
    int perdus = 0;
    if (!kit_restore_bodies(f, liste, places, perdus).ok()) {
        ftext_close(f);
        efface_corps(premier);
        return 2;
    }
    // Giving out bodies changes no type: one list of the solids serves every step.
    const std::vector<int> solides = solides_depuis(std::min(premier, 12));
    efface_corps(solides, premier);
    place_corps(liste, places, solides, premier);
    supprime_corps_effaces(solides);
    // The piece file's reader has compacted the table: it is compacted again, as the compaction
    // does it, only when an element is to be removed.
    if (utilite_compact_elt()) compact_elt_dra();
    ftext_close(f);
    return perdus > 0 ? 2 : 0;
}

int nb_solides_sans_corps(int premier)
{
    int n = 0;
    for (int e : solides_depuis(premier))
        if (valid_elt(e) && l_exis(e) && !corps_elt(e)) ++n;
    return n;
}

int compact_acis(void)
{
    supprime_corps_effaces(solides_depuis(12));
    return 0;
}

int a6_histo_v41_v42(int elt)
{
    if (!tes_his(elt))
        return 0;
    int code = 0;
    l_ent_his(1, &code, elt);
    static const struct { int code, type; } types[] = {
        {30200, 153}, {30201, 154}, {30202, 155}, {30204, 156}, {30206, 157}, {30208, 158}, {30209, 159},
    };
    for (const auto& t : types)
        if (t.code == code) {
            e_type(t.type, elt);
            return 0;
        }
    if (code == 30230) {
        int commande = 0;
        l_ent_his(0, &commande, elt);
        const int q = commande / 1000;
        if (q >= 31 && q <= 34) e_type(160 + q - 31, elt);
    } else if (code == 30220) {
        int i3 = 0;
        l_ent_his(3, &i3, elt);
        if (i3 < 2) {
            double d0 = 0;
            l_dou_his(0, &d0, elt);
            e_dou_his(1, d0, elt);
        }
    }
    return 0;
}

int ouvre_fic_sat(char* adr, char* nom)
{
    sat_repertoire = adr ? adr : "";
    sat_nom = nom ? nom : "";
    FILE* f = nullptr;
    if (ftext_open(&f, adr, nom, MODE_FIC_R) != 0)
        return 1;
    char tete[256];
    const size_t lus = std::fread(tete, 1, 255, f);
    ftext_close(f);
    for (size_t i = 0; i + 4 <= lus; ++i)
        if (std::memcmp(tete + i, "body", 4) == 0) return 0;
    return 1;
}

int trait_sat(double* xdim)
{
    xdim[0] = infiniC;
    xdim[1] = -infiniC;
    xdim[2] = infiniC;
    xdim[3] = -infiniC;
    FILE* f = nullptr;
    if (ftext_open(&f, sat_repertoire.c_str(), sat_nom.c_str(), MODE_FIC_R) != 0)
        return 1;
    ENTITY_LIST liste;
    int r = api_restore_entity_list(f, 1, liste).ok() ? 0 : 1;
    int i = 0;
    for (; r == 0 && i < liste.count(); ++i) {
        BODY* b = static_cast<BODY*>(liste[i]);
        api_change_body_trans(b, nullptr, 0);
        const int n = aj_bdd_elt();
        if (n < 1) {
            r = 6;
            break;
        }
        e_trait(istate[IS_TRAIT], n);
        e_couche(istate[IS_COUCHE], n);
        e_color(istate[IS_COULEUR], n);
        e_ngda(istate[IS_MATERIAU], n);
        e_groupe(istate[IS_GROUPE], n);
        e_plan(1, n);
        e_type(150, n);
        double boite[6] = {0, 0, 0, 0, 0, 0};
        lecture_boite_body(b, boite);
        xdim[0] = std::min(xdim[0], boite[0]);
        xdim[1] = std::max(xdim[1], boite[3]);
        xdim[2] = std::min(xdim[2], boite[1]);
        xdim[3] = std::max(xdim[3], boite[4]);
        cre_aci_elt(n);
        donne_corps(n, b);
        e_exis(n);
        e_tabfca(3, 2, boite, n);
    }
    // Bodies no element took are the kit's to free.
    for (; i < liste.count(); ++i) api_delent(liste[i]);
    ftext_close(f);
    if (xdim[0] >= infiniC - tolC) xdim[0] = 0;
    if (xdim[1] <= -infiniC + tolC) xdim[1] = 0;
    if (xdim[2] >= infiniC - tolC) xdim[2] = 0;
    if (xdim[3] <= -infiniC + tolC) xdim[3] = 0;
    return r;
}

int ferme_fic_sat(void) { return 0; }
