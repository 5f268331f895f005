/*
 * Feeds encoded messages to DecodeMessage and checks what it refuses, with which text, and what it
 * accepts. The table-driven tests take the pinned sample of a type, overwrite a few bytes at known
 * offsets and decode the result, so the outcome can be traced to those bytes. A refused frame must
 * give no message and an exact error; an accepted one must encode back to the same bytes. Other
 * tests cover unknown types, wrong lengths, messages built in memory and seeded noise. Offsets are
 * plain numbers, so a change of layout has to be carried into the tables by hand.
 */
#include "protocol/messages.h"

#include "core/protocol/message_cases.h"
#include "model/random.h"
#include "protocol/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

namespace kelvo {
namespace {

using test::I32;
using test::Pt;
using test::TBytes;

using TPatch = std::vector<std::pair<std::size_t, TBytes>>;

// The encoded sample of a type with some bytes overwritten.
TBytes PatchedSample(int type, const TPatch& patch) {
    // The samples are encoded on the first call and then kept; callers get a copy, so one row's
    // patch does not leak into the next.
    static const std::map<int, TBytes> samples = [] {
        std::map<int, TBytes> all;
        for (const test::TPinnedCase& c : test::PinnedCases())
            all[c.Type] = EncodeMessage(c.Message);
        return all;
    }();
    // at() throws for a type without a pinned case, which fails the test instead of decoding an
    // empty frame.
    TBytes frame = samples.at(type);
    // Patches are written without a bounds check and must lie within the frame, as offset 40 plus
    // eight bytes does in the 54 bytes of type 750.
    for (const auto& [offset, bytes] : patch)
        std::ranges::copy(bytes, frame.begin() + static_cast<std::ptrdiff_t>(offset));
    return frame;
}

// A frame that must be refused. Offsets count from the start of the frame, header included, so the
// payload begins at 29 and a patch at 18 changes the header's kind. Error is compared as a whole,
// which fixes both the field's wording and the printed value.
struct TRefusalCase {
    std::string Name;
    int Type;
    TPatch Patch;
    std::string Error;
};

// Player bytes are signed: 255 is reported as -1 and 254 as -2. Seat records take 42 bytes from
// offset 30 with the colour first, so seat 3 is patched at 30 + 126 = 156. Tile records take 7
// bytes from offset 29 and run down the eleven rows of a column before the next column: tile (2,
// 3) is record 3 * 11 + 4 = 37, and its island byte lies at 29 + 259 + 2 = 290.
TEST(MessageValidation, IndexesOutsideTheirTablesAreRefusedWithTheFieldAndValue) {
    constexpr int Lowest = std::numeric_limits<std::int32_t>::min();
    // Some sets have gaps, so a range check would not do: knight sub-action 6 is refused here
    // while 7 is accepted in the next test, and transfer kind 4 lies between the accepted 3 and 5.
    // Whether nobody is allowed depends on the field: 255 fails as the player of type 210 but
    // passes as the giver of type 220. The four-byte player 256 would pass as player 0 if just its
    // low byte were read.
    const std::vector<TRefusalCase> cases = {
        // corners: columns -1..20, rows -1..10
        {"corner right of the grid",
         750,
         {{32, Pt(99, 3)}},
         "Message 750: first corner (99, 3) is outside the board."},
        {"corner below the grid",
         750,
         {{40, Pt(0, 11)}},
         "Message 750: second corner (0, 11) is outside the board."},
        {"corner left of the grid",
         270,
         {{30, Pt(-2, 0)}},
         "Message 270: first corner (-2, 0) is outside the board."},
        {"corner column 21", 280, {{30, Pt(21, 0)}}, "Message 280: corner (21, 0) is outside the board."},
        {"corner above the grid",
         300,
         {{41, Pt(0, -2)}},
         "Message 300: corner B (0, -2) is outside the board."},
        {"corner far away",
         300,
         {{33, Pt(Lowest, 0)}},
         "Message 300: corner A (-2147483648, 0) is outside the board."},
        // tiles: columns and rows -1..9
        {"tile column 10", 230, {{29, Pt(10, 0)}}, "Message 230: tile (10, 0) is outside the board."},
        {"tile row 10", 250, {{37, Pt(-1, 10)}}, "Message 250: second tile (-1, 10) is outside the board."},
        {"tile column -2", 250, {{29, Pt(-2, 4)}}, "Message 250: first tile (-2, 4) is outside the board."},
        // players
        {"player 8", 210, {{29, {8}}}, "Message 210: player 8 is not a player."},
        {"nobody where a player must act", 210, {{29, {255}}}, "Message 210: player -1 is not a player."},
        {"giver 8", 220, {{29, {8}}}, "Message 220: giver 8 is not a player."},
        {"receiver -2", 220, {{30, {254}}}, "Message 220: receiver -2 is not a player."},
        {"four-byte player", 260, {{29, I32(256)}}, "Message 260: player 256 is not a player."},
        {"other player 127", 900, {{30, {127}}}, "Message 900: other player 127 is not a player."},
        {"asked player nobody", 290, {{30, {255}}}, "Message 290: asked player -1 is not a player."},
        {"chat receiver 8", 950, {{71, {8}}}, "Message 950: receiver 8 is not a player."},
        {"turn player 8", 200, {{30, {8}}}, "Message 200: player 8 is not a player."},
        // seats and colours
        {"seat 8", 110, {{62, {8}}}, "Message 110: seat 8 is not a seat."},
        {"colour 8", 120, {{30 + 3 * 42, {8}}}, "Message 120: seat 3 colour 8 is not a player colour."},
        {"colour 254", 120, {{30 + 7 * 42, {254}}}, "Message 120: seat 7 colour 254 is not a player colour."},
        // resource kinds and tracks
        {"stolen kind 9", 230, {{39, {9}}}, "Message 230: stolen kind 9 is not a resource kind."},
        {"raw material nothing", 260, {{33, {0}}}, "Message 260: raw material 0 is not a raw material."},
        {"raw material paper", 260, {{33, {6}}}, "Message 260: raw material 6 is not a raw material."},
        {"track ore", 240, {{30, {5}}}, "Message 240: track 5 is not an improvement track."},
        {"track 9", 240, {{30, {9}}}, "Message 240: track 9 is not an improvement track."},
        // dice
        {"die 0", 210, {{30, {0}}}, "Message 210: first die 0 is not a die value."},
        {"red die 7", 210, {{31, {7}}}, "Message 210: second die 7 is not a die value."},
        {"event die 7", 210, {{32, {7}}}, "Message 210: event die 7 is not a die value."},
        // cards
        {"deck kind 0", 900, {{32, {0}}}, "Message 900: deck kind 0 is not a deck kind."},
        {"deck kind 8", 900, {{32, {8}}}, "Message 900: deck kind 8 is not a deck kind."},
        {"card number 26", 900, {{34, {26}}}, "Message 900: card number 26 is not a card number."},
        {"hand slot 128", 900, {{33, {128}}}, "Message 900: hand slot 128 is not a hand slot."},
        // pieces and knights
        {"knight code 16", 300, {{32, {16}}}, "Message 300: knight code 16 is not a knight code."},
        {"piece nothing", 750, {{30, {0}}}, "Message 750: piece 0 is not a piece kind."},
        {"piece knight", 750, {{30, {9}}}, "Message 750: piece 9 is not a piece kind."},
        {"piece 17", 750, {{30, {17}}}, "Message 750: piece 17 is not a piece kind."},
        {"operation 2", 750, {{31, {2}}}, "Message 750: operation 2 is not a build operation."},
        // sub-actions and kinds the types do not define
        {"turn sub-action 0", 200, {{29, {0}}}, "Message 200: sub-action 0 is not defined."},
        {"turn sub-action 7", 200, {{29, {7}}}, "Message 200: sub-action 7 is not defined."},
        {"trade sub-action 3", 225, {{31, {3}}}, "Message 225: sub-action 3 is not defined."},
        {"trading-port sub-action 3", 290, {{31, {3}}}, "Message 290: sub-action 3 is not defined."},
        {"knight sub-action 6", 300, {{31, {6}}}, "Message 300: sub-action 6 is not defined."},
        {"knight sub-action 12", 300, {{31, {12}}}, "Message 300: sub-action 12 is not defined."},
        {"card sub-action 6", 900, {{31, {6}}}, "Message 900: sub-action 6 is not defined."},
        {"lobby action 6", 110, {{63, {6}}}, "Message 110: action 6 is not defined."},
        {"transfer kind 1", 220, {{18, {1}}}, "Message 220: kind 1 is not defined."},
        {"transfer kind 4", 220, {{18, {4}}}, "Message 220: kind 4 is not defined."},
        {"transfer kind 8", 220, {{18, {8}}}, "Message 220: kind 8 is not defined."},
        {"seats kind 2", 120, {{18, {2}}}, "Message 120: kind 2 is not defined."},
        // board stores
        {"tile kind 9", 130, {{29, {9}}}, "Message 130: tile (-1, -1) has the unknown kind 9."},
        {"tile harbour 8", 130, {{32, {8}}}, "Message 130: tile (-1, -1) has the unknown harbor 8."},
        {"tile island 10", 130, {{290, {10}}}, "Message 130: tile (2, 3) has the unknown island 10."},
        {"tile island -2", 130, {{871, {254}}}, "Message 130: tile (9, 9) has the unknown island -2."},
        {"harbour tile off the board",
         140,
         {{32, Pt(10, 0)}},
         "Message 140: corner (-1, -1) links the harbor tile (10, 0) outside the board."},
        // the first bad field in offset order is the one named
        {"two bad fields", 750, {{29, {8}}, {32, Pt(99, 3)}}, "Message 750: player 8 is not a player."},
    };
    for (const TRefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDecodeResult decoded = DecodeMessage(PatchedSample(c.Type, c.Patch));
        // The last row has two bad fields, at offsets 29 and 32, and expects the one at 29, so the
        // checks have to run in offset order and stop at the first failure.
        EXPECT_FALSE(decoded.Message);
        EXPECT_EQ(decoded.Refusal.Message, c.Error);
    }
}

struct TAcceptedCase {
    std::string Name;
    int Type;
    TPatch Patch;
};

// Takes values at the edge that are still valid, the counterpart of the refusals above: corner
// (20, 10) passes where column 21 fails, tile (9, 9) where column 10 fails, raw material 5 where 6
// fails.
TEST(MessageValidation, TheEdgesOfEveryTableAreAcceptedAndCarriedUnchanged) {
    // The patch {8, 0, 9, 7} at offset 29 sets kind, number, island and harbour of tile (-1, -1)
    // at once. The harbour row writes at 32 and 46, the tile fields of two neighbouring 14-byte
    // records.
    const std::vector<TAcceptedCase> cases = {
        {"corners at both ends of the grid", 750, {{32, Pt(-1, -1)}, {40, Pt(20, 10)}}},
        {"knight corners at both ends", 300, {{33, Pt(20, -1)}, {41, Pt(-1, 10)}}},
        {"tiles at both ends of the grid", 250, {{29, Pt(-1, -1)}, {37, Pt(9, 9)}}},
        {"bank to the last player", 220, {{29, {255}}, {30, {7}}}},
        {"nobody robbed, everything stolen", 230, {{37, {255}}, {39, {8}}}},
        {"nothing stolen", 230, {{39, {0}}}},
        {"a card to be drawn into the first slot", 900, {{33, {0}}, {34, {0}}, {32, {1}}}},
        {"no other player", 900, {{30, {255}}}},
        {"the obsolete lobby action still decodes", 110, {{63, {0}}, {62, {0}}}},
        {"an empty seat and the last colour", 120, {{30, {255}}, {30 + 42, {7}}}},
        {"the lobby-update kind", 120, {{18, {0}}}},
        {"knight sub-action 7 with the highest code", 300, {{31, {7}}, {32, {15}}}},
        {"knight sub-action 0", 300, {{31, {0}}, {32, {0}}}},
        {"trade close", 225, {{31, {4}}}},
        {"game over without a player", 200, {{29, {6}}, {30, {255}}}},
        {"lowest dice", 210, {{30, {1}}, {31, {1}}, {32, {1}}}},
        {"highest dice", 210, {{30, {6}}, {31, {6}}, {32, {6}}}},
        {"first raw material", 260, {{33, {1}}}},
        {"last raw material", 260, {{33, {5}}}},
        {"science track", 240, {{30, {6}}}},
        {"politics track", 240, {{30, {8}}}},
        {"last metropolis, build", 750, {{30, {8}}, {31, {1}}}},
        {"a road", 750, {{30, {15}}}},
        {"trading port, no commodity", 290, {{31, {2}}}},
        {"payment kind", 220, {{18, {0}}}},
        {"deal kind", 220, {{18, {2}}}},
        {"exchange kind", 220, {{18, {3}}}},
        {"present kind", 220, {{18, {5}}}},
        {"free-choice kind", 220, {{18, {7}}}},
        {"tile records at their limits", 130, {{29, {8, 0, 9, 7}}}},
        {"harbour tiles at both ends", 140, {{32, Pt(-1, -1)}, {46, Pt(9, 9)}}},
        {"chat from nobody", 950, {{29, {255}}}},
    };
    for (const TAcceptedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBytes frame = PatchedSample(c.Type, c.Patch);
        const TDecodeResult decoded = DecodeMessage(frame);
        // This has to be an ASSERT, because the next line dereferences the message.
        ASSERT_TRUE(decoded.Message) << decoded.Refusal.Message;
        // Comparing whole frames catches a decoder that clamps or replaces a value, which a check
        // for acceptance alone would miss.
        EXPECT_EQ(EncodeMessage(*decoded.Message), frame);
    }
}

// Builds a zeroed frame with just its length and type filled in, low byte first: type 951 is
// 0x03B7 and is stored as B7, 03. The size must reach past the two type bytes, which are written
// without a check, and stay below 65536 to fit its own field.
TBytes FrameOfType(int type, std::size_t size) {
    TBytes frame(size);
    frame[0] = static_cast<std::uint8_t>(size);
    frame[1] = static_cast<std::uint8_t>(size >> 8);
    frame[FrameTypeOffset] = static_cast<std::uint8_t>(type);
    frame[FrameTypeOffset + 1] = static_cast<std::uint8_t>(type >> 8);
    return frame;
}

TEST(MessageValidation, AnUnknownTypeIsAnInvalidMessage) {
    // Neighbours of real types, such as 111 beside 110 and 949 and 951 beside 950, show that a
    // type is matched exactly and not by range.
    for (int type : {0, 1, 100, 111, 205, 949, 951, 65535}) {
        SCOPED_TRACE(type);
        const TDecodeResult decoded = DecodeMessage(FrameOfType(type, 54));
        EXPECT_FALSE(decoded.Message);
        EXPECT_EQ(decoded.Refusal.Message, "Invalid message.");
    }
}

// Two lengths must both be the type's own: the number of bytes present and the number declared at
// offset 0. Cutting or extending a sample leaves the declared 54 in place, so those rows meet the
// first check; the rows patched with {60, 0} and {54, 0} keep their true size and meet the second.
TEST(MessageValidation, AFrameMustHaveExactlyItsTypesLength) {
    struct TCase {
        std::string Name;
        TBytes Frame;
        std::string Error;
    };
    TBytes shortBuild = PatchedSample(750, {});
    shortBuild.pop_back();
    TBytes longBuild = PatchedSample(750, {});
    longBuild.push_back(0);
    // 366 bytes is the right length for type 120, so this size is valid, but for another type.
    TBytes tilesAsLobby = PatchedSample(130, {});
    tilesAsLobby.resize(366);
    // 29 bytes are just enough to hold the type at offsets 27 and 28, so this refusal can name
    // 750; the row with 28 bytes cannot name a type.
    TBytes headerOnly = PatchedSample(750, {});
    headerOnly.resize(MessageHeaderSize);
    const std::vector<TCase> cases = {
        {"one byte short", shortBuild, "Message 750: the frame holds 53 bytes, not 54."},
        {"one byte long", longBuild, "Message 750: the frame holds 55 bytes, not 54."},
        {"cut to another type's length", tilesAsLobby, "Message 130: the frame holds 366 bytes, not 3725."},
        {"a header alone", headerOnly, "Message 750: the frame holds 29 bytes, not 54."},
        {"a declared length that is not the type's", PatchedSample(750, {{0, {60, 0}}}),
         "Message 750: the frame declares 60 bytes, not 54."},
        {"a chat declaring a short length", PatchedSample(950, {{0, {54, 0}}}),
         "Message 950: the frame declares 54 bytes, not 193."},
        {"nothing", {}, "A frame of 0 bytes is too short for a message."},
        {"short of the type bytes", TBytes(28), "A frame of 28 bytes is too short for a message."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDecodeResult decoded = DecodeMessage(c.Frame);
        EXPECT_FALSE(decoded.Message);
        EXPECT_EQ(decoded.Refusal.Message, c.Error);
    }
}

TEST(MessageValidation, AMessageBuiltHereIsCheckedLikeAReceivedOne) {
    // Nothing but the corner is set, so the expected text also requires the defaults of the fields
    // checked before it to pass.
    TBuildMessage build;
    build.Corner1 = {21, 0};
    EXPECT_EQ(ValidateMessage({"", 0, build}).Message,
              "Message 750: first corner (21, 0) is outside the board.");
    EXPECT_EQ(ValidateMessage({"", 4, TTransferMessage{}}).Kind, TRefusal::BadFrame);
    EXPECT_EQ(ValidateMessage({"", 4, TTransferMessage{}}).Message, "Message 220: kind 4 is not defined.");
    // The samples themselves must be valid, or the patched rows above could fail for a reason
    // other than their patch.
    for (const test::TPinnedCase& c : test::PinnedCases())
        EXPECT_TRUE(ValidateMessage(c.Message).Accepted()) << c.Name;
}

// Accepted frames must decode to messages that encode and decode to themselves.
void ExpectStableWhenAccepted(const TBytes& frame, int& accepted) {
    const TDecodeResult decoded = DecodeMessage(frame);
    // Exactly one of the two may be present, a message or a refusal text.
    ASSERT_NE(decoded.Message.has_value(), !decoded.Refusal.Message.empty());
    if (!decoded.Message)
        return;
    ++accepted;
    // Messages are compared here, not frames, because noise can sit in bytes that decoding drops,
    // such as a text length beyond its field. One encoding settles the form, and from then on it
    // must repeat.
    const TDecodeResult again = DecodeMessage(EncodeMessage(*decoded.Message));
    ASSERT_TRUE(again.Message) << again.Refusal.Message;
    EXPECT_EQ(*again.Message, *decoded.Message);
}

std::uint8_t RandomByte(TRandom& random) {
    return static_cast<std::uint8_t>(random.Uniform(256));
}

// The seed is fixed, so a failure can be repeated; an added draw or a reordered loop shifts the
// sequence for what follows.
TEST(MessageValidation, RandomBytesNeverBreakTheDecoder) {
    TRandom random(20261215);
    int accepted = 0;
    int tried = 0;
    for (const test::TPinnedCase& c : test::PinnedCases()) {
        SCOPED_TRACE(c.Name);
        const TBytes sample = EncodeMessage(c.Message);
        // Noise in a frame of the right type and length.
        for (int round = 0; round < 200; ++round, ++tried) {
            TBytes frame = FrameOfType(c.Type, sample.size());
            // The length and type bytes keep their values. With noise there the frame would fall
            // at the first checks and its fields would hardly be tried.
            for (std::size_t i = 2; i < frame.size(); ++i)
                if (i < FrameTypeOffset || i >= FrameTypeEnd)
                    frame[i] = RandomByte(random);
            ExpectStableWhenAccepted(frame, accepted);
        }
        // A few bytes of a sound frame changed anywhere, the length and type included.
        for (int round = 0; round < 400; ++round, ++tried) {
            TBytes frame = sample;
            // One to four changes are made. A position may be drawn twice and a byte may be
            // replaced by its own value, so the frame can also stay sound.
            const int changes = 1 + random.Uniform(4);
            for (int k = 0; k < changes; ++k) {
                // Three draws in four stay within the first 80 bytes. In the 3725-byte frame of
                // type 130, a draw over the whole frame would hit the 29 header bytes less than
                // once in a hundred times.
                const bool nearFields = random.Uniform(4) != 0;
                const std::size_t span = nearFields ? std::min<std::size_t>(frame.size(), 80) : frame.size();
                frame[static_cast<std::size_t>(random.Uniform(static_cast<int>(span)))] = RandomByte(random);
            }
            ExpectStableWhenAccepted(frame, accepted);
        }
    }
    // Frames of any length with any type.
    for (int round = 0; round < 2000; ++round, ++tried) {
        // Lengths run from 0 to 399, so empty frames and frames too short for a type occur too.
        TBytes frame(static_cast<std::size_t>(random.Uniform(400)));
        std::ranges::generate(frame, [&] { return RandomByte(random); });
        ExpectStableWhenAccepted(frame, accepted);
    }
    // Both paths were exercised.
    EXPECT_GT(accepted, tried / 20);
    // If no frame were accepted, the round trip would go untested, and if none were refused, so
    // would the refusals. The lower bound above asks for more than one frame in twenty.
    EXPECT_LT(accepted, tried);
}

} // namespace
} // namespace kelvo
