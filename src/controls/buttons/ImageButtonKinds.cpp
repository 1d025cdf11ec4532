/*
 * Keeps one constant table with the name, caption, modal result and theme icon name of each button
 * kind, and answers lookups from it. The table is read by position, so its rows must stand in the
 * order of TImgButtonKind, and a kind added in the middle of the enum needs its row at the same
 * place here. KindInfo is the single access to the table and does the range check; the other three
 * functions go through it and turn one field into the type the caller wants. Nothing is changed at
 * run time.
 */
#include "ImageButtonKinds.h"

namespace {

// From bkColor on every kind's modal result is its own ordinal.
constexpr std::array<ImgButtonKindInfo, ImgButtonKindCount> Kinds { {
    { "bkCustom", "", 0, "" },
    { "bkOK", "OK", 1, "dialog-ok" },
    { "bkCancel", "Abbrechen", 2, "dialog-cancel" },
    { "bkHelp", "Hilfe", 11, "help-browser" },
    { "bkYes", "Ja", 6, "dialog-ok-apply" },
    { "bkNo", "Nein", 7, "dialog-cancel" },
    { "bkClose", "Schließen", 12, "window-close" },
    { "bkAbort", "Abbrechen", 3, "process-stop" },
    { "bkRetry", "Wiederholen", 4, "view-refresh" },
    { "bkIgnore", "Ignorieren", 5, "" },
    { "bkAll", "Alle", 8, "edit-select-all" },
    { "bkBack", "Zurück", 13, "go-previous" },
    { "bkExit", "Beenden", 14, "application-exit" },
    { "bkDelete", "Entfernen", 15, "list-remove" },
    { "bkErase", "Löschen", 15, "edit-delete" },
    { "bkNew", "Neu", 16, "list-add" },
    { "bkEdit", "Bearbeiten", 17, "document-properties" },
    { "bkInfo", "Infos", 18, "dialog-information" },
    { "bkHelpNew", "Hilfe", 11, "help-contents" },
    { "bkColor", "Farbe", 19, "preferences-desktop-color" },
    { "bkQuestion", "Infos", 20, "help-about" },
    { "bkChkMarkGreen", "", 21, "" },
    { "bkChkMarkYellow", "", 22, "" },
    { "bkArrowUp", "", 23, "go-up" },
    { "bkArrowDown", "", 24, "go-down" },
    { "bkArrowLeft", "", 25, "go-previous" },
    { "bkArrowRight", "", 26, "go-next" },
    { "bkPrinter", "Drucken", 27, "document-print" },
    { "bkPrntChoise", "Drucker auswählen", 28, "printer" },
    { "bkPrntProp", "Drucker einrichten", 29, "document-page-setup" },
    { "bkStartPrint", "Druck starten", 30, "document-print" },
    { "bkOptions", "Optionen", 31, "preferences-system" },
    { "bkFont", "Schrift auswählen", 32, "preferences-desktop-font" },
    { "bkArrowTop", "", 33, "go-top" },
    { "bkArrowBottom", "", 34, "go-bottom" },
    { "bkFileNew", "Neu", 35, "document-new" },
    { "bkFileOpen", "Öffnen... ", 36, "document-open" },
    { "bkFileSave", "Speichern", 37, "document-save" },
    { "bkFileAs", "Speichern unter...", 38, "document-save-as" },
    { "bkUndo", "Rückgängig", 39, "edit-undo" },
    { "bkCut", "Ausschneiden", 40, "edit-cut" },
    { "bkCopy", "Kopieren", 41, "edit-copy" },
    { "bkPaste", "Einfügen", 42, "edit-paste" },
    { "bkArrowStart", "", 43, "go-first" },
    { "bkArrowEnd", "", 44, "go-last" },
    { "bkEditDelete", "Löschen", 45, "edit-delete" },
    { "bkRedo", "Wiederholen", 46, "edit-redo" },
    { "bkRefresh", "Aktualisieren", 47, "view-refresh" },
    { "bkAlphaSort", "Sortieren", 48, "view-sort-ascending" },
    { "bkFolderNew", "Neuen Ordner", 49, "folder-new" },
    { "bkFolderFind", "Ordner auswählen", 50, "folder-open" },
    { "bkHelpContext", "Hilfe-Inhalt", 51, "help-contents" },
    { "bkOptions2", "Optionen", 52, "preferences-other" },
    { "bkOptions3", "Optionen", 53, "" },
    { "bkGoBack", "Zurück", 54, "go-previous" },
    { "bkImage", "Bild", 55, "image-x-generic" },
    { "bkImageAdd", "Bild hizufügen", 56, "" },
    { "bkImageDel", "Bild entfernen", 57, "" },
    { "bkImageEdit", "Bild bearbeiten", 58, "" },
    { "bkScanner", "Scanner", 59, "scanner" },
    { "bkDblArrowLeft", "", 60, "go-first" },
    { "bkDblArrowRight", "", 61, "go-last" },
    { "bkDblArrowUp", "", 62, "go-top" },
    { "bkDblArrowDown", "", 63, "go-bottom" },
    { "bkZoomIn", "Hineinzoomen", 64, "zoom-in" },
    { "bkZoomOut", "Herauszoomen", 65, "zoom-out" },
    { "bkYellowStar", "", 66, "emblem-favorite" },
    { "bkBlueChkMark", "", 67, "" },
    { "bkRefresh2", "Aktualisieren", 68, "view-refresh" },
    { "bkRefresh3", "Aktualisieren", 69, "view-refresh" },
    { "bkReplace", "Ersetzen", 70, "edit-find-replace" },
    { "bkYellowRefresh", "", 71, "" },
    { "bkDownload1", "Download", 72, "" },
    { "bkDownload2", "Download", 73, "" },
    { "bkThumbUp", "Zustimmen", 74, "" },
    { "bkThumbDown", "Ablehnen", 75, "" },
    { "bkTools", "Werkzeuge", 76, "applications-utilities" },
    { "bkAction", "Ausführen", 77, "system-run" },
} };

} // namespace

const ImgButtonKindInfo &KindInfo(TImgButtonKind kind)
{
    // The kind is compared as a plain int because a cast can bring in a number that is no
    // enumerator. With 78 rows, 77 (bkAction) reads the last row, while 78 or -1 reads row 0,
    // bkCustom. The reference points into static storage and stays valid as long as the program
    // runs.
    const int k = int(kind);
    return Kinds[(k >= 0 && k < ImgButtonKindCount) ? k : 0];
}

QString KindCaption(TImgButtonKind kind)
{
    // The captions hold umlauts, as in "Schließen", so they must be decoded as UTF-8. A caption
    // does not identify a kind: bkCancel and bkAbort both read "Abbrechen".
    return QString::fromUtf8(KindInfo(kind).caption);
}

// The results 1 to 8 are those of TModalResult and do not follow the enum order: bkYes is kind 4
// but gives 6, mrYes. Two kinds may share a result, as bkDelete and bkErase share 15. bkCustom
// gives 0, which is mrNone.
int KindModalResult(TImgButtonKind kind)
{
    return KindInfo(kind).modalResult;
}

QString KindIconName(TImgButtonKind kind)
{
    // Icon names are plain ASCII, so Latin-1 is enough. A kind without one, such as bkIgnore,
    // gives an empty string, which makes the picture lists take the built-in picture.
    return QString::fromLatin1(KindInfo(kind).iconName);
}
