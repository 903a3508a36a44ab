#pragma once
// Pieces the block families' descriptions are made of: one function per kind of setting, so a family's
// description reads as its table (offset, control, range, rule). Captions are language keys.
#include "settings/SettingsDescription.h"

namespace lu::settings::block {

// A drop-down list over one byte (a row, a speed, a code page ...).
Setting list(const QString &control, Encoding encoding, int offset, RowsSource rows, const QString &caption);
// A density row ("0" to "15" unless given).
Setting density(int offset, RowsSource rows = numberRowsSource(0, 15));
// The paper type row over the given language keys.
Setting paperType(int offset, const QStringList &rowKeys);
Setting codePage(int offset);
Setting characterSet(int offset);
// The print speed byte (the speed itself, rows from the speed list of the model unless given).
Setting speed(int offset, RowsSource rows = {});
// The heat adjustment pair at offset, offset + 1.
Setting heatAdjust(int offset);
// A two-choice radio group over one byte; items _Disable and _Enable unless given.
Setting onOff(const QString &control, int offset, const QString &caption,
              const QStringList &items = {QStringLiteral("_Disable"), QStringLiteral("_Enable")});
// A numeric edit box: one byte, or 16 bits for the word encodings, clamped to min..max on leaving it.
Setting box(const QString &control, Encoding encoding, int offset, double min, double max, const QString &caption);
// Lengths in millimetres stored in dots.
Setting length(const QString &control, int offset, double min, double max, const QString &caption);
// The four octet boxes of an IPv4 address (txt<prefix>1 to txt<prefix>4) from offset on.
QList<Setting> address(const QString &prefix, int offset, const QString &caption, Rule enabled);
// Bluetooth name, password and simple pairing in the group gpbBT; read and written only with the Bluetooth flag.
Setting btName(int offset, int size, int maxLength);
Setting btPassword(int offset);
Setting pairing(int offset);
// The serial lists.
Setting baudRate(int offset);
Setting parity(int offset);
Setting stopBits(int offset);
// The DHCP row; its rows and the row for which the address boxes are enabled differ between families.
Setting dhcp(int offset, RowsSource rows);

// The switches and boxes most block families share.
Setting reprint(int offset);       // gpbReprintWhenError
Setting printReprint(int offset);  // gpbPrintReprint
Setting autoPosition(int offset);  // gpbAutoPosition: label positioning at power-on
Setting printType(int offset);     // gpbPrintType: thermal, ribbon
Setting smallLabel(int offset);    // gpbSmallLabel
Setting antiStick(int offset);     // txtStopPrint, 0 to 255 minutes
Setting startPosition(const QString &control, int offset); // txtHOrigin, txtVOrigin, txtPrintToStop: 0 to 89

// The same setting on another page, or with a visible / enabled rule (a hidden setting is neither read nor
// written, unless it has a rule of its own for that).
Setting on(Setting s, const QString &page);
Setting shownWhen(Setting s, Rule rule);
Setting enabledWhen(Setting s, Rule rule);

// Rows of the shared paper type texts.
QStringList receiptLabelMark();
// The page captions used by the block windows.
PageDescription mainPage();
PageDescription networkPage();
PageDescription serialPage();

} // namespace lu::settings::block
