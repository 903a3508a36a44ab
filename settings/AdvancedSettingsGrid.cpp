#include "settings/AdvancedSettingsGrid.h"

namespace lu::settings {

QPoint AdvancedSettingsGrid::PlaceInGrid(const QSize &button)
{
    const int top = (placed / columns) * (button.height() + gap) + margin;
    const int column = placed % columns;
    // Column 0 starts at the margin, which equals the gap.
    const int left = column * button.width() + (column + 1) * gap;
    ++placed;
    rows = placed / columns + (placed % columns != 0 ? 1 : 0);
    nextColumn = placed % columns;
    return {left, top};
}

QSize AdvancedSettingsGrid::clientSize(const QSize &cell) const
{
    const int width = 2 * margin + columns * cell.width() + (columns - 1) * gap;
    // With no row placed this leaves a strip of 6 pixels, as the window has always opened outside debug mode.
    const int height = 2 * margin + rows * cell.height() + (rows - 1) * gap;
    return {width, height};
}

} // namespace lu::settings
