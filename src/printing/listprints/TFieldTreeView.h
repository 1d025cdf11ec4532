#pragma once

#include "InfoFieldTree.h"

#include <QTreeWidget>

#include <functional>

// The check-box tree of the information fields (TVInhalt, TVMZListe): a
// view over a field tree whose clicks follow the tree's rules (a group
// takes all its fields, the states up to the root are recomputed) and
// whose choice is read back into the set after every click.
class TFieldTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    TFieldTreeView(TFieldTreeKind kind, QWidget *parent = nullptr);
    ~TFieldTreeView() override;

    // Built again from the open database (its user infos and extra texts),
    // then the set is applied; to be called at every opening.
    void Rebuild(TVarSet fields);
    // The checked fields, also after every click.
    TVarSet Fields() const { return m_fields; }
    const TFieldTree &Tree() const { return m_tree; }
    // Clicks a node as the mouse does.
    void Toggle(QTreeWidgetItem *item);
    QTreeWidgetItem *ItemOfField(int number) const;

    std::function<void()> OnChange;

private:
    void show(QTreeWidgetItem *item, const TFieldNode *node);
    void refresh();

    TFieldTree m_tree;
    TFieldTreeKind m_kind;
    TVarSet m_fields = nullptr;
    bool m_updating = false;
};
