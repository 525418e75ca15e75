// Trace listing of parsed templates: statements indented by depth, expressions in a form close
// to the template syntax.
#include <cctype>
#include <cstring>
#include <initializer_list>

#include "rvqm.h"


namespace {

// Prints parsed trees as an indented listing. rvqmStmtTraceTo walks a statement list through next
// and calls itself for nested lists one or more levels deeper, request handles the database,
// command and call statements, and rvqmExprTrace prints expressions on one line without indenting.
// The helpers for optional parts print nothing when given null, so the listing shows only what the
// template filled in. The code only reads the tree, and its output goes to the stream passed in,
// which lets rvqmInstanceError capture an expression in memory.
void indent(FILE* out, int depth) { fprintf(out, "%*s", depth * 2, ""); }

// Keeps template text on one listing line by showing tabs, newlines and form feeds as
// two-character escapes. A null text prints as empty.
void escaped(FILE* out, const char* text) {
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\t') fputs("\\t", out);
        else if (*p == '\n') fputs("\\n", out);
        else if (*p == '\f') fputs("\\f", out);
        else fputc(*p, out);
    }
}

// The name as the template writes it, for kinds that callTrace prints; other kinds give an empty
// string.
const char* funcName(uint32_t kind) {
    switch (kind) {
    case RVQM_EX_ROUND: return "round";
    case RVQM_EX_TOLOWER: return "tolower";
    case RVQM_EX_TOUPPER: return "toupper";
    case RVQM_EX_STRLEN: return "strlen";
    case RVQM_EX_STRPOS: return "strpos";
    case RVQM_EX_SUBSTR: return "substr";
    case RVQM_EX_TRIM: return "trim";
    case RVQM_EX_LTRIM: return "ltrim";
    case RVQM_EX_RTRIM: return "rtrim";
    case RVQM_EX_LPAD: return "lpad";
    case RVQM_EX_RPAD: return "rpad";
    case RVQM_EX_STRFTIME: return "strftime";
    case RVQM_EX_UNLINK: return "unlink";
    case RVQM_EX_RMDIR: return "rmdir";
    case RVQM_EX_FCLOSE: return "fclose";
    case RVQM_EX_FPUTS: return "fputs";
    case RVQM_EX_GETENV: return "getenv";
    default: return "";
    }
}

// Null means the kind is not a binary operator, which rvqmExprTrace uses as its last test.
const char* binaryOp(uint32_t kind) {
    switch (kind) {
    case RVQM_EX_ADD: return " + ";
    case RVQM_EX_SUB: return " - ";
    case RVQM_EX_MUL: return " * ";
    case RVQM_EX_DIV: return " / ";
    case RVQM_EX_MOD: return " % ";
    case RVQM_EX_EQ: return " == ";
    case RVQM_EX_NE: return " != ";
    case RVQM_EX_GT: return " > ";
    case RVQM_EX_GE: return " >= ";
    case RVQM_EX_LT: return " < ";
    case RVQM_EX_LE: return " <= ";
    case RVQM_EX_AND: return " && ";
    case RVQM_EX_OR: return " || ";
    default: return nullptr;
    }
}

// Indexes by distance from RVQM_EX_ASSIGN, so the six assignment kinds must stay consecutive and
// in this order. The caller checks the range first.
const char* assignOp(uint32_t kind) {
    static const char* const ops[] = {" = ", " += ", " -= ", " *= ", " /= ", " %= "};
    return ops[kind - RVQM_EX_ASSIGN];
}

// Bytes that don't print appear in hexadecimal, a newline as '0x0a'. The cast keeps bytes above
// 127 from reaching isprint as negative values, which would be undefined.
void charLiteral(FILE* out, char c) {
    if (isprint((unsigned char)c)) fprintf(out, "'%c'", c);
    else fprintf(out, "'0x%02x'", (unsigned char)c);
}

