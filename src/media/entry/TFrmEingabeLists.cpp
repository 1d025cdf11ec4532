// The scene and music lists of the entry window.

#include "TFrmEingabe.h"

#include "DatabaseSettings.h"
#include "TAufnInfo.h"
#include "TDlgMusik.h"
#include "TDlgSzene.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TMusikInfo.h"
#include "TMyEdit.h"
#include "TSortList.h"
#include "TSzeneInfo.h"

#include <QCollator>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Passes the stored frame mode on as a TFrameRateMode together with the position format from the
// settings; FillSceneList uses this for both start and end, so the two columns read alike.
QString scenePosition(double seconds, int frameMode)
{
    return FormatTimeIndex(
        TFrameRateMode(frameMode), DatabaseSettings.ScenePositionFormat, 4, seconds, false);
}

// Lengths have a format setting of their own, so a length can look different from the positions
// beside it in the same row.
QString sceneLength(double seconds, int frameMode)
{
    return FormatTimeIndex(TFrameRateMode(frameMode), DatabaseSettings.SceneLengthFormat, 0, seconds, false);
}

int compareTexts(const QString &a, const QString &b)
{
    // Built on the first call and kept, because sorting the music list calls this for many pairs.
    // With case ignored, "abba" and "ABBA" compare as 0, and the caller's next key decides between
    // them.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

// The order of the music list by its last clicked column.
int compareMusic(const TMusikInfo *a, const TMusikInfo *b, int column)
{
    // A tie in the clicked column passes to the next key, so 0 comes back only when the whole
    // chain of keys for that column is equal.
    int r = 0;
    switch (column) {
    case 1:
        r = compareSeconds(a->Laenge, b->Laenge);
        return r ? r : compareSeconds(a->TimeCode, b->TimeCode);
    case 2:
        r = compareTexts(a->Titel, b->Titel);
        return r ? r : compareSeconds(a->TimeCode, b->TimeCode);
    case 3:
        r = compareTexts(a->Interpret, b->Interpret);
        return r ? r : compareTexts(a->Titel, b->Titel);
    case 4:
        r = compareTexts(a->Quelle, b->Quelle);
        if (!r)
            r = compareTexts(a->Interpret, b->Interpret);
        return r ? r : compareTexts(a->Titel, b->Titel);
    case 5:
        // Titles with the flag set come first: a set and b clear gives -1, the reverse gives 1.
        // Within each half the order is that of column 4.
        if (a->Gema != b->Gema)
            return a->Gema ? -1 : 1;
        r = compareTexts(a->Quelle, b->Quelle);
        if (!r)
            r = compareTexts(a->Interpret, b->Interpret);
        return r ? r : compareTexts(a->Titel, b->Titel);
    // Column 0 and unknown columns sort by start, then by length.
    default:
        r = compareSeconds(a->TimeCode, b->TimeCode);
        return r ? r : compareSeconds(a->Laenge, b->Laenge);
    }
}

// Gives back the pointer that the fill methods stored in the row. Null for no item, which the edit
// and delete methods take as nothing to do.
void *itemData(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).value<void *>() : nullptr;
}

// A new entry starts where the last one still on the recording ends.
template<class TEntry> void startAfterLast(TEntry *entry, TSortList &byTime)
{
    // Walks back from the end of the list past entries marked deleted. If the last one left starts
    // at 600 seconds and is 120 long, the new entry starts at 720. With none left, its TimeCode
    // stays as it was.
    for (int i = byTime.Count() - 1; i >= 0; --i) {
        const auto *last = byTime.Item<TEntry>(i);
        if (!last->Geloescht) {
            entry->TimeCode = last->TimeCode + last->Laenge;
            return;
        }
    }
}

