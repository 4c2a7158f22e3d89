#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <filesystem>

namespace hayakuchi {

// One connection to an SQLite file through Qt SQL, for the thread that made it. Every failure
// is raised as a RecordError whose cause comes from SQLite's result code.
class RecordDatabase {
public:
    explicit RecordDatabase(const std::filesystem::path& file);
    ~RecordDatabase();
    RecordDatabase(const RecordDatabase&) = delete;
    RecordDatabase& operator=(const RecordDatabase&) = delete;

    // Runs one statement; returns its first row's first value, if any.
    QVariant exec(const QString& sql);
    QSqlQuery prepare(const QString& sql);
    // Runs a prepared statement with the values bound to it.
    void run(QSqlQuery& query);

    // Runs `work` in one transaction that takes the write lock at once; rolls back on failure.
    template <typename Work> void transaction(Work&& work) {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            work();
            exec(QStringLiteral("COMMIT"));
        } catch (...) {
            rollback();
            throw;
        }
    }

private:
    void rollback() noexcept;

    QString name_;
    std::filesystem::path file_;
};

} // namespace hayakuchi
