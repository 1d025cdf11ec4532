/*
 * Sets the resize mode by column index; the last column must not stretch, or GEMA would outgrow
 * its contents.
 */
#include "MusicColumns.h"

#include <QHeaderView>
#include <QTreeWidget>

void LayOutMusicColumns(QTreeWidget *list)
{
    QHeaderView *header = list->header();
    header->setStretchLastSection(false);
    for (const int column : { 0, 1, 5 })
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    for (const int column : { 2, 3, 4 })
        header->setSectionResizeMode(column, QHeaderView::Stretch);
}
