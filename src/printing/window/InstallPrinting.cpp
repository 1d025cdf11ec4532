/*
 * Puts the print window behind the view interface: the view's calls pass to the form or click its
 * buttons, so printing through the view takes the same path as the buttons. Registration hands
 * over only a function that makes the view. The three list commands are then switched by whether a
 * tab factory is registered at that moment, so the factories have to be added before this runs.
 */
#include "InstallPrinting.h"

#include "ShellCommands.h"
#include "TFrmDrucken.h"
#include "TView.h"

#include <QPointer>
#include <QPushButton>

namespace {

class TDruckenView : public TView
{
public:
    TDruckenView()
        : m_form(new TFrmDrucken)
    { }
    // Another owner, such as a Qt parent, may have deleted the form already; the QPointer is then
    // null and the delete does nothing.
    ~TDruckenView() override { delete m_form.data(); }

    QWidget *Form() override { return m_form; }
    void ShowView(int page) override
    {
        if (!m_form)
            return;
        m_form->PrepareShow();
        m_form->ShowTab(page);
    }
    void SelectPage(int page) override
    {
        if (m_form)
            m_form->ShowTab(page);
    }
    void HideView() override
    {
        if (m_form)
            m_form->SaveSettings();
    }
    void DatabaseOpened() override
    {
        if (m_form)
            m_form->LoadSettings();
    }
    void DatabaseClosed() override
    {
        if (m_form)
            m_form->CloseWindow();
    }
    bool CanPrint() const override { return m_form && m_form->BtnDrucken->isEnabled(); }
    void PrintView() override
    {
        if (CanPrint())
            m_form->BtnDrucken->click();
    }
    bool SetUpPrinter() override
    {
        if (!m_form)
            return false;
        m_form->BtnDrucker->click();
        // True means that the form was there, not that the user changed or confirmed anything.
        return true;
    }
    int ActivePage() const override { return m_form ? m_form->ActiveTab() : -1; }

private:
    QPointer<TFrmDrucken> m_form;
};

} // namespace

void InstallPrinting()
{
    RegisterView(ViewDrucken, [] { return new TDruckenView; });
    // The list tabs come from their own library; until it is installed
    // their commands stay disabled.
    const struct
    {
        const char *action;
        int tab;
    } lists[] = { { "AcDruInhalt", TFrmDrucken::TabInhalt }, { "AcDruMZListen", TFrmDrucken::TabMListen },
        { "AcDruEZListen", TFrmDrucken::TabEListen } };
    for (const auto &list : lists)
        SetViewPageAvailable(QString::fromLatin1(list.action), PrintTabRegistered(list.tab));
}
