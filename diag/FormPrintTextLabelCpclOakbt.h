#pragma once
// T_frmPrintTextLabelCpclOakbt: the label window of the models that print the test text as a CPCL job sized by
// the two fields (FTNNo_btnPrintText_Form1); it asks the paper mode first where the model can tell it.
#include "diag/FormPrintTextLabel.h"

namespace lu::diag {

class T_frmPrintTextLabelCpclOakbt : public T_frmPrintTextLabel {
    Q_OBJECT
public:
    explicit T_frmPrintTextLabelCpclOakbt(QWidget *parent = nullptr);

protected:
    bool print(const PrintTextRequest &request) override;
};

} // namespace lu::diag
