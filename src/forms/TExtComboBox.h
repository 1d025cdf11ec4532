#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"

#include <QFrame>

#include <functional>

class QLabel;
class TInfoLabel;
class TImgSpeedBtn;
class TDataComboBox;
class TExtComboBox;
class TLookupClass;
class TMyComboBoxStrings;

using TNotifyExtCBNewItem = std::function<void(TExtComboBox *sender, void *&item)>;

// The labelled choice field of the medium, entry, presets and print windows:
// a caption on the left, a data combo box filled from a lookup list in the
// middle and a small button on the right that makes a new entry of that
// list. Read-only, a plain label shows the chosen value instead of the combo
// box and the button.
class TExtComboBox : public QFrame
{
    Q_OBJECT

public:
    explicit TExtComboBox(QWidget *parent = nullptr);

    TMyComboBoxStrings &Items();
    QString GetText() const;
    void *SelectedData() const;
    // Shows a stored value: nothing happens for the selected data; otherwise
    // it is selected (else the none entry), the changed flag is cleared and
    // OnChange fires (OnChanged does not).
    void SelectData(void *data);
    // The lookup's none entry becomes the box's none object; the items are
    // the none entry, then the entries by name (order true) or by rank.
    void LoadLookup(TLookupClass &lookup, bool order);
    QFont GetCaptionFont() const;

    QString Caption() const;
    void SetCaption(const QString &caption);
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment alignment);
    void SetCaptionFont(const QFont &font);
    void SetValueFont(const QFont &font);
    int Indent() const { return m_indent; }
    void SetIndent(int value);
    bool NewStyle() const { return m_newStyle; }
    void SetNewStyle(bool value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool ShowButton() const { return m_showButton; }
    void SetShowButton(bool value);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);

    TDataComboBox *ComboBox() const { return m_combo; }
    QLabel *CaptionLabel() const { return m_caption; }
    TInfoLabel *ReadOnlyLabel() const { return m_readOnlyLabel; }
    TImgSpeedBtn *NewButton() const { return m_button; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanged;
    TNotifyExtCBNewItem OnNewItem;

    // The new-entry command of the button and of the Insert key.
    void NewEntry();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void userChange();
    void arrange();
    void updateChildren();

    QLabel *m_caption;
    TDataComboBox *m_combo;
    TInfoLabel *m_readOnlyLabel;
    TImgSpeedBtn *m_button;
    int m_indent = 100;
    bool m_newStyle = true;
    bool m_readOnly = false;
    bool m_showButton = true;
    bool m_changed = false;
    bool m_sorted = false;
};
