#pragma once

#include "EventGuard.h"

#include <QPoint>
#include <QTreeWidget>

#include <functional>

// The classification tree: the classes in rank order as top nodes, each
// listing its recordings when first expanded. A node carries its class's or
// recording's number (data role Qt::UserRole) and its level (Qt::UserRole +
// 1: 0 class, 2 recording). Dragging a class onto another one is the tree's
// own, from the mouse events of its viewport, as in the place trees.
class TClassTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TClassTreeView(QWidget *parent = nullptr);

    static int LevelOf(const QTreeWidgetItem *item);
    static qint32 NumberOf(const QTreeWidgetItem *item);
    QTreeWidgetItem *ClassNode(qint32 number) const;

    // A class dropped onto another class.
    std::function<void(qint32 dragged, qint32 onto)> OnDrop;

protected:
    bool viewportEvent(QEvent *event) override;

private:
    QTreeWidgetItem *m_pressed = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
};
