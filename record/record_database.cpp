#include "record/record_database.h"

#include "record/record_error.h"

#include <QSqlError>
#include <atomic>
#include <system_error>
#include <unistd.h>

namespace hayakuchi {

namespace {

// SQLite's primary result codes that decide what happens to the record.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteNotADatabase = 26;

// Whether the folder holding the file takes new files (SQLite cannot open its log otherwise).
bool folderWritable(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file.parent_path(), error);
    return !error && ::access(file.parent_path().c_str(), W_OK) == 0 &&
           status.type() == std::filesystem::file_type::directory;
}

[[noreturn]] void raise(const QSqlError& error, const std::filesystem::path& file) {
    const int code = error.nativeErrorCode().toInt() & 0xff;
    const std::string text = error.databaseText().toStdString();
    switch (code) {
    case SqliteBusy:
    case SqliteLocked:
        throw RecordError(RecordCause::OtherDrill, text);
    case SqliteNotADatabase:
        throw RecordError(RecordCause::NotARecord, text);
    case SqliteCorrupt:
        throw RecordError(RecordCause::Malformed, text);
    case SqliteReadOnly:
        throw RecordError(RecordCause::ReadOnly, text);
    case SqliteFull:
        throw RecordError(RecordCause::Full, text);
    case SqliteCantOpen:
        throw RecordError(folderWritable(file) ? RecordCause::Failed : RecordCause::ReadOnly, text);
    default:
        throw RecordError(RecordCause::Failed, text.empty() ? error.text().toStdString() : text);
    }
}

QString uniqueConnectionName() {
    static std::atomic<int> count = 0;
    return QStringLiteral("hayakuchi-record-%1").arg(++count);
}

} // namespace

RecordDatabase::RecordDatabase(const std::filesystem::path& file)
    : name_(uniqueConnectionName()), file_(file) {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    database.setDatabaseName(QString::fromStdString(file.string()));
    // Another drill holds its record for as long as it runs: waiting longer would not help.
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    if (!database.open()) {
        const QSqlError error = database.lastError();
        database = {};
        QSqlDatabase::removeDatabase(name_);
        raise(error, file_);
    }
}

RecordDatabase::~RecordDatabase() {
    {
        QSqlDatabase database = QSqlDatabase::database(name_, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QVariant RecordDatabase::exec(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(name_, false));
    if (!query.exec(sql))
        raise(query.lastError(), file_);
    return query.next() ? query.value(0) : QVariant();
}

QSqlQuery RecordDatabase::prepare(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(name_, false));
    if (!query.prepare(sql))
        raise(query.lastError(), file_);
    return query;
}

void RecordDatabase::run(QSqlQuery& query) {
    if (!query.exec())
        raise(query.lastError(), file_);
}

void RecordDatabase::rollback() noexcept {
    QSqlQuery query(QSqlDatabase::database(name_, false));
    query.exec(QStringLiteral("ROLLBACK"));
}

} // namespace hayakuchi