// Prints a value by its type; any type not listed is taken as a string, and a null string shows as
// "".
void cellValue(FILE* out, int type, RvqmCell v) {
    char buf[400];
    switch (type) {
    case RVQM_VOID: fputs("VOID", out); break;
    case RVQM_INT: fprintf(out, "%d", v.i); break;
    case RVQM_REAL: rvqmRealFormat(v.r, buf); fputs(buf, out); break;
    case RVQM_CHAR: charLiteral(out, v.c); break;
    default: fprintf(out, "\"%s\"", v.s ? v.s : ""); break;
    }
}

// Prints the labels of one CASE. No list at all means DEFAULT. A range is put in brackets and an
// open end shown as a star, so 1 to 5 followed by 10 and up reads "[1..5] ,[10..*]".
void labels(FILE* out, const RvqmScalarRange* r) {
    if (!r) {
        fputs("DEFAULT", out);
        return;
    }
    for (bool firstLabel = true; r; r = r->next, firstLabel = false) {
        if (!firstLabel) fputs(" ,", out);
        if (r->range) fputc('[', out);
        // The low value is read only when the end is closed.
        if (r->low_open) fputc('*', out);
        else cellValue(out, r->type, r->low);
        if (r->range) {
            fputs("..", out);
            if (r->high_open) fputc('*', out);
            else cellValue(out, r->type, r->high);
            fputc(']', out);
        }
    }
}

// Writes the whole chain on one line, such as "$(a), $(b)", and ends the line even when the chain
// is empty.
void names(FILE* out, const RvqmVar* v, int depth) {
    indent(out, depth);
    for (bool firstName = true; v; v = v->next, firstName = false) fprintf(out, "%s$(%s)", firstName ? "" : ", ", v->name);
    fputc('\n', out);
}

// An absent list prints nothing, not even its title. The title sits one level below the request
// and the statements two levels below.
void block(FILE* out, const char* title, RvqmStmt* list, int depth) {
    if (!list) return;
    indent(out, depth + 1);
    fprintf(out, "%s {\n", title);
    rvqmStmtTraceTo(out, list, depth + 2);
    indent(out, depth + 1);
    fputs("}\n", out);
}

// Prints "title = expression" one level below the request and skips an expression the template
// didn't give.
void exprLine(FILE* out, const char* title, const RvqmExpr* e, int depth) {
    if (!e) return;
    indent(out, depth + 1);
    fprintf(out, "%s = ", title);
    rvqmExprTrace(out, e);
    fputc('\n', out);
}

// A negative count means the list has no count to show, so the brackets are left out: "into[ 2] {"
// against "brk-cond {".
void nameBlock(FILE* out, const char* title, const RvqmVar* v, int count, int depth) {
    if (!v) return;
    indent(out, depth + 1);
    if (count >= 0) fprintf(out, "%s[%2d] {\n", title, count);
    else fprintf(out, "%s {\n", title);
    names(out, v, depth + 2);
    indent(out, depth + 1);
    fputs("}\n", out);
}

// The texts are all 8 characters wide to keep the parameter columns aligned; any other mode is
// listed as the return value.
const char* modeColumn(int mode) {
    switch (mode) {
    case RVQM_PARAM_IN: return "IN      ";
    case RVQM_PARAM_OUT: return "OUT     ";
    case RVQM_PARAM_INOUT: return "IN OUT  ";
    default: return "<return>";
    }
}

// The type number is the index, so the order of the list is fixed. Entries 11 and 13 are
// deliberately empty, and numbers outside 0 to 16 also give an empty string, so the column
// collapses for them.
const char* typeColumn(int type) {
    static const char* const cols[] = {"int     ", "uint    ", "long    ", "ulong   ", "short   ", "ushort  ",
                                       "char    ", "uchar   ", "real    ", "float   ", "double  ", "",
                                       "bool    ", "",         "date    ", "binary  ", "long raw"};
    return type >= 0 && type <= 16 ? cols[type] : "";
}

