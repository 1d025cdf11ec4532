#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class TMyTable;
class TSortList;

// A label or inlay layout as the layout lists hold it: its number in its
// layout table and its name.
struct TLayoutInfo
{
    qint32 LfdNr = -1;
    QString Name;
};

// Stands for no layout: number -1, "<nicht angegeben>"; in no list.
extern TLayoutInfo *const NoLayout;

// The page of the loaded layout; loading an inlay layout leaves Typ alone.
struct TPageFormat
{
    int Typ = 0; // labels: 0 back labels only, 1 top labels only, 2 both
    int SeitenFormat = 0; // 0 free, 1 DIN A5, 2 DIN A4
    int SeitenBreite = 0; // 0.01 mm, as every length here
    int SeitenHoehe = 0;
    int Orientierung = 0; // 1: the page turned by -90 degrees
};

// The sheet of folded inlays with their areas A (front), B and C (spines).
struct TInlayFormat
{
    int Hoehe = 0;
    int BreiteA = 0;
    int BreiteB = 0;
    int BreiteC = 0; // 0: no area C
    int MinderungB = 0;
    int MinderungC = 0;
    int Drehung = 0;
    int TextDrehungA = 0;
    int TextDrehungB = 0;
    int TextDrehungC = 0;
    int RandOben = 0;
    int RandLinks = 0;
    int Reihen = 0;
    int Spalten = 0;
    int SpAbst = 0;
    int ReiAbst = 0;
    bool SchnittMarken = false;
    bool KnickMarken = false;
    bool KnickLinien = false;
};

// One kind of label on a sheet: back (spine) labels or top labels.
struct TLabelFormat
{
    int Hoehe = 0;
    int Breite = 0;
    int Spalten = 0;
    int Reihen = 0;
    int RandOben = 0;
    int RandLinks = 0;
    int SpAbst = 0;
    int ReiAbst = 0;
    int HGruppe = 0; // labels side by side in a group
    int VGruppe = 0; // labels one under the other in a group
    bool Gedreht = false;
};

// The tables of the open database: the two print queues and the two layout
// tables, opened shared and registered by OpenLayoutTables.
extern TMyTable *LabelQueueTable;
extern TMyTable *InlayQueueTable;
extern TMyTable *InlayLayoutTable;
extern TMyTable *LabelLayoutTable;

// The layouts of each kind by number (owning) and by name (case ignored).
TSortList &InlayLayoutsByNumber();
TSortList &LabelLayoutsByNumber();
TSortList &InlayLayoutsByName();
TSortList &LabelLayoutsByName();

// The layouts chosen for printing: a listed entry or NoLayout.
extern TLayoutInfo *CurrentInlayLayout;
extern TLayoutInfo *CurrentLabelLayout;

// The values of the layout loaded for editing or printing, shared by the
// layout dialog and the print window.
extern int LoadedInlayLayoutNr; // -1: none loaded
extern int LoadedLabelLayoutNr;
extern QString InlayLayoutName;
extern QString LabelLayoutName;
extern TPageFormat PageFormat;
extern TInlayFormat InlayFormat;
extern TLabelFormat BackLabelFormat;
extern TLabelFormat TopLabelFormat;
// The positions of the "Optionen" design fields of the two layout tables.
extern int InlayOptionsField;
extern int LabelOptionsField;

// Opens prefix + "-Etiketten", "-Einleger", "-EinLayouts" and "-EtiLayouts".
void OpenLayoutTables(const QString &prefix);
// Fills the layout lists (emptied first) and picks the current layouts from
// "Drucken\Einleger" and "Drucken\Etiketten"; one progress step.
void LoadLayoutLists(bool reload);
void LoadInlayLayoutList();
void LoadLabelLayoutList();
// Program end: frees the lists and closes the four tables.
void FreeLayoutLists();

// NoLayout for a number no layout has.
TLayoutInfo *InlayLayoutByNumber(int number);
TLayoutInfo *LabelLayoutByNumber(int number);
TLayoutInfo *AddInlayLayoutInfo(int number, const QString &name);
TLayoutInfo *AddLabelLayoutInfo(int number, const QString &name);

// Load the layout's row into the shared values; false (nothing changed)
// for an unknown number.
bool LoadInlayLayout(int number);
bool LoadLabelLayout(int number);
// Write the shared values into a new row (append) or into the loaded
// layout's row; the layout's number, or -1 when the loaded row is gone. The
// design options are not touched.
int SaveInlayLayout(bool append);
int SaveLabelLayout(bool append);
// Delete the layout with its queue rows (of its own kind only) and free
// the entry.
void DeleteInlayLayout(TLayoutInfo *info);
void DeleteLabelLayout(TLayoutInfo *info);

// Queue a medium (its LfdNr) under a layout, the current one when the
// number names none; a pair already queued is not added again. Return the
// layout used; NoLayout (nothing queued) when the kind has no layout.
TLayoutInfo *QueueMediumForInlay(int layoutNr, int mediumNr);
TLayoutInfo *QueueMediumForLabel(int layoutNr, int mediumNr);
// Removes the medium from both queues, under every layout.
void RemoveMediumFromPrintQueues(int mediumNr);

// The print queue of one layout (inlays or labels), in table order.
std::vector<int> QueuedMedia(bool inlays, int layoutNr);
int QueueRowCount(bool inlays, int layoutNr);
// Queues the media under the layout in one transaction, leaving out pairs
// already there; the rows added (none for a number no layout has).
int QueueMediaForLayout(bool inlays, int layoutNr, const std::vector<int> &mediumNrs);
void RemoveQueueRows(bool inlays, int layoutNr, const std::vector<int> &mediumNrs);
void ClearLayoutQueue(bool inlays, int layoutNr);
// Rows under a number no layout of the kind has (older versions queued
// without a layout) join the layout's queue; a pair already there is
// dropped. The rows that joined.
int AdoptUnknownQueueRows(bool inlays, int layoutNr);
