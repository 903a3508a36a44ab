/*
 * Launcher dialog for advanced functions: each function button is placed in an
 * AdvancedSettingsGrid, and the window takes the grid's client size. The production-line button is
 * placed only in debug mode and opens the device identity window modally.
 */
#include "settings/FormAdvancedSettings.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "settings/FormSetingIDSN.h"

#include <QPushButton>

namespace lu::settings {

namespace {
constexpr int kButtonWidth = 192;
constexpr int kButtonHeight = 41;

QPushButton *functionButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setVisible(false);
    return button;
}
} // namespace

TfrmAdvancedSettings::TfrmAdvancedSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmAdvancedSettings"));
    // This size does not last: FormCreate() fixes the window to the grid's size.
    resize(554, 290);
    m_btnSetBTFunction = functionButton(this, "btnSetBTFunction", QStringLiteral("x蓝牙功能设置"));
    m_btnFactoryParaSet = functionButton(this, "btnFactoryParaSet", QStringLiteral("x产线参数设置"));
    connect(m_btnFactoryParaSet, &QPushButton::clicked, this, &TfrmAdvancedSettings::btnFactoryParaSetClick);
    FormCreate();
}

void TfrmAdvancedSettings::FormCreate()
{
    m_grid = AdvancedSettingsGrid{};
    // In debug mode the factory button goes to (6, 6) and the window becomes 600 × 53 (2·6 + 3·192
    // + 2·6 by 2·6 + 41). Otherwise no row is placed and the window is 600 × 6.
    if (app::isDebugMode()) {
        m_btnFactoryParaSet->setVisible(true);
        PlaceInGrid(m_btnFactoryParaSet);
    }
    // The Bluetooth function button is never placed; its size is the grid's cell.
    setFixedSize(m_grid.clientSize(m_btnSetBTFunction->size()));

    app::applyUiFont(this, app::readUiFont());
    setWindowTitle(app::language::text(QStringLiteral("Lang_All_00210172_14")));
    m_btnFactoryParaSet->setText(app::language::text(QStringLiteral("Lang_All_00210172_12")));
}

void TfrmAdvancedSettings::PlaceInGrid(QPushButton *button) { button->move(m_grid.PlaceInGrid(button->size())); }

// The identity window lives on the stack, and exec() blocks until it closes.
void TfrmAdvancedSettings::btnFactoryParaSetClick()
{
    TfrmSetingIDSN window(this);
    window.exec();
}

} // namespace lu::settings
