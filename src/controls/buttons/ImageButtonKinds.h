#pragma once

#include <QString>

#include <array>

// The 78 kinds of the program's buttons. Each kind other than bkCustom gives
// a button its caption, its modal result, its default or cancel role and the
// picture with index kind - 1 in the standard button image lists.
enum TImgButtonKind : int {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll,
    bkBack,
    bkExit,
    bkDelete,
    bkErase,
    bkNew,
    bkEdit,
    bkInfo,
    bkHelpNew,
    bkColor,
    bkQuestion,
    bkChkMarkGreen,
    bkChkMarkYellow,
    bkArrowUp,
    bkArrowDown,
    bkArrowLeft,
    bkArrowRight,
    bkPrinter,
    bkPrntChoise,
    bkPrntProp,
    bkStartPrint,
    bkOptions,
    bkFont,
    bkArrowTop,
    bkArrowBottom,
    bkFileNew,
    bkFileOpen,
    bkFileSave,
    bkFileAs,
    bkUndo,
    bkCut,
    bkCopy,
    bkPaste,
    bkArrowStart,
    bkArrowEnd,
    bkEditDelete,
    bkRedo,
    bkRefresh,
    bkAlphaSort,
    bkFolderNew,
    bkFolderFind,
    bkHelpContext,
    bkOptions2,
    bkOptions3,
    bkGoBack,
    bkImage,
    bkImageAdd,
    bkImageDel,
    bkImageEdit,
    bkScanner,
    bkDblArrowLeft,
    bkDblArrowRight,
    bkDblArrowUp,
    bkDblArrowDown,
    bkZoomIn,
    bkZoomOut,
    bkYellowStar,
    bkBlueChkMark,
    bkRefresh2,
    bkRefresh3,
    bkReplace,
    bkYellowRefresh,
    bkDownload1,
    bkDownload2,
    bkThumbUp,
    bkThumbDown,
    bkTools,
    bkAction,
};

inline constexpr int ImgButtonKindCount = 78;

// Modal results (the values every form compares with).
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

struct ImgButtonKindInfo
{
    const char *name; // "bkOK": for messages and tests
    const char *caption; // UTF-8
    int modalResult;
    // The freedesktop icon name the user's theme is asked for; empty where
    // the freedesktop icon names have nothing that fits, so our own picture shows.
    const char *iconName;
};

// Out-of-range kinds give the bkCustom entry.
const ImgButtonKindInfo &KindInfo(TImgButtonKind kind);
QString KindCaption(TImgButtonKind kind);
int KindModalResult(TImgButtonKind kind);
QString KindIconName(TImgButtonKind kind);
// bkOK and bkYes make a button the default button, bkCancel and bkNo the
// cancel button.
inline bool KindIsDefault(TImgButtonKind kind)
{
    return kind == bkOK || kind == bkYes;
}
inline bool KindIsCancel(TImgButtonKind kind)
{
    return kind == bkCancel || kind == bkNo;
}
// Index of the kind's picture in the standard lists; -1 for bkCustom.
inline int KindImageIndex(TImgButtonKind kind)
{
    return int(kind) - 1;
}
