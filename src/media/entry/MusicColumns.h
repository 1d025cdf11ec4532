#pragma once

class QTreeWidget;

// The columns of a music list (start, length, title, performer, source,
// GEMA): the start, the length and the GEMA mark as wide as their values,
// the title, the performer and the source sharing the rest of the list's
// width, so that a wide list has no empty room and no column stays at the
// width it had in a narrow one.
void LayOutMusicColumns(QTreeWidget *list);
