/*
 * Builds the tree of printable fields and converts between its check marks and a set of field
 * numbers. BuildFieldTree creates the nodes, with some captions and fields taken from the global
 * DatabaseSettings. ApplyCheckedFields then marks fields from a set, and CollectCheckedFields
 * writes the marks back into one. Fields carry the choice; group states are derived from them
 * through UpdateNodeState.
 */
#include "InfoFieldTree.h"

#include "DatabaseSettings.h"

namespace {

struct FieldEntry
{
    int number;
    const char *caption; // UTF-8
    char only; // 'C' contents only, 'M' multi-line only, 0 both
};

// The list owns the node through a unique_ptr, so the returned pointer and the children's Parent
// pointers stay valid when the vector grows.
TFieldNode *addNode(
    std::vector<std::unique_ptr<TFieldNode>> &list, TFieldNode *parent, const QString &caption, int number)
{
    auto node = std::make_unique<TFieldNode>();
    node->Caption = caption;
    node->Number = number;
    node->Parent = parent;
    list.push_back(std::move(node));
    return list.back().get();
}

TFieldNode *addGroup(TFieldNode *root, const char *caption)
{
    // The number -1 is what makes collect pass over the group itself while still visiting its
    // children.
    return addNode(root->Children, root, QString::fromUtf8(caption), -1);
}

void addFields(TFieldNode *group, TFieldTreeKind kind, std::initializer_list<FieldEntry> entries)
{
    for (const FieldEntry &entry : entries) {
        // An entry marked 'M', such as 71, is dropped from an ftContents tree, and one marked 'C'
        // from an ftMultiLine tree.
        if ((entry.only == 'C' && kind != ftContents) || (entry.only == 'M' && kind != ftMultiLine))
            continue;
        AddFieldNode(group, QString::fromUtf8(entry.caption), entry.number);
    }
}

// Visits a node before its children, which gives the order in which the tree is shown.
void collect(TFieldNode *node, std::vector<TFieldNode *> &out)
{
    if (node->Number >= 0)
        out.push_back(node);
    for (auto &child : node->Children)
        collect(child.get(), out);
}

} // namespace

// The new field starts unchecked. The states of the nodes above it are not refreshed;
// UpdateNodeState has to do that.
TFieldNode *AddFieldNode(TFieldNode *parent, const QString &caption, int number)
{
    TFieldNode *node = addNode(parent->Children, parent, caption, number);
    node->State = 1;
    return node;
}

void BuildFieldTree(TFieldTree &tree, TFieldTreeKind kind)
{
    tree.Kind = kind;
    // Destroys the old nodes, so node pointers obtained earlier become invalid and all check marks
    // are lost. A choice must be applied again after building.
    tree.Roots.clear();
    const TDatabaseSettings &db = DatabaseSettings;

    TFieldNode *media = addNode(tree.Roots, nullptr, QStringLiteral("Medien-Infos"), -1);
    TFieldNode *general = addGroup(media, "Allgemeine Infos");
    addFields(general, kind,
        { { 16, "Medienart", 'C' }, { 18, "Anzahl Titel", 0 }, { 5, "Projekt", 0 }, { 7, "Standort", 0 },
            { 3, "Medium-Titel", 0 }, { 6, "Art", 0 }, { 91, "System", 'C' }, { 96, "Hersteller/Typ", 'C' },
            { 97, "Kapazität/Frei", 'C' } });
    // The number follows the slot, not the position in the tree: if only slot 2 is in use, its
    // field is still 12.
    for (int i = 0; i < 6; ++i) {
        if (db.MediumInfoInUse[size_t(i)])
            AddFieldNode(general, db.MediumInfoName[size_t(i)], 10 + i);
    }
    addFields(general, kind, { { 19, "Piktogramm", 'C' } });
    TFieldNode *cassettes = addGroup(media, "Kassetten");
    addFields(cassettes, kind,
        { { 60, "Länge", 0 }, { 71, "Kapazität", 'M' }, { 72, "Verfügbar", 'M' }, { 73, "Max. frei", 0 },
            { 64, "Videonorm", 0 }, { 74, "Tonspuren", 'C' }, { 61, "System", 'M' },
            { 70, "Hersteller/Typ", 'M' }, { 65, "Tonspur 1", 'M' }, { 66, "Tonspur 2", 'M' },
            { 67, "Tonspur 3", 'M' }, { 68, "Tonspur 4", 'M' }, { 69, "LP-Faktor", 'M' } });
    addFields(addGroup(media, "DVD/CDs"), kind,
        { { 50, "Bezeichnung", 0 }, { 51, "System", 'M' }, { 57, "Hersteller/Typ", 'M' } });
    addFields(addGroup(media, "Extern Medien"), kind,
        { { 40, "Bezeichnung", 0 }, { 41, "System", 'M' }, { 47, "Hersteller/Typ", 'M' },
            { 44, "Kapazität", 'M' }, { 45, "Verfügbar", 'M' }, { 46, "Verzeichnis", 0 } });
    addFields(addGroup(media, "Intern Medien"), kind, { { 30, "Verzeichnis", 0 } });

    TFieldNode *titles = addNode(tree.Roots, nullptr, QStringLiteral("Titel- / Aufnahme-Infos"), -1);
    TFieldNode *titleGeneral = addGroup(titles, "Allgemeine Infos");
    addFields(titleGeneral, kind, { { 109, "Klassifizierung", 0 }, { 108, "Kategorie", 'M' } });
    // The two slots become 118 and 119, again whether or not the other one is in use.
    for (int i = 0; i < 2; ++i) {
        if (db.ExtraInUse[size_t(i)])
            AddFieldNode(titleGeneral, db.ExtraCaption[size_t(i)], 118 + i);
    }
    addFields(titleGeneral, kind,
        { { 120, "Extra Text C (falls verwendet)", 0 }, { 121, "Extra Text D (falls verwendet)", 0 },
            { 122, "Techn. Infos", 'C' }, { 123, "Inhaltsangabe", 'C' }, { 124, "Kommentare/Infos", 'C' } });
    TFieldNode *data = addGroup(titles, "Aufnahme-Daten");
    // Only the caption depends on the format. The number stays 102, so a choice holds for both.
    AddFieldNode(data,
        db.RecordingPositionFormat == 0 ? QStringLiteral("Zählerstand") : QStringLiteral("Zeitindex"), 102);
    addFields(data, kind,
        { { 103, "Aufnahme-Länge", 0 }, { 130, "LongPlay", 0 }, { 106, "Aufnahme-Zeitraum", 0 } });
    addFields(addGroup(titles, "Technische Daten"), kind,
        { { 110, "Aufnahme-Gerät", 0 }, { 114, "Ton-Qualität", 0 }, { 113, "Bild-Qualität", 0 },
            { 112, "Bild-Info", 0 }, { 111, "Ton-Info", 0 }, { 115, "Ton-Kanal A", 0 },
            { 116, "Ton-Kanal B", 0 }, { 117, "Generation", 0 }, { 131, "Löschen?", 'M' } });
    addFields(addGroup(titles, "Aufnahme-Optionen"), kind,
        { { 127, "Bild-Infos", 0 }, { 128, "Ton-Infos", 0 }, { 129, "Extra-Infos", 0 } });
    TFieldNode *keywords = addGroup(titles, "Stichworte");
    // Counting from 1 gives the numbers 181 to 184; the persons below get 171 to 176 in the same
    // way.
    for (int i = 1; i <= 4; ++i)
        AddFieldNode(keywords, QStringLiteral("Stichworte #%1 (falls verwendet)").arg(i), 180 + i);
    TFieldNode *persons = addGroup(titles, "Personen");
    for (int i = 1; i <= 6; ++i)
        AddFieldNode(persons, QStringLiteral("Personen #%1 (falls verwendet)").arg(i), 170 + i);
}

