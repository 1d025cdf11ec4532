#include "InstallMediaLending.h"

#include "TFrmVerleihVerw.h"
#include "TView.h"

#include <QPointer>

namespace {

// The lending window as the main window hosts it; the view owns the form.
class TVerleihView : public TView
{
public:
    TVerleihView()
        : m_form(new TFrmVerleihVerw)
    { }
    ~TVerleihView() override { delete m_form.data(); }

    QWidget *Form() override { return m_form; }
    void ShowView(int) override
    {
        if (m_form)
            m_form->ShowView();
    }
    void SelectPage(int) override
    {
        if (m_form)
            m_form->ShowView();
    }
    void HideView() override
    {
        if (m_form)
            m_form->HideView();
    }
    void DatabaseOpened() override
    {
        if (m_form)
            m_form->DatabaseOpened();
    }
    void DatabaseClosed() override
    {
        if (m_form)
            m_form->DatabaseClosed();
    }

private:
    QPointer<TFrmVerleihVerw> m_form;
};

} // namespace

void InstallMediaLending()
{
    RegisterView(ViewVerleihVerw, [] { return new TVerleihView; });
}
