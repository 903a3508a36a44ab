#pragma once
// The block families beyond Pine: each is its description (layout A, B or C of the parameter block) and the few
// ways its window behaves differently (where the Bluetooth flag comes from, what a failed read does, the key
// action after a write, the password check, Maple's second protocol query).
#include "settings/SettingsSession.h"

#include <optional>

namespace lu::settings {

struct BlockBehaviour {
    // The Bluetooth flag of the model (empty: none).
    std::function<bool(const SettingsContext &)> bluetooth;
    SettingsSession::AfterFailedRead failedRead = SettingsSession::AfterFailedRead::CloseSoon;
    bool resetAfterWrite = false;  // key action reset_printer before the success box
    bool checkPassword = false;    // with the Bluetooth flag: the trimmed password must have 4 characters
    bool detectProtocol = false;   // ask the printer's command language again before the read
};

struct BlockFamily {
    FamilyDescription description;
    BlockBehaviour behaviour;
};

// Layout A.
BlockFamily cedarFamily();
BlockFamily firFamily();
BlockFamily beechFamily();
BlockFamily willowFamily();
BlockFamily birchFamily();
BlockFamily acaciaFamily();
BlockFamily hazelFamily();
BlockFamily myrtleFamily();
BlockFamily spruceFamily();
BlockFamily spruceGannetFamily();
// Layout B.
BlockFamily mapleFamily();
BlockFamily aspenFamily();
BlockFamily alderFamily();
BlockFamily alderGannetFamily();
BlockFamily alderRowanFamily();
// Layout C.
BlockFamily cypressFamily();
BlockFamily cypressGannetFamily();

// Every family above; the one of a window class (nothing for another class).
QList<BlockFamily> blockFamilies();
std::optional<BlockFamily> blockFamily(const QString &windowClass);

class BlockFamilySettings : public BlockSettingsSession {
public:
    BlockFamilySettings(BlockFamily family, SettingsContext context);

    bool open() override;
    bool check() override;
    AfterFailedRead afterFailedRead() const override { return m_behaviour.failedRead; }

protected:
    bool afterWrite() override;

private:
    BlockBehaviour m_behaviour;
};

} // namespace lu::settings
