#pragma once
// The converter's one window.

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tvconvert {

// The modal dialogs the window opens, behind one seam so that tests can answer them without a
// nested event loop.
class TUserDialogs {
public:
    virtual ~TUserDialogs() = default;
    virtual void ShowInformation(QWidget* parent, const QString& text) = 0;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // The folder chosen, or empty when the user cancels; `start` may be empty.
    virtual QString ChooseFolder(QWidget* parent, const QString& start) = 0;
};

// Message boxes and the platform's folder chooser.
class TWidgetDialogs final : public TUserDialogs {
public:
    void ShowInformation(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    QString ChooseFolder(QWidget* parent, const QString& start) override;
};

// Controls carry their names as object names.
class Tfrmtv_Main : public QWidget {
    Q_OBJECT

public:
    // Starts on the folder "maps" inside `programFolder`, listing and ticking its maps if it exists.
    Tfrmtv_Main(const QString& programFolder, TUserDialogs& dialogs, QWidget* parent = nullptr);

private:
    void btDirClick();
    void btGoClick();
    void ListFolder();
    void SetAllTicks(Qt::CheckState state);

    TUserDialogs& Dialogs;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* edtDir;
    QToolButton* btDir;
    QListWidget* lstFiles;
    QPushButton* btCheck;
    QPushButton* btUncheck;
    QPushButton* btGo;
    QPushButton* Button1;
};

} // namespace tvconvert
