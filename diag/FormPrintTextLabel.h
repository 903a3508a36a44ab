#pragma once
// T_frmPrintTextLabel: the test text window of TSPL printers, with the printable width and height of the label.
#include "diag/FormPrintTextBase.h"

class QLineEdit;

namespace lu::diag {

class T_frmPrintTextLabel : public PrintTextFormBase {
    Q_OBJECT
public:
    explicit T_frmPrintTextLabel(QWidget *parent = nullptr);

    // The maximum printable width in millimetres as text, handed over by the main window before showing.
    void setMaxWidth(const QString &maxWidth);
    QString maxWidth() const { return m_maxWidth; }

    void InitLanguage() override;
    // On leaving a size field: the limits of the width (10 to the maximum) and of the height (10 to 210).
    void CheckValue(QLineEdit *field);
    PrintTextRequest request() const override;

protected:
    T_frmPrintTextLabel(const QString &windowClass, QWidget *parent);
    bool print(const PrintTextRequest &request) override;
    void applyFeatures() override;

private:
    QLabel *m_lblPrintableWidth, *m_lblPrintableHeight, *m_lblMultiple1, *m_Label2;
    QLineEdit *m_txtPrintableWidth, *m_txtPrintableHeigh;
    QString m_maxWidth = QStringLiteral("80");
};

} // namespace lu::diag
