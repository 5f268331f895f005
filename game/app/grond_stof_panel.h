#pragma once
// The resource picker: a vector of counts shown as rows of card pictures, changed with one button
// per kind (a left click counts one more in the panel's direction, a right click one back) and a
// "clear" button. "Offers" panels show and change the positive entries, "Wants" the negative ones.

#include "model/vocabulary.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QToolButton;

namespace kelvo::app {

class TGrondStofPanel : public QWidget {
    Q_OBJECT
public:
    explicit TGrondStofPanel(QWidget* parent = nullptr);

    // Binds a copy of the vector and redraws; fires OnChange.
    void SetData(const TResourceCounts& data);
    const TResourceCounts& Data() const { return Values; }
    // +1 "Offers", -1 "Wants".
    void SetSign(int sign);
    void SetCaption(const QString& caption);
    // Bit 0 enables the raw-material buttons, bit 1 the commodity buttons.
    void SetKinds(int kinds);
    // Draws the text instead of the cards until the data is bound again.
    void ShowText(const QString& text);
    // Whether the kind buttons take clicks.
    void SetInput(bool enabled);

    bool Crossed = false;
    int MaxTotal = 10;
    int MinTotal = 0;
    TResourceCounts UpperBound = MaxResources;
    std::function<void(const TResourceCounts&)> OnChange;

    QLabel* CaptionLabel;
    std::array<QToolButton*, ResourceKindCount> Buttons{}; // 0 is "clear"
    QPixmap Picture;

    void Redraw();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CountingClick(int kind);
    void UncountingClick(int kind);
    void Clear();
    void Changed();
    void EnableButtons();

    TResourceCounts Values{};
    int Sign = 1;
    int Kinds = 0;
    bool InputEnabled = true;
    QString Text;
};

} // namespace kelvo::app
