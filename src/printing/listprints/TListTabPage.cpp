/*
 * Gives a tab page its range of media and its margin fields. The range control is either the
 * page's own or one shared by several pages: ShareRange swaps the pointer, and TakeSharedControls
 * moves the control here and points its OnChange at this page. User input then sets FromMedium and
 * ToMedium, runs changed and tells the window, while From and To hand the result to the print.
 */
#include "TListTabPage.h"

#include "DatabaseSettings.h"
#include "EventGuard.h"
#include "TMyMemIniFile.h"
#include "TQDLKassVonBis.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

TListTabPage::TListTabPage(QWidget *parent)
    : QWidget(parent)
    , KassVonBis2(new TQDLKassVonBis(this))
    , m_rangeHost(new QWidget(this))
{
    m_rangeHost->setObjectName(QStringLiteral("PnRangeHost"));
    // The range is one row high, whatever room the tab has.
    m_rangeHost->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *hostLayout = new QVBoxLayout(m_rangeHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    KassVonBis2->setObjectName(QStringLiteral("KassVonBis2"));
    KassVonBis2->SetCaption(QStringLiteral("Drucken der folgenden Medien: "));
    KassVonBis2->setMinimumHeight(KassVonBis2->sizeHint().height());
    adopt(m_rangeHost, KassVonBis2);
    wireRange();
}

void TListTabPage::wireRange()
{
    TQDLKassVonBis *range = KassVonBis2;
    WireMediumRange(range);
    // The callback holds this page, so a shared control reports to the page that wired it last.
    // Typed numbers need not exist; NearestMedium turns them into media before changed runs.
    range->OnChange = [this, range](QObject *) {
        range->FromMedium = NearestMedium(range->FromPrefix(), range->FromNumber());
        range->ToMedium = NearestMedium(range->ToPrefix(), range->ToNumber());
        changed();
        if (OnRangeChanged)
            OnRangeChanged();
    };
}

void TListTabPage::ShareRange(TQDLKassVonBis *range)
{
    share(KassVonBis2, range);
}

void TListTabPage::TakeSharedControls()
{
    adopt(m_rangeHost, KassVonBis2);
    wireRange();
}

void TListTabPage::adopt(QWidget *host, QWidget *control)
{
    // A control already in place is left alone. Otherwise setParent hides the widget, so it has to
    // be shown again afterwards.
    if (control->parentWidget() == host)
        return;
    control->setParent(host);
    host->layout()->addWidget(control);
    control->show();
}

void TListTabPage::DatabaseOpened()
{
    KassVonBis2->SetPraefix(DatabaseSettings.Prefix);
    KassVonBis2->SetTrenner(DatabaseSettings.Separator);
    KassVonBis2->SetMaxLength(DatabaseSettings.Digits);
    KassVonBis2->SetLeadingZeros(DatabaseSettings.LeadingZeros ? DatabaseSettings.Digits : 0);
    KassVonBis2->SetPrefixItems(DatabaseSettings.Prefix ? MediumPrefixes() : QStringList());
    // A range the control already holds is kept; an end without a medium gets the current medium,
    // or the first one when none is current.
    TMediumInfo *current = CurrentMedium ? CurrentMedium : FirstMedium();
    SetRange(KassVonBis2->FromMedium ? KassVonBis2->FromMedium : current,
        KassVonBis2->ToMedium ? KassVonBis2->ToMedium : current);
}

const TMediumInfo *TListTabPage::From() const
{
    return KassVonBis2->FromMedium;
}

const TMediumInfo *TListTabPage::To() const
{
    // With the box unchecked the range is a single medium, whatever ToMedium still holds.
    return KassVonBis2->Checked() ? KassVonBis2->ToMedium : KassVonBis2->FromMedium;
}

void TListTabPage::SetRange(TMediumInfo *from, TMediumInfo *to)
{
    KassVonBis2->SetRangeFrom(from);
    KassVonBis2->SetRangeTo(to);
    // The box is only ever switched on here. If it stays checked for two equal ends, To still
    // returns the same medium as From.
    if (from != to)
        KassVonBis2->SetChecked(true);
    // The control's own handlers look the typed numbers up again; the
    // media given are the range.
    KassVonBis2->FromMedium = from;
    KassVonBis2->ToMedium = to;
    changed();
}

QWidget *TListTabPage::marginRow(
    const char *leftName, const char *rightName, QDoubleSpinBox *&left, QDoubleSpinBox *&right)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto make = [this, row](const char *name) {
        auto *box = new QDoubleSpinBox(row);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(0, 100);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" mm"));
        Connect(box, &QDoubleSpinBox::valueChanged, this, [this] { changed(); });
        return box;
    };
    left = make(leftName);
    right = make(rightName);
    layout->addWidget(new QLabel(QStringLiteral("Rand links:"), row));
    layout->addWidget(left);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Rand rechts:"), row));
    layout->addWidget(right);
    layout->addStretch(1);
    return row;
}

void TListTabPage::loadMargins(const QString &section, const QString &leftKey, const QString &rightKey,
    QDoubleSpinBox *left, QDoubleSpinBox *right)
{
    if (!DatabaseIni)
        return;
    // A stored 1250 shows as 12.5 mm; a missing key gives 0. A value that differs from the one
    // shown also triggers changed.
    left->setValue(DatabaseIni->ReadInteger(section, leftKey, 0) / 100.0);
    right->setValue(DatabaseIni->ReadInteger(section, rightKey, 0) / 100.0);
}

void TListTabPage::saveMargins(const QString &section, const QString &leftKey, const QString &rightKey,
    const QDoubleSpinBox *left, const QDoubleSpinBox *right)
{
    if (!DatabaseIni)
        return;
    // Rounding is needed because 2.3 * 100 comes out just below 230 in floating point, and plain
    // truncation would store 229.
    DatabaseIni->WriteInteger(section, leftKey, int(std::lround(left->value() * 100)));
    DatabaseIni->WriteInteger(section, rightKey, int(std::lround(right->value() * 100)));
}
