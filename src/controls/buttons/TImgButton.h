#pragma once

#include "ImageButtonKinds.h"
#include "StandardButtonImages.h"
#include "TMyImageList.h"

#include <QPointer>
#include <QPushButton>

#include <functional>

class MaskedImageList;

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Opens the help for a context number; installed by the help viewer.
using HelpContextHandler = std::function<void(int context)>;
void SetHelpContextHandler(HelpContextHandler handler);
// The help context of a widget (its "HelpContext" property), 0 when none.
int HelpContextOf(const QWidget *widget);
void SetHelpContext(QWidget *widget, int context);
// Opens the help for the context through the installed handler; false
// when none is installed.
bool OpenHelpContext(int context);

// A list a button draws from: ours (alpha, greyed when disabled) or a
// classic masked list (embossed when disabled). Neither is owned; a TMyImageList
// that goes away is dropped, a MaskedImageList must outlive the button.
struct ButtonImageList
{
    QPointer<const TMyImageList> alpha;
    const MaskedImageList *masked = nullptr;

    ButtonImageList() = default;
    ButtonImageList(const TMyImageList *list);
    ButtonImageList(const MaskedImageList *list);
    bool isSet() const { return alpha || masked; }
    QSize size() const;
    void draw(QPainter &painter, const QPoint &at, int index, bool enabled, const QPalette &palette) const;
};

// The program's push button: a picture beside the caption, taken with the
// caption, modal result and default or cancel role from one of the 78
// kinds, or a picture from any image list. A click with a modal result
// ends its modal dialog with that result; a cancel button is pressed by
// Escape, a default button by Enter.
class TImgButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TImgButton(QWidget *parent = nullptr);
    TImgButton(TImgButtonKind kind, QWidget *parent = nullptr);

    // A button whose default or cancel role or modal result no longer
    // matches its kind reports (and becomes) bkCustom; it keeps showing the
    // kind's picture (as the standard picture of its own index).
    TImgButtonKind Kind() const;
    void SetKind(TImgButtonKind kind);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    bool Default() const { return isDefault(); }
    void SetDefault(bool value) { setDefault(value); }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value);

    bool DefaultImages() const { return m_defaultImages; }
    void SetDefaultImages(bool value);
    TBtnDefaultSize DefaultSize() const { return m_defaultSize; }
    void SetDefaultSize(TBtnDefaultSize size);
    // Setting either list or the enabled index makes the kind bkCustom.
    void SetEnabledImages(ButtonImageList list);
    void SetDisabledImages(ButtonImageList list);
    int EnabledIndex() const { return m_enabledIndex; }
    // A disabled index that equalled the old enabled index follows it.
    void SetEnabledIndex(int index);
    int DisabledIndex() const { return m_disabledIndex; }
    void SetDisabledIndex(int index);

    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout layout);
    // -1 centres picture and caption together.
    int Margin() const { return m_margin; }
    void SetMargin(int margin);
    // -1 spreads the free space evenly.
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing);

    // The picture the button shows now: its list, index and whether it is
    // drawn greyed. The index may lie outside the list (an empty area).
    struct Picture
    {
        ButtonImageList list;
        int index = -1;
        bool enabled = true;
    };
    Picture CurrentPicture() const;
    // The picture area beside the caption; empty without a picture.
    QSize ImageSize() const;
    // Where picture and caption go inside the content rectangle.
    struct ContentLayout
    {
        QRect picture;
        QRect caption;
    };
    ContentLayout LayoutContent(const QRect &client) const;
    // The layout inside the button as it stands (not pressed).
    ContentLayout CurrentLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clickedByUser();
    void makeCustom() { m_kind = bkCustom; }
    void dropKindKeepingPicture();
    void watch(const ButtonImageList &list);
    void watchWindow();

    TImgButtonKind m_kind = bkCustom;
    int m_modalResult = 0;
    bool m_cancel = false;
    bool m_defaultImages = false;
    TBtnDefaultSize m_defaultSize = dsImages18;
    ButtonImageList m_enabledImages;
    ButtonImageList m_disabledImages;
    int m_enabledIndex = -1;
    int m_disabledIndex = -1;
    TButtonLayout m_layout = blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
    QPointer<QWidget> m_filteredWindow;
};