// Prints one request: first the parts that belong to its kind, then the blocks shared by all
// kinds. A request without a payload prints only its title and closing brace.
void request(FILE* out, RvqmStmt* s, int depth) {
    static const char* const titles[] = {"SELECT {", "MODIFY {", "DDL {", "PROC {"};
    uint32_t k = s->kind;
    indent(out, depth);
    // COMMAND and CALL are tested first because the titles array covers only the four kinds
    // counted from RVQM_ST_SELECT, which must stay consecutive.
    fputs(k == RVQM_ST_COMMAND ? "COMMAND {" : k == RVQM_ST_CALL ? "CALL {" : titles[k - RVQM_ST_SELECT], out);
    fputc('\n', out);
    RvqmRequest* r = s->payload.req;
    if (r) {
        if (k == RVQM_ST_SELECT || k == RVQM_ST_MODIFY || k == RVQM_ST_DDL) {
            indent(out, depth + 1);
            fputs("sql-stmt {\n", out);
            // The SQL is itself a statement list, so text and variables inside it are listed like
            // those of the page.
            rvqmStmtTraceTo(out, r->sql, depth + 2);
            indent(out, depth + 1);
            fputs("}\n", out);
        }
        if (k == RVQM_ST_SELECT) nameBlock(out, "into", r->into, r->count, depth);
        if (k == RVQM_ST_PROC || k == RVQM_ST_COMMAND) {
            indent(out, depth + 1);
            // The count is printed as stored, while the loop below follows the chain, so the two
            // can be compared in the listing.
            fprintf(out, "proc-name = %s [%2d](\n", r->proc_name ? r->proc_name : "", r->count);
            for (RvqmProcParam* p = r->params; p; p = p->next) {
                indent(out, depth + 2);
                fprintf(out, "%s    %s    ", modeColumn(p->mode), typeColumn(p->type));
                // The expression comes last on the line because its length varies.
                rvqmExprTrace(out, p->expr);
                fputc('\n', out);
            }
            indent(out, depth + 1);
            fputs(")\n", out);
        }
        // These parts exist in the listing for CALL only; each one that is null is left out.
        if (k == RVQM_ST_CALL) {
            exprLine(out, "application", r->application, depth);
            exprLine(out, "cnf-dir", r->cnf_dir, depth);
            nameBlock(out, "context", r->context, -1, depth);
            exprLine(out, "template", r->templ, depth);
            exprLine(out, "param-list", r->param_list, depth);
            exprLine(out, "no-wait", r->no_wait, depth);
            exprLine(out, "time-out", r->time_out, depth);
            exprLine(out, "no-output", r->no_output, depth);
            exprLine(out, "disconnect", r->disconnect, depth);
            nameBlock(out, "into", r->into, r->count, depth);
            exprLine(out, "record-sep", r->record_sep, depth);
            exprLine(out, "field-sep", r->field_sep, depth);
        }
        // Tried for every kind: block, nameBlock and exprLine skip what is null, so no test of the
        // kind is needed here.
        block(out, "tbl-start", r->tbl_start, depth);
        block(out, "tbl-end", r->tbl_end, depth);
        block(out, "row-start", r->row_start, depth);
        block(out, "row-end", r->row_end, depth);
        block(out, "data", r->data, depth);
        nameBlock(out, "brk-cond", r->brk_cond, -1, depth);
        block(out, "brk-head-stmt", r->brk_head, depth);
        block(out, "brk-foot-stmt", r->brk_foot, depth);
        exprLine(out, "row-max", r->row_max, depth);
        block(out, "overflow", r->overflow, depth);
        exprLine(out, "fetch-size", r->fetch_size, depth);
        block(out, "prev", r->prev, depth);
        block(out, "next", r->next, depth);
        block(out, "cursor-lost", r->cursor_lost, depth);
        block(out, "error-msg", r->error_msg, depth);
        // These two flags are printed even when off, as FALSE; any value other than 1 counts as
        // off.
        if (k == RVQM_ST_SELECT || k == RVQM_ST_MODIFY || k == RVQM_ST_PROC) {
            indent(out, depth + 1);
            fprintf(out, "begin-trans = %s\n", r->begin_trans == 1 ? "TRUE" : "FALSE");
            indent(out, depth + 1);
            fprintf(out, "use-trans = %s\n", r->use_trans == 1 ? "TRUE" : "FALSE");
        }
    }
    indent(out, depth);
    fputs("}\n", out);
}

