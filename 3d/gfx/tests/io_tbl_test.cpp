// Spreadsheet tables: layouts read back from spreadsheet panel files written here, failed reads
// that keep nothing half-loaded, the table and cell operations, and short memory at every step.
#include "gx_test.h"

#include "bd_loc.h"
#include "io_fic.h"
#include "io_tbl.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Every field of the model and of the window records, as text.
std::string etat_modele()
{
    // Snapshots the model so that two states can be compared as strings. All TBL_NB_SLOTS slots
    // are written, not just the Nb_tabl loaded ones, so a half-loaded block would show. Layout and
    // row pointers appear only as null or not, since their addresses may change.
    std::ostringstream o;
    o << "Nb_tabl " << Nb_tabl << " Itbl " << Itbl << "\n";
    for (int t = 0; t < TBL_NB_SLOTS; ++t) {
        const TBL_TABLEUR& tb = Tableur[t];
        o << "slot " << t << " [" << tb.titre << "] " << tb.tx << ' ' << tb.ty << ' ' << tb.pox << ' ' << tb.poy
          << " idl " << Idl_aff[t] << " idx " << Idx_aff[t] << "\n";
        o << " col " << tb.nb_col << (tb.col ? "" : " null") << "\n";
        for (int k = 0; k < tb.nb_col; ++k) {
            const TBL_COLONNE& c = tb.col[k];
            o << "  [" << (c.titre ? c.titre : "(null)") << "] " << int(c.itype) << ' ' << c.pos << ' ' << c.indent
              << ' ' << c.nb_aff << ' ' << c.nb_dec << ' ' << c.nb_sto << "\n";
        }
        o << " fonc " << tb.nb_fonc << (tb.fonc ? "" : " null") << "\n";
        for (int k = 0; k < tb.nb_fonc; ++k)
            o << "  [" << tb.fonc[k].titre << "] " << tb.fonc[k].pos << ' ' << tb.fonc[k].indent << "\n";
        o << " lig " << tb.nb_lig << (tb.lig ? "" : " null") << "\n";
        for (int m = 0; m < tb.nb_lig; ++m) {
            o << "  " << tb.lig[m].pos << ' ' << int(tb.lig[m].mar) << ':';
            for (int k = 0; k < tb.nb_col; ++k) {
                const TBL_CHAMP& c = tb.lig[m].cha[k];
                // Brackets tell an empty text from a cell without a buffer: [] against -.
                o << " {" << int(c.etat) << ' ' << c.ival << ' ' << c.rval << ' '
                  << (c.cval ? "[" + std::string(c.cval) + "]" : std::string("-")) << '}';
            }
            o << "\n";
        }
        const TBL_TABLEUR_AFF& a = Taffiche[t];
        o << " fen " << a.nofen << ' ' << a.nb_col << ' ' << a.nb_lig << ' ' << a.nb_fonc << ' ' << a.nb_choix << ' '
          << a.nb_val_choix << ' ' << int(a.ichoix) << ' ' << a.nobou_scroll << ' ' << (a.tproc ? "proc" : "-") << "\n";
        // Prints a button array, or marks it null without reading it, since the count alone does
        // not prove it allocated.
        auto tab = [&](const char* nom, const int* p, int n) {
            o << "  " << nom << (p ? "" : " null") << ':';
            for (int i = 0; p && i < n; ++i) o << ' ' << p[i];
            o << "\n";
        };
        tab("tbou_col", a.tbou_col, a.nb_col);
        tab("ibdd_col", a.ibdd_col, a.nb_col);
        tab("tbou_lig", a.tbou_lig, a.nb_lig);
        tab("ibdd_lig", a.ibdd_lig, a.nb_lig);
        tab("tbou_champ", a.tbou_champ, a.nb_lig * a.nb_col);
        tab("tbou_fonc", a.tbou_fonc, a.nb_fonc);
        tab("ibdd_fonc", a.ibdd_fonc, a.nb_fonc);
        for (int i = 0; i < 20; ++i)
            if (a.mchoix[i][0]) o << "  choix " << i << ' ' << a.mchoix[i] << "\n";
    }
    return o.str();
}

// The allocator's whole state: its increments, untouched tail and the list of holes (the
// descriptors it recycles are its own bookkeeping).
std::string etat_alloc()
{
    ETAT_ALLOC e;
    lit_etat_allocC(&e);
    // Addresses and sizes of the holes are included, so equal strings mean that the free space
    // lies in the same places and is not just the same in total. The casts to void* print char* as
    // an address rather than as text.
    std::ostringstream o;
    o << e.nb_incr << ' ' << e.reste << ' ' << static_cast<void*>(e.frontiere) << ' ' << e.nb_trous << ' '
      << e.plus_grand_trou << ':';
    char* adr = nullptr;
    uint32_t taille = 0;
    for (int i = 0; lit_trou_allocC(i, &adr, &taille); ++i) o << ' ' << static_cast<void*>(adr) << '+' << taille;
    return o.str();
}

// Only its address is used, to see whether tproc is kept or cleared.
int action(TB_ACTION*) { return 0; }

// Two layouts: the first with every kind of column and two function buttons.
const char* const DEUX_BLOCS = R"(# spreadsheet layouts
lines before a block are ignored |TITRE|0|ignored|
DEBUT
# a comment inside a block |SSTATE|99|0|0|no|5|
   |TITRE|0|A title longer than nineteen characters|
