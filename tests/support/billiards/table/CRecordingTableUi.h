#pragma once
// A table user interface that writes down what the table shows, as
// "kind:text" lines with the texts in UTF-8, and answers the dialogs from a
// script.

#include "billiards/table/ITableUi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

class CRecordingTableUi : public billiards::ITableUi {
public:
    std::vector<std::string> shown; // "end:…", "timed:…@4000", "modal:…", "line:…", …
    // The magic-action notices as the chat gets them (a notice's line is in
    // `shown` too, as "notice:…").
    struct MagicNotice {
        std::string text; // UTF-8
        int16_t spanStart, spanEnd;
        std::string previewPath; // empty without an item
    };
    std::vector<MagicNotice> magicNotices;
    int closeTableCalls = 0;
    bool connectingOpen = false;
    std::vector<std::string> sounds;
    std::vector<uint32_t> personsAdded, personsRemoved;
    int refreshes = 0, repaints = 0;

    // Answers of the modal dialogs.
    billiards::ExitChoice exitChoice = billiards::ExitChoice::Cancel;
    bool consent = false;
    bool lastRequestEnabled = false;
    // The open exit-answer dialog's callback (empty when none is open).
    std::function<void(bool)> exitAnswer;

    void ShowTimedDialog(const std::string& text, int ms) override;
    void ShowModalMessage(const std::string& text) override;
    void ShowEndMessage(const std::string& text) override;
    void CloseTable() override { ++closeTableCalls; }
    void OpenConnectingDialog(const std::string& text, int ms) override;
    void CloseConnectingDialog() override;
    billiards::ExitChoice ShowExitDialog(bool requestEnabled) override;
    bool AskConsent(const std::string& text, int ms) override;
    void OpenExitAnswerDialog(const std::string& text, int ms,
                              std::function<void(bool agreed)> answer) override;
    void CloseExitAnswerDialog() override;
    void AddSystemLine(const std::string& text) override;
    void AddNotice(const std::string& text) override;
    void AddMagicNotice(const billiards::avatar::CNoticeRecord& notice) override;
    void AddPerson(const TablePerson& person) override { personsAdded.push_back(person.id); }
    void RemovePerson(uint32_t id) override { personsRemoved.push_back(id); }
    void RefreshPersons() override { ++refreshes; }
    void PlayNamedSound(const std::string& name) override { sounds.push_back(name); }
    void Repaint() override { ++repaints; }

    // Answers the open exit-answer dialog, as the player or the time limit.
    void AnswerExit(bool agreed);
    void Clear();
};

} // namespace test_support
