#pragma once
// A small model catalog of invented models for the simulator tests, independent of the shipped one.
#include <QString>
#include <QTemporaryDir>

namespace lu::sim::test {

// Models: "Tess T1" (TSPL, 4-byte version), "Twin T2" (TSPL, answers 1B 1B 08), "Gadget G1" (key/value printer,
// TSPL list, answers 1B 1B 08), "Cobb C1" (CPCL), "Esko E1" (ESC), "Zed Z1" (ZPL).
class FixtureCatalog {
public:
    FixtureCatalog();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace lu::sim::test