|TAILLE|16|40|
|FONCTION|7|0|0|Insert|
|FONCTION|8|1|3|unused text|
|SSTATE|1|0|0|Name|12|
|ISTATE|2|1|0| Weight - light-medium -heavy |9|
|ISTATE|3|2|0|Visible|4|
|RSTATE|4|1|0|Length|10,3|
|RSTATE|5|2|0|Angle|10|
|BSTATE|6|0|4|Flag|3|
|ISTATE|9|0|0|Count|,5|

FIN
between blocks
DEBUT
|TITRE|5|unused|
ignored text|TAILLE|16|0|
|ISTATE|1|0|0|Number|6|
FIN
)";

// Loads layouts from a PAN_TABL.DAT written in a temporary directory, with a small message file
// beside it. charge() writes and loads; table_0() goes on to give slot 0 its rows.
class Tables : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        // Titles in a layout can name a message instead of a text: FONCTION 8 with message 3
        // becomes Delete from messages, BSTATE 6 with 4 Mark from messages, and the second block's
        // title with 5 Layers.
        dir_.write("MSG_MENU.DAT", "|0|3|Delete from messages|\n|0|4|Mark from messages|\n|0|5|Layers|\n");
        char t[256];
        f_mess_menu_close();
        ASSERT_EQ(f_mess_menu_open(dir_.path().c_str(), t), 0);
        // Taken by columns that give no decimals of their own: Angle, width 10, gets 4, whereas
        // Length, 10,3, gets 3.
        istate[IS_DECIMALES_NOMBRES] = 4;
        cw_ = grx_recup_lar_carac_alpha();
    }
    void TearDown() override
    {
        desalloue_bdd_tableur();
        Nb_tabl = 0;
        f_mess_menu_close();
        Graphics::TearDown();
    }
    // Returns what the load returns: 0 for a file read to its end, -2 for a bad line or short
    // memory, 1 when the file is missing.
    int charge(const std::string& texte)
    {
        dir_.write("PAN_TABL.DAT", texte);
        return alloue_bdd_tableur();
    }
    // Slot 0 of DEUX_BLOCS with 5 rows, columns 1, 4, 2 and 77 (none has 77), functions 8 and 7.
    void table_0()
    {
        ASSERT_EQ(charge(DEUX_BLOCS), 0);
        // Neither the layout's order nor complete: shown column 0 is layout index 0, then 3, then
        // 1, and 77 has no column and maps to -1. The functions are reversed in the same way.
        int cols[] = {1, 4, 2, 77};
        int foncs[] = {8, 7};
        ASSERT_EQ(tbl_alloue_tableur(0, 5, 4, cols, 2, foncs), 0);
    }

    zvtest::TempDir dir_;
    int cw_ = 0;
};

TEST_F(Tables, LayoutsReadBackFieldByField)
{
    ASSERT_EQ(charge(DEUX_BLOCS), 0);
    EXPECT_EQ(Nb_tabl, 2);
    const TBL_TABLEUR& a = Tableur[0];
    EXPECT_STREQ(a.titre, "A title longer than");
    EXPECT_EQ(a.ty, 16);
    // The second size is a number of characters, kept in pixels: 40 times the character width.
    EXPECT_EQ(a.tx, 40 * cw_);
    EXPECT_EQ(a.pox, -1);
    EXPECT_EQ(a.poy, -1);
    ASSERT_EQ(a.nb_fonc, 2);
    EXPECT_STREQ(a.fonc[0].titre, "Insert");
    EXPECT_STREQ(a.fonc[1].titre, "Delete from messages");
    EXPECT_EQ(a.fonc[0].indent, 7);
    EXPECT_EQ(a.fonc[1].indent, 8);
    EXPECT_EQ(a.fonc[0].pos, -1);
    // itype is ten times the kind plus the layout's second field: RSTATE is 4, so RSTATE|5|2 gives
    // 42, and ISTATE|2|1 gives 31. Count has the size ,5: its width is 0 and its decimals stay at
    // the default 4.
    struct {
        const char* titre;
        int itype, indent, nb_aff, nb_dec;
    } colonnes[] = {
        {"Name", 10, 1, 12, 4},
        {" Weight - light-medium -heavy ", 31, 2, 9, 4},
        {"Visible", 32, 3, 4, 4},
        {"Length", 41, 4, 10, 3},
        {"Angle", 42, 5, 10, 4},
        {"Mark from messages", 20, 6, 3, 4},
        {"Count", 30, 9, 0, 4},
    };
    ASSERT_EQ(a.nb_col, 7);
    for (int k = 0; k < 7; ++k) {
        const TBL_COLONNE& c = a.col[k];
        EXPECT_STREQ(c.titre, colonnes[k].titre) << k;
        EXPECT_EQ(c.itype, colonnes[k].itype) << k;
        EXPECT_EQ(c.indent, colonnes[k].indent) << k;
        EXPECT_EQ(c.nb_aff, colonnes[k].nb_aff) << k;
        EXPECT_EQ(c.nb_dec, colonnes[k].nb_dec) << k;
        EXPECT_EQ(c.pos, -1) << k;
        EXPECT_EQ(c.nb_sto, 80) << k;
    }
    EXPECT_EQ(a.nb_lig, 0);
    EXPECT_EQ(a.lig, nullptr);
    const TBL_TABLEUR& b = Tableur[1];
    EXPECT_STREQ(b.titre, "Layers");
    // A width of 0 changes nothing.
    EXPECT_EQ(b.ty, -1);
    EXPECT_EQ(b.tx, -1);
    ASSERT_EQ(b.nb_col, 1);
    EXPECT_EQ(b.nb_fonc, 0);
    for (int t = 0; t < TBL_NB_SLOTS; ++t) {
        EXPECT_EQ(Taffiche[t].nofen, -1) << t;
        EXPECT_EQ(Idl_aff[t], 0) << t;
        EXPECT_EQ(Idx_aff[t], 1) << t;
    }
    for (int t = 2; t < TBL_NB_SLOTS; ++t) EXPECT_EQ(Tableur[t].nb_col, 0) << t;
    EXPECT_EQ(Itbl, 0);

    // The rotating title splits into the header and its choices, each trimmed.
    char textes[TBL_MAX_TOURNANT][TBL_LONG_TOURNANT];
    // The count includes the header, so a cell's value indexes the texts directly: 1 is light and
    // 3 is heavy.
    ASSERT_EQ(tb_decode_message_tournant(a.col[1].titre, textes), 4);
    EXPECT_STREQ(textes[0], "Weight");
    EXPECT_STREQ(textes[1], "light");
    EXPECT_STREQ(textes[2], "medium");
    EXPECT_STREQ(textes[3], "heavy");
}

