#pragma once
// Shared fixture of the test programs: a temporary program folder (with a copy of the shipped files when
// asked), a temporary drive C:, a recording message service and a sleep that records instead of waiting.
#include "platform/MessageService.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace lu::test {

class TestProgramFolder {
public:
    // copyShippedFiles: copy build/bin/files and icons; copyPrtDll: PrtDll/ and the port libraries lib*_SDK.so.
    explicit TestProgramFolder(bool copyShippedFiles = true, bool copyPrtDll = true);
    ~TestProgramFolder();

    QString path() const;          // program folder, with trailing '/'
    QString filesPath() const;     // program folder + "files/"
    QString driveC() const;        // temporary drive C: root, with trailing '/'
    void writeFile(const QString &relativePath, const QByteArray &bytes) const;
    QByteArray readFile(const QString &relativePath) const;

    platform::RecordingMessageService &messages() { return m_messages; }
    // Pauses asked for since the fixture was made (the sleep returns at once).
    const QList<int> &sleeps() const { return *m_sleeps; }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_drive;
    platform::RecordingMessageService m_messages;
    platform::MessageService *m_previousMessages = nullptr;
    std::shared_ptr<QList<int>> m_sleeps;
    QByteArray m_previousDriveC;
};

QString binDir();    // the build's program folder
QString sourceDir(); // the source tree

} // namespace lu::test
