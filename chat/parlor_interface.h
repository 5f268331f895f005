#pragma once
// How a game program finds parlor on the D-Bus session bus and what parlor offers there. The game
// includes this header and links nothing else of parlor.

namespace parlor {

inline constexpr char DefaultServiceName[] = "org.tolvaren.parlor";
inline constexpr char ObjectPath[] = "/chatmemo";
inline constexpr char MemoInterface[] = "org.tolvaren.parlor.Imemo";
inline constexpr char EventsInterface[] = "org.tolvaren.parlor.ImemoEvents";
inline constexpr char SendSignal[] = "onSend";

// parlor's command line: the bus name to register, and the bus name of the game program that
// holds it. parlor ends when that name leaves the bus; without it nobody listens to its lines.
inline constexpr char ServiceOption[] = "--service";
inline constexpr char OwnerOption[] = "--owner";

// The error name of a method that failed.
inline constexpr char ErrorName[] = "org.tolvaren.parlor.Error";

} // namespace parlor
