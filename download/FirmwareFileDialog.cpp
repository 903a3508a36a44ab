/*
 * Returns a firmware file path from an installed chooser, or otherwise from QFileDialog with no
 * caption or filter.
 */
#include "download/FirmwareFileDialog.h"

#include <QFileDialog>

namespace lu::download {

namespace {
FirmwareFileChooser &chooser()
{
    static FirmwareFileChooser c;
    return c;
}
} // namespace

QString chooseFirmwareFile(QWidget *parent)
{
    if (chooser())
        return chooser()(parent);
    return QFileDialog::getOpenFileName(parent);
}

void setFirmwareFileChooser(FirmwareFileChooser c) { chooser() = std::move(c); }

} // namespace lu::download
