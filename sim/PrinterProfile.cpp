/*
 * Builds a printer's starting state in layers. It first locates the model catalog, then derives
 * the command language, flags and version from the catalog, then fills the key/value store, the
 * numbered keys, the 256-byte block, the storages and the status from defaults and command-line
 * options. The --set values come last and override the rest. The finished values, keys and block
 * are then copied as the factory set.
 */
#include "sim/PrinterProfile.h"

#include "sim/Checksums.h"
#include "sim/ModelCatalog.h"

namespace lu::sim {

namespace {

// Starting values of the key/value store: every value key the tool reads or writes, plus the rest of the
// key vocabulary, so that a getval never meets an unknown key by accident.
const char *const kDefaultValues[][2] = {
    {"com_baud", "9600"}, {"com_flow", "none"}, {"com_wordlength", "8"}, {"com_stopbits", "1"},
    {"com_parity", "none"}, {"bt_baud", "9600"}, {"bt_name", "SIMBT"}, {"bt_pwd", "1234"},
    {"bt_mac", "00:11:22:33:44:55"}, {"eth_dhcp", "on"}, {"eth_ip", "192.168.0.33"},
    {"eth_mask", "255.255.255.0"}, {"eth_gateway", "192.168.0.1"}, {"eth_mac", "00:11:22:33:44:66"},
    {"wlan_ssid", ""}, {"wlan_encry", "none"}, {"wlan_key", ""}, {"wlan_dhcp", "on"}, {"wlan_ip", "0.0.0.0"},
    {"wlan_mask", "0.0.0.0"}, {"wlan_gateway", "0.0.0.0"}, {"wlan_mac", "00:11:22:33:44:77"}, {"dpl", "off"},
    {"heat_adj", "0"}, {"density", "8"}, {"speed", "4"}, {"sw_ribbon", "off"}, {"sw_cutter", "off"},
    {"sw_peeloff", "off"}, {"pwm", "0"}, {"dis_of_tearoff", "0"}, {"dis_of_thermal", "0"}, {"year", "2024"},
    {"month", "1"}, {"date", "15"}, {"hour", "12"}, {"minute", "0"}, {"second", "0"},
    {"lcd_language", "english"}, {"lcd_pwd", "0000"}, {"darkness", "15"}, {"print_speed", "4"},
    {"label_width", "832"}, {"control_codes", "normal"}, {"column_offset", "0"}, {"row_offset", "0"},
    {"control_prefix", "~"}, {"format_prefix", "^"}, {"delimiter_char", ","}, {"label_top", "0"},
    {"letf_position", "0"}, {"print_width", "832"}, {"unit", "dots"}, {"media_sensor", "gap"},
    {"paper_width", "100"}, {"paper_height", "150"}, {"reference_x", "0"}, {"reference_y", "0"},
    {"offset", "0"}, {"shift_x", "0"}, {"shift_y", "0"}, {"code_page", "437"}, {"country_code", "001"},
    {"max_length", "300"}, {"print_mode", "tear"}, {"serial_no", "SIM00000001"}, {"mileage_reset", "0"},
    {"cutter_cnt_reset", "0"}, {"cutter_cnt", "0"}, {"cut_piece", "0"}, {"direction", "0"}, {"mirron", "off"},
    {"reprint_after_error", "on"}, {"media_power_up", "none"}, {"head_close", "none"}, {"tear_off", "0"},
    {"front_ad", "128"}, {"print_method", "direct_thermal"}, {"sensor_select", "transmissive"},
    {"heat_sw", "off"}, {"speed_sw", "off"}, {"top_of_form_backup", "off"}, {"calibration_paper_len", "0"},
    {"calibration_gap_len", "0"}, {"autoform_switch", "off"}, {"lcd_logo_capacity", "0"},
    {"lcd_mcu_ver", "1.0"}, {"lcd_osd_ver", "1.0"}, {"platenin_locat", "off"}, {"platenin_enter_pause", "off"},
    {"font_language", "english"}, {"wifi_version", "1.0"}, {"wifi_mac", "00:11:22:33:44:88"},
    {"wifi_mode", "sta"}, {"wifi_port", "9100"}, {"wifi_name", "SIMWIFI"}, {"wifi_password", "12345678"},
    {"wifi_dhcp", "on"}, {"wifi_ip", "0.0.0.0"}, {"wifi_ap_channel", "6"}, {"wifi_sta_name", ""},
    {"wifi_sta_password", ""}, {"wifi_sta_ip", "0.0.0.0"}, {"wifi_sta_auth", "wpa2"}, {"wifi_sta_encry", "aes"},
    {"wifi_wep_keyid", "1"}, {"wifi_ap_name", "SIMAP"}, {"wifi_ap_ip", "192.168.4.1"}, {"wifi_ap_auth", "wpa2"},
    {"wifi_ap_password", "12345678"}, {"arabic_mode", "off"}, {"pic_start_pos", "0"}, {"update_method", "DFU"},
    {"manu_id", "SIM"}, {"max_speed", "6"}, {"min_speed", "2"}, {"stickers_times", "0"},
};

// Numbered keys the settings windows read: Bluetooth name and password, pairing, baud row, speed, density,
// paper mode, print-to-stop, reprint, minimum learning length, buzzer, backlight, release paper.
QMap<int, QByteArray> defaultKeys()
{
    QMap<int, QByteArray> k;
    // leftJustified pads each value with NUL bytes to a fixed field width, for example five
    // characters out to 12 bytes.
    k.insert(104, QByteArray("SIMBT").leftJustified(12, '\0'));
    k.insert(105, QByteArray("1234").leftJustified(6, '\0'));
    k.insert(106, QByteArray(1, '\0'));
    k.insert(108, QByteArray(1, '\1'));
    k.insert(202, QByteArray(1, '\6'));
    k.insert(203, QByteArray(1, '\10'));
    k.insert(206, QByteArray(1, '\0'));
    k.insert(208, QByteArray::fromHex("0000"));
    k.insert(236, QByteArray(1, '\1'));
    k.insert(238, QByteArray::fromHex("1800"));
    k.insert(404, QByteArray(1, '\0'));
    k.insert(414, QByteArray(1, '\0'));
    k.insert(416, QByteArray(1, '\0'));
    return k;
}

QByteArray defaultBlock()
{
    // The block is always 256 bytes, because buildInitialState later stores a checksum in bytes
    // 254 and 255.
    QByteArray b(256, '\0');
    b[0] = 0x78;
    b[34] = 8;   // density row (layouts A and B)
    b[57] = 8;   // density row (layout C)
    b[78] = 4;   // print speed (layout C)
    b[92] = 4;   // print speed (layout B)
    b[126] = 4;  // print speed (Alder Gannet, Alder Rowan)
    b[132] = 4;  // print speed (layout A)
    return b;
}

QString pplFor(const QString &lang)
{
    // Only TSPL is renamed. Every other language is lowercased, so "CPCL" gives "cpcl".
    if (lang == QLatin1String("TSPL"))
        return QStringLiteral("tsc");
    return lang.toLower();
}

} // namespace

QString languageForPpl(const QString &ppl, const QString &fallback)
{
    // Trimmed and uppercased first: " tsc " and "tspl" both give "TSPL", and "zpl" gives "ZPL".
    // Anything unlisted, including empty, returns fallback.
    const QString p = ppl.trimmed().toUpper();
    if (p == QLatin1String("TSC") || p == QLatin1String("TSPL"))
        return QStringLiteral("TSPL");
    static const QStringList others = {QStringLiteral("ZPL"), QStringLiteral("EPL"), QStringLiteral("CPCL"),
                                       QStringLiteral("ESC")};
    if (others.contains(p))
        return p;
    return fallback;
}

int protocolCode(const QString &lang)
{
    if (lang == QLatin1String("ESC"))
        return 0;
    if (lang == QLatin1String("CPCL"))
        return 3;
    if (lang == QLatin1String("ZPL"))
        return 4;
    if (lang == QLatin1String("EPL"))
        return 5;
    // Every language not listed above, including TSPL and an empty one, gets code 1.
    return 1;
}

QString buildInitialState(const PrinterConfig &c, const QString &programDir, PrinterState *s)
{
    ModelCatalog catalog;
    const QString catalogDir = c.catalogDir.isEmpty() ? programDir : c.catalogDir;
    // A catalog missing beside the program is not an error. Only an explicit --catalog must hold
    // one of the two files.
    const bool haveCatalog = catalog.load(catalogDir);
    if (!c.catalogDir.isEmpty() && !haveCatalog)
        return QStringLiteral("no model catalog (ProtocolType.ini, PrinterTypeList_Label.ini) in %1")
            .arg(c.catalogDir);

    s->model = c.model;
    // The name falls back to the model, and then to "printer" when both are empty.
    s->name = c.name.isEmpty() ? (c.model.isEmpty() ? QStringLiteral("printer") : c.model) : c.name;
    const bool gds = catalog.inFeatureList(QStringLiteral("GDS"), c.model);
    // Command-line flags win. Otherwise the catalog's lists decide.
    s->keyValue = c.keyValue.value_or(gds);
    s->answersProtocol = c.protocolQuery.value_or(catalog.inFeatureList(QStringLiteral("HaveTwoProtocol"), c.model));

    // Language precedence runs catalog, then TSPL default, then --ppl, then --lang. Example: a
    // CPCL model with --ppl zpl gives ZPL, and adding --lang ESC gives ESC.
    QString lang = catalog.languageOf(c.model);
    if (lang.isEmpty())
        lang = QStringLiteral("TSPL");
    if (c.ppl)
        lang = languageForPpl(*c.ppl, lang);
    if (c.lang)
        lang = *c.lang;
    s->lang = lang;
    // The dpi defaults to 203.
    s->dpi = c.dpi.value_or(203);
    if (c.version) {
        s->version = *c.version;
    } else {
        s->version = QByteArray::fromHex("010000");
    }
    // Only an exactly 3-byte version gains a trailing NUL for VersionLength4 models, so a given
    // 4-byte version stays as it is.
    if (s->version.size() == 3 && catalog.inFeatureList(QStringLiteral("VersionLength4"), c.model))
        s->version.append('\0');

    // Defaults go in first, so the derived dpi, ppl and version entries below overwrite any
    // default of the same key.
    for (const auto &kv : kDefaultValues)
        s->values.insert(QLatin1String(kv[0]), QLatin1String(kv[1]));
    s->values.insert(QStringLiteral("dpi"), QString::number(s->dpi));
    // A given --ppl is stored verbatim. Otherwise it is derived, so TSPL stores "tsc".
    s->values.insert(QStringLiteral("ppl"), c.ppl.value_or(pplFor(lang)));
    // With the default version bytes 01 00 00, this stores "1.00.0", and printer_version becomes
    // "V1.00.0".
    s->values.insert(QStringLiteral("version"), s->versionText());
    s->values.insert(QStringLiteral("printer_version"), QStringLiteral("V") + s->versionText());

    s->keys = defaultKeys();
    // Given keys replace defaults one by one, and the remaining defaults stay.
    for (auto it = c.keys.begin(); it != c.keys.end(); ++it)
        s->keys.insert(it.key(), it.value());

    s->block = c.block.value_or(defaultBlock());
    for (auto it = c.blockBytes.begin(); it != c.blockBytes.end(); ++it)
        s->block[it.key()] = static_cast<char>(it.value());
    // The checksum is computed after the byte patches and overwrites any checksum a given block
    // carried.
    putLe16(s->block, 254, sum16(s->block, 0, 254));

    s->flash = FileStorage(QStringLiteral("flash"), QStringLiteral("E_"), c.flashCapacity);
    s->ram = FileStorage(QStringLiteral("ram"), QStringLiteral("R_"), c.ramCapacity);
    for (const PreloadFile &f : c.files) {
        // The storage is chosen by name prefix: E_ goes to flash, R_ goes to RAM, and any other
        // name is an error.
        FileStorage *st = s->storageFor(f.name);
        if (!st)
            return QStringLiteral("--file %1: the name must start with E_ or R_").arg(f.name);
        // The content is NUL bytes capped at 1 << 24. The declared size is kept separately, so a
        // 20,000,000-byte file holds 16,777,216 zero bytes but counts as 20,000,000.
        const QByteArray zeros(static_cast<int>(qMin<qint64>(f.size, 1 << 24)), '\0');
        const FileStorage::File file{f.kind, f.name, zeros, f.size};
        // A file that does not fit stops the build, and the files after it are not stored.
        if (!st->store(file))
            return QStringLiteral("--file %1: does not fit into the %2 storage").arg(f.name, st->storageName());
    }

    s->mileage = c.mileage;
    s->journey = c.journey;
    s->produceDate = c.produceDate;
    // The status is always exactly 20 bytes. A 3-byte value gets 17 NULs appended, and a 25-byte
    // value is cut to 20.
    s->status = c.status.isEmpty() ? QByteArray(20, '\0') : c.status.leftJustified(20, '\0').left(20);
    // The default standby byte is set only when no status was given. The byte patches below then
    // apply either way.
    if (c.status.isEmpty())
        s->status[18] = 0x02; // standing by
    for (auto it = c.statusBytes.begin(); it != c.statusBytes.end(); ++it)
        s->status[it.key()] = static_cast<char>(it.value());

    s->rfidTag = c.rfidTag;
    s->rfidHasTag = !c.rfidNoTag;
    s->rfidPower = c.rfidPower;
    s->rfidRssi = c.rfidRssi;
    s->rfidVersion = c.rfidVersion;
    s->scans = c.scans;
    s->scanDelayMs = c.scanDelayMs;
    s->scanSilentTriggers = c.scanSilentTriggers;
    s->packLength = c.packLength;

    // --set comes last so that it overrides every value above, counters included.
    for (const auto &kv : c.values) {
        // mileage and factory_produce_time update their own fields rather than the key/value
        // store.
        if (kv.first == QLatin1String("mileage"))
            s->mileage = kv.second.toLongLong();
        else if (kv.first == QLatin1String("factory_produce_time"))
            s->produceDate = kv.second;
        else
            s->values.insert(kv.first, kv.second);
        // Setting ppl also changes the language, unless --lang was given.
        if (kv.first == QLatin1String("ppl") && !c.lang)
            s->lang = languageForPpl(kv.second, s->lang);
    }

    // Taken after every override, so the factory copies hold the final starting values. Counters
    // and files are not part of them.
    s->factoryValues = s->values;
    s->factoryKeys = s->keys;
    s->factoryBlock = s->block;
    return {};
}

} // namespace lu::sim
