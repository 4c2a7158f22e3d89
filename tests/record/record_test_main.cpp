// The record's tests run with an application object: Qt SQL finds its SQLite driver through it,
// and the record's answers come back through its event loop.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
