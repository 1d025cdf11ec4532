#pragma once

#include "ListPage.h"
#include "MediaModel.h"
#include "TFont.h"
#include "TVarSet.h"

class QPainter;
class TPrinter;
struct TAufnInfo;
struct TMediumInfo;

// What a table of contents prints: the chosen fields, the margins, the
// person and keyword limits (0: all), the three options and the six fonts.
struct TContentsOptions
{
    TVarSet Fields = nullptr;
    double MarginLeft = 0;
    double MarginRight = 0;
    int PersonLimit = 0;
    int KeywordLimit = 0;
    bool SkipEmpty = false; // "Bei leeren Angaben keine Bezeichnungen ausgeben"
    bool TitleFrame = false; // "Rahmen um Titel-Infos"
    bool NewPagePerRecording = false; // "Für jede Aufnahme eine neue Seite beginnen"
    TFont NumberFont { QStringLiteral("Arial"), 14, fsBold, 0 };
    TFont PositionFont { QStringLiteral("Arial"), 12, fsItalic, 0 };
    TFont LabelFont { QStringLiteral("Times New Roman"), 10, 0, 0 };
    TFont ValueFont { QStringLiteral("Arial"), 10, 0, 0 };
    TFont ContentFont { QStringLiteral("Arial"), 10, 0, 0 };
    TFont CommentFont { QStringLiteral("Arial"), 10, fsItalic, 0 };
    // Only media of these kinds are printed and counted.
    TMediumKinds Kinds = AllMediumKinds;
};

// Where a table of contents is drawn: a preview, which stops at the first
// block that would need another page, or the printer, whose pages follow
// the page selection.
class TContentsSheet
{
public:
    virtual ~TContentsSheet() = default;
    // The painter of the current page; nullptr when it is not printed.
    virtual QPainter *Painter() = 0;
    virtual bool IsPreview() const = 0;
    // Ends the current page (its footer when printed) and starts the next.
    virtual void NextPage(const TListPage &page) = 0;
    virtual bool Stopped() const = 0;
};

// The preview's sheet: every drawing goes to the painter.
class TPreviewContentsSheet : public TContentsSheet
{
public:
    explicit TPreviewContentsSheet(QPainter &painter)
        : m_painter(painter)
    { }
    QPainter *Painter() override { return &m_painter; }
    bool IsPreview() const override { return true; }
    void NextPage(const TListPage &) override { }
    bool Stopped() const override { return false; }

private:
    QPainter &m_painter;
};

// The header and the recording blocks of one medium; a preview ends at
// the first block that needs a new page, marked "[Informationen nicht
// vollständig ausgedruckt!]".
void DrawMediumContents(
    TContentsSheet &sheet, const TListPage &page, const TMediumInfo *medium, const TContentsOptions &options);
// The page frame of the contents, for the printer or a preview page.
TListPage ContentsPage(TPrinter &printer, const TContentsOptions &options);
TListPage ContentsPreviewPage(const QRect &pageUnits, const TContentsOptions &options);

// The media from `from` to `to` in number order whose kind is chosen, in
// one document ("Inhalt des Mediums ..." for one medium): each medium
// starts a new sheet and counts its pages from 1. False when no medium of
// the range qualifies (nothing printed).
bool PrintContents(
    TPrinter &printer, const TMediumInfo *from, const TMediumInfo *to, const TContentsOptions &options);
// The media the contents would print.
std::vector<const TMediumInfo *> ContentsMedia(
    const TMediumInfo *from, const TMediumInfo *to, TMediumKinds kinds);
