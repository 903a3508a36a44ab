#pragma once
// The device identity window: an empty window opened from the advanced settings' production-line button.
#include <QDialog>

namespace lu::settings {

class TfrmSetingIDSN : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetingIDSN(QWidget *parent = nullptr);
};

} // namespace lu::settings
