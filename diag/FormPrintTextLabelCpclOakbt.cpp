/*
 * Reuses the label window under its own window class; only the print step differs, going through
 * printTextLabelCpclOakbt.
 */
#include "diag/FormPrintTextLabelCpclOakbt.h"

namespace lu::diag {

T_frmPrintTextLabelCpclOakbt::T_frmPrintTextLabelCpclOakbt(QWidget *parent)
    : T_frmPrintTextLabel(kPrintTextLabelCpclOakbtWindow, parent)
{
}

bool T_frmPrintTextLabelCpclOakbt::print(const PrintTextRequest &request)
{
    return printTextLabelCpclOakbt(request);
}

} // namespace lu::diag
