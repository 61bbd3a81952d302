#pragma once
// What the hall tells the program about the table before it opens it: the
// persons, the own person, the servers, the kind of game and the pages. The
// automation object fills it; the table reads it when it starts. Texts are
// GBK as the hall sent them.

#include "billiards/app/CPersonList.h"
#include "lobby/ChatTextFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace billiards {

struct CTableSettings {
    CPersonList m_Persons;
    TablePerson* m_Me = nullptr; // into m_Persons; the own seat is its seatno

    int16_t m_nSeatNum = 0; // seats at a desk (SetSeatNum)

    std::string m_sGameServerIp;
    int m_nGameServerPort = 0; // 0 … 65535

    int16_t m_nDeskNo = 0;
    int16_t m_nSendTime = 0;
    int16_t m_nRoomId = 0; // the room of AgreeOrNot and of the advertising query

    int16_t m_nServiceType = 0;
    int16_t m_nGameType = 0;
    int16_t m_nSubType = 1;
    int16_t m_nTermType = 0;

    int m_bPlayer = 0;     // the own person plays (else watches)
    int m_bReviewMode = 0; // a recorded hand is reviewed: no server, no chat
    int m_bDoubleMode = 0; // two desks per table

    std::string m_sFontFace = kDefaultFontFace;
    int m_nFontCharset = 1;

    std::string m_sGameAdvUrl;
    std::string m_sTableAdvUrl;

    int m_bUseProxy = 0;
    int16_t m_nProxySockType = 0;
    int m_bProxyPassword = 0;
    std::string m_sProxyIp;
    int m_nProxyPort = 0; // 0 … 65535
    std::string m_sProxyUser;
    std::string m_sProxyPassword;

    std::string m_sComInfo;
    std::string m_sReviewFileName;
    std::string m_sDllFileName;      // its folder is the game directory
    std::string m_sCurrentDirectory; // base of the head icon packs

    int m_nScorePerLevel = 0;
    std::vector<std::string> m_LevelNames;

    std::string m_sPageUrl;
    std::string m_sHelpUrl;

    // The person at a table position, for the table logic: the desk counts
    // only with two desks per table outside review.
    TablePerson* FindPersonAt(int16_t deskno, int16_t seatno, int16_t status) const {
        return m_Persons.FindAtPosition(deskno, seatno, status,
                                        m_bDoubleMode != 0 && m_bReviewMode == 0);
    }
};

} // namespace billiards
