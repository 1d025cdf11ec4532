#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"
#include "OwnEnabled.h"

#include <QFrame>

#include <functional>

class MaskedImageList;
class TImgSpeedBtn;
class TMyComboBox;
class TMyComboBoxStrings;
class TPicChoiseBox;

using TNotifyPic = std::function<void(TPicChoiseBox *sender, int &picNr, bool &changed)>;

// Picks a pictogram by its picture: a small combo box of pictogram numbers
// drawn as their images, and two buttons beside it that let the form make a
// new pictogram and edit the shown one.
class TPicChoiseBox : public QFrame, public TOwnEnabled
{
    Q_OBJECT

public:
    explicit TPicChoiseBox(QWidget *parent = nullptr);

    // Each item's object is a pictogram number, its text the number.
    TMyComboBoxStrings &Items();
    // -1 when nothing is selected.
    int GetPicNr() const;
    // No item is selected when none carries the number.
    void SetPicNr(int picNr);
    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool value) override;

    // Not owned; the image of pictogram n is n + PicSystem.
    const MaskedImageList *ImageList = nullptr;
    int PicSystem = 0;
    bool NewStyle() const { return m_newStyle; }
    void SetNewStyle(bool value);

    TMyComboBox *ComboBox() const { return m_combo; }
    TImgSpeedBtn *NewButton() const { return m_btnNew; }
    TImgSpeedBtn *EditButton() const { return m_btnEdit; }

    TNotifyEvent OnChange;
    TNotifyPic OnNewPic;
    TNotifyPic OnEditPic;

    void NewPic();
    void EditPic();

    // The box keeps the size of its buttons; a layout must give it that.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawItem(int index, const QRect &rect, TOwnerDrawState state);

    TMyComboBox *m_combo;
    TImgSpeedBtn *m_btnNew;
    TImgSpeedBtn *m_btnEdit;
    bool m_enabled = true;
    bool m_newStyle = true;
};
