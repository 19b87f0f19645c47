// A question of the dialog store as the player left it: its lines passed with the answer clicked (2 yes,
// 4 no), or not asked yet (0). The scene's next ask reads it. The dialogs it adds, and the store when it
// made one, go with it.
#pragma once

#include "ui/dm.h"

#include <memory>
#include <string>
#include <vector>

namespace test_support {

class AnsweredQuestion {
  public:
    // Dialog `index` of the store with `lines` lines.
    AnsweredQuestion(int index, int lines) {
        if (!DM::instance()) m_dm = std::make_unique<DM>();
        std::vector<Dialog*>& list = DM::dialogs();
        m_kept = list.size();
        while (int(list.size()) <= index) list.push_back(new Dialog());
        m_dialog = list[size_t(index)];
        m_lines = m_dialog->m_lines;
        m_dialog->m_lines.assign(size_t(lines), "?");
    }
    ~AnsweredQuestion() {
        g_dialog_queue.clear();
        if (m_dm) return; // the store deletes its dialogs
        m_dialog->m_lines = m_lines;
        std::vector<Dialog*>& list = DM::dialogs();
        while (list.size() > m_kept) {
            delete list.back();
            list.pop_back();
        }
    }
    AnsweredQuestion(const AnsweredQuestion&) = delete;
    AnsweredQuestion& operator=(const AnsweredQuestion&) = delete;

    // The question's state before the scene asks: answered with `answer`, or (0) not asked yet.
    void answer(int answer) {
        g_dialog_queue.clear();
        m_dialog->m_play_state = 0;
        m_dialog->m_result = answer;
        m_dialog->m_line = answer ? int(m_dialog->m_lines.size()) + 1 : 0;
    }

  private:
    std::unique_ptr<DM> m_dm;
    Dialog* m_dialog = nullptr;
    std::vector<std::string> m_lines;
    size_t m_kept = 0;
};

} // namespace test_support
