#pragma once

#include "TVarSet.h"

#include <QString>

#include <memory>
#include <vector>

// The printable values a table of contents and a multi-line list offer,
// as a tree of groups and numbered fields with check states: 1 unchecked,
// 2 partly checked, 3 checked (4 to 6 their pressed look while the mouse
// is held). The print window shows it in its check-box trees; the choice
// is a set of field numbers.
struct TFieldNode
{
    QString Caption;
    int Number = -1; // -1: a group or root node
    int State = 1;
    TFieldNode *Parent = nullptr;
    std::vector<std::unique_ptr<TFieldNode>> Children;
};

enum TFieldTreeKind { ftContents, ftMultiLine };

struct TFieldTree
{
    TFieldTreeKind Kind = ftContents;
    std::vector<std::unique_ptr<TFieldNode>> Roots;
};

// The two roots "Medien-Infos" and "Titel- / Aufnahme-Infos" with their
// groups and fields; the user infos and extra texts of the open database
// only when in use.
void BuildFieldTree(TFieldTree &tree, TFieldTreeKind kind);
TFieldNode *AddFieldNode(TFieldNode *parent, const QString &caption, int number);
// Recomputes the node's state from its children's (deepest first): 3 when
// every child is 3 (also without children), 2 when any is 2 or more, else 1.
int UpdateNodeState(TFieldNode *node);
void SetChildStates(TFieldNode *node, int state);
TFieldNode *RootNodeOf(TFieldNode *node);
// Every field node in tree order.
std::vector<TFieldNode *> FieldNodes(const TFieldTree &tree);
TFieldNode *FindFieldNode(const TFieldTree &tree, int number);
void CollectCheckedFields(const TFieldTree &tree, TVarSet set);
void ApplyCheckedFields(TFieldTree &tree, TVarSet set);
