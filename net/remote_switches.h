/*
 * Holds feature switches that are filled together from a plain integer DTO and have no setters.
 * ENG_FIELDS names the DTO's members for the codec, the constructor compares each with 1, and the
 * const getters return the stored results.
 */
#pragma once
// RemoteSwitches: the operators' on/off flags for whole features (remote value
// "open_close"). A switch is on exactly when its member holds 1; any other number, or a
// missing member, leaves it off. Unknown members are ignored.
#include "platform/codec/fields.h"

namespace Brevik {

class RemoteSwitches {
  public:
    // The zero defaults mean "open": a member that decoding leaves untouched does not equal 1.
    struct DTO {
        int close_purchase_and = 0;
        int close_shop_all = 0;
        int close_autosave = 0;
        int close_ntp = 0;
        int close_pvp_signin_and = 0;
        int close_gamecenter_and = 0;
        int close_rnd_box_autosave = 0;
        int close_chat_backend = 0;
        int close_league = 0;
        int close_chat_kor = 0;
        int close_chat_eng = 0;
        int close_chat_jpn = 0;
        int close_backend_log = 0;
    };

    // Every switch off.
    RemoteSwitches() = default;
    explicit RemoteSwitches(const DTO& dto);

    // True means closed, so callers test for the feature being unavailable.
    bool IsPurchaseClosedAndroid() const { return purchaseAnd_; }
    bool IsShopClosed() const { return shopAll_; }
    bool IsAutoSaveClosed() const { return autoSave_; }
    bool IsNtpClosed() const { return ntp_; }
    bool IsPvpSignInClosedAndroid() const { return pvpSignInAnd_; }
    bool IsGameCenterClosedAndroid() const { return gameCenterAnd_; }
    bool IsRandomBoxAutoSaveClosed() const { return rndBoxAutoSave_; }
    bool IsChatBackendClosed() const { return chatBackend_; }
    bool IsLeagueClosed() const { return league_; }
    bool IsChatKorClosed() const { return chatKor_; }
    bool IsChatEngClosed() const { return chatEng_; }
    bool IsChatJpnClosed() const { return chatJpn_; }
    bool IsBackendLogClosed() const { return backendLog_; }

  private:
    // These defaults serve the defaulted constructor; the DTO constructor sets every one itself.
    bool purchaseAnd_ = false;
    bool shopAll_ = false;
    bool autoSave_ = false;
    bool ntp_ = false;
    bool pvpSignInAnd_ = false;
    bool gameCenterAnd_ = false;
    bool rndBoxAutoSave_ = false;
    bool chatBackend_ = false;
    bool league_ = false;
    bool chatKor_ = false;
    bool chatEng_ = false;
    bool chatJpn_ = false;
    bool backendLog_ = false;
};

// Adding a switch takes five edits that must agree: the DTO member, this list, the bool field, its
// getter and the initialiser in the constructor.
ENG_FIELDS(RemoteSwitches::DTO, close_purchase_and, close_shop_all, close_autosave, close_ntp,
           close_pvp_signin_and, close_gamecenter_and, close_rnd_box_autosave, close_chat_backend,
           close_league, close_chat_kor, close_chat_eng, close_chat_jpn, close_backend_log);

}  // namespace Brevik
