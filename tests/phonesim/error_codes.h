#pragma once
// The numbers the simulated phone refuses commands with: "+CME ERROR: <n>"
// (GSM 07.07, 9.2; plain ERROR under AT+CMEE=0) and "+CMS ERROR: <n>"
// (GSM 07.05, 3.2.5). Every command set answers with these.

namespace PhoneSim {

namespace Cme {
constexpr int OperationNotAllowed = 3;
constexpr int NotSupported = 4;
constexpr int SimPukRequired = 12;
constexpr int IncorrectPassword = 16;
constexpr int SimPin2Required = 17;
constexpr int SimPuk2Required = 18;
constexpr int MemoryFull = 20;
constexpr int InvalidIndex = 21;
constexpr int TextTooLong = 24;
constexpr int InvalidCharacters = 25;
constexpr int DialStringTooLong = 26;
constexpr int NoNetworkService = 30;
constexpr int NetworkNotAllowed = 32;
constexpr int IncorrectParameters = 50;
constexpr int Unknown = 100;
} // namespace Cme

namespace Cms {
constexpr int OperationNotAllowed = 302;
constexpr int OperationNotSupported = 303;
constexpr int InvalidPduParameter = 304;
constexpr int InvalidMemoryIndex = 321;
constexpr int MemoryFull = 322;
constexpr int UnknownError = 500;
} // namespace Cms

} // namespace PhoneSim