// The question before a scene or music title goes: its kind and its text.
bool confirmDelete(QWidget *owner, const QString &kind, const QString &text)
{
    TExtDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("DlgLoeschen"));
    dialog.Title = QStringLiteral("Bestätigung?");
    dialog.DialogType = mtConfirmation;
    dialog.SetBtnSystem({ mbYes, mbNo });
    dialog.Info = { QStringLiteral("Soll das %s"), QStringLiteral("\"%s\""),
        QStringLiteral("wirklich gelöscht werden?") };
    // The two values fill the two %s in order, kind first. A result other than mrYes counts as a
    // refusal.
    return dialog.ExecuteFmt({ kind, text }) == mrYes;
}

} // namespace

void TFrmEingabe::FillSceneList()
{
    // The rows are rebuilt from the sort list, so the previous current row is gone afterwards and
    // callers must fetch their scene pointer before calling this.
    LVSzenen->clear();
    TSortList &list = FSceneByText ? SzenenByDescription() : SzenenByPosition();
    for (int i = 0; i < list.Count(); ++i) {
        const auto *scene = list.Item<TSzeneInfo>(i);
        // Deleted scenes stay in the sort lists with their mark, so they have to be passed over
        // here.
        if (scene->Geloescht)
            continue;
        auto *item = new QTreeWidgetItem(LVSzenen,
            { scenePosition(scene->TimeCode, FFrameMode),
                scenePosition(scene->TimeCode + scene->Laenge, FFrameMode),
                sceneLength(scene->Laenge, FFrameMode), scene->Beschreibung });
        // The row carries the scene's address as void *, the very type itemData asks the variant
        // for; another pointer type would read back as null. The const is cast away because
        // SceneEdit and SceneDelete change the scene through it.
        item->setData(
            0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(const_cast<TSzeneInfo *>(scene))));
    }
    UpdateListButtons();
}

void TFrmEingabe::FillMusicList()
{
    LVMusik->clear();
    // The titles are gathered in number order and sorted in a copy, so MusikByNumber itself keeps
    // its order whatever column was clicked.
    std::vector<TMusikInfo *> titles;
    TSortList &list = MusikByNumber();
    for (int i = 0; i < list.Count(); ++i) {
        auto *music = list.Item<TMusikInfo>(i);
        if (!music->Geloescht)
            titles.push_back(music);
    }
    const int column = FMusicColumn;
    // The stable sort leaves titles that agree in all compared keys in number order, so refilling
    // the list does not shuffle them.
    std::stable_sort(titles.begin(), titles.end(),
        [column](const TMusikInfo *a, const TMusikInfo *b) { return compareMusic(a, b, column) < 0; });
    for (TMusikInfo *music : titles) {
        auto *item = new QTreeWidgetItem(LVMusik,
            { scenePosition(music->TimeCode, FFrameMode), sceneLength(music->Laenge, FFrameMode),
                music->Titel, music->Interpret, music->Quelle,
                music->Gema ? QStringLiteral("Ja") : QStringLiteral("Nein") });
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(music)));
    }
    UpdateListButtons();
}

void TFrmEingabe::UpdateListButtons()
{
    // A current item alone is not enough: a tree can have a current row that is not selected, and
    // the buttons are to follow the visible selection.
    const bool scene = LVSzenen->currentItem() && LVSzenen->currentItem()->isSelected();
    const bool music = LVMusik->currentItem() && LVMusik->currentItem()->isSelected();
    BtnSzeneAendern->setEnabled(scene);
    BtnSzeneLoeschen->setEnabled(scene);
    BtnMusikAendern->setEnabled(music);
    BtnMusikLoeschen->setEnabled(music);
}

void TFrmEingabe::AfterEntryDialog(bool lengthChangeRequest)
{
    // Reached only after a dialog was accepted, so a cancelled one leaves the window's changed
    // state alone.
    FChanged = true;
    if (lengthChangeRequest) {
        // When the dialog asked for another recording length, the page is opened first so that the
        // focus lands on a visible field.
        OpenPage(TSAufnahme);
        MELaenge->setFocus();
    }
}

