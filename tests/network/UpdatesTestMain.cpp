#include <QCoreApplication>

#include <gtest/gtest.h>

// The network client and the credential store need an event loop's application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
