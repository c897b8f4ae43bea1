#pragma once
// Region codes of the request layer; each stands for a fixed base UTC offset (the zone
// table of ApiEnumMaps). INVALID has no zone.
namespace Brevik {

enum class TimeZoneCode : int {
    INVALID = -1,
    GMT = 0,
    UTC = 1,
    CET = 2,
    EET = 3,
    ART = 4,
    EAT = 5,
    MET = 6,
    NET = 7,
    PLT = 8,
    IST = 9,
    BST = 10,
    VST = 11,
    CTT = 12,
    JST = 13,
    ACT = 14,
    AET = 15,
    SST = 16,
    NST = 17,
    MIT = 18,
    HST = 19,
    AST = 20,
    PST = 21,
    PNT = 22,
    MST = 23,
    CST = 24,
    EST = 25,
    IET = 26,
    PRT = 27,
    CNT = 28,
    AGT = 29,
    BET = 30,
    CAT = 31,
};

}  // namespace Brevik