TEST_F(Tables, RotatingTitlesSplit)
{
    // 102 short texts and a closing dash, more than the table holds: the split stops at
    // TBL_MAX_TOURNANT and drops the rest.
    std::string cent_deux;
    for (int i = 0; i < 102; ++i) cent_deux += "c" + std::to_string(i) + "-";
    // Every dash separates, so two in a row or one at the end give empty texts: Head--last- makes
    // four. An empty title still makes one text, and a long one is cut to 79 characters.
    struct {
        std::string titre;
        std::vector<std::string> textes;
    } cas[] = {
        {"Weight-light-medium-heavy", {"Weight", "light", "medium", "heavy"}},
        {"Alone", {"Alone"}},
        {"", {""}},
        {"Head--last-", {"Head", "", "last", ""}},
        {"H-" + std::string(100, 'x'), {"H", std::string(79, 'x')}},
    };
    char textes[TBL_MAX_TOURNANT][TBL_LONG_TOURNANT];
    for (const auto& c : cas) {
        int n = tb_decode_message_tournant(c.titre.c_str(), textes);
        ASSERT_EQ(n, int(c.textes.size())) << c.titre;
        for (int i = 0; i < n; ++i) EXPECT_EQ(textes[i], c.textes[i]) << c.titre << ' ' << i;
    }
    EXPECT_EQ(tb_decode_message_tournant(cent_deux.c_str(), textes), TBL_MAX_TOURNANT);
    EXPECT_STREQ(textes[99], "c99");
}

// A line that does not decode stops the reading with -2: the blocks before it stay, the block
// it stood in keeps nothing, and freeing gives every block back.
TEST_F(Tables, BadLinesKeepNothingHalfLoaded)
{
    const std::string deux(DEUX_BLOCS);
    desalloue_bdd_tableur();
    // Taken with nothing loaded; each later free must bring the allocator back to exactly this.
    const std::string vide = etat_alloc();
    ASSERT_EQ(charge(deux), 0);
    const std::string attendu = etat_modele();
    desalloue_bdd_tableur();
    ASSERT_EQ(etat_alloc(), vide);
    const char* mauvaises[] = {
        "|TITRE|0|no closing bar",
        "TITRE",
        "|UNKNOWN|1|2|",
        "|TAILLE||40|",
        "|TAILLE|16|",
        "|FONCTION|1|0|0|",
        "|FONCTION|1||0|Text|",
        "|SSTATE|1|0|0|Name|",
        "|RSTATE|1|0|0||10|",
        "|ISTATE|1|0|0|Name|5",
        "||",
    };
    for (const char* l : mauvaises) {
        // The bad line comes after a title, a column and a function, so there is something
        // allocated to give back. The complete block behind it must not be loaded either: the
        // reading stops, it does not skip.
        std::string texte = deux + "DEBUT\n|TITRE|0|Third|\n|SSTATE|1|0|0|Kept before|5|\n|FONCTION|1|0|0|F|\n" + l +
                            "\n|SSTATE|2|0|0|After|5|\nFIN\nDEBUT\n|SSTATE|2|0|0|Never|5|\nFIN\n";
        EXPECT_EQ(charge(texte), -2) << l;
        // The same text as after the good file alone: Nb_tabl still 2 and slot 2 empty.
        EXPECT_EQ(etat_modele(), attendu) << l;
        desalloue_bdd_tableur();
        EXPECT_EQ(etat_alloc(), vide) << l;
    }
    // A block that is never closed keeps nothing either.
    EXPECT_EQ(charge(deux + "DEBUT\n|SSTATE|1|0|0|Open|5|\n"), 0);
    EXPECT_EQ(etat_modele(), attendu);
    desalloue_bdd_tableur();
    EXPECT_EQ(etat_alloc(), vide);
    // A closing line without its line end still closes the block.
    EXPECT_EQ(charge(deux + "DEBUT\n|SSTATE|1|0|0|Last|5|\nFIN"), 0);
    EXPECT_EQ(Nb_tabl, 3);
    EXPECT_STREQ(Tableur[2].col[0].titre, "Last");
}

