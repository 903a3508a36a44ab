/*
 * Builds the advanced settings dialog. Each function button is created hidden at one fixed size,
 * and only the buttons FormCreate shows are laid into a three-column grid; the dialog is then
 * fixed to the grid's size. PlaceInGrid advances the grid counters that sizeToGrid reads, so all
 * placing must finish before sizing. The factory button opens the device identity dialog modally.
 */
#include "settings/TfrmAdvancedSettings.h"
#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "app/mdlGlobal.h"
#include "settings/SettingsContext.h"

#include <QPushButton>

namespace lu::settings {

namespace {
constexpr int kButtonWidth = 192;
constexpr int kButtonHeight = 41;

// Hidden so that a button appears only when FormCreate chooses it; PlaceInGrid and sizeToGrid
// measure the fixed size set here.
QPushButton *functionButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(kButtonWidth, kButtonHeight);
    b->hide();
    return b;
}
} // namespace

TfrmAdvancedSettings::TfrmAdvancedSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmAdvancedSettings"));
    setModal(true);
    resize(554, 290);
    // This button is never shown or placed, but it still gives sizeToGrid its cell size.
    m_btnSetBTFunction = functionButton(this, "btnSetBTFunction", QStringLiteral("x蓝牙功能设置"));
    m_btnFactoryParaSet = functionButton(this, "btnFactoryParaSet", QStringLiteral("x产线参数设置"));
    connect(m_btnFactoryParaSet, &QPushButton::clicked, this, &TfrmAdvancedSettings::btnFactoryParaSetClick);
    FormCreate();
}

void TfrmAdvancedSettings::FormCreate()
{
    // Resets the grid so that a repeated call places buttons from the first cell again.
    m_placed = 0;
    m_rows = 0;
    m_nextColumn = 0;
    if (app::isDebugMode()) {
        m_btnFactoryParaSet->show();
        PlaceInGrid(m_btnFactoryParaSet);
    }
    sizeToGrid();
    const SettingsContext c = SettingsContext::current();
    setWindowTitle(c.tr(QStringLiteral("Lang_All_00210172_14")));
    m_btnFactoryParaSet->setText(c.tr(QStringLiteral("Lang_All_00210172_12")));
    app::applyUiFont(this, app::readUiFont());
}

void TfrmAdvancedSettings::PlaceInGrid(QPushButton *button)
{
    // With 192 by 41 cells and gaps of 6, the fifth button (m_placed 4) goes to row 1, column 1:
    // top 1*(41+6)+6 = 53, left 1*192 + 2*6 = 204.
    const int top = (m_placed / m_columns) * (button->height() + m_gapY) + m_marginY;
    const int column = m_placed % m_columns;
    const int left = column * button->width() + (column + 1) * m_gapX;
    button->move(left, top);
    ++m_placed;
    // Rows round up: 4 buttons placed in 3 columns make 2 rows.
    m_rows = m_placed / m_columns + (m_placed % m_columns != 0 ? 1 : 0);
    m_nextColumn = m_placed % m_columns;
}

void TfrmAdvancedSettings::sizeToGrid()
{
    // The cell is the size of the Bluetooth function button, which every function button shares.
    const int width = 2 * m_marginX + m_columns * m_btnSetBTFunction->width() + (m_columns - 1) * m_gapX;
    // Without a placed button the window is an empty strip of 6 pixels.
    const int height = 2 * m_marginY + m_rows * m_btnSetBTFunction->height() + (m_rows - 1) * m_gapY;
    // One row gives a width of 2*6 + 3*192 + 2*6 = 600 and a height of 2*6 + 41 = 53.
    setFixedSize(width, height);
}

void TfrmAdvancedSettings::btnFactoryParaSetClick()
{
    // A dialog on the stack: exec blocks until it closes, and the dialog is destroyed on return.
    TfrmSetingIDSN window(this);
    window.exec();
}

TfrmSetingIDSN::TfrmSetingIDSN(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSetingIDSN"));
    setModal(true);
    setWindowTitle(QStringLiteral("frmSetingIDSN"));
    resize(554, 290);
}

} // namespace lu::settings
