#pragma once

#include "EventGuard.h"

#include <QFont>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class TImgSpeedBtn;
class TZorPanel;

// The editor of the simple ordered lookup lists: a caption bar with New,
// Change and Delete, a one-column list whose entries can be edited in
// place, and a rank bar that moves the selected entry up or down, plus a
// popup menu with the same commands and moves to the first and last place.
// The owner creates, checks, changes and deletes entries in its events; the
// control keeps the list, its order and the buttons' state, and sets
// Modified when an entry was deleted or moved.
class TExtListView : public QWidget
{
    Q_OBJECT

public:
    explicit TExtListView(QWidget *parent = nullptr);
    ~TExtListView() override;

    using ChangeEvent = std::function<void(TExtListView *, QListWidgetItem *, bool &accept)>;
    using ClickEvent = std::function<void(TExtListView *, QListWidgetItem *)>;
    using CheckEvent = std::function<void(TExtListView *, QListWidgetItem *, bool &canModify)>;

    ChangeEvent OnNewItem;
    ChangeEvent OnEditItem;
    ChangeEvent OnDeleteItem;
    ClickEvent OnBtnEdit;
    ClickEvent OnClick;
    ClickEvent OnChangeItem;
    CheckEvent OnCanEdit;
    CheckEvent OnCanDelete;
    std::function<void(TExtListView *)> OnBeginEdit;
    std::function<void(TExtListView *)> OnEndEdit;

    // Set whenever an entry is deleted or moved; the owner resets it.
    bool Modified = false;

    QString Caption() const;
    void SetCaption(const QString &caption);
    // The caption follows the name while it still equals the old name.
    void SetName(const QString &name);
    QFont GetCaptionFont() const;
    void SetCaptionFont(const QFont &font);
    QFont GetRankFont() const;
    void SetRankFont(const QFont &font);
    bool ShowCaption() const { return m_showCaption; }
    void SetShowCaption(bool value);
    bool ShowRank() const { return m_showRank; }
    void SetShowRank(bool value);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    bool Editing() const { return m_editing; }

    QListWidget *GetItems() const { return m_list; }
    QListWidgetItem *GetSelected() const;
    // Appends an entry with a caption and the owner's data pointer.
    QListWidgetItem *AddItem(const QString &caption, void *data = nullptr);
    static void *ItemData(const QListWidgetItem *item);

    TImgSpeedBtn *BtnNew() const { return m_btnNew; }
    TImgSpeedBtn *BtnChange() const { return m_btnChange; }
    TImgSpeedBtn *BtnDelete() const { return m_btnDelete; }
    TImgSpeedBtn *BtnUp() const { return m_btnUp; }
    TImgSpeedBtn *BtnDown() const { return m_btnDown; }
    QMenu *PopupMenu() const { return m_popup; }
    TZorPanel *CaptionBar() const { return m_captionBar; }
    TZorPanel *RankBar() const { return m_rankBar; }

    // The commands (buttons, menu items and keys lead here).
    void NewItem();
    void ChangeItem();
    void DeleteItem();
    void MoveUp();
    void MoveDown();
    void MoveToStart();
    void MoveToEnd();
    // Inserts a copy of the selected entry at the target index and deletes
    // the old one.
    void MoveItem(int target);
    // A drop of the selected entry on the row at `row` (-1: below the last).
    void DropOn(int row);

    // Room for each bar's caption beside its buttons and for two rows.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ExtListDelegate;
    friend class ExtListWidget;
    void UpdateLayout();
    void UpdateButtons();
    bool BeginInPlaceEdit(QListWidgetItem *item);
    void EndInPlaceEdit(QListWidgetItem *item, const QString *newText);
    void FinishInPlaceEdit();

    TZorPanel *m_captionBar;
    TZorPanel *m_rankBar;
    TImgSpeedBtn *m_btnNew;
    TImgSpeedBtn *m_btnChange;
    TImgSpeedBtn *m_btnDelete;
    TImgSpeedBtn *m_btnUp;
    TImgSpeedBtn *m_btnDown;
    QListWidget *m_list;
    QMenu *m_popup;
    QAction *m_miNew;
    QAction *m_miChange;
    QAction *m_miDelete;
    QAction *m_miUp;
    QAction *m_miDown;
    QAction *m_miStart;
    QAction *m_miEnd;
    QList<QAction *> m_rankActions;
    bool m_showCaption = true;
    bool m_showRank = true;
    bool m_enabled = true;
    bool m_editing = false;
    // The in-place editor while one is open.
    QPointer<QWidget> m_editor;
};
