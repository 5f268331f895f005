#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace parlor::testing {
namespace {

// The one application object of the chat tests. It must end before the program does: Qt's input
// devices, made on the first key a test sends, unregister on deletion from a list that static
// destruction may already have removed.
class TChatApplication : public ::testing::Environment {
public:
    void SetUp() override {
        // Widgets need no screen: the offscreen platform unless the runner chose one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        App = std::make_unique<QApplication>(Argc, Argv);
    }
    void TearDown() override { App.reset(); }

private:
    int Argc = 1;
    char Name[11] = "chat_tests";
    char* Argv[2] = {Name, nullptr};
    std::unique_ptr<QApplication> App;
};

[[maybe_unused]] ::testing::Environment* const Application =
    ::testing::AddGlobalTestEnvironment(new TChatApplication);

} // namespace
} // namespace parlor::testing
