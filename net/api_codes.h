#pragma once
// The code tables of the debug request layer's metadata headers. LanguageCode values
// follow one rule (INVALID and XX excepted): the first letter's lower-case code times 256
// plus the second's (EN = 0x656E).
#include <cstdint>

#include "foundation/time/time_zone_code.h"

namespace Brevik::Api {

using Brevik::TimeZoneCode;

enum class PacketEncryptCode : int { INVALID = -1, OFF = 0, ON = 1 };
enum class PacketProtocolCode : int { INVALID = -1, JSON = 0, MSG_PACK = 1 };
enum class ContentTypeCode : int { INVALID = -1, JSON_UTF8 = 0, OCTET_STREAM = 1 };
enum class PlatformCode : int { INVALID = -1, IPHONE = 0, ANDROID = 1, UNKNOWN = 99 };

enum class ApiErrorCode : std::int64_t {
    NONE = 0,
    FATAL = 90100,
    INVALID_PARAM = 90101,
    INVALID_PACKET = 90102,
    INVALID_PACKET_VARIABLE = 90103,
    INVALID_IP = 90104,
    SESSION = 90105,
    SESSION_GET_ERROR = 90106,
    SESSION_SET_ERROR = 90107,
    SESSION_EMPTY = 90108,
    TOKEN = 90109,
    ILLEGAL_PID_ACCESS = 90110,
};

constexpr int LanguageValue(char first, char second) {
    return (first | 0x20) * 256 + (second | 0x20);
}

enum class LanguageCode : int {
    INVALID = -1,
    AR = LanguageValue('A', 'R'),
    BG = LanguageValue('B', 'G'),
    CA = LanguageValue('C', 'A'),
    CS = LanguageValue('C', 'S'),
    DA = LanguageValue('D', 'A'),
    DE = LanguageValue('D', 'E'),
    EL = LanguageValue('E', 'L'),
    EN = LanguageValue('E', 'N'),
    ES = LanguageValue('E', 'S'),
    FI = LanguageValue('F', 'I'),
    FR = LanguageValue('F', 'R'),
    HE = LanguageValue('H', 'E'),
    HU = LanguageValue('H', 'U'),
    IS = LanguageValue('I', 'S'),
    IT = LanguageValue('I', 'T'),
    JA = LanguageValue('J', 'A'),
    KO = LanguageValue('K', 'O'),
    NL = LanguageValue('N', 'L'),
    NO = LanguageValue('N', 'O'),
    PL = LanguageValue('P', 'L'),
    PT = LanguageValue('P', 'T'),
    RM = LanguageValue('R', 'M'),
    RO = LanguageValue('R', 'O'),
    RU = LanguageValue('R', 'U'),
    HR = LanguageValue('H', 'R'),
    SK = LanguageValue('S', 'K'),
    SQ = LanguageValue('S', 'Q'),
    SV = LanguageValue('S', 'V'),
    TH = LanguageValue('T', 'H'),
    TR = LanguageValue('T', 'R'),
    UR = LanguageValue('U', 'R'),
    ID = LanguageValue('I', 'D'),
    UK = LanguageValue('U', 'K'),
    BE = LanguageValue('B', 'E'),
    SL = LanguageValue('S', 'L'),
    ET = LanguageValue('E', 'T'),
    LV = LanguageValue('L', 'V'),
    LT = LanguageValue('L', 'T'),
    TG = LanguageValue('T', 'G'),
    FA = LanguageValue('F', 'A'),
    VI = LanguageValue('V', 'I'),
    HY = LanguageValue('H', 'Y'),
    AZ = LanguageValue('A', 'Z'),
    EU = LanguageValue('E', 'U'),
    MK = LanguageValue('M', 'K'),
    TN = LanguageValue('T', 'N'),
    XH = LanguageValue('X', 'H'),
    ZU = LanguageValue('Z', 'U'),
    AF = LanguageValue('A', 'F'),
    KA = LanguageValue('K', 'A'),
    FO = LanguageValue('F', 'O'),
    HI = LanguageValue('H', 'I'),
    MT = LanguageValue('M', 'T'),
    SE = LanguageValue('S', 'E'),
    GA = LanguageValue('G', 'A'),
    MS = LanguageValue('M', 'S'),
    KK = LanguageValue('K', 'K'),
    KY = LanguageValue('K', 'Y'),
    SW = LanguageValue('S', 'W'),
    TK = LanguageValue('T', 'K'),
    UZ = LanguageValue('U', 'Z'),
    TT = LanguageValue('T', 'T'),
    BN = LanguageValue('B', 'N'),
    PA = LanguageValue('P', 'A'),
    GU = LanguageValue('G', 'U'),
    OR = LanguageValue('O', 'R'),
    TA = LanguageValue('T', 'A'),
    TE = LanguageValue('T', 'E'),
    KN = LanguageValue('K', 'N'),
    ML = LanguageValue('M', 'L'),
    AS = LanguageValue('A', 'S'),
    MR = LanguageValue('M', 'R'),
    SA = LanguageValue('S', 'A'),
    MN = LanguageValue('M', 'N'),
    BO = LanguageValue('B', 'O'),
    CY = LanguageValue('C', 'Y'),
    KM = LanguageValue('K', 'M'),
    LO = LanguageValue('L', 'O'),
    GL = LanguageValue('G', 'L'),
    SI = LanguageValue('S', 'I'),
    IU = LanguageValue('I', 'U'),
    AM = LanguageValue('A', 'M'),
    NE = LanguageValue('N', 'E'),
    FY = LanguageValue('F', 'Y'),
    PS = LanguageValue('P', 'S'),
    TL = LanguageValue('T', 'L'),
    DV = LanguageValue('D', 'V'),
    HA = LanguageValue('H', 'A'),
    YO = LanguageValue('Y', 'O'),
    BA = LanguageValue('B', 'A'),
    LB = LanguageValue('L', 'B'),
    KL = LanguageValue('K', 'L'),
    IG = LanguageValue('I', 'G'),
    II = LanguageValue('I', 'I'),
    BR = LanguageValue('B', 'R'),
    UG = LanguageValue('U', 'G'),
    MI = LanguageValue('M', 'I'),
    OC = LanguageValue('O', 'C'),
    CO = LanguageValue('C', 'O'),
    RW = LanguageValue('R', 'W'),
    WO = LanguageValue('W', 'O'),
    GD = LanguageValue('G', 'D'),
    ZH = LanguageValue('Z', 'H'),
    NN = LanguageValue('N', 'N'),
    BS = LanguageValue('B', 'S'),
    NB = LanguageValue('N', 'B'),
    SR = LanguageValue('S', 'R'),
    XX = 65535,
};

// Every member of LanguageCode in declaration order (INVALID first, XX last).
#define BREVIK_API_LANGUAGES(X) X(INVALID) \
    X(AR) \
    X(BG) \
    X(CA) \
    X(CS) \
    X(DA) \
    X(DE) \
    X(EL) \
    X(EN) \
    X(ES) \
    X(FI) \
    X(FR) \
    X(HE) \
    X(HU) \
    X(IS) \
    X(IT) \
    X(JA) \
    X(KO) \
    X(NL) \
    X(NO) \
    X(PL) \
    X(PT) \
    X(RM) \
    X(RO) \
    X(RU) \
    X(HR) \
    X(SK) \
    X(SQ) \
    X(SV) \
    X(TH) \
    X(TR) \
    X(UR) \
    X(ID) \
    X(UK) \
    X(BE) \
    X(SL) \
    X(ET) \
    X(LV) \
    X(LT) \
    X(TG) \
    X(FA) \
    X(VI) \
    X(HY) \
    X(AZ) \
    X(EU) \
    X(MK) \
    X(TN) \
    X(XH) \
    X(ZU) \
    X(AF) \
    X(KA) \
    X(FO) \
    X(HI) \
    X(MT) \
    X(SE) \
    X(GA) \
    X(MS) \
    X(KK) \
    X(KY) \
    X(SW) \
    X(TK) \
    X(UZ) \
    X(TT) \
    X(BN) \
    X(PA) \
    X(GU) \
    X(OR) \
    X(TA) \
    X(TE) \
    X(KN) \
    X(ML) \
    X(AS) \
    X(MR) \
    X(SA) \
    X(MN) \
    X(BO) \
    X(CY) \
    X(KM) \
    X(LO) \
    X(GL) \
    X(SI) \
    X(IU) \
    X(AM) \
    X(NE) \
    X(FY) \
    X(PS) \
    X(TL) \
    X(DV) \
    X(HA) \
    X(YO) \
    X(BA) \
    X(LB) \
    X(KL) \
    X(IG) \
    X(II) \
    X(BR) \
    X(UG) \
    X(MI) \
    X(OC) \
    X(CO) \
    X(RW) \
    X(WO) \
    X(GD) \
    X(ZH) \
    X(NN) \
    X(BS) \
    X(NB) \
    X(SR) \
    X(XX)

}  // namespace Brevik::Api
