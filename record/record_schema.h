#pragma once

namespace hayakuchi {

class RecordDatabase;

// The version of the record's tables, kept in the file as PRAGMA user_version. A file of a
// later version is not ours to change.
inline constexpr int RecordVersion = 1;

// Brings the tables of a record of an earlier version (0: a new, empty file) up to
// RecordVersion, one step per version, in the caller's transaction.
void migrateRecord(RecordDatabase& database, int fromVersion);

} // namespace hayakuchi
