// Record cards: the file commands (store, read, close, store as, delete), the file operation by
// case that the base library also calls, the update of a card's content from its sources, and the
// card files: NAME.EXT with its solids file, NAME.n and NAME.Sn for the databases and images the
// windows show, NAME.BMP, NAME.REP. A store writes into a directory of its own beside the card and
// moves the files in only when every write succeeded, so that a failed store leaves the old card.
#include "gd_fiche.h"

#include "gd_charge.h"
#include "gd_document.h"
#include "gd_entree.h"
#include "gd_err.h"
#include "gd_fenetres.h"
#include "gd_globale.h"
#include "gd_impression.h"
#include "gd_int.h"
#include "gd_pages.h"
#include "gd_papier.h"
#include "gd_remplir.h"
#include "gr_ent.h"
#include "zvgda.h"

#include "agc_dia.h"
#include "ba_dem.h"
#include "ba_dmo.h"
#include "ba_fic.h"
#include "ba_par.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_tra.h"
#include "fi_ent.h"
#include "fi_pce.h"
#include "fi_sel.h"
#include "io_fer.h"
#include "io_pan.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Cuts at the last dot: A.B.FIC gives A.B, and a name without a dot comes back whole. It expects a
// bare file name, as a dot in a directory name would count too.
std::string base_nom(const std::string& fic)
{
    const size_t p = fic.rfind('.');
    return p == std::string::npos ? fic : fic.substr(0, p);
}

std::string extension(const std::string& fic)
{
    // No dot and a final dot both give an empty string, which callers replace with FIC.
    const size_t p = fic.rfind('.');
    return p == std::string::npos ? "" : fic.substr(p + 1);
}

fs::path chemin(const char* adrs, const std::string& nom) { return fs::path(adrs ? adrs : "") / nom; }

// The card would be the current piece's own file.
bool carte_du_modele(const char* adrs, const char* fic)
{
    // sstate[2] and sstate[10] are used as the directory and file name of the current piece; with
    // no piece name there is nothing to protect.
    if (!sstate[10][0] || !fic || !fic[0])
        return false;
    std::error_code ec;
    // Both paths are resolved before comparison, so a relative path or a symbolic link to the same
    // file is still recognised. The weak form also accepts a card that does not exist yet.
    const fs::path a = fs::weakly_canonical(chemin(adrs, fic), ec);
    const fs::path b = fs::weakly_canonical(chemin(sstate[2], sstate[10]), ec);
    return a == b;
}

