#include "diag/FormPrintText.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"

#include <QLabel>
#include <QTextEdit>

namespace lu::diag {

T_frmPrintText::T_frmPrintText(QWidget *parent) : PrintTextFormBase(kPrintTextWindow, QStringLiteral("CheckBox1"), parent)
{
    FormCreate();
}

void T_frmPrintText::FormCreate()
{
    // In debug mode the window starts with a text that tries both code page halves.
    if (app::isDebugMode())
        m_txtPrintText->setPlainText(QString::fromUtf8("[abc测试123def]"));
}

void T_frmPrintText::InitLanguage()
{
    using app::language::text;
    PrintTextFormBase::InitLanguage();
    setWindowTitle(text(QStringLiteral("FormPrintText_Caption")));
    m_lblContent->setText(text(QStringLiteral("FormPrintText_lblContent")));
}

bool T_frmPrintText::print(const PrintTextRequest &request) { return printTextPlain(request); }

} // namespace lu::diag
