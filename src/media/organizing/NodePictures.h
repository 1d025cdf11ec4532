#pragma once

#include "OrganizingNodes.h"
#include "TLinkNode.h"

#include <QIcon>

struct TAufnInfo;
struct TKategorie;

// The pictures of the organizing window's tree nodes, as image indexes of
// the pictogram list (`ILPiktogramme`), -1 for none: the built-in images of
// locations, projects, media, keywords, keyword groups, persons and
// classes, and the pictograms of recording categories and person functions.
// A medium shows the built-in medium image, not its own pictogram: that one
// is for its printed labels.
namespace NodePictures {

// The category's pictogram; -1 for none or the unknown category.
int CategoryImage(const TKategorie *category);
int RecordingImage(const TAufnInfo *recording);
// The function's pictogram, its lookup entry's Data counted from the first
// user pictogram; -1 for the none entry and a function that went.
int FunctionImage(int fkt);

int PlaceNodeImage(TPlaceTree tree, const TOrgNode &node);
// Both trees of a page show an entry, recording or group alike.
int LinkNodeImage(TLinkPage page, const TLinkNode &node);
// Level 0 a class, 2 a recording (by number).
int ClassNodeImage(int level, qint32 number);

// The image as an icon, with the used mark drawn on when asked. Each image
// becomes an icon once, and again only after the image itself changed (a
// user pictogram edited, a database opened), so a tree of many nodes shares
// a few icons. A null icon without pictogram list or outside it.
QIcon Icon(int imageIndex, bool usedMark = false);

} // namespace NodePictures