void TFrmEingabe::SceneNew()
{
    // Until AddSzeneInfo takes the scene it belongs to this method, which is why the cancelled
    // dialog deletes it. The start is proposed before the dialog opens, so the user sees it and
    // can change it.
    TSzeneInfo *scene = NewSzeneInfo(FRecording);
    startAfterLast(scene, SzenenByPosition());
    TDlgSzene *dialog = SzeneDialog();
    if (!dialog->Execute(scene, EdtTitel->text(), true, TFrameRateMode(FFrameMode), FLength, FStart)) {
        delete scene;
        return;
    }
    AddSzeneInfo(scene);
    FillSceneList();
    AfterEntryDialog(dialog->LengthChangeRequest());
}

void TFrmEingabe::SceneEdit()
{
    // Taken from the row before FillSceneList destroys that row; the scene itself outlives it.
    auto *scene = static_cast<TSzeneInfo *>(itemData(LVSzenen->currentItem()));
    if (!scene)
        return;
    TDlgSzene *dialog = SzeneDialog();
    if (!dialog->Execute(scene, EdtTitel->text(), false, TFrameRateMode(FFrameMode), FLength, FStart))
        return;
    // Marked only once the dialog was accepted.
    scene->Geaendert = true;
    // The lists by time and by text follow the changed entry.
    SzenenByPosition().Resort();
    SzenenByDescription().Resort();
    FillSceneList();
    AfterEntryDialog(dialog->LengthChangeRequest());
}

void TFrmEingabe::MusicNew()
{
    TMusikInfo *music = NewMusikInfo(FRecording);
    // A new title starts with this flag set; the dialog receives it that way.
    music->Gema = true;
    startAfterLast(music, MusikByPosition());
    TDlgMusik *dialog = MusikDialog();
    if (!dialog->Execute(music, EdtTitel->text(), true, TFrameRateMode(FFrameMode), FLength, FStart)) {
        delete music;
        return;
    }
    // From here on the title is no longer this method's to delete.
    AddMusikInfo(music);
    FillMusicList();
    AfterEntryDialog(dialog->LengthChangeRequest());
}

void TFrmEingabe::MusicEdit()
{
    auto *music = static_cast<TMusikInfo *>(itemData(LVMusik->currentItem()));
    if (!music)
        return;
    TDlgMusik *dialog = MusikDialog();
    if (!dialog->Execute(music, EdtTitel->text(), false, TFrameRateMode(FFrameMode), FLength, FStart))
        return;
    music->Geaendert = true;
    // The position list must be in order again before the next MusicNew, since startAfterLast
    // relies on its last entries. The shown order comes from the sort in FillMusicList.
    MusikByPosition().Resort();
    MusikByTitle().Resort();
    FillMusicList();
    AfterEntryDialog(dialog->LengthChangeRequest());
}

void TFrmEingabe::SceneDelete()
{
    auto *scene = static_cast<TSzeneInfo *>(itemData(LVSzenen->currentItem()));
    if (!scene)
        return;
    if (!confirmDelete(this, QStringLiteral("Szene"), scene->Beschreibung))
        return;
    // Only a mark: the scene stays in the lists and in memory, and FillSceneList and
    // startAfterLast skip it from now on.
    scene->Geloescht = true;
    FChanged = true;
    FillSceneList();
}

void TFrmEingabe::MusicDelete()
{
    auto *music = static_cast<TMusikInfo *>(itemData(LVMusik->currentItem()));
    if (!music)
        return;
    if (!confirmDelete(this, QStringLiteral("Musikstück"), music->Titel))
        return;
    music->Geloescht = true;
    FChanged = true;
    // Removing one row cannot upset the order of the others, so the list is not filled again.
    // Deleting the item takes it out of the tree but leaves the title it points to alive.
    delete LVMusik->currentItem();
    // The tree may have moved its current row to a neighbour, so the buttons are worked out anew.
    UpdateListButtons();
}
