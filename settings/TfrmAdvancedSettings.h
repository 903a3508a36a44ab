#pragma once
// The advanced settings launcher: function buttons in a grid of three columns, the window sized to the grid. It
// offers the production-line parameter setting, in debug mode only, which opens the device identity window.
#include <QDialog>

class QPushButton;

namespace lu::settings {

class TfrmAdvancedSettings : public QDialog {
public:
    explicit TfrmAdvancedSettings(QWidget *parent = nullptr);

    void FormCreate();
    // Puts a button into the next cell of the grid.
    void PlaceInGrid(QPushButton *button);
    void btnFactoryParaSetClick();

    int placed() const { return m_placed; }
    int rows() const { return m_rows; }

private:
    void sizeToGrid();

    QPushButton *m_btnSetBTFunction = nullptr;
    QPushButton *m_btnFactoryParaSet = nullptr;
    // The grid.
    int m_columns = 3;
    int m_marginX = 6;
    int m_marginY = 6;
    int m_gapX = 6;
    int m_gapY = 6;
    int m_placed = 0;
    int m_rows = 0;
    int m_nextColumn = 0;
};

// The device identity window: an empty window in this system.
class TfrmSetingIDSN : public QDialog {
public:
    explicit TfrmSetingIDSN(QWidget *parent = nullptr);
};

} // namespace lu::settings
