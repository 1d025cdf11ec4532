#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class TDataComboBox;
class TImgSpeedBtn;
class TIntInput;
class TMyCheckBox;
class TMyImageList;
struct TMediumInfo;

// Chooses a range of media by their numbers: "Von" prefix and number, a
// check box, "bis" prefix and number, with buttons that jump to the first
// and last number or prefix. While the box is clear the range is a single
// medium. The control only shows and reports values; its owner decides
// which medium a number means and what the buttons and keys do.
class TQDLKassVonBis : public QWidget
{
    Q_OBJECT

public:
    explicit TQDLKassVonBis(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool Praefix() const { return m_praefix; }
    void SetPraefix(bool value);
    QString Trenner() const { return m_trenner; }
    void SetTrenner(const QString &value);
    int LeadingZeros() const { return m_leadingZeros; }
    void SetLeadingZeros(int value);
    // 1 to 6 digits; the inputs' maximum becomes 9 ... 999999 (0 otherwise).
    int MaxLength() const;
    void SetMaxLength(int digits);
    bool Checked() const;
    void SetChecked(bool value);
    bool VertCenter() const { return m_vertCenter; }
    void SetVertCenter(bool value);
    void SetImages(const TMyImageList *images);
    void SetButtonImages(int nrFirst, int praeFirst, int praeLast, int nrLast);

    QString FromPrefix() const;
    QString ToPrefix() const;
    int FromNumber() const;
    int ToNumber() const;
    void SetFromPrefix(const QString &text);
    void SetToPrefix(const QString &text);
    void SetFromNumber(int value);
    void SetToNumber(int value);
    void SetPrefixItems(const QStringList &items);
    void SetRangeFrom(TMediumInfo *medium);
    void SetRangeTo(TMediumInfo *medium);

    TMediumInfo *FromMedium = nullptr;
    TMediumInfo *ToMedium = nullptr;

    // Every event but OnChange is followed by OnChange.
    TNotifyEvent OnChange;
    TNotifyEvent OnCheckChange;
    TNotifyEvent OnFromChange;
    TNotifyEvent OnToChange;
    std::function<void(QObject *sender, int direction)> OnFromClick;
    std::function<void(QObject *sender, int direction)> OnToClick;
    TNotifyEvent OnFirstNrClick;
    TNotifyEvent OnFirstChClick;
    TNotifyEvent OnLastNrClick;
    TNotifyEvent OnLastChClick;

    QLabel *LblVon;
    TImgSpeedBtn *BtnNrFirst;
    TImgSpeedBtn *BtnPraeFirst;
    TDataComboBox *CBVonPraefix;
    QLabel *LblVonTrenner;
    TIntInput *EdtVonNummer;
    TMyCheckBox *CBBis;
    QLabel *LblBis;
    TDataComboBox *CBBisPraefix;
    QLabel *LblBisTrenner;
    TIntInput *EdtBisNummer;
    TImgSpeedBtn *BtnPraeLast;
    TImgSpeedBtn *BtnNrLast;

    // Wide enough for numbers of the digit count whole.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ArrangeControls();
    int shownDigits() const;
    // The labels, check box and buttons beside the four inputs.
    int fixedWidth() const;
    void RangeSwitch();
    void UpdateEnabled();
    void fire(const TNotifyEvent &event);
    void NumberKeyUp(bool from, int key, Qt::KeyboardModifiers shift);

    QString m_caption;
    bool m_praefix = false;
    QString m_trenner = QStringLiteral("-");
    int m_leadingZeros = 0;
    bool m_vertCenter = false;
};

// What the print window's range controls do when the user types a number,
// steps with the arrows, presses the buttons for the first and last medium
// (of a prefix) or turns the end on: the ends take the media asked for in
// the order of medium numbers, the end never before the start. OnChange
// stays the owner's, who counts and shows the range.
void WireMediumRange(TQDLKassVonBis *range);
