#pragma once
// T_frmPrintText: the test text window of the printers that do not speak TSPL (ZPL, EPL, CPCL, ESC): the job
// follows the printer's command language.
#include "diag/FormPrintTextBase.h"

namespace lu::diag {

class T_frmPrintText : public PrintTextFormBase {
    Q_OBJECT
public:
    explicit T_frmPrintText(QWidget *parent = nullptr);

    void FormCreate();
    void InitLanguage() override;

protected:
    bool print(const PrintTextRequest &request) override;
};

} // namespace lu::diag
