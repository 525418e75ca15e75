// Inside the kit: the side tables of attributes and the carrying of attributes through an
// operation's history.
#pragma once

#include "kit_occt.h"

#include <Standard_Handle.hxx>
#include <TopTools_ListOfShape.hxx>

#include <functional>
#include <vector>

class BRepBuilderAPI_MakeShape;
class BRepTools_History;

namespace kit {

// The attributes of one owner, in the order they were attached; seq orders the owners.
struct AttribList {
    ATTRIB* first = nullptr;
    ATTRIB* last = nullptr;
    long seq = 0;
};

// Every attribute of a body, by the key of its owner (the owner's entity key; the body's own
// under the body). Destroys what is left in it without calling lose.
struct AttribTable {
    std::unordered_map<Key, AttribList, KeyHash> lists;
    long next_seq = 0;
    AttribTable() = default;
    AttribTable(const AttribTable&) = delete;
    AttribTable& operator=(const AttribTable&) = delete;
    ~AttribTable();
};

Key attrib_key(const ENTITY* owner);
// The list of an owner; made when asked (the owner's lists may then hold an empty one), null
// otherwise when it has none.
AttribList* attrib_list(const ENTITY* owner, bool make);
// Every attribute of `from` moved onto `to`, after its own, in their order.
void move_attributes(ENTITY* from, ENTITY* to);
// The attributes of the body, owners in the order of their first attribute.
std::vector<ATTRIB*> attributes_in_order(BODY* body);
// The owners of those attributes, each once, in the same order.
std::vector<ENTITY*> attribute_owners_in_order(BODY* body);
// trans_owner on every attribute of the body.
void transform_attributes(BODY* body, const transf& t);
// Gives each attribute of `from` a make_copy on the owner's counterpart (none when null).
void copy_attributes(BODY* from, const std::function<ENTITY*(const ENTITY*)>& owner_in_copy);

// What an operation made of a sub-shape of its inputs: its images (Modified), maybe none.
using Images = std::function<const TopTools_ListOfShape&(const TopoDS_Shape&)>;
Images images_of(BRepBuilderAPI_MakeShape& algo);
Images images_of(const opencascade::handle<BRepTools_History>& history);
// The history of one step of an operation on the arguments, to compose with
// BRepTools_History::Merge: a sub-shape still in the step's result is unchanged whatever the
// algorithm says (its IsDeleted is not to be trusted), one gone either has images or is removed.
opencascade::handle<BRepTools_History> history_of(const TopTools_ListOfShape& arguments,
                                                  BRepBuilderAPI_MakeShape& algo);

// A new registered body on the result of an operation on the inputs (the blank first), with
// the inputs' attributes carried onto it by the rules of kit_attrib.h. Those are taken off the
// inputs. On failure null, the error recorded, and the inputs as they were.
BODY* carry_to_new_body(const std::vector<BODY*>& inputs, const TopoDS_Shape& result, const Images& images);
// The same in place: the blank's BODY takes the result (a compound of lumps). Its entities
// follow their sub-shapes, a gone one to its first image that no other of its entities holds;
// the tools' attributes and sides come after the blank's, and the tools are deleted. On
// failure the error, and every input as it was.
outcome carry_onto_blank(BODY* blank, const std::vector<BODY*>& tools, const TopoDS_Compound& result,
                         const Images& images);

}  // namespace kit