TEST_F(Tables, MissingFileChangesNothing)
{
    table_0();
    int v = 0;
    ASSERT_EQ(tbl_e_ent(2, 2, 3), 0);
    const std::string avant = etat_modele(), alloc = etat_alloc();
    std::filesystem::remove(dir_.file("PAN_TABL.DAT"));
    // The old tables are kept, whereas ReloadFreesThePreviousTables gives them back: they may only
    // be freed once the file is known to open.
    EXPECT_EQ(alloue_bdd_tableur(), 1);
    EXPECT_EQ(etat_modele(), avant);
    EXPECT_EQ(etat_alloc(), alloc);
    EXPECT_EQ(tbl_l_ent(2, 2, &v), 0);
    EXPECT_EQ(v, 3);
}

// Reading a file again gives the previous layouts and tables back first.
TEST_F(Tables, ReloadFreesThePreviousTables)
{
    desalloue_bdd_tableur();
    const std::string vide = etat_alloc();
    table_0();
    // Loaded over the tables without freeing them first; a block lost here would show as a
    // difference from vide after the final free.
    ASSERT_EQ(charge(DEUX_BLOCS), 0);
    desalloue_bdd_tableur();
    EXPECT_EQ(etat_alloc(), vide);
}

TEST_F(Tables, BlocksPastTheTenthAreIgnored)
{
    std::string texte;
    for (int i = 0; i < 12; ++i) texte += "DEBUT\n|TITRE|0|T" + std::to_string(i) + "|\n|SSTATE|1|0|0|C|4|\nFIN\n";
    desalloue_bdd_tableur();
    const std::string vide = etat_alloc();
    // Twelve blocks for ten slots is not an error: T0 to T9 are kept, T10 and T11 are passed over
    // and leave nothing allocated.
    EXPECT_EQ(charge(texte), 0);
    EXPECT_EQ(Nb_tabl, TBL_NB_SLOTS);
    EXPECT_STREQ(Tableur[9].titre, "T9");
    desalloue_bdd_tableur();
    EXPECT_EQ(etat_alloc(), vide);
}

TEST_F(Tables, AllocationShowsTheRequestedColumns)
{
    table_0();
    EXPECT_EQ(Itbl, 0);
    const TBL_TABLEUR& tb = Tableur[0];
    const TBL_TABLEUR_AFF& a = Taffiche[0];
    ASSERT_EQ(tb.nb_lig, 5);
    EXPECT_EQ(a.nb_col, 4);
    // The window rows come from the layout's 16 and not from the 5 rows of the table.
    EXPECT_EQ(a.nb_lig, 16);
    EXPECT_EQ(a.nb_fonc, 2);
    EXPECT_EQ(a.nobou_scroll, -1);
    EXPECT_EQ(a.tproc, nullptr);
    // Identifiers 1, 4, 2 and 77 turned into layout indices; -1 marks the shown column that no
    // layout column matches.
    EXPECT_EQ(std::vector<int>(a.ibdd_col, a.ibdd_col + 4), (std::vector<int>{0, 3, 1, -1}));
    EXPECT_EQ(std::vector<int>(a.ibdd_fonc, a.ibdd_fonc + 2), (std::vector<int>{1, 0}));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.ibdd_lig[i], i);
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(tb.lig[m].pos, m);
        EXPECT_EQ(tb.lig[m].mar, 0);
        for (int k = 0; k < tb.nb_col; ++k) {
            const TBL_CHAMP& c = tb.lig[m].cha[k];
            EXPECT_EQ(c.etat, 0);
            EXPECT_EQ(c.rval, 0.0);
            // Rotating-choice cells start on the first choice; text cells have an empty buffer.
            EXPECT_EQ(c.ival, k == 1 ? 1 : 0) << k;
            // Only the text column, index 0, owns a buffer; the other kinds have a null cval.
            EXPECT_EQ(c.cval != nullptr, k == 0) << k;
            if (c.cval) {
                EXPECT_STREQ(c.cval, "");
            }
        }
    }
    EXPECT_EQ(tbl_recup_nb_lignes(0), 5);
    EXPECT_EQ(tbl_recup_nb_colonnes(0), 7);
    EXPECT_EQ(tbl_recup_ident_colonne(0, 3), 4);
    EXPECT_EQ(tbl_nb_lignes_affichables(0), 5);
    EXPECT_EQ(tb_recherche_colonne(9), 6);
    EXPECT_EQ(tb_recherche_colonne(77), -1);
}

