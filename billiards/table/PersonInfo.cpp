/*
 * Builds the texts the person list shows for one TablePerson: the eight column titles and the
 * lines of the information menu, each paired with its command id. Every fixed text is converted
 * from UTF-8 to GBK once and kept in a function-local static. Menu lines are format strings filled
 * by texts::Fill, with the record's character fields read through the GBK field reader and numbers
 * written in decimal.
 */
#include "billiards/table/PersonInfo.h"

#include "billiards/table/TableTexts.h"
#include "platform/text/Gbk.h"

namespace billiards::persons {

namespace {

std::string gbk(const char* utf8) {
    return platform::gbk::fromUtf8(utf8);
}

template <std::size_t N> std::string_view field(const char (&f)[N]) {
    return platform::gbk::fieldText(f);
}

std::string num(int64_t v) {
    return std::to_string(v);
}

const std::string& statusFormat(int16_t status) {
    // Each of the eleven formats keeps the two %s for user name and nickname, then appends the
    // state's own name, so one Fill serves every status.
    static const std::array<std::string, 11> formats = [] {
        const char* states[11] = {"无",     "等待",   "同意游戏",         "游戏",
                                  "旁观",   "忙碌",   "外出吃饭",         "休息",
                                  "不在线", "打电话", "离开一会,马上回来"};
        std::array<std::string, 11> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = gbk("用户名：%s,昵称:%s,当前状态：") + gbk(states[i]);
        return out;
    }();
    static const std::string none;
    // Status 1 to 11 picks formats[status − 1]; for example, status 4 gives the line ending in 游戏.
    // Any other status returns the empty static, and InfoMenu then leaves the status line's text
    // empty.
    return status >= 1 && status <= 11 ? formats[std::size_t(status - 1)] : none;
}

} // namespace

const std::array<std::string, 8>& ColumnTitles() {
    static const std::array<std::string, 8> titles = {gbk("用户名"), gbk("昵称"),     gbk("性别"),
                                                      gbk("会员"),   gbk("游戏积分"), gbk("胜局数"),
                                                      gbk("负局数"), gbk("平局数")};
    return titles;
}

int64_t Credit(const TablePerson& p) {
    if (p.startgame_num == 0)
        return 0;
    // The cast to int64_t comes first, so the subtraction and the multiplication are done in 64
    // bits. For example, 20 started games with 3 forced exits give (20 − 3) × 100 / 20 = 85.
    return (int64_t(p.startgame_num) - p.forceexit_num) * 100 / p.startgame_num;
}

int64_t DisconnectRate(const TablePerson& p) {
    if (p.link_num == 0)
        return 0;
    // Integer division truncates: 5 breaks in 40 connections give 500 / 40 = 12.
    return int64_t(p.break_num) * 100 / p.link_num;
}

std::vector<MenuLine> InfoMenu(const TablePerson& p) {
    static const std::string magic = gbk("魔法动作");
    static const std::string place = gbk("桌子:%d,座位:%d,旁观号:%d");
    static const std::string score = gbk("积分:%d,赢:%d,输:%d,平:%d,财富:%d,Kavo币值:%d\n");
    static const std::string credit = gbk("信用度:%d,断线率:%d,泡点:%d\n");
    static const std::string school = gbk("游戏派别:%s,级别:%s\n");
    static const std::string admin = gbk("身份：Kavo管理员");
    static const std::string member = gbk("身份：Kavo会员");
    static const std::string nobody = gbk("身份：无");
    // A reference to the static, or to the empty static, so it stays valid after the call.
    const std::string& status = statusFormat(p.status);
    return {
        {kMagicItem, magic},
        {kStatusItem, status.empty() ? std::string()
                                     : texts::Fill(status, {field(p.username), field(p.nickname)})},
        {kPlaceItem, texts::Fill(place, {num(p.deskno), num(p.seatno), num(p.watchno)})},
        {kScoreItem, texts::Fill(score, {num(p.gamescore), num(p.winnum), num(p.losenum),
                                         num(p.equalnum), num(p.wealth), num(p.money)})},
        {kCreditItem,
         texts::Fill(credit, {num(Credit(p)), num(DisconnectRate(p)), num(p.bubble_points)})},
        {kSchoolItem, texts::Fill(school, {field(p.school_name), field(p.level_name)})},
        {kIdentityItem, p.priority == 1   ? admin
                        : p.ismember == 1 ? member
                                          : nobody},
    };
}

} // namespace billiards::persons
