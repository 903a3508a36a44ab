#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lu::download {

// The update method choice of the firmware button: "DFU 01" or "BIN 01", preset (and locked) after the
// printer's own answer. chosen() stays false when the user cancels.
class TfrmDownFirmwareSelType : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDownFirmwareSelType(QWidget *parent = nullptr);

    // Selects the method of key; with lock the selector cannot be changed.
    void Preset(const QString &key, bool lock);
    void btnOkClick();
    void btnCancelClick();

    bool chosen() const { return m_chosen; }
    QString chosenKey() const { return m_chosenKey; }
    QString presetKey() const { return m_presetKey; }

private:
    void showSupportText();

    QLineEdit *m_txtMethod;        // the method label, as a read-only field
    QComboBox *m_cmbMethod;
    QPlainTextEdit *m_txtSupport;  // what the printer supports, read-only
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;
    bool m_chosen = false;
    QString m_chosenKey;
    QString m_presetKey;
};

} // namespace lu::download