// Operations refused with -4 or -1 leave the whole model and the allocator as they were.
TEST_F(Tables, RefusedOperationsChangeNothing)
{
    table_0();
    ASSERT_EQ(tbl_e_str(1, 1, "kept"), 0);
    // A filled cell and a non-null procedure give the refused operations something to lose; two
    // null states would compare equal whatever happened.
    Taffiche[0].tproc = action;
    int cols[] = {1};
    int v = 0;
    double r = 0;
    char s[TBL_TAILLE_TEXTE];
    // Only slots 0 and 1 have a layout, so the others are refused with -4. Within slot 0, an
    // unknown identifier, a text access to an integer column or a row outside 0 to 4 is refused
    // with -1.
    struct {
        const char* nom;
        std::function<int()> op;
        int attendu;
    } cas[] = {
        {"alloue slot 2", [&] { return tbl_alloue_tableur(2, 3, 1, cols, 0, nullptr); }, -4},
        {"alloue slot -1", [&] { return tbl_alloue_tableur(-1, 3, 1, cols, 0, nullptr); }, -4},
        {"change slot 5", [&] { return tbl_change_tableur(5, 1, cols, 0, nullptr); }, -4},
        {"realloue slot 2", [&] { return tbl_realloue_tableur(2, 3); }, -4},
        {"e_ent unknown", [&] { return tbl_e_ent(0, 77, 5); }, -1},
        {"e_ree unknown", [&] { return tbl_e_ree(0, 77, 5.0); }, -1},
        {"e_str unknown", [&] { return tbl_e_str(0, 77, "x"); }, -1},
        {"e_str integer column", [&] { return tbl_e_str(0, 2, "x"); }, -1},
        {"e_ent row past the end", [&] { return tbl_e_ent(5, 2, 5); }, -1},
        {"e_ent negative row", [&] { return tbl_e_ent(-1, 2, 5); }, -1},
        {"etat unknown", [&] { return tbl_change_etat_champ(0, 77, 1); }, -1},
        {"l_ent unknown", [&] { return tbl_l_ent(0, 77, &v); }, -1},
        {"l_ree unknown", [&] { return tbl_l_ree(0, 77, &r); }, -1},
        {"l_str integer column", [&] { return tbl_l_str(0, 2, s); }, -1},
        {"recup_etat unknown", [&] { return tbl_recup_etat_champ(0, 77, &v); }, -1},
        {"column title unknown", [&] { return tbl_affecte_titre_colonne(77, "x"); }, -1},
        {"function title unknown", [&] { return tbl_affecte_titre_fonction(77, "x"); }, -1},
    };
    for (auto& c : cas) {
        // Itbl is part of the snapshot, so slot 0 is made current before each of the two
        // snapshots; an operation that only selects another slot is not counted as a change.
        tbl_select_tableur(0);
        const std::string avant = etat_modele(), alloc = etat_alloc();
        EXPECT_EQ(c.op(), c.attendu) << c.nom;
        tbl_select_tableur(0);
        EXPECT_EQ(etat_modele(), avant) << c.nom;
        EXPECT_EQ(etat_alloc(), alloc) << c.nom;
    }
}

TEST_F(Tables, CellsWrittenAndReadBack)
{
    table_0();
    // Longer than a cell can hold: it is read back cut to TBL_LONG_TEXTE characters.
    const std::string long_texte(300, 'z');
    struct {
        int m, ident;
        int ival;
        double rval;
        const char* texte;
        int etat;
    } cas[] = {
        {0, 2, 3, 0, nullptr, 1}, {4, 3, -7, 0, nullptr, 2}, {2, 4, 0, 12.5, nullptr, 0},
        {3, 5, 0, -0.25, nullptr, 1}, {1, 1, 0, 0, "Part name", 2}, {4, 1, 0, 0, long_texte.c_str(), 0},
    };
    // All cells are written first and read in a second loop, so a write that spilled into another
    // cell of the list would be seen.
    for (const auto& c : cas) {
        int k = tb_recherche_colonne(c.ident);
        ASSERT_GE(k, 0);
        // The tens of itype give the kind and the unit its variant: 41 / 10 is 4, a real column.
        int type = Tableur[0].col[k].itype / 10;
        if (type == TBL_ISTATE) {
            EXPECT_EQ(tbl_e_ent(c.m, c.ident, c.ival), 0);
        }
        if (type == TBL_RSTATE) {
            EXPECT_EQ(tbl_e_ree(c.m, c.ident, c.rval), 0);
        }
        if (type == TBL_SSTATE) {
            EXPECT_EQ(tbl_e_str(c.m, c.ident, c.texte), 0);
        }
        EXPECT_EQ(tbl_change_etat_champ(c.m, c.ident, c.etat), 0);
    }
    for (const auto& c : cas) {
        int k = tb_recherche_colonne(c.ident);
        const TBL_CHAMP& ch = Tableur[0].lig[c.m].cha[k];
        int v = -99, e = -99;
        double r = -99;
        char s[TBL_TAILLE_TEXTE] = "";
        int type = Tableur[0].col[k].itype / 10;
        if (type == TBL_ISTATE) {
            EXPECT_EQ(tbl_l_ent(c.m, c.ident, &v), 0);
            EXPECT_EQ(v, c.ival);
            EXPECT_EQ(ch.ival, c.ival);
        }
        if (type == TBL_RSTATE) {
            EXPECT_EQ(tbl_l_ree(c.m, c.ident, &r), 0);
            EXPECT_EQ(r, c.rval);
            EXPECT_EQ(ch.rval, c.rval);
        }
        if (type == TBL_SSTATE) {
            EXPECT_EQ(tbl_l_str(c.m, c.ident, s), 0);
            EXPECT_EQ(std::string(s), std::string(c.texte).substr(0, TBL_LONG_TEXTE));
            EXPECT_STREQ(ch.cval, s);
        }
        EXPECT_EQ(tbl_recup_etat_champ(c.m, c.ident, &e), 0);
        EXPECT_EQ(e, c.etat);
    }
    // Titles.
    EXPECT_EQ(tbl_affecte_titre_colonne(3, "Shown"), 0);
    EXPECT_STREQ(Tableur[0].col[2].titre, "Shown");
    EXPECT_EQ(tbl_affecte_titre_fonction(8, std::string(100, 'f').c_str()), 0);
    EXPECT_EQ(std::string(Tableur[0].fonc[1].titre), std::string(79, 'f'));
    EXPECT_EQ(tbl_change_index_debut_ligne(0), 0);
    EXPECT_EQ(Idx_aff[0], 0);
}

