// Wildcard patterns: compiling a pattern into tokens, matching a line, file-name wildcards.
#include "ba_str.h"

#include "bd_loc.h"

#include <cstring>

namespace {

// Internal steps of the compiler, kept to this file.
char esc(const char** s);
int dodash(char delim, const char** s, unsigned char* bitmap);
int setbit(int c, unsigned char* bitmap);
int testbit(int c, const unsigned char* bitmap);
int hex2bin(int c);
int oct2bin(int c);
token* addnode(token** tete, token** queue, char tok, char lchar);

bool est_hexa(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool est_octal(char c) { return c >= '0' && c <= '7'; }

// Tested only between two steps of the pattern, so a delimiter inside a set or behind a backslash
// does not end the pattern.
bool fin_motif(char c, char delim) { return c == '\0' || c == delim || c == '\n'; }

token* nouveau_token(char tok, char lchar)
{
    auto* t = static_cast<token*>(mallocC(sizeof(token)));
    if (!t)
        return nullptr;
    t->tok = tok;
    t->lchar = lchar;
    t->bitmap = nullptr;
    t->next = nullptr;
    return t;
}

// setbit only adds bits, so a new set has to start cleared.
unsigned char* nouveau_jeu()
{
    auto* b = static_cast<unsigned char*>(mallocC(BA_STR_JEU));
    if (b)
        memset(b, 0, BA_STR_JEU);
    return b;
}

// Frees this one token and its set, with the sizes they were allocated with; the tokens after it
// are left to the caller.
void libere_token(token* t)
{
    if (t->bitmap)
        freeC(t->bitmap, BA_STR_JEU);
    freeC(t, sizeof(token));
}

// A copy of t with a set of its own; null when memory runs out.
token* copie_token(const token* t)
{
    token* c = nouveau_token(t->tok, t->lchar);
    if (!c || !t->bitmap)
        return c;
    c->bitmap = nouveau_jeu();
    if (!c->bitmap) {
        libere_token(c);
        return nullptr;
    }
    memcpy(c->bitmap, t->bitmap, BA_STR_JEU);
    return c;
}

// The pattern under construction: `lien_dernier` is the link that points at the last token, so
// that a closure can be slipped in front of it.
struct Construction {
    token* tete = nullptr;
    token* queue = nullptr;
    // Points either at `tete` of this very object or at the `next` of the token before the last,
    // so a Construction must not be copied or moved while in use.
    token** lien_dernier = nullptr;
    bool dernier_ferme = false;  // the last token is repeated by a closure

    // Null stands for a failed allocation, so the result of copie_token can be handed over
    // unchecked. On success the list owns t.
    bool ajoute(token* t)
    {
        if (!t)
            return false;
        lien_dernier = queue ? &queue->next : &tete;
        *lien_dernier = t;
        queue = t;
        dernier_ferme = false;
        return true;
    }

    bool ajoute(char tok, char lchar)
    {
        // Noted before addnode moves `queue`; afterwards the link to the new token could no longer
        // be found from it.
        token** lien = queue ? &queue->next : &tete;
        if (!addnode(&tete, &queue, tok, lchar))
            return false;
        lien_dernier = lien;
        dernier_ferme = false;
        return true;
    }

    // Puts a closure in front of the last token.
    bool ferme()
    {
        // The '*' comes before what it repeats: "ab*" becomes L(a), *, L(b). `queue` stays on
        // L(b), and lien_dernier moves into the closure so that it still leads to the last token.
        token* c = nouveau_token('*', 0);
        if (!c)
            return false;
        c->next = *lien_dernier;
        *lien_dernier = c;
        lien_dernier = &c->next;
        dernier_ferme = true;
        return true;
    }
};

bool compile_jeu(Construction& p, const char** s)
{
    char tok = '[';
    // A '^' right after the bracket negates the set; further on it is an ordinary member.
    if (**s == '^') {
        tok = '!';
        ++*s;
    }
    token* t = nouveau_token(tok, 0);
    if (!t)
        return false;
    t->bitmap = nouveau_jeu();
    if (!t->bitmap) {
        // The token is not in the list yet, so the cleanup in makepat would not reach it.
        libere_token(t);
        return false;
    }
    dodash(']', s, t->bitmap);
    if (**s == ']')
        ++*s;
    return p.ajoute(t);
}

// One step of the pattern at *s; false for an invalid step or a failed allocation.
bool compile_pas(Construction& p, const char** s, char delim)
{
    const char c = **s;
    switch (c) {
    case '.':
        ++*s;
        return p.ajoute('.', 0);
    case '^':
        // An anchor is accepted only as the first step; a literal '^' elsewhere is written with a
        // backslash.
        if (p.tete)
            return false;
        ++*s;
        return p.ajoute('^', 0);
    case '$':
        if (!fin_motif((*s)[1], delim))
            return false;
        ++*s;
        return p.ajoute('$', 0);
    case '[':
        ++*s;
        return compile_jeu(p, s);
    case '*':
    case '+': {
        // A closure needs a token that consumes a character, which excludes the anchors, and a
        // token already repeated cannot be repeated again: "a**" is refused.
        if (!p.queue || p.dernier_ferme || p.queue->tok == '^' || p.queue->tok == '$')
            return false;
        ++*s;
        // "a+" is compiled as "aa*": a copy of the last token is appended, then ferme puts the
        // closure in front of that copy. The copy needs its own set because each token frees the
        // one it holds.
        if (c == '+' && !p.ajoute(copie_token(p.queue)))
            return false;
        return p.ferme();
    }
    default: {
        const char lettre = esc(s);
        return p.ajoute('L', lettre);
    }
    }
}

// The result of a match is its last character, not the position after it. A match that took
// nothing gives origine, the same pointer as a match of one character.
char* dernier_consomme(char* lin, char* origine) { return lin > origine ? lin - 1 : origine; }

// The tokens from t on, matched from lin; origine is where the whole match began.
char* amatch_depuis(char* lin, token* t, char* debut, char* origine)
{
    for (; t; t = t->next) {
        // The closure takes as many characters as it can, then gives them back one by one until
        // the rest matches. With ".*b" on "abcb", it first runs to the end, fails there, steps
        // back one and matches the final b.
        if (t->tok == '*') {
            token* repete = t->next;
            char* depart = lin;
            // Only a step of 2 moves lin, so the loop cannot turn forever on one position.
            while (*lin && omatch(&lin, repete, debut) == 2) {
            }
            for (;; --lin) {
                char* r = repete->next ? amatch_depuis(lin, repete->next, debut, origine)
                                       : dernier_consomme(lin, origine);
                if (r)
                    return r;
                // Tested after the attempt, so that zero repetitions are tried too before giving
                // up.
                if (lin == depart)
                    return nullptr;
            }
        }
        // Both 1 (an anchor that holds) and 2 (a character taken) let the match go on.
        if (omatch(&lin, t, debut) == 0)
            return nullptr;
    }
    return dernier_consomme(lin, origine);
}

// An empty line is found only by '$', '^' or '^$'.
bool trouve_ligne_vide(const token* t)
{
    if (t->tok == '^')
        t = t->next;
    if (t && t->tok == '$')
        t = t->next;
    // The whole list must be used up, so "a*" does not find an empty line although it could match
    // nothing.
    return t == nullptr;
}

int hex2bin(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

int oct2bin(int c) { return c & 07; }

// Reads one character of the pattern at *s, resolving a backslash escape, and moves past it.
char esc(const char** s)
{
    const char* p = *s;
    // Callers make sure *s is not on the NUL, since an ordinary character is stepped over without
    // a test.
    if (*p != '\\') {
        *s = p + 1;
        return *p;
    }
    ++p;
    // A backslash at the very end stands for itself, and *s stays on the NUL so that the callers'
    // loops stop.
    if (*p == '\0') {
        *s = p;
        return '\\';
    }
    int valeur;
    switch (*p) {
    case 'b': case 'B': valeur = 8; ++p; break;
    case 'e': case 'E': valeur = 27; ++p; break;
    case 'f': case 'F': valeur = 12; ++p; break;
    case 'n': case 'N': valeur = 10; ++p; break;
    case 'r': case 'R': valeur = 13; ++p; break;
    case 's': case 'S': valeur = 32; ++p; break;
    case 't': case 'T': valeur = 9; ++p; break;
    case 'x': case 'X':
        ++p;
        // One or two hexadecimal digits are read: "\x41g" gives 65 and leaves the g. With no
        // digit, the x itself is the character.
        if (!est_hexa(*p)) {
            valeur = p[-1];
            break;
        }
        valeur = hex2bin(*p++);
        if (est_hexa(*p))
            valeur = valeur * 16 + hex2bin(*p++);
        break;
    default:
        // Up to three octal digits: "\101" goes through 1 and 8 to 65. Any other escaped character
        // stands for itself, which is how '.', '*' or '[' are made literal.
        if (est_octal(*p)) {
            valeur = 0;
            for (int i = 0; i < 3 && est_octal(*p); ++i)
                valeur = valeur * 8 + oct2bin(*p++);
        } else {
            valeur = static_cast<unsigned char>(*p++);
        }
        break;
    }
    *s = p;
    return static_cast<char>(valeur);
}

// Sets are 256 bits, one per byte value, so that accented bytes have bits of their own.
int setbit(int c, unsigned char* bitmap)
{
    // A char may be negative; the mask brings it to 0..255. 'A' (65) is then bit 1 of byte 8.
    c &= 0xFF;
    bitmap[c >> 3] = static_cast<unsigned char>(bitmap[c >> 3] | (1u << (c & 7)));
    return 0;
}

int testbit(int c, const unsigned char* bitmap)
{
    c &= 0xFF;
    return (bitmap[c >> 3] >> (c & 7)) & 1;
}

// Fills the set from *s up to delim or the end; *s is left on delim (or the end).
int dodash(char delim, const char** s, unsigned char* bitmap)
{
    bool precedent = false;
    unsigned char avant = 0;
    while (**s && **s != delim) {
        const char* p = *s;
        // A '-' makes a range only between two characters; first or last in the set, it is a
        // member like another.
        if (*p == '-' && precedent && p[1] && p[1] != delim) {
            *s = p + 1;
            const unsigned char apres = static_cast<unsigned char>(esc(s));
            // The bounds may come in either order: "e-a" fills 97 to 101 just as "a-e" does.
            const int bas = avant < apres ? avant : apres;
            const int haut = avant < apres ? apres : avant;
            for (int c = bas; c <= haut; ++c)
                setbit(c, bitmap);
            // The end of a range cannot begin another: "a-c-e" holds a, b, c, '-' and e.
            precedent = false;
            continue;
        }
        avant = static_cast<unsigned char>(esc(s));
        setbit(avant, bitmap);
        precedent = true;
    }
    return 0;
}

token* addnode(token** tete, token** queue, char tok, char lchar)
{
    token* t = nouveau_token(tok, lchar);
    if (!t)
        return nullptr;
    if (*queue)
        (*queue)->next = t;
    else
        *tete = t;
    *queue = t;
    return t;
}

}  // namespace

// Returns a list the caller frees with unmakepat, or null for an empty or invalid pattern or when
// memory runs out. A leading '*' or '+' has nothing to repeat.
token* makepat(const char* motif, char delim)
{
    if (!motif || fin_motif(*motif, delim) || *motif == '*' || *motif == '+')
        return nullptr;
    Construction p;
    const char* s = motif;
    while (!fin_motif(*s, delim)) {
        if (!compile_pas(p, &s, delim)) {
            unmakepat(p.tete);
            return nullptr;
        }
    }
    return p.tete;
}

void unmakepat(token* liste)
{
    while (liste) {
        token* suivant = liste->next;
        libere_token(liste);
        liste = suivant;
    }
}

// Returns 0 when the token does not match, 1 when an anchor holds without moving the cursor, 2
// when one character was taken and the cursor advanced.
int omatch(char** curseur, token* t, char* debut)
{
    const char c = **curseur;
    // At the end of the line only '$' holds; '.' and a negated set must not step over the NUL.
    if (c == '\0')
        return t->tok == '$' ? 1 : 0;
    bool avance = false;
    switch (t->tok) {
    case 'L': avance = c == t->lchar; break;
    case '.': avance = c != '\n'; break;
    case '[': avance = testbit(static_cast<unsigned char>(c), t->bitmap) != 0; break;
    case '!': avance = testbit(static_cast<unsigned char>(c), t->bitmap) == 0; break;
    case '^': return *curseur == debut ? 1 : 0;
    case '$': return c == '\n' ? 1 : 0;
    default: return 0;
    }
    if (!avance)
        return 0;
    ++*curseur;
    return 2;
}

char* amatch(char* position, token* liste, char* debut)
{
    return amatch_depuis(position, liste, debut, position);
}

// Gives the leftmost match: its last character when fin is nonzero, otherwise its first. Null when
// nothing matches.
char* matchs(char* ligne, token* liste, int fin)
{
    if (!liste || !ligne)
        return nullptr;
    // The loop below never runs on an empty line, so that case is decided from the tokens alone.
    if (*ligne == '\0')
        return trouve_ligne_vide(liste) ? ligne : nullptr;
    for (char* p = ligne; *p; ++p) {
        char* r = amatch(p, liste, ligne);
        if (r)
            return fin ? r : p;
    }
    return nullptr;
}

// Null means either that the pattern is invalid or that it is not found; the caller cannot tell
// which.
char* match(const char* motif, char* ligne)
{
    token* pat = makepat(motif, '\0');
    if (!pat)
        return nullptr;
    char* r = matchs(ligne, pat, 0);
    unmakepat(pat);
    return r;
}

// Turns a file wildcard into a pattern for makepat: "a?.c" gives "^a.\.c$" and "*.c" gives
// ".*\.c$". motif must have room for BA_STR_TAMPON characters.
int convert_pattern4grep(const char* joker, char* motif)
{
    int n = 0;
    auto pose = [&](const char* morceau) {
        const int l = static_cast<int>(strlen(morceau));
        // Room is kept for the closing '$' within the 255 characters.
        if (n + l > BA_STR_TAMPON - 2)
            return false;
        memcpy(motif + n, morceau, l);
        n += l;
        return true;
    };
    if (*joker != '*')
        pose("^");
    for (const char* p = joker; *p; ++p) {
        char morceau[3] = {*p, '\0', '\0'};
        switch (*p) {
        case '*': morceau[0] = '.'; morceau[1] = '*'; break;
        case '?': morceau[0] = '.'; break;
        // Just after '[' it negates the set, which makepat writes '^'; elsewhere it is a literal.
        case '!':
            if (p > joker && p[-1] == '[')
                morceau[0] = '^';
            else {
                morceau[0] = '\\';
                morceau[1] = '!';
            }
            break;
        case '$': case '(': case ')': case '+': case '.': case '^': case '|':
            morceau[0] = '\\';
            morceau[1] = *p;
            break;
        default: break;
        }
        // A name too long is cut between two pieces, so a backslash is never parted from its
        // character.
        if (!pose(morceau))
            break;
    }
    motif[n++] = '$';
    motif[n] = '\0';
    return 0;
}

// motif goes to match as it is, so a file wildcard has to pass through convert_pattern4grep first.
int select_file_jocker(char* nom, const char* motif) { return match(motif, nom) ? 1 : 0; }
