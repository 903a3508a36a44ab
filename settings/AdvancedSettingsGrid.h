#pragma once
// The grid in which the advanced settings window places its function buttons, and the window size it gives.
#include <QPoint>
#include <QSize>

namespace lu::settings {

struct AdvancedSettingsGrid {
    int columns = 3;
    int margin = 6; // left, right, top and bottom
    int gap = 6;    // horizontal and vertical
    int placed = 0;
    int rows = 0;
    int nextColumn = 0;

    // The top-left corner of the next button of the given size; counts it as placed.
    QPoint PlaceInGrid(const QSize &button);
    // The client area for cells of the given size: three columns wide, as many rows as placed.
    QSize clientSize(const QSize &cell) const;
};

} // namespace lu::settings
