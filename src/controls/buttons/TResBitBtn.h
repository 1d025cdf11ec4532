#pragma once

#include <QImage>
#include <QPointer>
#include <QPushButton>

class QAction;

// The picture strip a resource name stands for (the states side by side:
// up, disabled, pressed, down); cached once per name. The built-in names
// ("BM_EXIT", "BM_BACK", "BM_HELP", "BBOK", "BBCANCEL", "BBHELP", "BBYES",
// "BBNO", "BBCLOSE", "BBABORT", "BBRETRY", "BBIGNORE", "BBALL") are our own
// pictures, enabled and disabled; others come from RegisterGlyphResource or
// the resource ":/glyphs/<NAME>.png". A null image for an unknown name.
QImage GlyphResource(const QString &name);
void RegisterGlyphResource(const QString &name, const QImage &strip);

// A push button whose picture is a glyph resource named on its form,
// optionally tied to a menu item.
class TResBitBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit TResBitBtn(QWidget *parent = nullptr);

    // After a click the window that was active gets the focus back.
    bool AutoFocus() const { return m_autoFocus; }
    void SetAutoFocus(bool value) { m_autoFocus = value; }
    // The glyph count follows the strip: width / height.
    bool AutoNumGlyphs() const { return m_autoNumGlyphs; }
    void SetAutoNumGlyphs(bool value);
    // Kept in upper case.
    QString GlyphRes() const { return m_glyphRes; }
    void SetGlyphRes(const QString &name);
    QImage Glyph() const { return m_glyph; }
    void SetGlyph(const QImage &glyph);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int count);
    // The menu item gives its enabled state and help context; enabling the
    // button enables the item; a click clicks the item too.
    QAction *MenuItem() const { return m_menuItem; }
    void SetMenuItem(QAction *item);

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void updateIcon();
    void clickedByUser();

    bool m_autoFocus = true;
    bool m_autoNumGlyphs = false;
    QString m_glyphRes;
    QImage m_glyph;
    int m_numGlyphs = 1;
    QPointer<QAction> m_menuItem;
    QPointer<QWidget> m_activeBefore;
};
