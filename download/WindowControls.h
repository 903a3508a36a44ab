#pragma once
// Controls of the download windows, made with the objectName that tests and the language file know them by.
#include <QRect>
#include <QString>
#include <QWidget>

namespace lu::download {

template <typename T> T *make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The same at a fixed place, for the windows laid out by position.
template <typename T> T *make(QWidget *parent, const char *name, const QRect &geometry)
{
    T *w = make<T>(parent, name);
    w->setGeometry(geometry);
    return w;
}

} // namespace lu::download
