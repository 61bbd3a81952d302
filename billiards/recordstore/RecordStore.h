#pragma once
// The records of the games the program saw, kept in one folder of the
// user's data folder: <data>/billiards/records. Each game is one file named
// by when it started and at which table; the folder keeps the newest
// kKeptRecords and loses the older ones.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace billiards::records {

inline constexpr int kKeptRecords = 50;
inline constexpr QLatin1String kExtension(".bgrec");

// $BILLIARDS_RECORDS when it is an absolute path (a launcher that gives the
// program a data folder of its own keeps the records in the user's), else
// <user data folder>/billiards/records.
inline constexpr const char* kFolderVariable = "BILLIARDS_RECORDS";
QString RecordsFolder();
// game-<yyyyMMdd-hhmmss UTC>-table<n>-<k>.bgrec in `folder`, with the
// smallest k (from 1) that names no file yet.
QString NewRecordPath(const QString& folder, int64_t startedUnixMs, uint32_t tableId);
// The records in `folder`, the most recently written first (by name on a tie).
QStringList KeptRecords(const QString& folder);
// Removes all but the `keep` most recently written records; `spare` is never
// removed (the record being written). How many were removed.
int KeepNewest(const QString& folder, int keep, const QString& spare = {});

} // namespace billiards::records
