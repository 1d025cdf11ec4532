#pragma once

#include "ControlEvents.h"

#include <QLineEdit>

// An edit that shows a grey prompt while it is empty ("Suchbegriff"); with
// PromptFocused the prompt stays while the edit has the focus.
class TPromptEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TPromptEdit(QWidget *parent = nullptr);

    QString Prompt() const { return m_prompt; }
    void SetPrompt(const QString &value);
    bool PromptFocused() const { return m_promptFocused; }
    void SetPromptFocused(bool value);
    bool ShowsPrompt() const;
    // The prompt as drawn in the current width (elided at the end).
    QString ShownPrompt() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelChanged;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont promptFont() const;
    QRect promptRect() const;

    QString m_prompt;
    bool m_promptFocused = false;
};
