/*
 * Keeps one process-wide table from window class name to the function that opens that window, so
 * the main window can open any registered window by name; registering a class again replaces its
 * factory.
 */
#include "printers/WindowRegistry.h"

#include <QHash>

namespace lu::printers {

namespace {
QHash<QString, WindowFactory> &registry()
{
    static QHash<QString, WindowFactory> r;
    return r;
}
} // namespace

void registerWindow(const QString &windowClass, WindowFactory factory) { registry().insert(windowClass, std::move(factory)); }

bool isWindowRegistered(const QString &windowClass) { return registry().contains(windowClass); }

bool openRegisteredWindow(const QString &windowClass, QWidget *parent)
{
    const auto it = registry().constFind(windowClass);
    // An empty factory counts the same as a class that was never registered.
    if (it == registry().constEnd() || !*it)
        return false;
    const WindowFactory factory = *it; // the factory may register again while it runs
    factory(parent);
    return true;
}

} // namespace lu::printers