TEST_F(Tables, ChangeKeepsCellsAndProcedure)
{
    table_0();
    for (int m = 0; m < 5; ++m) {
        ASSERT_EQ(tbl_e_ent(m, 3, m * 11), 0);
        ASSERT_EQ(tbl_e_str(m, 1, ("row " + std::to_string(m)).c_str()), 0);
    }
    // Gives the table a deleted row, whose display position is -1, so that the comparison below
    // also covers that mark.
    ASSERT_EQ(tbl_supprime_ligne(2), 0);
    Taffiche[0].tproc = action;
    std::string avant = etat_modele();
    int cols[] = {9, 3};
    ASSERT_EQ(tbl_change_tableur(0, 2, cols, 0, nullptr), 0);
    EXPECT_EQ(Taffiche[0].tproc, action);
    EXPECT_EQ(Taffiche[0].nb_col, 2);
    EXPECT_EQ(Taffiche[0].nb_fonc, 0);
    EXPECT_EQ(std::vector<int>(Taffiche[0].ibdd_col, Taffiche[0].ibdd_col + 2), (std::vector<int>{6, 2}));
    // The rows are the same rows, value for value.
    auto lignes = [](const std::string& e) { return e.substr(e.find(" lig "), e.find(" fen ") - e.find(" lig ")); };
    EXPECT_EQ(lignes(etat_modele()), lignes(avant));
    // A new allocation clears the procedure and the cells.
    int tous[] = {1, 2, 3};
    ASSERT_EQ(tbl_alloue_tableur(0, 2, 3, tous, 0, nullptr), 0);
    EXPECT_EQ(Taffiche[0].tproc, nullptr);
    int v = -1;
    EXPECT_EQ(tbl_l_ent(1, 3, &v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(tbl_l_ent(2, 3, &v), -1);
}

// Moving a row matches moving an entry of an ordered list, on random tables with deleted rows.
TEST_F(Tables, MovingRowsMatchesAListMove)
{
    ASSERT_EQ(charge(DEUX_BLOCS), 0);
    int cols[] = {1};
    // A fixed seed makes the 200 tables the same on every run.
    std::mt19937 alea(140);
    for (int essai = 0; essai < 200; ++essai) {
        int n = 2 + int(alea() % 12);
        ASSERT_EQ(tbl_alloue_tableur(0, n, 1, cols, 0, nullptr), 0);
        std::vector<int> ordre(n);
        for (int m = 0; m < n; ++m) ordre[m] = m;
        std::shuffle(ordre.begin(), ordre.end(), alea);
        // ordre[p] is the memory row at display position p and pos is the inverse, written
        // directly so the start order is random.
        for (int p = 0; p < n; ++p) Tableur[0].lig[ordre[p]].pos = p;
        int supprime = alea() % 3 == 0 ? int(alea() % n) : -1;
        int a = int(alea() % n), b = int(alea() % n);
        // Moving from or to a deleted row is a case of its own, checked after the loop.
        if (supprime == a || supprime == b) supprime = -1;
        if (supprime >= 0) tbl_supprime_ligne(supprime);
        // The expected display order, with the deleted row standing still at -1.
        std::vector<int> liste = ordre;
        auto ia = std::find(liste.begin(), liste.end(), a) - liste.begin();
        auto ib = std::find(liste.begin(), liste.end(), b) - liste.begin();
        liste.erase(liste.begin() + ia);
        // ib was found before the erase, so a takes the place b had. In 0 1 2 3, moving 0 to 2
        // gives 1 2 0 3, after b; moving 3 to 1 gives 0 3 1 2, before b.
        liste.insert(liste.begin() + ib, a);
        ASSERT_EQ(tbl_deplace_ligne(0, a, b), 0);
        std::vector<int> pos(n);
        for (int p = 0; p < n; ++p) pos[liste[p]] = p;
        for (int m = 0; m < n; ++m) {
            if (m == supprime) {
                EXPECT_EQ(tbl_position_ligne_affichage(0, m), -1);
                continue;
            }
            int attendu = pos[m];
            // The deleted row's place is skipped by nothing: the positions of the others are kept.
            EXPECT_EQ(tbl_position_ligne_affichage(0, m), attendu) << essai << " row " << m;
        }
        EXPECT_EQ(tbl_nb_lignes_affichables(0), n - (supprime >= 0 ? 1 : 0));
    }
    // A deleted row neither moves nor makes room.
    ASSERT_EQ(tbl_alloue_tableur(0, 4, 1, cols, 0, nullptr), 0);
    tbl_supprime_ligne(1);
    std::string avant = etat_modele();
    // Both calls return 0, as a successful move does; only the unchanged model tells that nothing
    // moved.
    EXPECT_EQ(tbl_deplace_ligne(0, 1, 3), 0);
    EXPECT_EQ(tbl_deplace_ligne(0, 3, 1), 0);
    EXPECT_EQ(etat_modele(), avant);
}

TEST_F(Tables, ReallocationReplacesRowsAndClampsTheOffset)
{
    table_0();
    struct {
        // The offset may not pass n minus the 16 window rows, nor go below 0: 30 with 40 rows
        // becomes 24, 20 stays, and 5 with 16 rows becomes 0. The case of 0 rows comes last,
        // because the loop starts by writing into row 0.
        int idl_avant, n, idl_apres;
    } cas[] = {
        {0, 40, 0}, {20, 40, 20}, {30, 40, 24}, {10, 20, 4}, {5, 16, 0}, {3, 2, 0}, {0, 0, 0},
    };
    for (const auto& c : cas) {
        ASSERT_EQ(tbl_e_ent(0, 3, 9), 0);
        Idl_aff[0] = c.idl_avant;
        ASSERT_EQ(tbl_realloue_tableur(0, c.n), 0);
        EXPECT_EQ(Idl_aff[0], c.idl_apres) << c.idl_avant << ' ' << c.n;
        EXPECT_EQ(tbl_recup_nb_lignes(0), c.n);
        EXPECT_EQ(tbl_nb_lignes_affichables(0), c.n);
        EXPECT_EQ(Taffiche[0].nb_lig, 16);
        int v = -1;
        // Row 0 is a new row: the 9 is gone from the toggle column, and the rotating column is
        // back on its first choice, 1.
        if (c.n) {
            EXPECT_EQ(tbl_l_ent(0, 3, &v), 0);
            EXPECT_EQ(v, 0);
            EXPECT_EQ(tbl_l_ent(0, 2, &v), 0);
            EXPECT_EQ(v, 1);
        }
        EXPECT_EQ(Itbl, 0);
    }
}

TEST_F(Tables, FreeingGivesEveryBlockBack)
{
    desalloue_bdd_tableur();
    const std::string vide = etat_alloc();
    table_0();
    ASSERT_EQ(tbl_realloue_tableur(0, 30), 0);
    ASSERT_EQ(tbl_affecte_titre_colonne(2, "A-b-c"), 0);
    tbl_select_tableur(1);
    int cols[] = {1};
    ASSERT_EQ(tbl_alloue_tableur(1, 3, 1, cols, 0, nullptr), 0);
    // Takes no slot: it frees the current one, here 1. The rows and the window arrays go, the
    // layout columns stay, so the slot could be allocated again.
    ASSERT_EQ(tbl_desalloue_tableur(), 0);
    EXPECT_EQ(Tableur[1].nb_lig, 0);
    EXPECT_EQ(Tableur[1].lig, nullptr);
    EXPECT_EQ(Taffiche[1].nb_col, 0);
    EXPECT_EQ(Taffiche[1].ibdd_col, nullptr);
    EXPECT_EQ(Tableur[1].nb_col, 1);
    ASSERT_EQ(desalloue_bdd_tableur(), 0);
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(Tableur[t].nb_col, 0);
        EXPECT_EQ(Tableur[t].nb_lig, 0);
        EXPECT_EQ(Tableur[t].col, nullptr);
        EXPECT_EQ(Tableur[t].fonc, nullptr);
    }
    EXPECT_EQ(etat_alloc(), vide);
}

// Short memory at every point: each operation either succeeds or is refused leaving the model
// and the allocator exactly as they were.
class ShortMemory : public Tables {
protected:
    std::vector<std::pair<void*, unsigned>> pris_;
    // The allocator reports each refusal on standard output.
    void SetUp() override
    {
        Tables::SetUp();
        testing::internal::CaptureStdout();
        // The hog's increments are obtained once, before any state is compared.
        prend_tout();
        rend_tout();
    }
    void TearDown() override
    {
        // Only the refusal lines are dropped; whatever else was printed during the test is passed
        // on.
        std::istringstream sortie(testing::internal::GetCapturedStdout());
        for (std::string l; std::getline(sortie, l);)
            if (!l.empty() && l.find("malloc:") == std::string::npos) std::cout << l << "\n";
        Tables::TearDown();
    }
    void prend_tout()
    {
        // Takes blocks of 65536 bytes until one is refused, then half that size, down to 8, so no
        // hole that can serve 8 bytes is left. It ends because mallocC returns null when its
        // memory is used up.
        for (unsigned t = 1u << 16; t >= 8; t /= 2)
            while (void* b = mallocC(t)) pris_.emplace_back(b, t);
    }
    void rend_tout()
    {
        for (auto& [b, t] : pris_) freeC(b, t);
        pris_.clear();
    }
    // Runs op with only `marge` bytes free, for growing margins until it succeeds.
    std::vector<int> essaie(const std::function<int()>& op, int echec, const std::string& nom)
    {
        std::vector<int> res;
        for (unsigned marge = 0; marge <= 40000; marge += 8) {
            const std::string modele = etat_modele();
            // The margin is set aside first, the rest is taken, and then it is released: the
            // operation finds one hole of about marge bytes and nothing else.
            void* h = marge ? mallocC(marge) : nullptr;
            prend_tout();
            freeC(h, marge);
            // Taken after the hogging, as this is the state the operation starts from and has to
            // leave on refusal; it must be compared before rend_tout changes it.
            const std::string alloc = etat_alloc();
            int r = op();
            res.push_back(r);
            if (r == echec) {
                EXPECT_EQ(etat_alloc(), alloc) << nom << " margin " << marge;
                EXPECT_EQ(etat_modele(), modele) << nom << " margin " << marge;
            }
            rend_tout();
            // Ends at the first result other than the refusal, so res holds refusals followed by
            // that result. If the margins run out, its last entry is still the refusal and the
            // caller's check fails.
            if (r != echec || HasFailure()) break;
        }
        return res;
    }
};

TEST_F(ShortMemory, TableOperations)
{
    desalloue_bdd_tableur();
    const std::string vide = etat_alloc();
    table_0();
    for (int m = 0; m < 5; ++m) ASSERT_EQ(tbl_e_ent(m, 3, m + 1), 0);
    int cols[] = {1, 2, 3, 4, 5, 6, 9};
    int foncs[] = {7, 8};
    // The operations run in turn on the same table, so the 90 rows checked at the end are those of
    // realloue, which the title change leaves alone.
    struct {
        const char* nom;
        std::function<int()> op;
        int echec;
    } cas[] = {
        {"alloue", [&] { return tbl_alloue_tableur(0, 60, 7, cols, 2, foncs); }, -4},
        {"change", [&] { return tbl_change_tableur(0, 3, cols, 1, foncs); }, -4},
        {"realloue", [&] { return tbl_realloue_tableur(0, 90); }, -4},
        {"column title", [&] { return tbl_affecte_titre_colonne(1, std::string(200, 't').c_str()); }, -1},
    };
    for (auto& c : cas) {
        tbl_select_tableur(0);
        std::vector<int> res = essaie(c.op, c.echec, c.nom);
        ASSERT_FALSE(res.empty());
        // With no margin the operation must be refused; a success here would mean it needs no new
        // memory.
        EXPECT_EQ(res.front(), c.echec) << c.nom;
        // Refused at several different points before the margin was enough.
        EXPECT_GT(res.size(), 2u) << c.nom;
        EXPECT_EQ(res.back(), 0) << c.nom;
    }
    EXPECT_EQ(tbl_recup_nb_lignes(0), 90);
    desalloue_bdd_tableur();
    EXPECT_EQ(etat_alloc(), vide);
}

// Loading under short memory: 0, or -2 with the complete blocks kept and no block lost.
TEST_F(ShortMemory, LoadingTheFile)
{
    desalloue_bdd_tableur();
    dir_.write("PAN_TABL.DAT", DEUX_BLOCS);
    const std::string vide = etat_alloc();
    std::vector<int> res;
    for (unsigned marge = 0; marge <= 4000; marge += 8) {
        void* h = marge ? mallocC(marge) : nullptr;
        prend_tout();
        freeC(h, marge);
        int r = alloue_bdd_tableur();
        res.push_back(r);
        // Read before the free; the layouts then go back before the hog, so that what is left can
        // be compared with vide.
        int complets = Nb_tabl;
        desalloue_bdd_tableur();
        rend_tout();
        EXPECT_TRUE(r == 0 || r == -2) << r;
        EXPECT_EQ(complets, r == 0 ? 2 : complets) << marge;
        EXPECT_EQ(etat_alloc(), vide) << marge;
        if (r == 0 || HasFailure()) break;
    }
    EXPECT_EQ(res.front(), -2);
    EXPECT_EQ(res.back(), 0);
    // At least ten refusals, from a margin of 0 to one of 72 bytes, so the load was cut short at
    // several margins.
    EXPECT_GT(res.size(), 10u);
}

}  // namespace

