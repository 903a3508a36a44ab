#pragma once
// Advanced settings: a small launcher whose function buttons sit in a grid; the window takes the grid's size.
// It offers the production-line parameter setting, in debug mode only.
#include "settings/AdvancedSettingsGrid.h"

#include <QDialog>

class QPushButton;

namespace lu::settings {

class TfrmAdvancedSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAdvancedSettings(QWidget *parent = nullptr);

    void FormCreate();
    void PlaceInGrid(QPushButton *button);
    void btnFactoryParaSetClick();

    const AdvancedSettingsGrid &grid() const { return m_grid; }

private:
    QPushButton *m_btnSetBTFunction;
    QPushButton *m_btnFactoryParaSet;
    AdvancedSettingsGrid m_grid;
};

} // namespace lu::settings
