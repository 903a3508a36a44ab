#pragma once
// The RFID exchanges of the selected printer: reading and writing the tag in front of the RFID head, the transmit
// power and RSSI threshold, the parameter read (with the module version for the CPCL RFID model) and the
// calibration. The RFID window runs them on a worker thread and the CLI calls them directly; neither shows a box
// from here: every operation returns the box the caller shows.
//
// Each operation opens the dispatched port (creating the printer object again when an earlier operation released
// it), throws away waiting answer bytes, and ends with the port closed and the printer object released on every
// path. Pauses go through platform::sleepMs.
#include <QHash>
#include <QString>
#include <QStringList>

namespace lu::diag::rfid {

constexpr int kMaxDataBytes = 12;   // bounds the read length; the write data holds at most 2 x 12 digits
constexpr int kPowerMax = 150;
constexpr int kRssiMax = 255;
constexpr int kDefaultReadLength = 12;

// The compiled-in CPCL RFID model list (comma-framed) and its membership test on a base model name.
QString cpclRfidModels();
bool isCpclRfidModel(const QString &baseModel);

// The box an operation ends with.
struct Outcome {
    enum class Box { None, Error, Information };
    enum class Result {
        Done,    // success, or sent and the printer still working (exit 0)
        Failed,  // the printer or the port failed (exit 1)
        Refused, // the input was refused before anything was sent (exit 2)
    };
    Box box = Box::None;
    Result result = Result::Done;
    QString key;  // language key of the text ("" for the port error text)
    QString text; // the box text
    QString data; // the tag data read (read, write with read-back)
    // Parameter read.
    QString power;
    QString rssi;
    QString version;
};

// Formats the values into the "%s" places of a text, in order.
QString formatText(const QString &text, const QStringList &values);
// The message texts of the window (Lang00010001 to Lang00010012 and the support notes), read once on the calling
// thread from the current language so that a worker thread never reads the language file.
using MessageTexts = QHash<QString, QString>;
MessageTexts loadMessageTexts();

// Input checks. The read length: the trimmed text is a whole number from 1 to 12, else -1.
int readLengthOf(const QString &text);
// The length label of the write edit: empty for an odd count, else Lang00010007 with half the count.
QString lengthLabelText(const MessageTexts &texts, const QString &text);

class RfidOperations {
public:
    // cpclVariant: the selected model is in the CPCL RFID list.
    RfidOperations(bool cpclVariant, MessageTexts texts) : m_cpcl(cpclVariant), m_texts(std::move(texts)) {}
    bool cpclVariant() const { return m_cpcl; }

    Outcome read(const QString &lengthText);
    Outcome writeWithReadBack(const QString &dataText, const QString &lengthText);
    Outcome writePlain(const QString &dataText);
    Outcome setPower(const QString &valueText) { return setLevel(true, valueText); }
    Outcome setRssi(const QString &valueText) { return setLevel(false, valueText); }
    // Power, RSSI and (CPCL RFID model) the module version; no box unless the port did not open.
    Outcome readParameters(bool withVersion);
    Outcome calibrate();

private:
    Outcome setLevel(bool power, const QString &valueText);
    Outcome box(Outcome::Box kind, const QString &key, const QStringList &values = {}) const;
    // Refuses write data that is empty, too long, not hexadecimal or of an odd digit count; else the data in
    // upper case and *refusal untouched.
    QString checkedWriteData(const QString &text, Outcome *refusal) const;
    Outcome readLengthRefusal() const;
    bool m_cpcl;
    MessageTexts m_texts;
};

} // namespace lu::diag::rfid
