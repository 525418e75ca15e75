// Solid bridge inside: the API frame around groups of kit calls and the program's attribute
// classes on the kit's entities.
#pragma once

#include "kit.h"

// The API frame: every kit call between construction and fin() succeeds or fails together. The
// kit's frame never jumps: a failure poisons it, and the frame's outcome is the first error.
class cadre_api {
  public:
    cadre_api();
    ~cadre_api();
    cadre_api(const cadre_api&) = delete;
    cadre_api& operator=(const cadre_api&) = delete;
    // The error of the frame so far (0 while every call succeeded); the check after a kit call
    // that returns a value.
    int erreur() const;
    // Closes the frame; its error number, 0 when every call succeeded. A second call gives the
    // same number.
    int fin();

  private:
    error_save marque_;
    bool ouvert_ = true;
    int erreur_ = 0;
};

// Type numbers the kit gives the classes when the library loads, and their levels.
extern int ATTRIB_VEK_TYPE;
extern int ATTRIB_PTR_TYPE;
extern int ATTRIB_OST_TYPE;
extern restore_def* ATTRIB_VEK_subclasses;
extern restore_def* ATTRIB_PTR_subclasses;
extern restore_def* ATTRIB_OST_subclasses;
constexpr int ATTRIB_VEK_LEVEL = 2;
constexpr int ATTRIB_PTR_LEVEL = 3;
constexpr int ATTRIB_OST_LEVEL = 3;

// The common base of the program's attributes; no data.
class ATTRIB_VEK : public ATTRIB {
  public:
    explicit ATTRIB_VEK(ENTITY* owner = nullptr);
    static void* operator new(std::size_t) noexcept;
    static void operator delete(void* block);
    static METHOD_TABLE& methods();

    const char* type_name() const override;
    int size() const override;
    int identity(int level = 0) const override;
    ATTRIB* make_copy() const override;
    void save(ENTITY_LIST& list) const override;
    void copy_scan(ENTITY_LIST& list) const override;
    ATTRIB* copy_data(ENTITY_LIST& list) const override;
    void fix_pointers(ENTITY* array[]) override;
    void lose() override;
    void debug_ent(FILE* fp) const override;
    int call_method(const METHOD_ID& id, const METHOD_ARGS& args) override;
    static void add_method(const METHOD_ID& id, METHOD_FUNCTION function);

    void save_common(ENTITY_LIST& list) const;
    void restore_common();
    void copy_common(ENTITY_LIST& list, const ATTRIB_VEK* from);
    void fix_common(ENTITY* array[]);
    void fixup_copy(ATTRIB_VEK* copy) const;

  protected:
    ~ATTRIB_VEK() override;
};

// One reference number: the number of an edge or face of its body.
class ATTRIB_PTR : public ATTRIB_VEK {
  public:
    explicit ATTRIB_PTR(ENTITY* owner = nullptr, int ref = 0);
    static void* operator new(std::size_t) noexcept;
    static void operator delete(void* block);
    static METHOD_TABLE& methods();

    int32_t ref_value = 0;

    const char* type_name() const override;
    int size() const override;
    int identity(int level = 0) const override;
    ATTRIB* make_copy() const override;
    void save(ENTITY_LIST& list) const override;
    ATTRIB* copy_data(ENTITY_LIST& list) const override;
    void debug_ent(FILE* fp) const override;
    int call_method(const METHOD_ID& id, const METHOD_ARGS& args) override;
    static void add_method(const METHOD_ID& id, METHOD_FUNCTION function);
    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, logical flag) override;

    void save_common(ENTITY_LIST& list) const;
    void restore_common();
    void copy_common(ENTITY_LIST& list, const ATTRIB_PTR* from);

  protected:
    ~ATTRIB_PTR() override;
};

// Five integers carried with the body.
class ATTRIB_OST : public ATTRIB_VEK {
  public:
    ATTRIB_OST(ENTITY* owner = nullptr, int a0 = 0, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0);
    static void* operator new(std::size_t) noexcept;
    static void operator delete(void* block);
    static METHOD_TABLE& methods();

    int32_t att0 = 0, att1 = 0, att2 = 0, att3 = 0, att4 = 0;

    const char* type_name() const override;
    int size() const override;
    int identity(int level = 0) const override;
    ATTRIB* make_copy() const override;
    void save(ENTITY_LIST& list) const override;
    ATTRIB* copy_data(ENTITY_LIST& list) const override;
    void debug_ent(FILE* fp) const override;
    int call_method(const METHOD_ID& id, const METHOD_ARGS& args) override;
    static void add_method(const METHOD_ID& id, METHOD_FUNCTION function);
    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, logical flag) override;

    void save_common(ENTITY_LIST& list) const;
    void restore_common();
    void copy_common(ENTITY_LIST& list, const ATTRIB_OST* from);

  protected:
    ~ATTRIB_OST() override;
};

logical is_ATTRIB_VEK(const ENTITY* e);
logical is_ATTRIB_PTR(const ENTITY* e);
logical is_ATTRIB_OST(const ENTITY* e);

// The ATTRIB_PTR of an entity, or null.
ATTRIB_PTR* attrib_ptr_de(const ENTITY* e);

// A new ATTRIB_PTR of value on the entity; the frame's error number (0 when made).
int ajoute_attribut(ENTITY* entity, int value);
// The attribute moved onto the target; the frame's error number (0 when moved).
int affecte_attribut(ENTITY* first, ENTITY* target, ATTRIB_PTR* attribute);

// Edges then faces of the body numbered 1, 2, 3...; 0, or the count of entities left unnumbered.
int cree_attrib_body(BODY* body);

// The body of a solid element (type 150 to 169), or null.
BODY* corps_elt(int element);

// The element's edge and face an index designates (1 when given), the faces around an entity
// (their count), the box of a body (0, 1 for a null body, else the kit's error).
int lecture_objet_acis(int mode, int element, int* index, int* face_mode, EDGE** edge, FACE** face);
int lecture_liste_face(ENTITY* entity, ENTITY_LIST& list);
int lecture_boite_body(BODY* body, double* box);
// A new body, the caller's, made from a non-solid element (surfaces, patches, polygons); 0 or
// an error code.
int transforme_surface_body_acis(int element, BODY** body);
struct CARREAU;
// The body of one patch: 0, 1 when the kit failed, or an error of the conversions.
int transforme_carreau_body_acis(CARREAU* patch, BODY** body);
// The closed body of the eight corners of a block (24 doubles): 0 with the body, 3 when the
// corners make no hexahedron or wedge, 1 when the kit refused the construction (no body).
int cree_bloc_acis(double* corners, BODY** body);
// Sheet faces: made single-sided (1 when they were double-sided), made double-sided again, and
// made double-sided with containment 0.
int test_face_2d(BODY* body);
void remet_face_2d(BODY* body);
void change_orientation(BODY* body);

// The kit's console hooks.
int windows_printf(const char* format, ...);
int windows_fprintf(FILE* stream, const char* format, ...);
int windows_fflush(FILE* stream);
int windows_putchar(int c);
int windows_putc(int c, FILE* stream);
[[noreturn]] void windows_exit(int status);
