#pragma once
// Whole game programs in one test process: each on its own loopback address with its own settings
// file and its own parlor, which the test can type into; and a player who answers message boxes.

#include "app/game_program.h"
#include "chat_window.h"
#include "memo_object.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace kelvo::app {

using test::WaitFor;
// A parlor inside the test, on a bus connection of its own, so that the test can type into it.
struct TParlorInProcess {
    explicit TParlorInProcess(const QString& service)
        : Service(service), Bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, service)) {
        Memo.Publish(Bus);
        Bus.registerService(service);
        Memo.SetSinkConnected(true);
    }
    ~TParlorInProcess() {
        Bus.unregisterService(Service);
        QDBusConnection::disconnectFromBus(Service);
    }
    void Type(const QString& text) {
        Window.findChild<QComboBox*>(QStringLiteral("cbxMessage"))->setEditText(text);
        Window.findChild<QPushButton*>(QStringLiteral("btSend"))->click();
    }
    QString Shown() const { return Window.findChild<QTextEdit*>(QStringLiteral("reChat"))->toPlainText(); }
    // The colour of the sender's name on the line that holds `text`.
    QColor SenderColour(const QString& text) const {
        const QTextDocument* document = Window.findChild<QTextEdit*>(QStringLiteral("reChat"))->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            if (block.text().contains(text))
                return block.begin().fragment().charFormat().foreground().color();
        return {};
    }

    QString Service;
    parlor::TfrmChat Window;
    parlor::Tchatmemo Memo{Window};
    QDBusConnection Bus;
};

// Answers every message box that opens, as a player would, and keeps what it said.
class TMessageBoxAnswerer {
public:
    TMessageBoxAnswerer() {
        Timer.setInterval(20);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Shown.push_back(box->text());
                box->accept();
            }
        });
        Timer.start();
    }
    std::vector<QString> Shown;

private:
    QTimer Timer;
};

inline quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.serverPort();
}

struct TPlayerProgram {
    TPlayerProgram(const QTemporaryDir& folder, const QString& name, const QString& address)
        : Folder(folder.filePath(name)), Parlor(QStringLiteral("org.tolvaren.parlor.test%1.%2")
                                                    .arg(QCoreApplication::applicationPid())
                                                    .arg(name)) {
        QDir().mkpath(Folder);
        Paths.ProgramPath = Folder + QStringLiteral("/Tolvaren");
        Paths.ChatService = Parlor.Service;
        CommandLine.Address = address.toStdString();
    }
    void WriteSettings(const std::string& text) { std::ofstream(SettingsPath()) << text; }
    // A host's settings: the game port, and the player name and map its lobby offers.
    void WriteHostSettings(quint16 port, const std::string& playerName, const std::string& map) {
        WriteSettings("[options]\nport=" + std::to_string(port) + "\n[LastUsed]\nPlayerName=" + playerName +
                      "\nMap=" + map + "\n");
    }
    std::string SettingsPath() const { return (Folder + QStringLiteral("/Tolvaren.ini")).toStdString(); }
    TGameProgram& Start() {
        Program = std::make_unique<TGameProgram>(Paths, CommandLine);
        EXPECT_TRUE(Program->Start());
        return *Program;
    }
    // The rows of the lobby's seat list that a player holds.
    int SeatedRows() const {
        const QListWidget* list = Program->LobbyWindow()->lstPlayers;
        int seated = 0;
        for (int row = 0; row < list->count(); ++row)
            seated += list->item(row)->text().isEmpty() ? 0 : 1;
        return seated;
    }
    void ClickRow(int row) {
        QListWidget* list = Program->LobbyWindow()->lstPlayers;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    QString Folder;
    TParlorInProcess Parlor;
    TProgramPaths Paths;
    TCommandLine CommandLine;
    std::unique_ptr<TGameProgram> Program;
};

} // namespace kelvo::app
