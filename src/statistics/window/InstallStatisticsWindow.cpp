#include "InstallStatisticsWindow.h"

#include "TFrmStatistik.h"
#include "TView.h"

#include <QPointer>

namespace {

class TStatistikView : public TView
{
public:
    TStatistikView()
        : m_form(new TFrmStatistik)
    { }
    ~TStatistikView() override { delete m_form.data(); }

    QWidget *Form() override { return m_form; }
    void ShowView(int page) override
    {
        if (m_form)
            m_form->ShowView(page);
    }
    void SelectPage(int page) override
    {
        if (m_form)
            m_form->SelectPage(page);
    }
    void HideView() override
    {
        if (m_form)
            m_form->HideView();
    }
    int ActivePage() const override { return -1; }

private:
    QPointer<TFrmStatistik> m_form;
};

} // namespace

void InstallStatisticsWindow()
{
    RegisterView(ViewStatistik, [] { return new TStatistikView; });
}
