#pragma once
// A board window of its own over three players' board fixture, for the window's tests.

#include "app/board_window.h"
#include "support/board_fixture.h"
#include "support/qt_app.h"
#include "support/recording_sounds.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvo::test {

class TBoardWindowFixture : public testing::Test {
protected:
    const bool AppReady = (QtApp(), true);
    TBoardFixture F{3};
    app::TBoardOptions Options;
    TNamedSounds Sounds;
    std::unique_ptr<app::TfrmBoard> Board;

    app::TfrmBoard& Open(bool testMode = false) {
        Board = std::make_unique<app::TfrmBoard>(F.Game, Options, Sounds.Player, testMode);
        Board->setAttribute(Qt::WA_DeleteOnClose, false);
        Board->OpenGame();
        return *Board;
    }
};

} // namespace kelvo::test