bool chiffres(const std::string& s)
{
    // An empty string is not a number; otherwise a name ending in a bare dot would pass as a
    // numbered file.
    if (s.empty())
        return false;
    for (char c : s)
        if (!isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A file of the card NAME.EXT: the card, its solids file, NAME.n, NAME.Sn, the icon, the responses.
bool fichier_de_carte(const std::string& entree, const std::string& base, const std::string& ext)
{
    // With base PLAN and ext FIC, the names PLAN.FIC, PLAN.SFIC, PLAN.3, PLAN.S3, PLAN.BMP and
    // PLAN.REP belong to the card; PLAN2.FIC and PLAN.TXT do not. The size test drops an entry
    // named PLAN with no extension. Deletion relies on this function, so widening it widens what
    // gd_supprime_fiche removes.
    if (base_nom(entree) != base || entree.size() <= base.size())
        return false;
    const std::string e = extension(entree);
    return e == ext || e == "S" + ext || chiffres(e) || (e.size() > 1 && e[0] == 'S' && chiffres(e.substr(1))) ||
           e == "BMP" || e == "REP";
}

// The writes of a store go into a directory of their own beside the card.
struct Depot {
    fs::path dir;
    bool ok = false;
    explicit Depot(const char* adrs)
    {
        // Made inside the card's directory so that the final renames stay on one file system,
        // which rename requires.
        std::string modele = (fs::path(adrs) / ".fiche-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer that
        // ends with a zero.
        std::vector<char> t(modele.begin(), modele.end());
        t.push_back('\0');
        if (mkdtemp(t.data())) {
            dir = t.data();
            ok = true;
        }
    }
    std::string texte() const { return dir.string() + "/"; }
    // Clears whatever is still in the directory on every way out of gd_stocke_fiche, so an
    // abandoned store leaves no partial files. The error_code form keeps remove_all from throwing
    // a file system error out of a destructor.
    ~Depot()
    {
        std::error_code ec;
        if (ok)
            fs::remove_all(dir, ec);
    }
};

// A database written from the current slot into the store's directory, then, when a slot is
// free, read back into it to be written again without histories: the database in memory keeps
// its own. 1 written.
int ecrit_copie(const Depot& d, const char* nom, const char* solides)
{
    const std::string rep = d.texte();
    // This first file already counts as a valid copy. With no free slot, or when the read back
    // fails, it stays as written and the result is 1.
    if (ecrit_bdd_elt_general(0, rep.c_str(), nom, solides, "") != 1)
        return 0;
    const int avant = indice_passerelle_bdd();
    const int scratch = gd_recup_bdd_libre();
    if (scratch < 0)
        return 1;
    int r = 1;
    if (gd_lit_fic_gdao(1, scratch, 7, 0, 1, rep.c_str(), nom, solides) == 0) {
        passerelle_bdd(scratch);
        reinit_historique_tous_elts();
        r = ecrit_bdd_elt_general(0, rep.c_str(), nom, solides, "");
    }
    // The caller's database is made current again before the scratch slot is closed, so the closed
    // slot is not left selected.
    passerelle_bdd(avant);
    if (test_passerelle_bdd(scratch))
        ferme_multi_bdd_annexe(scratch);
    return r;
}

}  // namespace

int gd_traite_destruction_fen_gdao(int) { return 0; }

// PLAN.FIC gives PLAN.SFIC, and so does PLAN, since a missing extension counts as FIC. solides
// must hold TAILLE_NOM_FIC characters.
int gd_nom_solides_fiche(const char* fic, char* solides)
{
    const std::string f = fic ? fic : "";
    const std::string e = extension(f);
    snprintf(solides, TAILLE_NOM_FIC, "%s.S%s", base_nom(f).c_str(), e.empty() ? "FIC" : e.c_str());
    return 0;
}

int gd_change_extension(int no, char* fic1, char* fic2)
{
    // The base names are copied out first because the same buffers are then written over. Number 3
    // with PLAN.FIC in both gives PLAN.3 and PLAN.S3.
    const std::string b1 = base_nom(fic1), b2 = base_nom(fic2);
    snprintf(fic1, TAILLE_NOM_FIC, "%s.%d", b1.c_str(), no);
    snprintf(fic2, TAILLE_NOM_FIC, "%s.S%d", b2.c_str(), no);
    return 0;
}

// Copies a member's image file into adrs under the card's numbered name. fic is changed to that
// name, so callers pass a copy of the card name.
int gd_copie_image(char* adrs, char* fic, GD_SBDDGDAO* m)
{
    char s[TAILLE_NOM_FIC];
    // The second name serves just to satisfy gd_change_extension; its result is not used.
    snprintf(s, sizeof s, "%s", fic);
    gd_change_extension(m->ind_rep, fic, s);
    std::error_code ec;
    fs::copy_file(chemin(m->adrs.str, m->nom_bdd.str ? m->nom_bdd.str : ""), chemin(adrs, fic),
                  fs::copy_options::overwrite_existing, ec);
    return ec ? ERR_ECRITURE : 0;
}

// Removes every regular file that belongs to the card. A card that resolves to the current piece's
// own file is refused with ERR_ECRITURE, and nothing is deleted.
int gd_supprime_fiche(char* adrs, char* fic, int* ierr)
{
    *ierr = 0;
    if (carte_du_modele(adrs, fic)) {
        agt_erreur(ERR_ECRITURE);
        *ierr = ERR_ECRITURE;
        return 0;
    }
    const std::string base = base_nom(fic), ext = extension(fic).empty() ? "FIC" : extension(fic);
    std::error_code ec;
    // The names are gathered first and deleted afterwards, because a directory changed during its
    // iteration may or may not show the change.
    std::vector<fs::path> partent;
    for (const auto& e : fs::directory_iterator(adrs, ec))
        if (e.is_regular_file(ec) && fichier_de_carte(e.path().filename().string(), base, ext))
            partent.push_back(e.path());
    for (const fs::path& p : partent)
        fs::remove(p, ec);
    return 0;
}

// Writes the sheet, then the databases and images of its members, into a Depot, and replaces the
// old card once *err is still 0 at the end. The steps up to there do not touch the files of the
// old card.
int gd_stocke_fiche(char* adrs, char* fic, int* err)
{
    *err = 0;
    const int vierge = gd_ind_bdd_vierge();
    int slot_vierge = -1;
    if (vierge >= 0) {
        GD_SBDDGDAO v;
        // Kept to recognise the blank database in the member loop, where it is skipped and not
        // written.
        slot_vierge = gd_trouve_membre_liste_bdd(vierge, &v);
    }
    const bool rempli = vierge >= 0;
    passerelle_bdd(GD_BDD_FEUILLE);
    if (rempli)
        gd_cache_petite_fenetre(0, 0);
    // Reports each failure, while *err keeps the code of the first. The member loop goes on after
    // a failure, so several may be reported for one store.
    auto echec = [&](int e) {
        agt_erreur(ERR_ECRITURE);
        if (*err == 0)
            *err = e ? e : ERR_ECRITURE;
    };
    if (carte_du_modele(adrs, fic)) {
        echec(ERR_ECRITURE);
        return 0;
    }
    Depot d(adrs);
    if (!d.ok) {
        echec(ERR_ECRITURE);
        return 0;
    }
    char solides[TAILLE_NOM_FIC];
    gd_nom_solides_fiche(fic, solides);
    if (ecrit_bdd_elt_general(1, d.texte().c_str(), fic, solides, "") != 1) {
        echec(ERR_ECRITURE);
        return 0;
    }
    // With the link flag set, members are not copied into the card: gd_relit_bdds will read each
    // one from its own file.
    if (rempli && bstate[BS_LIEN_BASES_ANNEXES] == 0) {
        annule_dmoins();
        for (int i = 0;; i++) {
            GD_SBDDGDAO m;
            if (gd_get_membre_liste_bdd(i, &m) != 0)
                break;
            // Fresh copies for each member, since both the image copy and the extension change
            // overwrite them.
            char n[TAILLE_NOM_FIC], s[TAILLE_NOM_FIC];
            snprintf(n, sizeof n, "%s", fic);
            snprintf(s, sizeof s, "%s", fic);
            // Family 10 members are image files and are copied as they are; the others are
            // databases written from memory.
            if (m.famille == 10) {
                char rep[TAILLE_NOM_FIC];
                snprintf(rep, sizeof rep, "%s", d.texte().c_str());
                if (gd_copie_image(rep, n, &m) != 0)
                    echec(ERR_ECRITURE);
                continue;
            }
            // Passes over the blank database and members whose slot is not open, which have
            // nothing to write.
            if (m.no_bdd == slot_vierge || m.no_bdd < 0 || !test_passerelle_bdd(m.no_bdd))
                continue;
            gd_change_extension(m.ind_rep, n, s);
            passerelle_bdd(m.no_bdd);
            if (ecrit_copie(d, n, s) != 1)
                echec(ERR_ECRITURE);
        }
        passerelle_bdd(GD_BDD_FEUILLE);
    }
    // Last point at which the old card is intact. Returning here lets the destructor of d discard
    // the new files.
    if (*err != 0)
        return 0;
    // Every write succeeded: the old card goes and the new files take its place. The settings
    // files the piece writer leaves beside each database are not the card's.
    int e = 0;
    // Deleting the whole old set, not just overwriting it, matters when the new card has fewer
    // members: an old PLAN.4 would otherwise stay beside it.
    gd_supprime_fiche(adrs, fic, &e);
    std::error_code ec;
    const std::string base = base_nom(fic), ext = extension(fic).empty() ? "FIC" : extension(fic);
    for (const auto& f : fs::directory_iterator(d.dir, ec)) {
        const std::string n = f.path().filename().string();
        // fichier_de_carte also accepts BMP and REP, so these two are excluded by hand; the icon
        // is written by gd_gere_fiche after the store.
        if (!fichier_de_carte(n, base, ext) || extension(n) == "BMP" || extension(n) == "REP")
            continue;
        fs::rename(f.path(), fs::path(adrs) / n, ec);
        // Stops at the first file that cannot be moved, and the error tells the caller that the
        // card is not complete.
        if (ec) {
            echec(ERR_ECRITURE);
            break;
        }
    }
    return 0;
}

namespace {

// The databases of a card read back into fresh slots: the copies stored with the card, or with
// the link flag each member's own file. A member that cannot be read shows the blank database.
int gd_relit_bdds(const char* adrs_fiche, const char* fic_fiche, int* err)
{
    *err = 0;
    // A new blank database, opened first because it stands in for the blank members and for those
    // that cannot be read.
    int nv = -1;
    gd_bdd_annexe_vierge(&nv);
    passerelle_bdd(GD_BDD_FEUILLE);
    int dernier_vierge = -1, slot_piece = -1;
    for (int i = 0;; i++) {
        GD_SBDDGDAO m;
        if (gd_get_membre_liste_bdd(i, &m) != 0)
            break;
        const bool est_vierge = m.famille == 0 && m.nom_bdd.str && strcmp(m.nom_bdd.str, GD_NOM_BDD_VIERGE) == 0;
        // The slot numbers in the list are those of the session that stored the card. If the blank
        // database was in slot 5 then, a later member also marked 5 showed the blank one, and is
        // redirected to nv as well. Such a member is recognised after the blank entry has been met
        // in the list.
        if (est_vierge || (dernier_vierge >= 0 && m.no_bdd == dernier_vierge)) {
            dernier_vierge = m.no_bdd;
            gd_maj_no_bdd_liste_bdd(m.ind_rep, nv);
            continue;
        }
        const int slot = gd_recup_bdd_libre();
        if (slot < 0)
            continue;
        int r = 0;
        if (bstate[BS_LIEN_BASES_ANNEXES]) {
            const bool technique = m.famille == 1 || m.famille == 4 || m.famille == 5 || m.famille == 13 ||
                                   m.famille == 14;
            // These families are read with the piece's database current once a family 2 member has
            // been loaded, and with the sheet's otherwise. The list order therefore matters: the
            // piece has to come before the members that depend on it.
            passerelle_bdd(technique && slot_piece >= 0 ? slot_piece : GD_BDD_FEUILLE);
            char acis[TAILLE_NOM_FIC] = "", nom[TAILLE_NOM_FIC];
            snprintf(nom, sizeof nom, "%s", m.nom_bdd.str ? m.nom_bdd.str : "");
            gen_nom_acis(nom, acis);
            r = gd_lit_fic_gdao(1, slot, m.famille, m.type_fic, m.type_vue, m.adrs.str ? m.adrs.str : "", nom, acis);
            // The first family 2 member that reads correctly becomes the reference for the members
            // after it.
            if (r == 0 && m.famille == 2 && slot_piece < 0)
                slot_piece = slot;
        } else {
            passerelle_bdd(GD_BDD_FEUILLE);
            char n[TAILLE_NOM_FIC], s[TAILLE_NOM_FIC];
            snprintf(n, sizeof n, "%s", fic_fiche);
            snprintf(s, sizeof s, "%s", fic_fiche);
            gd_change_extension(m.ind_rep, n, s);
            // The same name rule and the same 7, 0, 1 arguments as in ecrit_copie, which wrote
            // these files.
            r = gd_lit_fic_gdao(1, slot, 7, 0, 1, adrs_fiche, n, s);
        }
        // Back to the sheet's database before the list is updated, whichever branch did the read.
        passerelle_bdd(GD_BDD_FEUILLE);
        if (r == 0)
            gd_maj_no_bdd_liste_bdd(m.ind_rep, slot);
        else {
            // A failed read may leave the slot open; it is closed so that it can be used again,
            // and the member shows the blank database.
            if (test_passerelle_bdd(slot))
                ferme_multi_bdd_annexe(slot);
            gd_maj_no_bdd_liste_bdd(m.ind_rep, nv);
        }
    }
    return 0;
}

// Re-reads the members loaded from files of their own; the count of members reloaded.
int gd_lit_bdds(int* err, int* nb_bdd)
{
    *err = 0;
    *nb_bdd = 0;
    for (int i = 0;; i++) {
        GD_SBDDGDAO m;
        if (gd_get_membre_liste_bdd(i, &m) != 0)
            break;
        // Members without a slot and those of the listed families are left as they are; the rest,
        // apart from images, are read again into the slot they already have.
        bool saute = m.no_bdd < 0;
        for (int k : {0, 1, 2, 3, 4, 5, 8, 13, 14})
            saute = saute || m.famille == k;
        if (saute)
            continue;
        if (m.famille == 10) {
            // Images are refreshed by copying the source over the card's numbered file, which
            // makes sense when the card holds its own copies and has a name. They do not add to
            // nb_bdd.
            if (bstate[BS_LIEN_BASES_ANNEXES] == 0 && sstate[87][0]) {
                char f[TAILLE_NOM_FIC];
                snprintf(f, sizeof f, "%s", sstate[87]);
                gd_copie_image(sstate[12], f, &m);
            }
            continue;
        }
        // The slot is closed before it is reused because the new read goes into the same number.
        if (test_passerelle_bdd(m.no_bdd))
            ferme_multi_bdd_annexe(m.no_bdd);
        char acis[TAILLE_NOM_FIC] = "", nom[TAILLE_NOM_FIC];
        snprintf(nom, sizeof nom, "%s", m.nom_bdd.str ? m.nom_bdd.str : "");
        gen_nom_acis(nom, acis);
        const int r = gd_lit_fic_gdao(0, m.no_bdd, m.famille, m.type_fic, m.type_vue, m.adrs.str ? m.adrs.str : "",
                                      nom, acis);
        // The first error is kept and the loop goes on. The count below rises for a failed read
        // too, so a nonzero count means that reads were attempted.
        if (r != 0 && *err == 0)
            *err = r;
        (*nb_bdd)++;
    }
    return 0;
}

}  // namespace

int gd_maj_fenetre_piece(int* nb_fen_modif)
{
    *nb_fen_modif = 0;
    // Without a family 2 member there is no piece window to refresh, which counts as success with
    // 0 windows changed.
    const int p = gd_bdd_famille_presente(2);
    if (p < 0)
        return 0;
    return gd_remp_fen(0, 1, 0, istate[IS_PAGE_DOCUMENT], 2, 0, 0, 0, p, nb_fen_modif);
}

int gd_maj_contenu_fiche(int* nb_fen_modif)
{
    int err = 0, nb = 0;
    gd_lit_bdds(&err, &nb);
    const int r = gd_maj_fenetre_piece(nb_fen_modif);
    // Any member read again raises the count to 2, the value from which gd_maj_fiche_gdao redraws
    // all the windows and not just the base and the piece.
    if (nb > 0)
        *nb_fen_modif = 2;
    // An error from the member files comes before the result of the piece windows, which are
    // refreshed in either case.
    return err ? err : r;
}

int gd_maj_fiche_gdao(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    gd_change_page(1);
    // Set before the update, so the sheet is marked as needing a save even if the update fails
    // part way.
    gd_set_flag_sauvegarde();
    int nb = 0;
    if (gd_maj_contenu_fiche(&nb) == 0) {
        gd_prepa_fenetre(istate[IS_PAGE_DOCUMENT]);
        gd_affecte_tous_vocabulaires();
        if (nb < 2) {
            gd_redessine_fenetre_base();
            gd_redessine_une_fenetre_bdd(2);
        } else
            gd_redessine_toutes_fenetres();
    }
    agt_allumefctm(nofo, 15);
    return 0;
}

int gd_lire_fiche(char* adrs, char* nom, int* err)
{
    // Noted before the base window is undefined below, so that it describes the screen as the user
    // left it.
    const bool piece_visible = istate[IS_FENETRE_FEUILLE] <= 0;
    // gd_monit_fichier_gdao passes sstate[87] itself as nom, so the name is saved around the call
    // and put back whatever that call does to the states. nom must be a buffer of LONG_SSTATE
    // characters.
    char garde[LONG_SSTATE];
    snprintf(garde, sizeof garde, "%s", nom);
    gd_undef_fenetre_base_gdao(0);
    snprintf(nom, LONG_SSTATE, "%s", garde);
    // The piece whose windows the sheet is to replace is asked about before the sheet is read:
    // Cancel leaves the piece, its windows and its mark as they were.
    if (bstate[BS_DOCUMENT_FERME_FENETRES] && piece_visible && gd_question_piece() != 0) {
        *err = 0;
        return 0;
    }
    // The piece's settings and mark, kept before the card's own states are read, come back
    // when the sheet closes.
    gd_memorise_bstate();
    if (!test_passerelle_bdd(GD_BDD_FEUILLE))
        gd_ouverture_bdd_fiche(0);
    passerelle_bdd(GD_BDD_FEUILLE);
    char solides[TAILLE_NOM_FIC], lu[TAILLE_NOM_FIC];
    gd_nom_solides_fiche(nom, solides);
    const int r = lire_bdd_elt_general(1, adrs, nom, solides, lu);
    // A failed read is an error, whatever the reader returned.
    *err = r == 1 ? 0 : r == 0 ? ERR_LECTURE_VIDE : ERR_LECTURE;
    // The reader's 1 is success, 0 becomes error 6 for an empty file, and any other value becomes
    // error 107.
    if (r != 1) {
        agt_erreur(r == 0 ? ERR_LECTURE_VIDE : ERR_LECTURE);
        // Nothing of a half-read card stays: its lists and the sheet database go.
        gd_undef_fenetre_base_gdao(0);
        // The lists are released before the slot is closed. Database 0 is then selected and the
        // piece's settings restored, which undoes gd_memorise_bstate above.
        if (test_passerelle_bdd(GD_BDD_FEUILLE)) {
            gd_libere_bdd();
            gd_libere_fen();
            gd_libere_voc();
            ferme_multi_bdd_annexe(GD_BDD_FEUILLE);
        }
        passerelle_bdd(0);
        gd_restitue_bstate();
        return 0;
    }
    gd_maj_combo_fmt_papier(0);
    // This sets *err to 0 again and does not raise it: a member that cannot be read shows the
    // blank database, and the card still opens.
    gd_relit_bdds(adrs, nom, err);
    if (bstate[BS_DOCUMENT_FERME_FENETRES])
        gd_supprime_fenetres_zorvan();
    gd_def_fenetre_base_gdao(istate[IS_FENETRE_BASE_DOCUMENT] - 1, 1);
    gd_set_etat_fenetre();
    gd_select_fenetre_fiche();
    if (bstate[BS_LIEN_BASES_ANNEXES]) {
        const int page = istate[IS_PAGE_DOCUMENT];
        // gd_maj_fenetre_piece works on the page held in this state, so page 1 is put there for
        // the call and the card's own page restored after it.
        istate[IS_PAGE_DOCUMENT] = 1;
        int nb = 0;
        gd_maj_fenetre_piece(&nb);
        istate[IS_PAGE_DOCUMENT] = page;
    }
    gd_init_tab_ind_fen();
    if (gd_nb_liste_bdd() > 0) {
        gd_cree_fen_graphique();
        gd_prepa_fenetre(istate[IS_PAGE_DOCUMENT]);
        reaffiche_un_item_panels(3, 40);
        gd_force_mode_apercu_voc();
    } else
        gd_force_mode_tous_voc();
    gd_redessine_tout();
    bstate[BS_MODE_FEUILLE] = 1;
    gd_select_fenetre_fiche();
    // Done last, so that nothing in the opening and drawing above can leave a sheet just read
    // marked as unsaved.
    gd_unset_flag_sauvegarde();
    return 0;
}

// Cases: 0 reads, 1 closes, 2 stores, 3 deletes, 5 stores under a chosen name, and 6 checks the
// directory without any file action. Returns 1 on success and 0 for an error, a cancelled choice
// or a close; *err tells an error from the others. nom_def must hold LONG_SSTATE characters.
int gd_gere_fiche(int cas, char* adrs, char* ext, char* nom_def, int* err, int* inter)
{
    *inter = 0;
    *err = 0;
    bool chooser = true;
    int mode_choix = 0, mode_dir = 2;
    bool utile = false;
    // Unsaved work is looked for when a sheet is open; otherwise utile stays false and no question
    // is asked.
    if (istate[IS_FENETRE_FEUILLE] > 0) {
        gd_select_fenetre_fiche();
        utile = utilite_sauvegarde() != 0;
    }
    switch (cas) {
    case 0:
        if (utile) {
            // A nonzero answer abandons the command with *err at 0, before the open sheet is
            // touched.
            if (monit_fin_fichier_en_cours() != 0) {
                *inter = 0;
                return 0;
            }
            // The chooser starts without a name.
            nom_def[0] = 0;
        }
        break;
    case 1:
        if (utile && monit_fin_fichier_en_cours() != 0) {
            *inter = 0;
            return 0;
        }
        // Closing needs neither a directory nor a name, so it ends here. Its return of 0 also
        // keeps the caller from running the steps that follow a success.
        gd_undef_fenetre_base_gdao(1);
        return 0;
    case 2:
        // A card that already has a name is stored without asking; case 5 differs in going through
        // the chooser whatever the name.
        if (nom_def[0])
            chooser = false;
        mode_choix = 1, mode_dir = 1;
        break;
    case 3: mode_choix = 2, mode_dir = 1; break;
    case 5: mode_choix = 1, mode_dir = 1; break;
    case 6: chooser = false, mode_choix = 1, mode_dir = 1; break;
    default: break;
    }
    if (test_dir_zor(adrs, mode_dir) != 0)
        dispe(ERR_REPERTOIRE, 0, 0);
    if (chooser) {
        int e = 0;
        if (select_un_fic(mode_choix, sstate[21], adrs, ext, nom_def, &e) != 1) {
            *err = e;
            return 0;
        }
    }
    char copie[LONG_SSTATE];
    // The name is kept here because the operations receive the caller's buffer and may change it;
    // it is put back before the image is written and again at the end.
    snprintf(copie, sizeof copie, "%s", nom_def);
    switch (cas) {
    case 0: gd_lire_fiche(adrs, nom_def, err); break;
    case 2:
    case 5: {
        // Noted before the store so that the choice of image does not depend on anything the store
        // changes.
        const bool rempli = gd_is_fiche_remplie() != 0;
        gd_stocke_fiche(adrs, nom_def, err);
        snprintf(nom_def, LONG_SSTATE, "%s", copie);
        if (*err == 0) {
            int ierr = 0;
            int r = 0;
            if (rempli)
                r = stocke_image_fichier(1, sstate[12], nom_def, &ierr);
            else {
                // For an empty sheet the option and the visibility of the type 29 elements are
                // changed just for the image, and both are put back before its result is looked
                // at, so a failed image does not leave them altered.
                const int garde = bstate[BS_CADRE_SORTIE];
                bstate[BS_CADRE_SORTIE] = 1;
                gd_vis_invis_elt_29(0);
                r = stocke_image_fichier(0, sstate[12], nom_def, &ierr);
                bstate[BS_CADRE_SORTIE] = garde;
                gd_vis_invis_elt_29(1);
                gd_redessine_fenetre_base();
            }
            *err = r;
            // The card counts as saved when its image has been written too; until then the flag
            // stays and leaving the sheet still asks.
            if (r == 0)
                gd_unset_flag_sauvegarde();
        }
        break;
    }
    case 3: gd_supprime_fiche(adrs, nom_def, err); break;
    default: break;
    }
    snprintf(nom_def, LONG_SSTATE, "%s", copie);
    return *err == 0 ? 1 : 0;
}

// Turns a command number into a case of gd_gere_fiche: 25053 stores, 25054 reads, 25055 closes,
// 25056 stores under another name and 25057 deletes. Any other number returns 0 with nothing
// changed. The value returned is inter, not the success of the operation.
int gd_monit_fichier_gdao(int nofo, int)
{
    int cas = -1;
    switch (nofo) {
    case 25053: cas = 2; break;
    case 25054: cas = 0; break;
    case 25055: cas = 1; break;
    case 25056: cas = 5; break;
    case 25057: cas = 3; break;
    default: return 0;
    }
    agt_allumefctm(nofo, 2);
    // A sheet without a name takes the current piece's name with the FIC extension as its
    // proposal. The copy in piece keeps sstate[10] itself unchanged.
    if (!sstate[87][0] && sstate[10][0]) {
        const std::string piece = sstate[10];
        snprintf(sstate[87], LONG_SSTATE, "%s", piece.c_str());
        char ext[] = "FIC";
        nouvelle_extension(ext, sstate[87]);
    }
    gd_select_fenetre_fiche();
    int err = 0, inter = 0;
    char ext[] = "FIC";
    // These states are reset for a return of 1, so a cancelled command, an error or a close leaves
    // them alone.
    if (gd_gere_fiche(cas, sstate[12], ext, sstate[87], &err, &inter) == 1) {
        istate[IS_NOEL_DMOINS] = istate[IS_DMOINS_ANNEXE] = 0;
        // One past the last number in use: 41 from dernier_tra gives 42.
        istate[IS_TRAJET_SUIVANT] = dernier_tra() + 1;
        agc_annule_dmoins();
    }
    agt_allumefctm(nofo, 15);
    return inter;
}
