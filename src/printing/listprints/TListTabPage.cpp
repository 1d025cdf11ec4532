#include "TListTabPage.h"

#include "ChooseFont.h"
#include "DatabaseSettings.h"
#include "TQDLKassVonBis.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

TListTabPage::TListTabPage(QWidget *parent)
    : QWidget(parent)
    , KassVonBis2(new TQDLKassVonBis(this))
{
    KassVonBis2->setObjectName(QStringLiteral("KassVonBis2"));
    KassVonBis2->SetCaption(QStringLiteral("Drucken der folgenden Medien: "));
    KassVonBis2->setMinimumHeight(KassVonBis2->sizeHint().height());
    auto resolve = [this](QObject *) {
        KassVonBis2->FromMedium = NearestMedium(KassVonBis2->FromPrefix(), KassVonBis2->FromNumber());
        KassVonBis2->ToMedium = NearestMedium(KassVonBis2->ToPrefix(), KassVonBis2->ToNumber());
        changed();
    };
    KassVonBis2->OnChange = resolve;
}

void TListTabPage::DatabaseOpened()
{
    KassVonBis2->SetPraefix(DatabaseSettings.Prefix);
    KassVonBis2->SetTrenner(DatabaseSettings.Separator);
    KassVonBis2->SetMaxLength(DatabaseSettings.Digits);
    KassVonBis2->SetLeadingZeros(DatabaseSettings.LeadingZeros ? DatabaseSettings.Digits : 0);
    KassVonBis2->SetPrefixItems(DatabaseSettings.Prefix ? MediumPrefixes() : QStringList());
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
    return KassVonBis2->Checked() ? KassVonBis2->ToMedium : KassVonBis2->FromMedium;
}

void TListTabPage::SetRange(TMediumInfo *from, TMediumInfo *to)
{
    KassVonBis2->SetRangeFrom(from);
    KassVonBis2->SetRangeTo(to);
    KassVonBis2->FromMedium = from;
    KassVonBis2->ToMedium = to;
    if (from != to)
        KassVonBis2->SetChecked(true);
    changed();
}

QPushButton *TListTabPage::fontButton(const char *name, const QString &caption, TFont &font, int minSize,
    int maxSize, QLabel *shown, std::function<void()> after)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    if (shown)
        SetFontCaption(shown, font);
    connect(button, &QPushButton::clicked, this, [this, &font, minSize, maxSize, shown, after] {
        if (!ChooseFont(this, font, minSize, maxSize))
            return;
        if (shown)
            SetFontCaption(shown, font);
        if (after)
            after();
    });
    return button;
}

QDoubleSpinBox *TListTabPage::marginBox(QWidget *parent, const char *name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 100);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { changed(); });
    return box;
}