// name(a, b, ..., optional): the optional last argument is left out, with its comma, when null.
void callTrace(FILE* out, const char* name, std::initializer_list<const RvqmExpr*> args,
               const RvqmExpr* optional = nullptr) {
    // The separator is empty before the first argument and a comma afterwards, so two arguments
    // print as "strpos(a, b)". A null among the required arguments leaves its place empty but
    // keeps the comma.
    fprintf(out, "%s(", name);
    const char* sep = "";
    for (const RvqmExpr* a : args) {
        fputs(sep, out);
        rvqmExprTrace(out, a);
        sep = ", ";
    }
    if (optional) {
        fputs(", ", out);
        rvqmExprTrace(out, optional);
    }
    fputc(')', out);
}

}  // namespace

// Prints an expression in one pass, calling itself for the operands. Null prints nothing. Which of
// op1, left, right, name and literal holds an operand depends on the kind, so a new kind needs its
// own case here.
void rvqmExprTrace(FILE* out, const RvqmExpr* e) {
    if (!e) return;
    uint32_t k = e->kind;
    char buf[400];
    switch (k) {
    // Leaves print their value and return without further calls.
    case RVQM_EX_INT: fprintf(out, "%d", e->literal.i); return;
    case RVQM_EX_REAL: rvqmRealFormat(e->literal.r, buf); fputs(buf, out); return;
    case RVQM_EX_CHAR: charLiteral(out, e->literal.c); return;
    case RVQM_EX_STRING: fprintf(out, "\"%s\"", e->literal.s ? e->literal.s : ""); return;
    case RVQM_EX_VAR: fprintf(out, "$(%s)", e->name); return;
    case RVQM_EX_PREINC: fprintf(out, "++$(%s)", e->name); return;
    case RVQM_EX_PREDEC: fprintf(out, "--$(%s)", e->name); return;
    case RVQM_EX_POSTINC: fprintf(out, "$(%s)++", e->name); return;
    case RVQM_EX_POSTDEC: fprintf(out, "$(%s)--", e->name); return;
    // The condition sits in op1, the two results in left and right, printed as "((cond) ? a : b)".
    case RVQM_EX_COND:
        fputs("((", out);
        rvqmExprTrace(out, e->op1);
        fputs(") ? ", out);
        rvqmExprTrace(out, e->left);
        fputs(" : ", out);
        rvqmExprTrace(out, e->right);
        fputc(')', out);
        return;
    // Both unary operators keep their operand in right and print it in parentheses, such as
    // "-($(n))".
    case RVQM_EX_NEG:
    case RVQM_EX_NOT:
        callTrace(out, k == RVQM_EX_NEG ? "-" : "!", {e->right});
        return;
    // The cast number indexes the type names, so their order matters; a number outside 0 to 4
    // prints an empty type.
    case RVQM_EX_CAST: {
        static const char* const types[] = {"void", "int", "float", "char", "char *"};
        fprintf(out, "(%s)(", e->cast >= 0 && e->cast <= 4 ? types[e->cast] : "");
        rvqmExprTrace(out, e->right);
        fputc(')', out);
        return;
    }
    case RVQM_EX_AUTHLEVEL: fputs("authlevel", out); return;
    // The operand is in left and right holds the optional second argument: "trim($(s))" without
    // it, and with it a comma and the argument follow.
    case RVQM_EX_ROUND:
    case RVQM_EX_TRIM:
    case RVQM_EX_LTRIM:
    case RVQM_EX_RTRIM:
        callTrace(out, funcName(k), {e->left}, e->right);
        return;
    // Functions of one argument keep it in right, unlike the group above.
    case RVQM_EX_TOLOWER:
    case RVQM_EX_TOUPPER:
    case RVQM_EX_STRLEN:
    case RVQM_EX_UNLINK:
    case RVQM_EX_RMDIR:
    case RVQM_EX_FCLOSE:
    case RVQM_EX_GETENV:
        callTrace(out, funcName(k), {e->right});
        return;
    // Both arguments are required here and stand in the order left, right.
    case RVQM_EX_STRPOS:
    case RVQM_EX_STRFTIME:
    case RVQM_EX_FPUTS:
        callTrace(out, funcName(k), {e->left, e->right});
        return;
    // The first argument is in op1, the second in left, and the optional third in right.
    case RVQM_EX_SUBSTR:
    case RVQM_EX_LPAD:
    case RVQM_EX_RPAD:
        callTrace(out, funcName(k), {e->op1, e->left}, e->right);
        return;
    case RVQM_EX_TIMERSTART: fputs("timerstart()", out); return;
    case RVQM_EX_TIME: fputs("time()", out); return;
    case RVQM_EX_GETHOSTID: fputs("gethostid()", out); return;
    case RVQM_EX_TIMERSTOP: fprintf(out, "timerstop($(%s))", e->name); return;
    // The mode is a plain number in literal, not an expression, and is printed in hexadecimal,
    // padded to three digits for mkdir: octal 755 shows as 1ed.
    case RVQM_EX_ACCESS:
    case RVQM_EX_MKDIR:
        fputs(k == RVQM_EX_ACCESS ? "access(" : "mkdir(", out);
        rvqmExprTrace(out, e->right);
        // Going through uint32_t stops a negative mode from being widened to a long row of f
        // digits.
        fprintf(out, k == RVQM_EX_ACCESS ? ", %01lx" : ", %03lx", (unsigned long)(uint32_t)e->literal.i);
        fputc(')', out);
        return;
    // The open mode is a single character in literal, shown between double quotes.
    case RVQM_EX_FOPEN:
        fputs("fopen(", out);
        rvqmExprTrace(out, e->right);
        fprintf(out, ", \"%c\"", e->literal.c);
        fputc(')', out);
        return;
    // The first argument is a variable that receives the line, so its name is printed rather than
    // an operand.
    case RVQM_EX_FGETS:
        fprintf(out, "fgets($(%s), ", e->name);
        rvqmExprTrace(out, e->left);
        fputs(", ", out);
        rvqmExprTrace(out, e->right);
        fputc(')', out);
        return;
    default: break;
    }
    // Covers all six assignment forms by range, which is what makes the index in assignOp valid.
    if (k >= RVQM_EX_ASSIGN && k <= RVQM_EX_MOD_ASSIGN) {
        fprintf(out, "($(%s)%s", e->name, assignOp(k));
        rvqmExprTrace(out, e->right);
        fputc(')', out);
        return;
    }
    // Every binary operation gets its own parentheses, so the listing shows how the parser grouped
    // it: a + b * c reads "($(a) + ($(b) * $(c)))". A kind that matches nothing prints nothing.
    if (const char* op = binaryOp(k)) {
        fputc('(', out);
        rvqmExprTrace(out, e->left);
        fputs(op, out);
        rvqmExprTrace(out, e->right);
        fputc(')', out);
    }
}

