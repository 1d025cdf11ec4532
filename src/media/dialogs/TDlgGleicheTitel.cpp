/*
 * Lets the user pick one of several recordings that are passed in as a list. Each tree row carries
 * a pointer to its recording, and the selected row drives everything else: the two info grids and
 * whether the OK button is enabled. ShowSameTitles runs the dialog modally and hands the selected
 * pointer to the caller. The recordings stay in the caller's list, which must outlive the dialog.
 */
#include "TDlgGleicheTitel.h"

#include "DisplayTexts.h"
#include "EventGuard.h"
#include "FormHelpers.h"
#include "ImageButtonKinds.h"
#include "QuickInfoGrids.h"
#include "TAufnInfo.h"
#include "TImgButton.h"
#include "TSortList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TDlgGleicheTitel::TDlgGleicheTitel(const QString &title, const TSortList &recordings, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgGleicheTitel"));
    setWindowTitle(QStringLiteral("Gleiche Titel vorhanden ..."));

    LbInfo = new QLabel(this);
    LbInfo->setObjectName(QStringLiteral("LbInfo"));
    LbInfo->setText(
        QStringLiteral("Den neu eingegebenen Titel\n\"%1\"\ngibt es vermutlich schon:").arg(title));
    // Plain text keeps a typed title with characters such as < or & from being read as markup.
    LbInfo->setTextFormat(Qt::PlainText);
    LbInfo->setWordWrap(true);

    LVTitel = new QTreeWidget(this);
    LVTitel->setObjectName(QStringLiteral("LVTitel"));
    LVTitel->setColumnCount(2);
    LVTitel->setHeaderLabels({ QStringLiteral("Medium"), QStringLiteral("Titel") });
    LVTitel->setRootIsDecorated(false);
    // Rows stay in the order of the given list, and the header does not react to clicks.
    LVTitel->setSortingEnabled(false);
    LVTitel->header()->setSectionsClickable(false);
    LVTitel->setColumnWidth(0, 150);
    LVTitel->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < recordings.Count(); ++i) {
        TAufnInfo *recording = recordings.Item<TAufnInfo>(i);
        auto *item = new QTreeWidgetItem(LVTitel,
            { RecordingColumnText(100, recording, false, false),
                RecordingColumnText(107, recording, false, false) });
        // The row stores the bare pointer; SelectedRecording casts it back to TAufnInfo, so no
        // other type may be stored here.
        SetItemData(item, recording);
    }

    PCInfos = new QTabWidget(this);
    PCInfos->setObjectName(QStringLiteral("PCInfos"));
    // The grids hide and show themselves as they are filled, so each sits
    // on a page of its own rather than being the page.
    const auto addPage = [this](const char *name, const QString &caption) {
        auto *page = new QWidget(PCInfos);
        auto *grid = new TInfoGrid(page);
        grid->setObjectName(QString::fromLatin1(name));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(grid);
        layout->addStretch();
        PCInfos->addTab(page, caption);
        return grid;
    };
    SGMedien = addPage("SGMedien", QStringLiteral("Medien-Infos"));
    SGTitel = addPage("SGTitel", QStringLiteral("Titel-Infos"));

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&Informationen von markiertem Titel übernehmen"));
    BtnAbbruch = new TImgButton(bkCancel, this);
    BtnAbbruch->setObjectName(QStringLiteral("BtnAbbruch"));
    BtnAbbruch->SetCaption(QStringLiteral("&Keine Übernahme der Informationen"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnOK);
    buttons->addStretch();
    buttons->addWidget(BtnAbbruch);
    auto *column = new QVBoxLayout(this);
    column->addWidget(LbInfo);
    column->addWidget(LVTitel, 1);
    column->addWidget(PCInfos, 2);
    column->addLayout(buttons);
    resize(560, 520);

    Connect(LVTitel, &QTreeWidget::itemSelectionChanged, this, &TDlgGleicheTitel::SelectionChanged);
    // A double-click ends the dialog like OK, but only with a row selected, so an OK result comes
    // with a recording.
    Connect(LVTitel, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (SelectedRecording())
            done(mrOk);
    });
    // The first row is preselected so that the grids show something at once; with an empty list
    // there is no first row.
    if (QTreeWidgetItem *first = LVTitel->topLevelItem(0)) {
        LVTitel->setCurrentItem(first);
        first->setSelected(true);
    }
    // Called directly because an empty list sends no selection signal, and OK must then be
    // disabled and the grids filled for no recording.
    SelectionChanged();
}

// Null when no row is selected; single selection means there is at most one.
TAufnInfo *TDlgGleicheTitel::SelectedRecording() const
{
    const QList<QTreeWidgetItem *> selected = LVTitel->selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<TAufnInfo *>(ItemData(selected.first()));
}

void TDlgGleicheTitel::SelectionChanged()
{
    TAufnInfo *recording = SelectedRecording();
    BtnOK->setEnabled(recording != nullptr);
    // Without a recording there is no medium to read, so both grids are given null.
    FillMediumInfoGrid(SGMedien, recording ? recording->Medium : nullptr);
    FillRecordingInfoGrid(SGTitel, recording, nullptr);
}

bool ShowSameTitles(const QString &title, const TSortList &recordings, TAufnInfo *&chosen)
{
    QApplication::beep();
    TDlgGleicheTitel dialog(title, recordings, ApplicationMainForm());
    CenterOnMainForm(&dialog);
    // The selection is checked as well as the result, so `chosen` is written only with a real
    // recording.
    if (dialog.exec() != mrOk || !dialog.SelectedRecording())
        return false;
    // The pointer refers to the caller's recording, not to the dialog, so it stays usable after
    // the dialog is destroyed on return.
    chosen = dialog.SelectedRecording();
    return true;
}
