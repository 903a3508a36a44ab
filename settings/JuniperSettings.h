#pragma once
// T_frmParaSet_Juniper: the reference member of the named-value families. Its description holds the table part;
// this class adds what is not a table: the Bluetooth name rule, the protocol and code-page lists, the lid-close
// key, the DHCP and paper change handlers and the release-paper list with its tip.
#include "settings/SettingsSession.h"

namespace lu::settings {

FamilyDescription juniperDescription();

class JuniperSettings : public SettingsSession {
public:
    explicit JuniperSettings(SettingsContext context);

    bool open() override;
    bool check() override;
    bool write() override;
    AfterFailedRead afterFailedRead() const override { return AfterFailedRead::Stay; }

    // The writes "Set" sends, in order, before the key action reset_printer.
    QList<NamedWrite> writes() const;

    static QStringList protocolRows(const SettingsContext &c);
    // "0" shows the off text, then "1" up to 255 (permission 0135000052) or 127; the printer stores the row's
    // number.
    static QStringList releasePaperRows(const SettingsContext &c);
    // A name that ends in "-" and four characters (6 or more characters) is shown without that end.
    static QString shownBluetoothName(const QString &answer);
    // The tip under the release-paper list for its chosen row (empty without one); the key windows share it.
    static QString releaseTip(const SettingsContext &c, const ControlState &release);
    QString lidCloseKey() const { return m_lidKey; }

protected:
    // The other named-value family (Yew) shares this sequence with a description and list rules of its own.
    JuniperSettings(FamilyDescription description, SettingsContext context);
    void onChanged(const QString &control) override;
    // The density list after the ppl answer of the open sequence.
    virtual QStringList densityRowsFor(const QString &ppl) const;
    // The code-page list of a protocol word (TSPL, TSC, ZPL, EPL).
    virtual QStringList codePagesFor(const QString &protocol) const;
    // cmbProtocolChange: density and code-page lists for the chosen protocol.
    virtual void protocolChanged();
    // Whether the Bluetooth name and password are read, written and checked whatever NotHaveBT and bt_mac say.
    virtual bool alwaysBluetooth() const { return false; }
    static QString normalizedProtocol(const QString &text);

    QString m_protocolText; // ppl as read, "tsc" turned into "tspl"
    QString m_codePageText; // code_page as read

private:
    void readProtocol(const QString &answer);
    void readCodePage(const QString &answer);
    void readReleasePaper(const QString &answer);
    void updateReleaseTip();
    void setLidCloseKey(const QString &key);

    QString m_lidKey = QStringLiteral("platenin_enter_pause");
};

} // namespace lu::settings
