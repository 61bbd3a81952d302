#pragma once
// The numbers the shipped skin uses, with a 22-pixel header, for the layout
// and pointer tests that need no pictures.

#include "billiards/tablewnd/CTableSkin.h"

namespace billiards::tablewnd::testskin {

inline CTableSkin typicalSkin(int screenHeight = 1024) {
    CTableSkin s;
    s.m_nPlayLeft = 2;
    s.m_nPlayTop = 32;
    s.m_nPlayRight = 2;
    s.m_nPlayBottom = 2;
    s.m_nTableTop = 30;
    s.m_nColumnTop = 30;
    s.m_nCaptionHeight = 30;
    s.m_nTableLeft = 4;
    s.m_nBottomMargin = 4;
    s.m_nRightMargin = 4;
    s.m_nColumnInsetLeft = 6;
    s.m_nAdvertGap = 6;
    s.m_nColumnInsetRight = 6;
    s.m_nPanelSlack = 22;
    s.m_nAdvertHeight = screenHeight <= 600 ? 80 : 90;
    s.m_nHotSpotTop = 4;
    return s;
}

} // namespace billiards::tablewnd::testskin
