/*
 * Builds the small modal about dialog and fills it. The constructor makes the fixed layout with
 * empty labels; ShowProgramInfo puts in the texts, centres the dialog on the main form and runs
 * it.
 */
#include "TDlgProgInfos.h"

#include "FontSubstitution.h"
#include "FormHelpers.h"
#include "TImgButton.h"
#include "TMyImageList.h"
#include "VersionInfos.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel *centredLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps characters such as < or & in the version values from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}
} // namespace

TDlgProgInfos::TDlgProgInfos(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgProgInfos"));
    setWindowTitle(QStringLiteral("Infos über ..."));
    setFont(ProgramFont(QStringLiteral("Verdana"), 13));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LbProgName = centredLabel(this, QStringLiteral("LbProgName"));
    LbProgName->setFont(ProgramFont(QStringLiteral("Verdana"), 19));
    LbVersion = centredLabel(this, QStringLiteral("LbVersion"));
    LBCopyright = centredLabel(this, QStringLiteral("LBCopyright"));
    ImgButton1 = new TImgButton(bkOK, this);
    ImgButton1->setObjectName(QStringLiteral("ImgButton1"));
    ImgButton1->SetCaption(QStringLiteral("&OK"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addStretch(1);
    layout->addWidget(LbProgName);
    layout->addSpacing(8);
    layout->addWidget(LbVersion);
    layout->addWidget(LBCopyright);
    layout->addStretch(1);
    layout->addWidget(ImgButton1, 0, Qt::AlignHCenter);
    // Fixed before ShowProgramInfo sets the texts, so long ones wrap within this width rather than
    // widen the dialog. Each side takes the larger value: a size hint of 300 by 200 gives 364 by
    // 200.
    setFixedSize(QSize(364, 188).expandedTo(sizeHint()));
}

bool ShowProgramInfo(const QString &title, const QString &version, QWidget *parent)
{
    TDlgProgInfos dialog(parent ? parent : ApplicationMainForm());
    dialog.LbProgName->setText(title);
    dialog.LbVersion->setText(QStringLiteral("Version: ") + version + QStringLiteral(" (Build: ")
        + VersionInfo(QStringLiteral("FileVersion")) + QLatin1Char(')'));
    dialog.LBCopyright->setText(VersionInfo(QStringLiteral("LegalCopyright")));
    CenterOnMainForm(&dialog);
    return dialog.exec() == QDialog::Accepted;
}
