#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class TImgButton;

// The window of one message box: symbol at the left, the word-wrapped text,
// an optional check box under it, the row of image buttons at the bottom
// and an optional bevel. Built by TExtDialog::CreateWindow with fixed
// positions, as the message box always laid itself out.
class TExtDlgForm : public QDialog
{
    Q_OBJECT

public:
    explicit TExtDlgForm(QWidget *parent = nullptr);

    QString Text() const { return m_text; }
    QRect TextRect() const { return m_textRect; }
    QRect SymbolRect() const;
    QString SymbolKind() const { return m_symbolKind; }
    QCheckBox *CheckBox() const { return m_checkBox; }
    const QList<TImgButton *> &Buttons() const { return m_buttons; }
    // The button Escape presses; null when none.
    TImgButton *CancelButton() const;
    TImgButton *DefaultButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class TExtDialog;
    QString m_text;
    QRect m_textRect;
    int m_textFlags = 0;
    QWidget *m_symbol = nullptr;
    QString m_symbolKind;
    QCheckBox *m_checkBox = nullptr;
    QList<TImgButton *> m_buttons;
    bool m_closing = false;
};
