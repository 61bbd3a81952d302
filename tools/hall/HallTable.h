#pragma once
// What the hall tells the table program, as a list of bus calls: the
// setters in the order the program expects, ShowWindow last, and the calls
// that act on the open table. Building the list does not touch the bus, so
// the order and every argument can be checked on their own.

#include "tools/hall/CHallOptions.h"
#include "tools/hall/HallRecords.h"

#include <QString>
#include <QVariantList>
#include <string>
#include <vector>

namespace hall {

struct HallCall {
    QString method;
    QVariantList args; // typed as the interface declares: qint16 (n), qint32 (i), QByteArray (ay)
};

// Default levels: points per level and the names from the lowest level up.
inline constexpr int kScorePerLevel = 100;
std::vector<QString> defaultLevelNames();

// The types SetSubType hands over: service and game type 0, subtype 1 (the
// eight-ball table), terminal type 0.
inline constexpr short kServiceType = 0;
inline constexpr short kGameType = 0;
inline constexpr short kSubType = 1;
inline constexpr short kTermType = 0;

// The table has two seats whatever seat the own person takes.
inline constexpr short kSeatCount = 2;

// The colour of advertising lines (a Windows colour value: dark blue).
inline constexpr std::int32_t kAdvColour = 0x00A04000;

// The name of the resource pack whose folder is the program's game folder.
inline constexpr const char* kSkinPackName = "billiardres01.rcc";

// The persons of the table: from the persons file when one is given, else
// the two generated players. Fails when the file is bad or does not list
// the own id.
bool tablePersons(const CHallOptions& options, std::vector<CPersonRecord>& persons,
                  std::string& error);

// The calls up to and including ShowWindow. `resourceDir` is the folder of
// the resource packs; paths go over absolute, in the file system's encoding,
// and must fit their record.
bool tableCalls(const CHallOptions& options, const std::vector<CPersonRecord>& persons,
                const QString& resourceDir, std::vector<HallCall>& calls, std::string& error);

// Join_Team: asks the player at the open table to `invite.name`'s team
// `invite.id`.
HallCall joinTeamCall(const CHallInvite& invite);

// The calls for the open table that the options ask for: Join_Team,
// SetAdvMessage, ShowInstantMessage, in this order.
std::vector<HallCall> openTableCalls(const CHallOptions& options);

} // namespace hall
