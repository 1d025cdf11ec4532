#pragma once

#include "EventGuard.h"

#include <QByteArray>
#include <QList>
#include <QListWidget>
#include <QString>

#include <functional>
#include <optional>

class MaskedImageList;
class TDynSet;
class TMyMemIniFile;
class TFilterBox;

using TFilterBoxGetItemText = std::function<void(TFilterBox *sender, void *ptr, QString &text)>;
using TFilterBoxGetSelItem = std::function<void(TFilterBox *sender, void *ptr, int &nr)>;
using TFilterBoxSetSelItem = std::function<void(TFilterBox *sender, int nr, void *&ptr)>;
using TFilterBoxGetImageIndex = std::function<void(TFilterBox *sender, void *ptr, int &imageIndex)>;

// The multi-select list with which filters choose the categories, classes,
// locations and the like that they admit. Every item looks like a small
// button, on (raised, green, tick) or off (sunken, red, cross), and a click
// toggles it. Each item carries a record pointer of its form; the form maps
// records to numbers through OnGetSelItem and OnSetSelItem, so that the
// selection goes to the search as a TDynSet and into the database settings.
//
// Stored form: section = the owner form's name, key = prefix + the box's
// name, value = the hexadecimal bytes of the count of selected items and
// their numbers, each as a value tag (2: one signed byte, 3: two bytes,
// 4: four bytes, little-endian) and the value. No value means "all".
class TFilterBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TFilterBox(QWidget *parent = nullptr);

    void AddItem(const QString &text, void *ptr);
    void *ItemObject(int index) const;
    // The index of the first item carrying the object; -1 when none does.
    int IndexOfObject(const void *ptr) const;
    // The number the selection stores for an item (OnGetSelItem, else the index).
    int ItemNumber(int index) const;
    // The text drawn for an item: trimmed, "(ohne Angabe)" when blank, then
    // OnGetItemText.
    QString DisplayText(int index) const;

    bool IsSelected(int index) const;
    void SetSelected(int index, bool value);
    void GetSelection(TDynSet &set) const;
    void SelectAll(bool value);

    // A stored value is checked whole before anything is applied: a damaged
    // one (unknown tag, cut short, a negative count) selects every item, as
    // a missing one does. Returns false only for a damaged value.
    bool LoadSelection(const TMyMemIniFile &ini, const QString &prefix);
    void SaveSelection(TMyMemIniFile &ini, const QString &prefix) const;

    // Repaints with the new pictures; the list is not owned.
    void SetImages(const MaskedImageList *images);
    const MaskedImageList *Images() const { return m_images; }

    TFilterBoxGetItemText OnGetItemText;
    TFilterBoxGetSelItem OnGetSelItem;
    TFilterBoxSetSelItem OnSetSelItem;
    TFilterBoxGetImageIndex OnGetImageIndex;

    // The stream of a selection and its reading; exposed for the tests of
    // the stored form.
    static QByteArray EncodeSelection(const QList<int> &numbers);
    static std::optional<QList<int>> DecodeSelection(const QByteArray &bytes);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class FilterBoxDelegate;
    QString settingsSection() const;

    const MaskedImageList *m_images = nullptr;
};
