#pragma once

#include "EventGuard.h"
#include "OwnEnabled.h"

#include <QFont>
#include <QGroupBox>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QListWidget;
class QAbstractButton;
class TImgButton;
class TImgSpeedBtn;
class TMyTable;
class TCustomSetsBox;

using TDynIntArray = std::vector<qint32>;

using TNotifySetsBoxItem = std::function<void(TCustomSetsBox *sender, TMyTable *table, int &item)>;
using TNotifySetsBoxItemDelete
    = std::function<void(TCustomSetsBox *sender, const QString &itemStr, bool &remove)>;
using TNotifySetsBoxItemLoad = std::function<void(TCustomSetsBox *sender, int itemNr, QString &itemStr)>;
using TNotifySetsBoxDelete = std::function<void(TCustomSetsBox *sender, int itemNr)>;
using TNotifySetsBoxInsert = std::function<void(TCustomSetsBox *sender, int itemNr, int posNr)>;
using TNotifySetsBoxChanged = std::function<void(TCustomSetsBox *sender)>;

// A group box that shows and edits the ordered detail numbers of one master
// record (the keywords or persons of a recording), stored as rows of a link
// table: the master's key values, the entry's position and the detail
// number. The base holds the buttons, the flags and the events; TSetsBox
// adds the list and the tables.
class TCustomSetsBox : public QGroupBox, public TOwnEnabled
{
    Q_OBJECT

public:
    explicit TCustomSetsBox(QWidget *parent = nullptr);
    ~TCustomSetsBox() override;

    virtual void BuildFieldList() = 0;
    virtual void MoveUp() = 0;
    virtual void MoveDown() = 0;
    // The entry text of a detail number: at a target index of 0 or more the
    // text of that entry is replaced; otherwise an unlisted number is
    // inserted before the selected entry (insert) or appended. Answers the
    // entry's index (the current index for a number already listed).
    virtual int AddItem(int detailNr, int targetIndex, bool insert) = 0;
    virtual void UpdateButtons() { }
    virtual void DeleteItem() = 0;
    virtual void EditItem() = 0;
    virtual void ArrangeButtons();
    virtual void UpdateLayout();
    virtual void Clear() = 0;
    virtual void LoadItems(const TDynIntArray &keys, bool asModified) = 0;
    // Nothing happens unless the box is modified. The old links go and the
    // new ones come in one engine transaction: a failure leaves the master's
    // links as they were, and the events fire only once the links are saved.
    virtual void SaveItems(const TDynIntArray &keys) = 0;
    virtual void RefreshTexts() = 0;
    virtual void RedrawTexts() = 0;

    void NewItem() { newItem(false); }
    void InsertNewItem() { newItem(true); }
    void AddItems(const QList<int> &items);

    bool Modified() const { return m_modified; }
    const TDynIntArray &MasterKey() const { return m_masterKey; }

    bool ReadOnly() const { return m_readOnly; }
    virtual void SetReadOnly(bool value);
    bool Sorted() const { return m_sorted; }
    virtual void SetSorted(bool value);
    // Its own flag: the box stays live and shows its caption greyed when off.
    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool value) override;
    void SetShowUpDown(bool value);
    void SetShowAddRemove(bool value);
    int ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int value);
    void SetButtonFont(const QFont &font);
    void SetHintBtnUp(const QString &hint);
    void SetHintBtnDown(const QString &hint);
    void SetHintBtnNew(const QString &hint);
    void SetHintBtnDelete(const QString &hint);
    virtual QString GetHintListBox() const { return QString(); }
    virtual void SetHintListBox(const QString &) { }

    TImgSpeedBtn *BtnUp() const { return m_btnUp; }
    TImgSpeedBtn *BtnDown() const { return m_btnDown; }
    TImgButton *BtnNew() const { return m_btnNew; }
    TImgButton *BtnDelete() const { return m_btnDelete; }

    void *Data = nullptr;
    TNotifySetsBoxChanged OnChanged;
    TNotifySetsBoxItem OnItemNew;
    TNotifySetsBoxItem OnItemEdit;
    TNotifySetsBoxItemDelete OnItemDelete;
    TNotifySetsBoxItemLoad OnItemLoad;
    TNotifySetsBoxDelete OnRecordDelete;
    TNotifySetsBoxInsert OnRecordInsert;

protected:
    void resizeEvent(QResizeEvent *event) override;
    virtual void newItem(bool insert) = 0;
    virtual QRect GetListBounds() const = 0;
    virtual TMyTable *detailTable() const = 0;
    // Sets the modified flag; the first time OnChanged fires.
    void SetModified();
    void showEvent(QShowEvent *event) override;

    TDynIntArray m_masterKey;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_sorted = false;
    bool m_enabled = true;
    bool m_showUpDown = true;
    bool m_showAddRemove = true;
    bool m_itemSelected = false;
    int m_buttonWidth = 0;
    // The key that last went down in the list; a release counts only for it.
    int m_lastKeyDown = 0;

    TImgSpeedBtn *m_btnUp;
    TImgSpeedBtn *m_btnDown;
    TImgButton *m_btnNew;
    TImgButton *m_btnDelete;
};

// The sets box with its list and tables. The tables are either its own,
// made from DatabaseName and the table names, or given from outside
// (SetDetailTable, SetLinkTable) and then neither owned nor freed.
class TSetsBox : public TCustomSetsBox
{
    Q_OBJECT

public:
    explicit TSetsBox(QWidget *parent = nullptr);
    ~TSetsBox() override;

    void BuildFieldList() override;
    void MoveUp() override;
    void MoveDown() override;
    int AddItem(int detailNr, int targetIndex, bool insert) override;
    void UpdateButtons() override;
    void DeleteItem() override;
    void EditItem() override;
    void ArrangeButtons() override;
    void Clear() override;
    void LoadItems(const TDynIntArray &keys, bool asModified) override;
    void SaveItems(const TDynIntArray &keys) override;
    void RefreshTexts() override;
    void RedrawTexts() override;
    void SetReadOnly(bool value) override;
    void SetSorted(bool value) override;
    void SetEnabled(bool value) override;

    QListWidget *ListBox() const { return m_list; }
    int Count() const;
    int ItemNumber(int index) const;
    QString ItemText(int index) const;
    QList<int> ItemNumbers() const;

    void SetDetailTable(TMyTable *table);
    void SetLinkTable(TMyTable *table);
    TMyTable *DetailTable() const { return m_detail; }
    TMyTable *LinkTable() const { return m_link; }

    QString DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString &folder);
    void SetDetailTableName(const QString &name);
    void SetLinkTableName(const QString &name);
    bool Active() const { return m_active; }
    void SetActive(bool value);

    QString FieldNames;
    QString FormatStr;
    int Tab() const { return m_tab; }
    void SetTab(int value);
    QString GetHintListBox() const override;
    void SetHintListBox(const QString &hint) override;

protected:
    void newItem(bool insert) override;
    QRect GetListBounds() const override;
    TMyTable *detailTable() const override { return m_detail; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString entryText(int detailNr);
    int indexOfNumber(int detailNr) const;
    void selectRow(int index);
    void applyReadOnlyAndSorted();
    TMyTable *ownTable(std::unique_ptr<TMyTable> &owned, TMyTable *&current);

    QListWidget *m_list;
    TMyTable *m_detail = nullptr;
    TMyTable *m_link = nullptr;
    std::unique_ptr<TMyTable> m_ownDetail;
    std::unique_ptr<TMyTable> m_ownLink;
    QString m_databaseName;
    bool m_active = false;
    QList<int> m_fields;
    int m_tab = 0;
};