int UpdateNodeState(TFieldNode *node)
{
    bool all = true;
    bool any = false;
    for (auto &child : node->Children) {
        // A child without children keeps its own state. Recomputing it would give 3, since "all"
        // starts out true, and so check every field.
        if (!child->Children.empty())
            UpdateNodeState(child.get());
        // Folds the pressed states onto the plain ones: 4, 5 and 6 count as 1, 2 and 3.
        const int state = child->State > 3 ? child->State - 3 : child->State;
        all = all && state == 3;
        any = any || state >= 2;
    }
    // Children in states 3 and 1 give 2, as does a single child in state 2; only children all in
    // state 3 give 3.
    node->State = all ? 3 : any ? 2 : 1;
    return node->State;
}

// Sets everything below the node but neither the node itself nor its ancestors. Running
// UpdateNodeState on the RootNodeOf result afterwards brings those in line.
void SetChildStates(TFieldNode *node, int state)
{
    for (auto &child : node->Children) {
        child->State = state;
        SetChildStates(child.get(), state);
    }
}

// A root returns itself, and null returns null.
TFieldNode *RootNodeOf(TFieldNode *node)
{
    while (node && node->Parent)
        node = node->Parent;
    return node;
}

// The pointers are owned by the tree and last only until it is rebuilt. They allow changes to
// nodes even though the tree is const, which ApplyCheckedFields uses.
std::vector<TFieldNode *> FieldNodes(const TFieldTree &tree)
{
    std::vector<TFieldNode *> nodes;
    for (const auto &root : tree.Roots)
        collect(root.get(), nodes);
    return nodes;
}

// Searches by number because captions repeat, "System" for one. Groups are not in the list, so -1
// finds nothing.
TFieldNode *FindFieldNode(const TFieldTree &tree, int number)
{
    for (TFieldNode *node : FieldNodes(tree)) {
        if (node->Number == number)
            return node;
    }
    return nullptr;
}

void CollectCheckedFields(const TFieldTree &tree, TVarSet set)
{
    VarSetClear(set);
    for (TFieldNode *node : FieldNodes(tree)) {
        // Only a plain 3 counts, not the pressed 6. Numbers beyond the set's upper bound are left
        // out.
        if (node->State == 3 && node->Number <= VarSetHigh(set))
            VarSetInclude(set, quint16(node->Number));
    }
}

// Overwrites the state of every field. Numbers in the set that have no node here are ignored, so
// collecting into the same set later drops them.
void ApplyCheckedFields(TFieldTree &tree, TVarSet set)
{
    for (TFieldNode *node : FieldNodes(tree))
        node->State = VarSetContains(quint16(node->Number), set) ? 3 : 1;
    // Must follow the loop above, as group states are computed from the fields' new states.
    for (auto &root : tree.Roots)
        UpdateNodeState(root.get());
}
