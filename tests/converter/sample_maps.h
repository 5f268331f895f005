#pragma once
// 3.2.x map images made in code, with bytes in every block that betray a shifted or skipped copy.

#include "map_image.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace tvconvert::testing {

namespace L = kelvo::layout;

inline constexpr std::string_view SampleDescription = "Salt Coast";
inline constexpr std::uint8_t SampleMaxCardsInHand = 9;
inline constexpr std::uint8_t SampleSettlements = 6;
inline constexpr std::uint8_t SampleMaxScore = 13;
inline constexpr std::uint8_t SampleMinPlayers = 3;
inline constexpr std::uint8_t SampleMaxPlayers = 7;

// A period prime to every block and record size, so equal bytes at a shifted offset are unlikely.
inline std::uint8_t PatternByte(int i) {
    return static_cast<std::uint8_t>((i * 31 + 7) % 251);
}

inline TOldMapImage MakeOldImage() {
    TOldMapImage old{};
    for (int i = 0; i < L::OldMapFileSize; ++i) {
        old[i] = PatternByte(i);
    }
    std::copy_n("Kelvo2", L::SignatureSize, old.begin());
    old[L::DescriptionOffset] = static_cast<std::uint8_t>(SampleDescription.size());
    std::copy(SampleDescription.begin(), SampleDescription.end(), old.begin() + L::DescriptionOffset + 1);
    for (int offset = L::FirstOptionOffset; offset <= L::LastOptionOffset; ++offset) {
        old[offset] = static_cast<std::uint8_t>(offset % 2);
    }
    old[L::OldMaxCardsInHandOffset] = SampleMaxCardsInHand;
    old[L::OldSettlementsOffset] = SampleSettlements;
    old[L::OldMaxScoreOffset] = SampleMaxScore;
    old[L::OldMinPlayersOffset] = SampleMinPlayers;
    old[L::OldMaxPlayersOffset] = SampleMaxPlayers;
    // Deck k holds 40 + k cards, the first one full with 47.
    for (int k = 0; k < L::DeckKindCount; ++k) {
        old[L::OldMapDecksOffset + k * L::OldDeckSize] = static_cast<std::uint8_t>(k == 0 ? 47 : 40 + k);
    }
    return old;
}

inline QByteArray Bytes(const TOldMapImage& image) {
    return {reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())};
}

inline QByteArray Bytes(const TMapImage& image) {
    return {reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())};
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 3.2.x map whose first description character tells it apart from its siblings.
inline QByteArray OldMapBytes(char mark) {
    TOldMapImage old = MakeOldImage();
    old[L::DescriptionOffset + 1] = static_cast<std::uint8_t>(mark);
    return Bytes(old);
}

inline QByteArray CurrentMapBytes() {
    return Bytes(ConvertMapImage(MakeOldImage()));
}

} // namespace tvconvert::testing