namespace {

// The file shipped with the application loads whole: the layer layout of 16 rows of 16 toggles.
TEST_F(Tables, ShippedFileLoads)
{
    // charge() is not used here, since it would write its own PAN_TABL.DAT; only the directory
    // changes.
    snprintf(sstate[15], LONG_SSTATE, "%s", (zvtest::source_dir() / "data").string().c_str());
    ASSERT_EQ(alloue_bdd_tableur(), 0);
    ASSERT_EQ(Nb_tabl, 3);
    EXPECT_STREQ(Tableur[0].titre, "Layers");
    EXPECT_EQ(Tableur[0].ty, 16);
    ASSERT_EQ(Tableur[0].nb_col, 16);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(Tableur[0].col[k].indent, k + 1);
        EXPECT_EQ(Tableur[0].col[k].itype, 32);
    }
    // Slot 2, the layer mosaic: 16 switch columns 0 to 15 and the five functions 0 to 4.
    EXPECT_STREQ(Tableur[2].titre, "Layer mosaic");
    EXPECT_EQ(Tableur[2].ty, 16);
    ASSERT_EQ(Tableur[2].nb_col, 16);
    for (int k = 0; k < 16; ++k) {
        // Identifiers start at 0 here, at 1 in slot 0, so a column's identifier cannot be derived
        // from its index alone.
        EXPECT_EQ(Tableur[2].col[k].indent, k);
        EXPECT_EQ(Tableur[2].col[k].itype, 32);
    }
    ASSERT_EQ(Tableur[2].nb_fonc, 5);
    const char* const fonctions[] = {"All", "None", "Used", "Machining", "Invert"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Tableur[2].fonc[k].indent, k);
        EXPECT_STREQ(Tableur[2].fonc[k].titre, fonctions[k]);
    }
}

}  // namespace
