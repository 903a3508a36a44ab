#pragma once
// Small helpers of the diagnostic windows: controls made with their objectName and place, the window icon.
#include "platform/Paths.h"

#include <QIcon>
#include <QRect>
#include <QString>
#include <QWidget>

namespace lu::diag {

template <typename T> T *make(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

inline QIcon toolIcon() { return QIcon(platform::iconsFolder() + QStringLiteral("icon.ico")); }

} // namespace lu::diag
