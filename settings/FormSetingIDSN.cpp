/*
 * Device identity dialog: an object name, a title and a fixed 554 × 290 size.
 */
#include "settings/FormSetingIDSN.h"

namespace lu::settings {

TfrmSetingIDSN::TfrmSetingIDSN(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSetingIDSN"));
    setWindowTitle(QStringLiteral("frmSetingIDSN"));
    setFixedSize(554, 290);
}

} // namespace lu::settings