// Walks siblings in a loop and recurses only into nested lists, so the recursion grows with
// nesting and not with the length of the template. An empty list prints nothing.
void rvqmStmtTraceTo(FILE* out, RvqmStmt* s, int depth) {
    for (; s; s = s->next) {
        switch (s->kind) {
        // Both kinds carry their text in the same payload field and differ only in the title.
        case RVQM_ST_BODY_END:
        case RVQM_ST_TEXT:
            indent(out, depth);
            fputs(s->kind == RVQM_ST_TEXT ? "TEXT = {" : "</BODY> = {", out);
            escaped(out, s->payload.text);
            fputs("}\n", out);
            break;
        // A plain variable prints as "$(x)", the other two as "arg$(x)" and "req$(x)"; the name
        // comes from the statement itself, not from the payload.
        case RVQM_ST_VAR:
        case RVQM_ST_ARG:
        case RVQM_ST_REQ:
            indent(out, depth);
            fprintf(out, "%s$(%s)\n", s->kind == RVQM_ST_VAR ? "" : s->kind == RVQM_ST_ARG ? "arg" : "req", s->name);
            break;
        case RVQM_ST_CONTENT_TYPE:
        case RVQM_ST_EXPR:
            indent(out, depth);
            fputs(s->kind == RVQM_ST_EXPR ? "EXPR = " : "CONTENT TYPE = ", out);
            rvqmExprTrace(out, s->payload.expr);
            fputc('\n', out);
            break;
        // The ELSE part is printed only when it has statements.
        case RVQM_ST_IF: {
            RvqmIf* p = s->payload.ifs;
            indent(out, depth);
            fputs("IF (", out);
            rvqmExprTrace(out, p->cond);
            fputs(") {\n", out);
            rvqmStmtTraceTo(out, p->then_list, depth + 1);
            indent(out, depth);
            fputs("}\n", out);
            if (p->else_list) {
                indent(out, depth);
                fputs("ELSE {\n", out);
                rvqmStmtTraceTo(out, p->else_list, depth + 1);
                indent(out, depth);
                fputs("}\n", out);
            }
            break;
        }
        case RVQM_ST_SWITCH: {
            RvqmSwitch* p = s->payload.sw;
            indent(out, depth);
            fputs("SWITCH (", out);
            rvqmExprTrace(out, p->selector);
            fputs(") {\n", out);
            // Cases appear in chain order, at the level of the SWITCH itself, with their
            // statements one level deeper. A case without labels is the default.
            for (RvqmSwitchCase* c = p->cases; c; c = c->next) {
                indent(out, depth);
                fputs("CASE (", out);
                labels(out, c->labels);
                fputs(") :\n", out);
                rvqmStmtTraceTo(out, c->stmts, depth + 1);
            }
            indent(out, depth);
            fputs("}\n", out);
            break;
        }
        case RVQM_ST_WHILE: {
            RvqmWhile* p = s->payload.wh;
            indent(out, depth);
            fputs("WHILE (", out);
            rvqmExprTrace(out, p->cond);
            fputs(") {\n", out);
            rvqmStmtTraceTo(out, p->body, depth + 1);
            indent(out, depth);
            fputs("}\n", out);
            break;
        }
        // INCLUDE and INLINE share one payload; the path and each flag appear only when set, and a
        // flag counts as set only at 1.
        case RVQM_ST_INCLUDE:
        case RVQM_ST_INLINE: {
            RvqmInclude* p = s->payload.inc;
            indent(out, depth);
            fputs(s->kind == RVQM_ST_INCLUDE ? "INCLUDE = {" : "INLINE = {", out);
            fputs(" FILE = ", out);
            rvqmExprTrace(out, p->file);
            if (p->path) {
                fputs("  PATH = ", out);
                rvqmExprTrace(out, p->path);
            }
            if (p->no_output == 1) fputs("  NO OUTPUT", out);
            if (p->no_tag == 1) fputs("  NO TAG", out);
            if (p->num == 1) fputs("  NUM", out);
            fputs(" }\n", out);
            break;
        }
        case RVQM_ST_COMMIT:
        case RVQM_ST_ROLLBACK:
            indent(out, depth);
            fputs(s->kind == RVQM_ST_COMMIT ? "COMMIT\n" : "ROLLBACK\n", out);
            break;
        // Hands over at the same depth, since request prints its own title and braces.
        case RVQM_ST_SELECT:
        case RVQM_ST_MODIFY:
        case RVQM_ST_DDL:
        case RVQM_ST_PROC:
        case RVQM_ST_COMMAND:
        case RVQM_ST_CALL: request(out, s, depth); break;
        // Kinds without a case leave no line in the listing.
        default: break;
        }
    }
}

// Entry used by rvqmTmplInstance when tracing is on; it writes to stdout, as rvqmTemplateTrace
// does, so the tree and the table follow each other.
void rvqmStmtTrace(RvqmStmt* list, int depth) { rvqmStmtTraceTo(stdout, list, depth); }
